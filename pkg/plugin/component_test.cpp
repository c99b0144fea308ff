/*
 * Drives a component through its C++ interface, with no bridge in between, and checks what it
 * reports back and what reaches the processor behind it. Most cases build a test processor, wrap
 * it with Make, and then compare the component's getters with the fields the processor recorded,
 * such as its last rate or its controller calls. An errs::Error converts to true when it carries
 * an error, so EXPECT_FALSE around a call means success. The lifecycle cases cover set-up, buses,
 * parameters and termination. The state cases pin the byte layout of the saved blob and feed
 * damaged blobs back in.
 */
#include "pkg/plugin/component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "pkg/framework/state/state.h"
#include "pkg/plugin/fixture_test.h"
#include "pkg/vst3/stream.h"

namespace plugin {
namespace {

using fixture::Make;
using fixture::ProgramProcessor;
using fixture::ProcessSetupFor;
using fixture::TestProcessor;
namespace bus = framework::bus;

// Builds an audio-only configuration from channel counts, one bus per entry and in the same order,
// so {3} and {7} give a three-channel "In 0" and a seven-channel "Out 0".
std::shared_ptr<bus::Configuration> Buses(std::vector<int32_t> ins, std::vector<int32_t> outs) {
  bus::Builder b;
  for (size_t i = 0; i < ins.size(); ++i) b.WithAudioInput(text::Cat("In ", i), ins[i]);
  for (size_t i = 0; i < outs.size(); ++i) b.WithAudioOutput(text::Cat("Out ", i), outs[i]);
  return b.MustBuild();
}

TEST(ComponentLifecycle, CreationMakesAnUnconfiguredContext) {
  auto p = std::make_shared<TestProcessor>();
  auto c = Make(p);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->maxBlockSize(), 8192);
  EXPECT_EQ(c->sampleRate(), 0.0);
  // Capacity is not a fixed multiple of the block size: it is 8192 here for 8192 samples, but the
  // set-up case below expects 128 for 64 samples and 16384 for 100000.
  EXPECT_EQ(c->currentContext()->ParameterChangeCapacity(), 8192);
  EXPECT_EQ(c->currentContext()->Buses, nullptr);
  EXPECT_EQ(c->programs(), nullptr);
  EXPECT_EQ(c->GetParameterCount(), 25);

