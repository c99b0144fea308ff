// Test processors for the component tests: 25 product-like parameters (24
// harmonics in -1..1, a volume in -30..6 dB), a record of every processed
// piece, and an edition with three factory programs in a lock-free bank.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "pkg/framework/bus/bus.h"
#include "pkg/framework/param/registry.h"
#include "pkg/framework/plugin/base_processor.h"
#include "pkg/iox/io.h"
#include "pkg/plugin/component.h"
#include "pkg/plugin/processor.h"
#include "pkg/text/text.h"

namespace plugin::fixture {

namespace fw = framework;

inline constexpr int kControls = 25;
inline constexpr int kPrograms = 3;
// The first id after the controls, which take 0 to 24. AddProductParameters does not register it.
inline constexpr uint32_t kProgramID = 25;

// What the processor saw in one ProcessAudio call.
struct Piece {
  int32_t numSamples = 0;
  double a = 0;  // parameter 0
  double b = 0;  // parameter 1
  size_t inputs = 0;
  size_t outputs = 0;
  int64_t projectSamples = 0;
  double projectMusic = 0;
  int events = 0;
  // Counts from the start of the piece, not of the block; stays -1 in a fresh record when the
  // piece has no input event.
  int32_t firstEventOffset = -1;
  uint8_t firstEventVelocity = 0;
};

inline void AddProductParameters(fw::param::Registry& reg) {
  for (uint32_t id = 0; id < 24; ++id) {
    // The first harmonic starts at 1, the top of its range; the other 23 start at 0, the middle.
    auto [p, err] = fw::param::New(id, text::Cat("Harmonic ", id + 1)).Range(-1, 1).Default(id == 0 ? 1 : 0).TryBuild();
    (void)err;
    (void)reg.Add({p});
  }
  auto [vol, err] = fw::param::New(24, "Volume").Unit("dB").Range(-30, 6).Default(0).TryBuild();
  (void)err;
  (void)reg.Add({vol});
}

class TestProcessor : public fw::plugin::BaseProcessor,
                      public AutomationParameterProcessor,
                      public ControllerParameterProcessor,
                      public TerminatingProcessor {
 public:
  explicit TestProcessor(std::shared_ptr<fw::bus::Configuration> buses = nullptr)
      : BaseProcessor(std::move(buses)) {
    AddProductParameters(Parameters());
    scratch.reserve(256);
  }

  errs::Error Initialize(double rate, int32_t maxBlock) override {
    // Recorded before the refusal is tested, so a test can see the arguments of a failed call too.
    initCalls++;
    lastRate = rate;
    lastMaxBlock = maxBlock;
    if (failInitialize) return errs::New("init refused");
    return BaseProcessor::Initialize(rate, maxBlock);
  }

  void ProcessAudio(fw::process::Context& ctx) override {
    // Past 64 pieces the details are dropped but pieceCount below goes on counting: after 70
    // pieces it is 70 and entries 0 to 63 are filled.
    if (pieceCount < pieces.size()) {
      Piece& p = pieces[pieceCount];
      p.numSamples = ctx.NumSamples();
      // Read at the moment of the call, so the record shows which parameter changes had been
      // applied before this piece. The unchecked dereference relies on the constructor having
      // registered ids 0 and 1.
      p.a = Parameters().GetOK(0)->GetNormalized();
      p.b = Parameters().GetOK(1)->GetNormalized();
      p.inputs = ctx.Input.size();
      p.outputs = ctx.Output.size();
      p.projectSamples = ctx.Transport.ProjectTimeSamples;
      p.projectMusic = ctx.Transport.ProjectTimeMusic;
      p.events = static_cast<int>(ctx.Events().Input().Len());
      scratch.clear();
      ctx.Events().Input().AppendAllEvents(scratch);
      if (!scratch.empty()) {
        p.firstEventOffset = scratch[0].Offset;
        p.firstEventVelocity = scratch[0].Velocity();
      }
      scratch.clear();
    }
    pieceCount++;
    for (auto& ch : ctx.Output) {
      for (float& s : ch) s = outputValue;
    }
    // Sent again on each call, with offsets relative to the piece: a note at offset 10 in a block
    // cut once at 64 reaches the host at 10 and at 74.
    for (const midi::Event& e : notesToSend) ctx.Events().Output().Add(e);
  }

  void AutomationParameterChanged(uint32_t id, double v) override {
    if (automationCount < automation.size()) automation[automationCount] = {id, v};
    automationCount++;
  }
  void ControllerParameterChanged(uint32_t id, double v) override { controller.push_back({id, v}); }
  errs::Error Terminate() override {
    terminateCalls++;
    if (failTerminate) return errs::New("busy");
    return {};
  }

  // Rewinds the two counters so the next block records from index 0. The call counts, the last
  // setup and the controller list carry on.
  void ResetRecord() {
    pieceCount = 0;
    automationCount = 0;
  }

  std::array<Piece, 64> pieces{};
  size_t pieceCount = 0;
  std::array<std::pair<uint32_t, double>, 64> automation{};
  size_t automationCount = 0;
  std::vector<std::pair<uint32_t, double>> controller;
  std::vector<midi::Event> scratch;
  std::vector<midi::Event> notesToSend;
  float outputValue = 1.0f;
  int initCalls = 0;
  double lastRate = 0;
  int32_t lastMaxBlock = 0;
  bool failInitialize = false;
  int terminateCalls = 0;
  bool failTerminate = false;
};

// Three programs of the 25 controls, each remembering its edits; the values
// live in atomic words and a revision counter lets Save copy a stable set.
class ProgramProcessor : public TestProcessor, public FactoryProgramProvider, public StatefulProcessor {
 public:
  // The base constructor has already registered the controls, so their defaults can be read here.
  // All three programs start with the same values and differ once edits are stored or a bank is
  // loaded.
  explicit ProgramProcessor(std::shared_ptr<fw::bus::Configuration> buses = nullptr)
      : TestProcessor(std::move(buses)) {
    slots_.store(new Slots());
    Slots* s = slots_.load();
    for (int p = 0; p < kPrograms; ++p) {
      for (int c = 0; c < kControls; ++c) s->values[p * kControls + c].store(Bits(Control(c)->DefaultValue));
    }
  }
  ~ProgramProcessor() override {
    delete slots_.load();
    for (Slots* s : retired_) delete s;
  }

