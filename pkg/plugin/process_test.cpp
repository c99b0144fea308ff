/*
 * Feeds hand-built host blocks to componentImpl::Process and checks what reaches the processor and
 * what goes back to the host. Data wraps HostAudio buffers in a vst3::ProcessData, to which a test
 * attaches parameter changes, events or a transport. Process cuts the block into pieces at the
 * change offsets and calls ProcessAudio once per piece, and TestProcessor records them. The tests
 * compare that record, the output samples and the context left after the block.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "pkg/plugin/component.h"
#include "pkg/plugin/fixture_test.h"
#include "pkg/vst3/vst3test/host_objects.h"

namespace plugin {
namespace {

using fixture::Data;
using fixture::HostAudio;
using fixture::Make;
using fixture::ProcessSetupFor;
using fixture::StartProcessing;
using fixture::TestProcessor;
namespace bus = framework::bus;

// A stereo effect instance, set up for `maxBlock` and processing.
class ProcessTest : public ::testing::Test {
 protected:
  // Without `buses` the processor has one stereo input and one stereo output, which is why the
  // tests expect two channels each way.
  void Start(std::shared_ptr<bus::Configuration> buses = nullptr, int32_t maxBlock = 512) {
    StartWith(std::make_shared<TestProcessor>(std::move(buses)), maxBlock);
  }

  // Replaces both the processor and the instance, so a second call within one test starts from
  // fresh parameters, bus activation and records.
  void StartWith(std::shared_ptr<TestProcessor> processor, int32_t maxBlock = 512) {
    p = std::move(processor);
    c = Make(p);
    ASSERT_NO_FATAL_FAILURE(StartProcessing(*c, maxBlock));
  }

  std::shared_ptr<TestProcessor> p;
  std::unique_ptr<componentImpl> c;
};

TEST_F(ProcessTest, BeforeProcessingIsOnBuffersStayUntouched) {
  p = std::make_shared<TestProcessor>();
  c = Make(p);
  // An errs::Error tests true when it holds a failure, so ASSERT_FALSE asks for success here and
  // on the calls below.
  ASSERT_FALSE(c->Initialize(nullptr));
  auto s = ProcessSetupFor(512);
  ASSERT_FALSE(c->SetupProcessing(&s));
  // The outputs start at 0.75 so that a cleared buffer would show up as well as a processed one.
  HostAudio in({2}, 64, 0.25f), out({2}, 64, 0.75f);
  vst3::ProcessData d = Data(64, &in, &out);
  // SetProcessing(true) was not called, so the block is accepted as a success but no piece runs.
  EXPECT_FALSE(c->Process(&d));
  EXPECT_EQ(p->pieceCount, 0u);
  for (const auto& ch : out.samples[0]) {
    for (float v : ch) EXPECT_EQ(v, 0.75f);
  }
}

TEST_F(ProcessTest, EarlyReturns) {
  Start();
  EXPECT_TRUE(c->Process(nullptr).Is(errNilProcessData));
  HostAudio in({2}, 16), out({2}, 16);
  vst3::ProcessData d = Data(16, &in, &out);
  d.symbolicSampleSize = vst3::kSample64;
  EXPECT_TRUE(c->Process(&d).Is(errSampleSize));
  EXPECT_EQ(p->pieceCount, 0u);
}

TEST_F(ProcessTest, NegativeSampleCountBecomesZero) {
  Start();
  HostAudio in({2}, 16), out({2}, 16);
  // A negative count is no error: the processor is still called once, with an empty piece.
  vst3::ProcessData d = Data(-5, &in, &out);
  EXPECT_FALSE(c->Process(&d));
  ASSERT_EQ(p->pieceCount, 1u);
  EXPECT_EQ(p->pieces[0].numSamples, 0);
}

TEST_F(ProcessTest, BlockIsSplitAtEachChangeOffset) {
  Start();
  HostAudio in({2}, 512), out({2}, 512);
  vst3::vst3test::ParameterChanges changes;
  changes.AddQueue(0, {{100, 0.2}, {300, 0.3}});  // A
  changes.AddQueue(1, {{100, 0.7}});               // B
  vst3::ProcessData d = Data(512, &in, &out);
  d.inputParameterChanges = changes.changes();
  ASSERT_FALSE(c->Process(&d));

  ASSERT_EQ(p->pieceCount, 3u);
  // Cuts fall at 100 and 300, so the sizes are 100 - 0, 300 - 100 and 512 - 300. The two changes
  // at 100 share one cut, which gives three pieces and not four.
  const int32_t sizes[] = {100, 200, 212};
  // A change holds from its own piece on: the first piece still has the starting values 1.0 and
  // 0.5, and B keeps 0.7 in the last piece because nothing changes it at 300.
  const double as[] = {1.0, 0.2, 0.3};
  const double bs[] = {0.5, 0.7, 0.7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p->pieces[i].numSamples, sizes[i]) << i;
    EXPECT_EQ(p->pieces[i].a, as[i]) << i;
    EXPECT_EQ(p->pieces[i].b, bs[i]) << i;
    EXPECT_EQ(p->pieces[i].inputs, 2u);
    EXPECT_EQ(p->pieces[i].outputs, 2u);
  }
  // Each piece wrote its own part of the outputs.
  for (const auto& ch : out.samples[0]) {
    for (float v : ch) ASSERT_EQ(v, 1.0f);
  }
  // Points arrive by offset and not queue by queue: A's point at 300 comes after B's at 100
  // although A's queue was added first.
  ASSERT_EQ(p->automationCount, 3u);
  EXPECT_EQ(p->automation[0], std::make_pair(0u, 0.2));
  EXPECT_EQ(p->automation[1], std::make_pair(1u, 0.7));
  EXPECT_EQ(p->automation[2], std::make_pair(0u, 0.3));
  // The block's full channel lists are back in place.
  EXPECT_EQ(c->currentContext()->NumSamples(), 512);
  EXPECT_EQ(c->currentContext()->Output.size(), 2u);
  EXPECT_EQ(c->currentContext()->Output[0].size(), 512u);
}

TEST_F(ProcessTest, ChangesAtTheEdgesOfTheBlock) {
  Start();
  // Offsets 0 and -7 both take effect before the first sample, so the single piece already sees
  // 0.25. Offset 74 lies past the 64 samples: the piece runs with 1.0, and 0.25 is in place once
  // the block is done.
  const struct {
    int32_t offset;
    double firstPieceA;
    double after;
  } cases[] = {{0, 0.25, 0.25}, {-7, 0.25, 0.25}, {74, 1.0, 0.25}};  // n = 64; 74 is past the end
  for (const auto& k : cases) {
    // The case before left 0.25 in the parameter; without this reset a late change would go
    // unseen.
    ASSERT_FALSE(c->SetParamNormalized(0, 1.0));
    HostAudio in({2}, 64), out({2}, 64);
    vst3::vst3test::ParameterChanges changes;
    changes.AddQueue(0, {{k.offset, 0.25}});
    vst3::ProcessData d = Data(64, &in, &out);
    d.inputParameterChanges = changes.changes();
    p->ResetRecord();
    ASSERT_FALSE(c->Process(&d));
    ASSERT_EQ(p->pieceCount, 1u) << k.offset;
    EXPECT_EQ(p->pieces[0].numSamples, 64);
    EXPECT_EQ(p->pieces[0].a, k.firstPieceA) << k.offset;
    EXPECT_EQ(c->GetParamNormalized(0), k.after);
  }
}

TEST_F(ProcessTest, HostValuesAreFilteredWhenApplied) {
  Start();
  HostAudio in({2}, 64), out({2}, 64);
  vst3::vst3test::ParameterChanges changes;
  changes.AddQueue(2, {{0, 2.5}});
  // NaN has no place in [0, 1], so the change is skipped and parameter 3 keeps 0.5.
  changes.AddQueue(3, {{0, std::nan("")}});
  changes.AddQueue(99, {{0, 0.5}});
  // Reading the point at index 1 fails, so 0.2 is lost while the 0.1 read before it still counts.
  changes.AddQueue(4, {{0, 0.1}, {10, 0.2}}).failIndex = 1;
  changes.nullQueueAt0 = true;
  vst3::ProcessData d = Data(64, &in, &out);
  d.inputParameterChanges = changes.changes();
  ASSERT_FALSE(c->Process(&d));
  EXPECT_EQ(c->GetParamNormalized(2), 1.0);
  EXPECT_EQ(c->GetParamNormalized(3), 0.5);
  EXPECT_EQ(c->GetParamNormalized(4), 0.1);
  ASSERT_EQ(p->automationCount, 2u);  // 2 (clamped) and 4; not NaN, not unregistered
  EXPECT_EQ(p->automation[0], std::make_pair(2u, 1.0));
}

TEST_F(ProcessTest, CapacityOverflowCoalescesOrDrops) {
  Start(nullptr, 64);  // capacity 128
  HostAudio in({2}, 64), out({2}, 64);
  vst3::vst3test::ParameterChanges changes;
  std::vector<std::pair<int32_t, double>> many;
  // The modulo keeps offsets inside the 64-sample block: entry 64 goes back to offset 0. With 127
  // entries one slot of the 128 stays free.
  for (int i = 0; i < 127; ++i) many.push_back({i % 64, 0.001 * i});
  changes.AddQueue(0, many);                   // 127 entries
  changes.AddQueue(1, {{5, 0.1}, {20, 0.9}});  // the first fills the list, the second overwrites it
  changes.AddQueue(2, {{30, 0.4}});            // dropped
  vst3::ProcessData d = Data(64, &in, &out);
  d.inputParameterChanges = changes.changes();
  ASSERT_FALSE(c->Process(&d));
  const framework::process::Context* ctx = c->currentContext();
  // 127 entries plus the 0.1 for parameter 1 make 128. Its 0.9 then finds the list full and
  // replaces that entry, counted as coalesced; parameter 2 has no entry to replace, so its change
  // is counted as dropped.
  EXPECT_EQ(ctx->GetParameterChanges().size(), 128u);
  EXPECT_EQ(ctx->CoalescedParameterChanges(), 1);
  EXPECT_EQ(ctx->DroppedParameterChanges(), 1);
  EXPECT_EQ(c->GetParamNormalized(1), 0.9);
  EXPECT_EQ(c->GetParamNormalized(2), 0.5);
}

TEST_F(ProcessTest, PiecesSeeTheTransportMovedByTheirStart) {
  Start(nullptr, 48000);
  HostAudio in({2}, 48000), out({2}, 48000);
  vst3::ProcessContext pc{};
  pc.state = vst3::kPlaying | vst3::kTempoValid | vst3::kProjectTimeMusicValid;
  pc.tempo = 120;
  pc.projectTimeMusic = 2.0;
  pc.projectTimeSamples = 1000;
  vst3::vst3test::ParameterChanges changes;
  changes.AddQueue(0, {{24000, 0.3}});
  vst3::ProcessData d = Data(48000, &in, &out);
  d.processContext = &pc;
  d.inputParameterChanges = changes.changes();
  ASSERT_FALSE(c->Process(&d));
  ASSERT_EQ(p->pieceCount, 2u);
  EXPECT_EQ(p->pieces[0].projectMusic, 2.0);
  EXPECT_EQ(p->pieces[0].projectSamples, 1000);
  // The second piece starts 24000 samples in, half a second at 48000 Hz. At 120 quarter notes a
  // minute that is one quarter, so 2.0 becomes 3.0, and the sample position goes from 1000 to
  // 25000.
  EXPECT_EQ(p->pieces[1].projectMusic, 3.0);
  EXPECT_EQ(p->pieces[1].projectSamples, 25000);
  // After the block the context shows the block's own start again, not that of the last piece.
  EXPECT_EQ(c->currentContext()->Transport.ProjectTimeMusic, 2.0);

  p->ResetRecord();
  // No changes means one piece; it starts at 2.0 again, so the shift of the earlier block has not
  // piled up.
  d.inputParameterChanges = nullptr;
  ASSERT_FALSE(c->Process(&d));
  EXPECT_EQ(p->pieces[0].projectMusic, 2.0);

  // Without the valid bits nothing but the sample position is taken.
  pc.state = vst3::kPlaying;
  p->ResetRecord();
  ASSERT_FALSE(c->Process(&d));
  EXPECT_EQ(p->pieces[0].projectMusic, 0.0);
  EXPECT_EQ(p->pieces[0].projectSamples, 1000);
}

// Records the continuous time of every piece beside the fixture's record.
class ContinuousTimeProcessor : public TestProcessor {
 public:
  void ProcessAudio(framework::process::Context& ctx) override {
    // Store before calling the base, because pieceCount is the index of the current piece only
    // until the base has recorded it. Pieces past the eighth are not stored.
    if (pieceCount < continuous.size()) continuous[pieceCount] = ctx.Transport.ContinuousTimeSamples;
    TestProcessor::ProcessAudio(ctx);
  }
  std::array<int64_t, 8> continuous{};
};

// A piece's sample positions stop at the last one the host's 64-bit fields
// hold instead of wrapping to a negative position; the undefined-behaviour
// sanitizer build fails on an overflowing addition.
TEST_F(ProcessTest, MovedSamplePositionsStopAtTheLargestPosition) {
  constexpr int64_t last = std::numeric_limits<int64_t>::max();
  constexpr int64_t first = std::numeric_limits<int64_t>::min();
  // `start` is the offset of the second piece, and the want fields are its positions. With start
  // 63, last - 5 would overshoot by 58 and stops at last. Negative positions add normally: -3 + 10
  // is 7. A continuous time without its valid bit stays 0 and does not move to 1.
  const struct {
    const char* name;
    int64_t project, continuous;
    bool continuousValid;
    int32_t start;
    int64_t wantProject, wantContinuous;
  } cases[] = {
      {"both at the last position", last, last, true, 1, last, last},
      {"one below it", last - 1, last - 1, true, 1, last, last},
      {"a piece longer than the room", last - 5, last - 40, true, 63, last, last},
      {"continuous time not valid", last, last, false, 1, last, 0},
      {"the first position moves", first, first, true, 1, first + 1, first + 1},
      {"pre-roll moves across zero", -3, -10, true, 10, 7, 0},
  };
  for (const auto& k : cases) {
    StartWith(std::make_shared<ContinuousTimeProcessor>(), 64);
    auto* rec = static_cast<ContinuousTimeProcessor*>(p.get());
    HostAudio in({2}, 64), out({2}, 64);
    vst3::ProcessContext pc{};
    pc.state = vst3::kPlaying | (k.continuousValid ? vst3::kContTimeValid : 0u);
    pc.projectTimeSamples = k.project;
    pc.continousTimeSamples = k.continuous;
    vst3::vst3test::ParameterChanges changes;
    changes.AddQueue(0, {{k.start, 0.3}});
    vst3::ProcessData d = Data(64, &in, &out);
    d.processContext = &pc;
    d.inputParameterChanges = changes.changes();
    ASSERT_FALSE(c->Process(&d));
    ASSERT_EQ(p->pieceCount, 2u) << k.name;
    EXPECT_EQ(p->pieces[0].projectSamples, k.project) << k.name;
    EXPECT_EQ(rec->continuous[0], k.continuousValid ? k.continuous : 0) << k.name;
    EXPECT_EQ(p->pieces[1].projectSamples, k.wantProject) << k.name;
    EXPECT_EQ(rec->continuous[1], k.wantContinuous) << k.name;
    EXPECT_EQ(c->currentContext()->Transport.ProjectTimeSamples, k.project) << k.name;
  }
}

// Buses the processor is not handed contribute no channels; their output
// channels are zeroed for the block instead of keeping stale audio.
TEST_F(ProcessTest, IncompleteOrInactiveBusesAreNotHandedOver) {
  // A bus is handed over whole or not at all: one host channel for a stereo bus gives 0 channels
  // and not 1. In the last case the host's second output bus has no counterpart in the plug-in, so
  // it only gets silenced.
  const struct {
    const char* name;
    std::vector<int32_t> ins, outs;
    bool deactivateOut;
    size_t wantIn, wantOut;
  } cases[] = {
      {"complete", {2}, {2}, false, 2, 2},
      {"mono input record", {1}, {2}, false, 0, 2},
      {"mono output record", {2}, {1}, false, 2, 0},
      {"inactive output", {2}, {2}, true, 2, 0},
      {"extra host output bus", {2}, {2, 2}, false, 2, 2},
  };
  for (const auto& k : cases) {
    Start();
    if (k.deactivateOut) {
      // The arguments are media type (0 audio, 1 event), direction (0 input, 1 output), bus index
      // and state.
      ASSERT_FALSE(c->ActivateBus(0, 1, 0, false));
    }
    // 0.75 is neither the processor's 1.0 nor silence, so stale samples show up.
    HostAudio in(k.ins, 32), out(k.outs, 32, 0.75f);
    vst3::ProcessData d = Data(32, &in, &out);
    ASSERT_FALSE(c->Process(&d));
    ASSERT_EQ(p->pieceCount, 1u);
    EXPECT_EQ(p->pieces[0].inputs, k.wantIn) << k.name;
    EXPECT_EQ(p->pieces[0].outputs, k.wantOut) << k.name;
    for (size_t b = 0; b < out.samples.size(); ++b) {
      const bool handed = b == 0 && k.wantOut > 0;
      for (const auto& ch : out.samples[b]) {
        for (float v : ch) ASSERT_EQ(v, handed ? 1.0f : 0.0f) << k.name << " bus " << b;
      }
    }
  }

  // A missing channel pointer withdraws the whole bus.
  Start();
  HostAudio in({2}, 32), out({2}, 32);
  in.pointers[0][1] = nullptr;
  vst3::ProcessData d = Data(32, &in, &out);
  ASSERT_FALSE(c->Process(&d));
  EXPECT_EQ(p->pieces[0].inputs, 0u);

  // An inactive input bus contributes nothing either.
  Start();
  ASSERT_FALSE(c->ActivateBus(0, 0, 0, false));
  HostAudio in2({2}, 32), out2({2}, 32);
  d = Data(32, &in2, &out2);
  ASSERT_FALSE(c->Process(&d));
  EXPECT_EQ(p->pieces[0].inputs, 0u);
  EXPECT_EQ(p->pieces[0].outputs, 2u);
}

TEST_F(ProcessTest, BlockBeforeSetupRunsWithoutChannelsAndSilencesOutputs) {
  p = std::make_shared<TestProcessor>();
  c = Make(p);
  ASSERT_FALSE(c->Initialize(nullptr));
  // Processing is switched on without SetupProcessing, so Process does run, unlike in
  // BeforeProcessingIsOnBuffersStayUntouched. One piece goes out without channels, and the 0.75 in
  // the outputs turns to silence.
  ASSERT_FALSE(c->SetProcessing(true));
  HostAudio in({2}, 32), out({2}, 32, 0.75f);
  vst3::ProcessData d = Data(32, &in, &out);
  ASSERT_FALSE(c->Process(&d));
  ASSERT_EQ(p->pieceCount, 1u);
  EXPECT_EQ(p->pieces[0].inputs, 0u);
  EXPECT_EQ(p->pieces[0].outputs, 0u);
  for (const auto& ch : out.samples[0]) {
    for (float v : ch) ASSERT_EQ(v, 0.0f);
  }
}

TEST_F(ProcessTest, InputNotesArePublishedPerPiece) {
  Start();
  HostAudio in({2}, 512), out({2}, 512);
  vst3::vst3test::EventList events;
  events.AddNote(true, 10, 0, 60, 0.5f);
  events.AddNote(true, 350, 1, 62, 1.2f);
  events.AddNote(false, 400, 1, 62, -0.1f);
  events.AddNote(true, 600, 0, 64, 1.0f);  // beyond the block
  events.AddNote(true, -1, 0, 64, 1.0f);   // before the block
  vst3::Event data{};
  data.type = vst3::kDataEvent;
  events.events.push_back(data);
  vst3::vst3test::ParameterChanges changes;
  changes.AddQueue(0, {{300, 0.1}});
  vst3::ProcessData d = Data(512, &in, &out);
  d.inputEvents = events.list();
  d.inputParameterChanges = changes.changes();
  ASSERT_FALSE(c->Process(&d));
  ASSERT_EQ(p->pieceCount, 2u);
  EXPECT_EQ(p->pieces[0].events, 1);
  EXPECT_EQ(p->pieces[0].firstEventOffset, 10);
  // 0.5 * 127 is 63.5 and rounds up to 64.
  EXPECT_EQ(p->pieces[0].firstEventVelocity, 64);
  EXPECT_EQ(p->pieces[1].events, 2);
  // Offsets count from the start of the piece, which the change puts at 300: 350 becomes 50. The
  // note-off at 400 falls in the same piece, and the velocity 1.2 is held at the top, 127.
  EXPECT_EQ(p->pieces[1].firstEventOffset, 50);
  EXPECT_EQ(p->pieces[1].firstEventVelocity, 127);
}

TEST_F(ProcessTest, OutputNotesReachTheHostAtTheirBlockOffset) {
  auto withNotes = bus::Builder().WithStereoInput("In").WithStereoOutput("Out").MustBuild();
  auto config = std::make_shared<bus::Configuration>(
      withNotes->AudioBuses(),
      std::vector<bus::Info>{bus::newInfo(bus::MediaTypeEvent, bus::DirectionOutput, 16, "Notes", bus::TypeMain, true)});
  Start(config);
  p->notesToSend = {midi::NewNoteOn(2, 60, 100, 10), midi::NewNoteOn(16, 60, 100, 11),
                    midi::NewNoteOn(0, 128, 100, 12), midi::NewNoteOn(0, 61, 100, 500)};
  midi::Event off;
  off.Type = midi::EventTypeNoteOff;
  off.Data1 = 62;
  off.Data2 = 0;
  off.Offset = 20;
  p->notesToSend.push_back(off);
  HostAudio in({2}, 512), out({2}, 512);
  vst3::vst3test::ParameterChanges changes;
  // The processor sends the whole list again in each piece: two sendable notes out of five, times
  // two pieces, make the four events expected below.
  changes.AddQueue(0, {{300, 0.1}});
  vst3::vst3test::EventList hostOut;
  vst3::ProcessData d = Data(512, &in, &out);
  d.inputParameterChanges = changes.changes();
  d.outputEvents = hostOut.list();
  ASSERT_FALSE(c->Process(&d));
  // Piece [0, 300) sends notes at 10 and 20; piece [300, 512) at 310 and 320.
  // Channel 16, note 128 and offset 500 (beyond each piece) are not sent.
  ASSERT_EQ(hostOut.added.size(), 4u);
  EXPECT_EQ(hostOut.added[0].sampleOffset, 10);
  EXPECT_EQ(hostOut.added[0].noteOn.channel, 2);
  EXPECT_FLOAT_EQ(hostOut.added[0].noteOn.velocity, 100.0f / 127.0f);
  EXPECT_EQ(hostOut.added[1].type, vst3::kNoteOffEvent);
  EXPECT_EQ(hostOut.added[1].sampleOffset, 20);
  EXPECT_EQ(hostOut.added[2].sampleOffset, 310);
  EXPECT_EQ(hostOut.added[3].sampleOffset, 320);

  ASSERT_FALSE(c->ActivateBus(1, 1, 0, false));
  // The list keeps what earlier blocks added, so empty it first; `d` still points to it.
  hostOut.added.clear();
  ASSERT_FALSE(c->Process(&d));
  EXPECT_TRUE(hostOut.added.empty());
}

TEST_F(ProcessTest, DeactivationResetsCountersAndQueues) {
  Start(nullptr, 64);
  HostAudio in({2}, 64), out({2}, 64);
  vst3::vst3test::ParameterChanges changes;
  changes.AddQueue(0, {{3, 0.1}});
  vst3::ProcessData d = Data(64, &in, &out);
  d.inputParameterChanges = changes.changes();
  ASSERT_FALSE(c->Process(&d));
  // The block's changes stay readable in the context after Process returns, until deactivation
  // clears them.
  EXPECT_TRUE(c->currentContext()->HasParameterChanges());
  ASSERT_FALSE(c->SetProcessing(false));
  ASSERT_FALSE(c->SetActive(false));
  EXPECT_FALSE(c->currentContext()->HasParameterChanges());
}

}  // namespace
}  // namespace plugin