  // The component's own rate is still 0 because no set-up has run, yet the processor is
  // initialised with 48000, so it does not see a zero rate. The block size it gets is the
  // component's default of 8192.
  EXPECT_FALSE(c->Initialize(nullptr));
  EXPECT_EQ(p->lastRate, 48000.0);
  EXPECT_EQ(p->lastMaxBlock, 8192);
}

TEST(ComponentLifecycle, SpeakerArrangements) {
  // Each mask has as many bits set as there are channels: 0x637 is 2 + 2 + 3 bits for seven. Mono
  // uses the dedicated bit 0x80000 instead of the lowest one, and the entries for 9 and 32
  // channels are simply that many low bits.
  const std::pair<int32_t, uint64_t> cases[] = {{1, 0x80000}, {2, 0x3},   {3, 0x7},   {4, 0x33},
                                                {5, 0x37},    {6, 0x3F},  {7, 0x637}, {8, 0x63F},
                                                {9, 0x1FF},   {32, 0xFFFFFFFF}};
  for (auto [channels, want] : cases) EXPECT_EQ(speakerArrangement(channels), want) << channels;

  // Unequal channel counts on the two sides make a mix-up of directions visible: 0 is input and 1
  // is output. The lookup already works before Initialize.
  auto c = Make(std::make_shared<TestProcessor>(Buses({3}, {7})));
  EXPECT_EQ(*c->GetBusArrangement(0, 0), 0x7);
  EXPECT_EQ(*c->GetBusArrangement(1, 0), 0x637);
  EXPECT_TRUE(c->GetBusArrangement(1, 1).error().Is(bus::ErrBusNotFound));
}

TEST(ComponentLifecycle, SetBusArrangementsAcceptsOnlyTheConfiguration) {
  auto c = Make(std::make_shared<TestProcessor>());
  ASSERT_FALSE(c->Initialize(nullptr));
  // The processor has one stereo input and one stereo output. The refused rows differ from that in
  // channel count (mono or six channels) or in the number of buses (an extra output, no input). A
  // proposal that does not match is an invalid argument; the component does not adapt to it.
  const struct {
    std::vector<int64_t> in, out;
    bool ok;
  } cases[] = {
      {{0x3}, {0x3}, true},
      {{0x80000}, {0x3}, false},
      {{0x3}, {0x3, 0x3}, false},
      {{0x3F}, {0x3F}, false},
      {{}, {0x3}, false},
  };
  for (const auto& k : cases) {
    errs::Error e = c->SetBusArrangements(k.in, k.out);
    EXPECT_EQ(!e, k.ok);
    if (e) {
      EXPECT_TRUE(e.Is(vst3::ErrInvalidArgument));
    }
  }
}

TEST(ComponentLifecycle, BusQueries) {
  auto c = Make(std::make_shared<TestProcessor>());
  EXPECT_TRUE(c->ActivateBus(0, 0, 0, false).Is(bus::ErrBusNotFound));  // before initialize
  EXPECT_EQ(c->GetBusCount(0, 1), 1);                                   // asks the processor
  ASSERT_FALSE(c->Initialize(nullptr));
  EXPECT_EQ(c->GetBusCount(0, 0), 1);
  // Media type 1 is events, which this processor has no input for. An unknown media type such as 7
  // also counts as zero buses and is not an error.
  EXPECT_EQ(c->GetBusCount(1, 0), 0);
  EXPECT_EQ(c->GetBusCount(7, 0), 0);
  auto info = c->GetBusInfo(0, 1, 0);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ChannelCount, 2);
  EXPECT_EQ(info->Direction, 1);
  // A missing bus is reported differently by the two queries: GetBusInfo gives ErrNotImplemented,
  // while GetBusArrangement gives ErrBusNotFound.
  EXPECT_TRUE(c->GetBusInfo(0, 1, 1).error().Is(vst3::ErrNotImplemented));
  EXPECT_FALSE(c->ActivateBus(0, 0, 0, false));
  EXPECT_TRUE(c->ActivateBus(0, 0, 5, false));
  EXPECT_FALSE(c->CanProcessSampleSize(vst3::kSample32));
  EXPECT_TRUE(c->CanProcessSampleSize(vst3::kSample64).Is(vst3::ErrNotImplemented));
}

TEST(ComponentLifecycle, SetupAdoptsRateAndBlockSizeAndReplacesTheContext) {
  auto p = std::make_shared<TestProcessor>();
  auto c = Make(p);
  ASSERT_FALSE(c->Initialize(nullptr));
  auto s = ProcessSetupFor(64, 44100);
  ASSERT_FALSE(c->SetupProcessing(&s));
  EXPECT_EQ(c->maxBlockSize(), 64);
  EXPECT_EQ(c->sampleRate(), 44100.0);
  EXPECT_EQ(c->currentContext()->ParameterChangeCapacity(), 128);
  EXPECT_EQ(p->lastMaxBlock, 64);
  ASSERT_NE(c->currentContext()->Buses, nullptr);
  // The channel list has room for both channels of the stereo input as soon as set-up is done,
  // which matters because Process may not allocate.
  EXPECT_EQ(c->currentContext()->Input.capacity(), 2u);

  // This pointer is only compared, never dereferenced: publishing a new state frees the previous
  // one, and the context goes with it.
  const framework::process::Context* before = c->currentContext();
  // A block size of 0 keeps the earlier 64 while the new rate is still adopted. The context is
  // rebuilt even though its size stays the same.
  auto keep = ProcessSetupFor(0, 96000);
  ASSERT_FALSE(c->SetupProcessing(&keep));
  EXPECT_EQ(c->maxBlockSize(), 64);
  EXPECT_EQ(c->sampleRate(), 96000.0);
  EXPECT_NE(c->currentContext(), before);

  auto big = ProcessSetupFor(100000);
  ASSERT_FALSE(c->SetupProcessing(&big));
  EXPECT_EQ(c->currentContext()->ParameterChangeCapacity(), 16384);
}