  FactoryProgramList FactoryPrograms() override {
    return {1, "Factory Programs", kProgramID, {"Default", "Preset 1", "Preset 2"}, 0};
  }

  // The program being left is read from the program parameter, so the caller has to switch before
  // updating that parameter; otherwise previous equals index and nothing moves. The parameter must
  // be registered, and this method does not set it. Going from 0 to 2 stores the live controls in
  // words 0 to 24 and then loads words 50 to 74.
  void ApplyFactoryProgram(int32_t index) override {
    applied.fetch_add(1);
    if (index < 0 || index >= kPrograms) return;
    const int previous = static_cast<int>(Parameters().GetOK(kProgramID)->GetPlain());
    if (previous == index) return;
    Slots* s = slots_.load();
    if (previous >= 0 && previous < kPrograms) {
      // Odd while the 25 words are being written and even again after the second increment, which
      // is how SaveCustomState notices a half-written program.
      s->revision.fetch_add(1);
      for (int c = 0; c < kControls; ++c) s->values[previous * kControls + c].store(Bits(Control(c)->GetNormalized()));
      s->revision.fetch_add(1);
    }
    for (int c = 0; c < kControls; ++c) Control(c)->SetNormalized(FromBits(s->values[index * kControls + c].load()));
  }

  // Writes the four-byte tag and 75 words of 8 bytes, 604 bytes in all. Live edits to the current
  // program are not among them until a switch has stored them.
  errs::Error SaveCustomState(iox::Writer& w) override {
    Slots* s = slots_.load();
    std::vector<uint8_t> b = {'P', 'B', '0', '1'};
    for (;;) {
      const uint64_t r = s->revision.load();
      if (r & 1) {
        std::this_thread::yield();
        continue;
      }
      b.resize(4);
      for (auto& v : s->values) iox::PutU64(b, v.load());
      // An unchanged even revision means no switch began or ended its store during the copy;
      // otherwise the copy starts over.
      if (s->revision.load() == r) break;
    }
    return iox::WriteAll(w, b);
  }

  errs::Error LoadCustomState(iox::Reader& r) override {
    constexpr size_t n = kPrograms * kControls;
    // One byte more than the 604 of a valid bank, so a longer stream shows up as 605 and is
    // refused without being read to its end.
    std::vector<uint8_t> b(8 * n + 5);
    size_t got = 0;
    while (got < b.size()) {
      iox::IoResult res = r.Read(std::span<uint8_t>(b).subspan(got));
      got += res.n;
      if (res.err || res.n == 0) break;
    }
    if (got == 0) return {};
    if (got != 8 * n + 4 || std::memcmp(b.data(), "PB01", 4) != 0) return errs::New("invalid program bank state");
    auto next = std::make_unique<Slots>();
    for (size_t i = 0; i < n; ++i) {
      const double v = iox::GetF64(b.data() + 4 + 8 * i);
      // Negated so that NaN, which fails both comparisons, is refused too. Nothing has been
      // published yet, so a bad value leaves the current bank in place.
      if (!(v >= 0 && v <= 1)) return errs::New("invalid program bank state");
      next->values[i].store(Bits(v));
    }
    // The old record may still be read by a switch on the audio thread.
    retired_.push_back(slots_.exchange(next.release()));
    return {};
  }