// Set-up changes nothing unless the processor's initialisation succeeds, and
// refuses block sizes beyond the limit.
TEST(ComponentLifecycle, FailedSetupAdoptsNothing) {
  auto p = std::make_shared<TestProcessor>();
  auto c = Make(p);
  ASSERT_FALSE(c->Initialize(nullptr));
  auto s = ProcessSetupFor(256, 44100);
  ASSERT_FALSE(c->SetupProcessing(&s));
  const framework::process::Context* ctx = c->currentContext();

  // The processor refuses 512 samples at 96000, so the component must go on reporting 256 and
  // 44100. The message shows the order of wrapping, with the outermost step first and the
  // processor's own text last.
  p->failInitialize = true;
  auto other = ProcessSetupFor(512, 96000);
  errs::Error e = c->SetupProcessing(&other);
  EXPECT_EQ(e.Message(), "setup processing: initialize processor: init refused");
  p->failInitialize = false;

  auto huge = ProcessSetupFor(maxSetupBlockSize + 1, 96000);
  EXPECT_TRUE(c->SetupProcessing(&huge).Is(vst3::ErrInvalidArgument));
  EXPECT_EQ(c->SetupProcessing(nullptr).Message(), "setup processing: nil process setup");

  EXPECT_EQ(c->maxBlockSize(), 256);
  EXPECT_EQ(c->sampleRate(), 44100.0);
  // An unchanged pointer shows that none of the three failed set-ups published a new state, which
  // equal sizes and rates alone would not prove.
  EXPECT_EQ(c->currentContext(), ctx);

  // The limit itself is accepted, and one sample more was refused above.
  auto limit = ProcessSetupFor(maxSetupBlockSize);
  EXPECT_FALSE(c->SetupProcessing(&limit));
}

TEST(ComponentLifecycle, SetParamNormalized) {
  auto p = std::make_shared<TestProcessor>();
  auto c = Make(p);
  // 1.7 is clamped to 1.0 before it is stored, and the controller hook receives the clamped value,
  // not the one the host sent.
  EXPECT_FALSE(c->SetParamNormalized(3, 1.7));
  EXPECT_EQ(c->GetParamNormalized(3), 1.0);
  ASSERT_EQ(p->controller.size(), 1u);
  EXPECT_EQ(p->controller[0], std::make_pair(3u, 1.0));

  // Non-finite values are ignored but still return success. Minus infinity is not clamped to 0:
  // the stored 1.0 stays and the hook is not called a second time.
  EXPECT_FALSE(c->SetParamNormalized(3, std::nan("")));
  EXPECT_FALSE(c->SetParamNormalized(3, -INFINITY));
  EXPECT_EQ(c->GetParamNormalized(3), 1.0);
  EXPECT_EQ(p->controller.size(), 1u);

  // The sign bit is tested because -0.0 compares equal to 0.0, so an equality check could not tell
  // the two apart.
  EXPECT_FALSE(c->SetParamNormalized(3, -0.0));
  EXPECT_FALSE(std::signbit(c->GetParamNormalized(3)));
  EXPECT_TRUE(c->SetParamNormalized(99, 0.5).Is(vst3::ErrInvalidArgument));
}

TEST(ComponentLifecycle, ParameterQueries) {
  auto c = Make(std::make_shared<TestProcessor>());
  auto info = c->GetParameterInfo(24);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ID, 24u);
  EXPECT_EQ(info->Title, "Volume");
  EXPECT_EQ(info->Units, "dB");
  // Volume runs from -30 to 6 dB, as the conversions below show, so on a linear scale a default of
  // 0 dB lies at (0 + 30) / 36.
  EXPECT_DOUBLE_EQ(info->DefaultValue, 30.0 / 36.0);
  EXPECT_TRUE(c->GetParameterInfo(25).error().Is(vst3::ErrInvalidArgument));
  EXPECT_TRUE(c->GetParameterInfo(-1).error().Is(vst3::ErrInvalidArgument));

  EXPECT_EQ(c->NormalizedParamToPlain(24, 1.0), 6.0);
  EXPECT_EQ(c->PlainParamToNormalized(24, -30.0), 0.0);
  // Conversions for an unknown ID hand the number back as it came, even 12.0, which is outside the
  // normalized range. They return a plain double and so have no way to report an error, unlike the
  // string conversions below.
  EXPECT_EQ(c->NormalizedParamToPlain(77, 0.3), 0.3);
  EXPECT_EQ(c->PlainParamToNormalized(77, 12.0), 12.0);
  EXPECT_EQ(c->GetParamNormalized(77), 0.0);
  EXPECT_TRUE(c->GetParamStringByValue(77, 0.5).error().Is(vst3::ErrInvalidArgument));
  EXPECT_TRUE(c->GetParamValueByString(77, "1").error().Is(vst3::ErrInvalidArgument));
  EXPECT_TRUE(c->GetParamStringByValue(24, 0.5).has_value());
}

TEST(ComponentLifecycle, TerminateCallsTheProcessorUntilItSucceeds) {
  auto p = std::make_shared<TestProcessor>();
  auto c = Make(p);
  p->failTerminate = true;
  // A failed termination is not remembered as done, so the second call reaches the processor
  // again. Once the third succeeds, the fourth returns success without calling it, which leaves
  // the count at 3.
  EXPECT_TRUE(c->Terminate());
  EXPECT_TRUE(c->Terminate());
  EXPECT_EQ(p->terminateCalls, 2);
  p->failTerminate = false;
  EXPECT_FALSE(c->Terminate());
  EXPECT_FALSE(c->Terminate());
  EXPECT_EQ(p->terminateCalls, 3);
}

TEST(ComponentLifecycle, RefusedProcessingSwitchChangesNothing) {
  struct Refusing : fixture::ProgramProcessor, ProcessingStateProcessor {
    bool refuse = false;
    errs::Error SetProcessing(bool) override { return refuse ? errs::New("no") : errs::Error(); }
  };
  auto p = std::make_shared<Refusing>();
  auto c = Make(p);
  ASSERT_FALSE(c->SetProcessing(true));
  p->refuse = true;
  // A refused switch must leave the program selection in its running state and the component
  // processing. If either had changed before the processor was asked, the block below would not
  // arrive as one piece.
  EXPECT_TRUE(c->SetProcessing(false));
  EXPECT_EQ(static_cast<uint32_t>(c->programs()->Selection()), programsRunning);
  fixture::HostAudio in({2}, 8), out({2}, 8);
  vst3::ProcessData d = fixture::Data(8, &in, &out);
  ASSERT_FALSE(c->Process(&d));
  EXPECT_EQ(p->pieceCount, 1u);  // still processing
}

TEST(ComponentLifecycle, ObserverSeesHostCalls) {
  struct Observed : TestProcessor, HostCallObserver {
    std::vector<HostCall> calls;
    void ObserveHostCall(const HostCall& call) override { calls.push_back(call); }
  };
  auto p = std::make_shared<Observed>();
  auto c = Make(p);
  (void)c->SetActive(true);
  (void)c->SetParamNormalized(2, 0.25);
  (void)c->GetParamNormalized(2);
  c->traceHostCall("IEditController.setComponentHandler", 1);
  // The exact count also shows that creating the component reports no calls. For a getter, the
  // float is the value returned, so the third call carries the 0.25 stored by the second.
  ASSERT_EQ(p->calls.size(), 4u);
  EXPECT_EQ(p->calls[0].Method, "IComponent.setActive");
  EXPECT_EQ(p->calls[0].Int[0], 1);
  EXPECT_EQ(p->calls[1].Method, "IEditController.setParamNormalized");
  EXPECT_EQ(p->calls[1].Int[0], 2);
  EXPECT_EQ(p->calls[1].Float, 0.25);
  EXPECT_EQ(p->calls[2].Float, 0.25);
  EXPECT_EQ(p->calls[3].Method, "IEditController.setComponentHandler");
}