  double Stored(int program, int control) const {
    return FromBits(slots_.load()->values[program * kControls + control].load());
  }

  std::atomic<int> applied{0};

 private:
  // One published bank. The doubles are held as 64-bit words in program order, so program 2,
  // control 1 is word 2 * 25 + 1 = 51.
  struct Slots {
    std::atomic<uint64_t> revision{0};
    std::array<std::atomic<uint64_t>, kPrograms * kControls> values{};
  };
  static uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }
  static double FromBits(uint64_t b) { return std::bit_cast<double>(b); }
  fw::param::Parameter* Control(int c) { return Parameters().GetOK(static_cast<uint32_t>(c)); }

  std::atomic<Slots*> slots_{nullptr};
  // Gains one record per successful load; they are freed in the destructor.
  std::vector<Slots*> retired_;
};

// A component over `processor`, created the way the bridge creates one.
template <typename P>
std::unique_ptr<componentImpl> Make(std::shared_ptr<P> processor) {
  auto c = newComponent(std::move(processor));
  if (!c) return nullptr;
  return std::move(*c);
}

inline vst3::ProcessSetup ProcessSetupFor(int32_t maxBlock, double rate = 48000) {
  vst3::ProcessSetup s{};
  s.processMode = vst3::kRealtime;
  s.symbolicSampleSize = vst3::kSample32;
  s.maxSamplesPerBlock = maxBlock;
  s.sampleRate = rate;
  return s;
}

// Initialises `c`, sets it up for blocks of up to `maxBlock` samples at
// 48 kHz, activates it and switches processing on, as a host does before its
// first block. A failed step ends only this call: call it through
// ASSERT_NO_FATAL_FAILURE.
inline void StartProcessing(componentImpl& c, int32_t maxBlock) {
  ASSERT_FALSE(c.Initialize(nullptr));
  auto s = ProcessSetupFor(maxBlock);
  ASSERT_FALSE(c.SetupProcessing(&s));
  ASSERT_FALSE(c.SetActive(true));
  ASSERT_FALSE(c.SetProcessing(true));
}

// Host audio buffers: buses of channels of n samples each.
struct HostAudio {
  // The pointer lists refer into samples and the buses into those lists, so the object has to
  // outlive a ProcessData made from it, and a copy would still point at the original's storage.
  std::vector<std::vector<std::vector<float>>> samples;  // bus, channel, sample
  std::vector<std::vector<float*>> pointers;
  std::vector<vst3::AudioBusBuffers> buses;

  HostAudio(std::vector<int32_t> channelCounts, int32_t n, float fill = 0.5f) {
    samples.resize(channelCounts.size());
    pointers.resize(channelCounts.size());
    for (size_t b = 0; b < channelCounts.size(); ++b) {
      for (int32_t c = 0; c < channelCounts[b]; ++c) samples[b].emplace_back(static_cast<size_t>(n), fill);
      for (auto& ch : samples[b]) pointers[b].push_back(ch.data());
    }
    // A separate pass, run once the pointer lists are complete: a push_back after data() was taken
    // could move the list.
    for (size_t b = 0; b < channelCounts.size(); ++b) {
      vst3::AudioBusBuffers bb{};
      bb.numChannels = channelCounts[b];
      bb.channelBuffers32 = pointers[b].data();
      buses.push_back(bb);
    }
  }
  vst3::AudioBusBuffers* data() { return buses.empty() ? nullptr : buses.data(); }
  int32_t count() const { return static_cast<int32_t>(buses.size()); }
};

// A null side keeps the zero count and null pointer of the value-initialised struct. Events,
// parameter changes and the process context are null as well until the test sets them.
inline vst3::ProcessData Data(int32_t n, HostAudio* in, HostAudio* out) {
  vst3::ProcessData d{};
  d.symbolicSampleSize = vst3::kSample32;
  d.numSamples = n;
  if (in) {
    d.numInputs = in->count();
    d.inputs = in->data();
  }
  if (out) {
    d.numOutputs = out->count();
    d.outputs = out->data();
  }
  return d;
}

}  // namespace plugin::fixture