// ---------------------------------------------------------------------------
// State.

TEST(ComponentState, DefaultBlobsAre318And942Bytes) {
  auto plain = Make(std::make_shared<TestProcessor>());
  auto blob = plain->GetState();
  ASSERT_TRUE(blob.has_value());
  // The layout is 6 bytes of magic, a 4-byte version and a 4-byte count, then 12 bytes per
  // parameter (4 for the ID, 8 for the value), then a 4-byte flag for the custom part. With 25
  // parameters that is 14 + 300 + 4 = 318.
  ASSERT_EQ(blob->size(), 318u);
  EXPECT_EQ(std::string(blob->begin(), blob->begin() + 6), "ZELMOR");
  EXPECT_EQ(iox::GetU32(blob->data() + 6), 2u);
  EXPECT_EQ(iox::GetU32(blob->data() + 10), 25u);
  EXPECT_EQ(iox::GetF64(blob->data() + 18), 1.0);
  EXPECT_EQ(iox::GetF64(blob->data() + 30), 0.5);
  EXPECT_EQ(iox::GetU32(blob->data() + 314), 0u);

  auto withPrograms = Make(std::make_shared<ProgramProcessor>());
  blob = withPrograms->GetState();
  ASSERT_TRUE(blob.has_value());
  // One more parameter moves the flag to 14 + 12 * 26 = 326. It is now 1 and is followed by an
  // 8-byte length at 330 and the custom data at 338, so the total is 338 + 604 = 942.
  ASSERT_EQ(blob->size(), 942u);
  EXPECT_EQ(iox::GetU32(blob->data() + 10), 26u);
  EXPECT_EQ(iox::GetU32(blob->data() + 14 + 12 * 25), 25u);  // the program parameter
  EXPECT_EQ(iox::GetF64(blob->data() + 18 + 12 * 25), 0.0);
  EXPECT_EQ(iox::GetU32(blob->data() + 326), 1u);
  EXPECT_EQ(iox::GetU64(blob->data() + 330), 604u);
  EXPECT_EQ(std::string(blob->begin() + 338, blob->begin() + 342), "PB01");
}

TEST(ComponentState, RoundTripAndDiscardOfQueuedSelection) {
  auto p = std::make_shared<ProgramProcessor>();
  auto c = Make(p);
  ASSERT_FALSE(c->SetParamNormalized(4, 0.9));
  auto blob = c->GetState();
  ASSERT_TRUE(blob.has_value());
  ASSERT_FALSE(c->SetParamNormalized(4, 0.1));

  ASSERT_FALSE(c->SetProcessing(true));
  ASSERT_FALSE(c->SetParamNormalized(fixture::kProgramID, 1.0));
  // Choosing a program while processing leaves it queued, which shows as a selection above
  // programsRunning. Loading state must bring it back to programsRunning, or the choice would
  // still be pending after the load.
  EXPECT_EQ(static_cast<uint32_t>(c->programs()->Selection()), programsRunning + 3);

  ASSERT_FALSE(c->SetState(*blob));
  EXPECT_EQ(c->GetParamNormalized(4), 0.9);
  EXPECT_EQ(static_cast<uint32_t>(c->programs()->Selection()), programsRunning);
}

TEST(ComponentState, CustomPartWithoutLoaderAppliesValuesAndReportsError) {
  auto src = Make(std::make_shared<ProgramProcessor>());
  ASSERT_FALSE(src->SetParamNormalized(2, 0.125));
  auto blob = src->GetState();
  auto dst = Make(std::make_shared<TestProcessor>());
  // This error does not mean that nothing happened: the parameter values are applied and only the
  // custom part is left out. Callers cannot treat it like the other load failures.
  errs::Error e = dst->SetState(*blob);
  EXPECT_TRUE(e.Is(framework::state::ErrNoCustomLoader));
  EXPECT_EQ(dst->GetParamNormalized(2), 0.125);
}

// Every truncation, every flipped byte and random bytes: each blob either
// loads or is refused with the values and the stored programs unchanged.
TEST(ComponentState, BadBlobsLoadOrChangeNothing) {
  // The fixed seed makes a failing input come up again on the next run of the same build.
  std::mt19937 rng(7);
  for (bool programs : {false, true}) {
    std::shared_ptr<TestProcessor> srcP =
        programs ? std::make_shared<ProgramProcessor>() : std::make_shared<TestProcessor>();
    auto src = Make(srcP);
    for (uint32_t id = 0; id < 25; ++id) {
      ASSERT_FALSE(src->SetParamNormalized(id, std::uniform_real_distribution<double>(0, 1)(rng)));
    }
    if (programs) {
      ASSERT_FALSE(src->SetParamNormalized(fixture::kProgramID, 1.0));  // stores program 0
    }
    const std::vector<uint8_t> valid = *src->GetState();

    std::vector<std::vector<uint8_t>> inputs;
    for (size_t n = 0; n < valid.size(); ++n) inputs.emplace_back(valid.begin(), valid.begin() + n);
    for (size_t i = 0; i < valid.size(); ++i) {
      inputs.push_back(valid);
      // Flips one bit per byte, moving through the bit positions with the index. At byte 10 it is
      // bit 2, which turns a parameter count of 25 into 29.
      inputs.back()[i] ^= static_cast<uint8_t>(1u << (i % 8));
    }
    auto header = [&](uint32_t version) {
      std::vector<uint8_t> b = valid;
      b[6] = static_cast<uint8_t>(version);
      return b;
    };
    inputs.push_back(header(0));
    inputs.push_back(header(3));
    std::vector<uint8_t> badMagic = valid;
    badMagic[0] = 'X';
    inputs.push_back(badMagic);
    std::vector<uint8_t> moreCount = valid;
    moreCount[10] += 1;
    inputs.push_back(moreCount);
    std::vector<uint8_t> lessCount = valid;
    lessCount[10] -= 1;
    inputs.push_back(lessCount);
    if (programs) {
      std::vector<uint8_t> overCap = valid;
      overCap[330 + 3] = 0x10;  // L = 604 + 256 MiB
      inputs.push_back(overCap);
    }
    for (int k = 0; k < 300; ++k) {
      std::vector<uint8_t> junk(std::uniform_int_distribution<size_t>(0, valid.size() + 64)(rng));
      for (auto& b : junk) b = static_cast<uint8_t>(rng());
      // Every third junk blob that is long enough gets the valid 14-byte header, so the random
      // bytes reach the code behind the magic, version and count checks.
      if (k % 3 == 0 && junk.size() >= 14) std::copy(valid.begin(), valid.begin() + 14, junk.begin());
      inputs.push_back(std::move(junk));
    }

    for (const auto& in : inputs) {
      std::shared_ptr<TestProcessor> p =
          programs ? std::make_shared<ProgramProcessor>() : std::make_shared<TestProcessor>();
      auto c = Make(p);
      // A value set beforehand makes the state differ from the defaults, so a refused blob that
      // reset the parameters would be noticed too.
      ASSERT_FALSE(c->SetParamNormalized(7, 0.3));
      const std::vector<uint8_t> before = *c->GetState();
      const errs::Error e = c->SetState(in);
      const std::vector<uint8_t> after = *c->GetState();
      // ErrNoCustomLoader is exempt because it is returned with the values already applied. A blob
      // that loads is not compared, since a flipped bit inside a value can give another valid
      // value.
      if (e && !e.Is(framework::state::ErrNoCustomLoader)) {
        EXPECT_EQ(after, before) << "refused blob of " << in.size() << " bytes changed the state: " << e.Message();
      }
    }
    // The undamaged blob must load into a fresh component and be saved again byte for byte, so the
    // refusals above cannot come from a loader that rejects everything.
    auto c = Make(programs ? std::make_shared<ProgramProcessor>() : std::make_shared<TestProcessor>());
    ASSERT_FALSE(c->SetState(valid));
    EXPECT_EQ(*c->GetState(), valid);
  }
}

}  // namespace
}  // namespace plugin
