/*
 * Checks the plain effect through its public calls: parameter set and text, transfer curves, block
 * layouts and lengths, sample rate checks and host changes. Most audio tests set plain values, run
 * ProcessAudio on a block of seeded noise and compare the output with a formula or with the input.
 * Expected values are exact where the coefficients are whole numbers and the gain is 1, and
 * relative elsewhere.
 */
#include "plugins/distortion/tessaran/processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "pkg/text/text.h"

namespace tessaran {
namespace {

using framework::param::Parameter;

// A stereo (or other) block over buffers the test owns.
struct block {
  // ctx holds spans into these vectors. A test that replaces the samples must set ctx->Input
  // again, since the old spans may point to freed storage.
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::unique_ptr<framework::process::Context> ctx;

  // The fill of 77 lies far outside the -1 to 1 range of the input, so an output sample that was
  // not written is easy to tell.
  block(const processor& p, size_t inputs, size_t outputs, size_t n, float fill = 77) {
    // The seed depends only on the block's shape, so blocks of the same layout and length carry
    // the same samples.
    std::mt19937 rng(static_cast<unsigned>(inputs * 31 + outputs * 7 + n));
    std::uniform_real_distribution<float> sample(-1, 1);
    in.assign(inputs, std::vector<float>(n));
    for (auto& ch : in) {
      for (float& v : ch) {
        v = sample(rng);
        if (v == 0) v = 0.5f;  // -0 and +0 both come out as +0
      }
    }
    out.assign(outputs, std::vector<float>(n, fill));
    ctx = framework::process::NewContext(8192, const_cast<processor&>(p).GetParameters());
    for (auto& ch : in) ctx->Input.emplace_back(ch);
    for (auto& ch : out) ctx->Output.emplace_back(ch);
  }
};

// Bypasses the 32-bit rounding of the host path; refresh rounds the value when it reads it.
void setPlain(processor& p, uint32_t id, double plain) { p.controls()[id]->SetPlain(plain); }

TEST(Processor, Parameters) {
  auto p = newProcessor();
  const auto& reg = *p->GetParameters();
  ASSERT_EQ(reg.Count(), controlCount);
  for (int i = 0; i < controlCount; ++i) {
    const Parameter* q = reg.GetByIndex(i);
    ASSERT_NE(q, nullptr);
    // The registry and controls() must hold the same objects: the host writes through one and the
    // audio path reads through the other.
    EXPECT_EQ(q, p->controls()[i].get());
    EXPECT_EQ(q->ID, static_cast<uint32_t>(i));
    EXPECT_EQ(q->Unit, "dB");
    EXPECT_EQ(q->StepCount, 0);
    EXPECT_EQ(q->Flags, framework::param::CanAutomate);
    EXPECT_EQ(q->UnitID, 0);
    if (i < harmonicCount) {
      EXPECT_EQ(q->Name, text::Cat("Harmonic ", i + 1));
      EXPECT_EQ(q->ShortName, text::Cat("H", i + 1));
      EXPECT_EQ(q->Min, -1);
      EXPECT_EQ(q->Max, 1);
      // DefaultValue is normalized: plain 0 in the range -1 to 1 is (0 + 1) / 2 = 0.5.
      EXPECT_EQ(q->DefaultValue, i == 0 ? 1 : 0.5);
    } else {
      EXPECT_EQ(q->Name, "Volume");
      EXPECT_EQ(q->ShortName, "Volume");
      EXPECT_EQ(q->Min, -30);
      EXPECT_EQ(q->Max, 6);
      // 0 dB in the range -30 to 6 is (0 + 30) / 36.
      EXPECT_EQ(q->DefaultValue, 30.0 / 36);
    }
    EXPECT_EQ(q->GetNormalized(), q->DefaultValue);
  }
  EXPECT_EQ(reg.GetByIndex(0)->Name, "Harmonic 1");
  EXPECT_EQ(reg.GetByIndex(23)->ShortName, "H24");
  EXPECT_EQ(p->GetLatencySamples(), 0);
  EXPECT_EQ(p->GetTailSamples(), 0);
  const auto buses = p->GetBuses();
  ASSERT_NE(buses, nullptr);
  ASSERT_EQ(buses->AudioBuses().size(), 2u);
  EXPECT_EQ(buses->AudioBuses()[0].ChannelCount, 2);
  EXPECT_EQ(buses->AudioBuses()[1].ChannelCount, 2);
}

TEST(Processor, ParameterText) {
  auto p = newProcessor();
  const Parameter& h2 = *p->controls()[1];
  const Parameter& volume = *p->controls()[volumeID];
  // The text functions take normalized values: 0.75 is plain 0.5, so 140 x (0.5 - 1) = -70 dB with
  // positive polarity. Likewise 0.5 is plain 0, which is off, and 0 is plain -1, full level
  // inverted.
  EXPECT_EQ(h2.FormatValue(0.75), "-70 (+)");
  EXPECT_EQ(h2.FormatValue(0.5), "-oo");
  EXPECT_EQ(h2.FormatValue(0), "0 (-)");
  EXPECT_EQ(*h2.ParseValue("-70 (+)"), 0.75);
  EXPECT_EQ(*h2.ParseValue("-oo"), 0.5);
  EXPECT_EQ(volume.FormatValue(30.0 / 36), "0.00");
  EXPECT_EQ(volume.FormatValue(0), "-30.00");
  EXPECT_EQ(volume.FormatValue(1), "6.00");
  // -12 dB lies 18 dB above the minimum of a 36 dB range, hence 0.5.
  EXPECT_EQ(*volume.ParseValue("-12"), 0.5);
}

// Harmonic 1 at full level has weight exp(0) = 1 and its polynomial is x itself, and 0 dB is a
// gain of exactly 1, so nothing is left to round. The odd length of 999 leaves a remainder for
// code that works in groups of samples.
TEST(Processor, DefaultsPassTheInputThroughBitForBit) {
  auto p = newProcessor();
  block b(*p, 2, 2, 999);
  p->ProcessAudio(*b.ctx);
  EXPECT_EQ(b.out, b.in);
}

// Covers both sides of the off threshold. Plain 0.001 becomes a float slightly above 0.001 and
// stays on, at 140 x (0.001 - 1) = -139.86 dB, while 0.0009 is off and must give exact zeros.
TEST(Processor, TransferCurves) {
  const struct {
    const char* what;
    double h1, h2;  // plain values of harmonics 1 and 2
    double volumeDb;
    double (*want)(double x);
    double tolerance;  // relative; 0 means exact
  } cases[] = {
      {"harmonic 2 alone", 0, 1, 0, [](double x) { return 2 * x * x - 1; }, 0},
      {"harmonic 1 inverted", -1, 0, 0, [](double x) { return -x; }, 0},
      {"harmonic 1 at -70 dB", 0.5, 0, 0, [](double x) { return std::pow(10, -3.5) * x; }, 2e-7},
      {"just on", 0.001, 0, 0, [](double x) { return std::pow(10, -139.86 / 20) * x; }, 1e-6},
      {"just off", 0.0009, 0, 0, [](double) { return 0.0; }, 0},
      {"all off", 0, 0, 0, [](double) { return 0.0; }, 0},
      {"volume -30 dB", 1, 0, -30, [](double x) { return 0.031622776601683794 * x; }, 2e-7},
      {"volume +6 dB", 1, 0, 6, [](double x) { return 1.9952623149688795 * x; }, 2e-7},
  };
  for (const auto& c : cases) {
    auto p = newProcessor();
    setPlain(*p, 0, c.h1);
    setPlain(*p, 1, c.h2);
    setPlain(*p, volumeID, c.volumeDb);
    block b(*p, 2, 2, 257);
    p->ProcessAudio(*b.ctx);
    for (size_t ch = 0; ch < 2; ++ch) {
      for (size_t k = 0; k < b.in[ch].size(); ++k) {
        const double x = b.in[ch][k];
        const float got = b.out[ch][k];
        if (c.tolerance == 0) {
          ASSERT_EQ(got, static_cast<float>(c.want(x))) << c.what << " x " << x;
        } else {
          // The 1e-30 is slack for values next to zero; it is negligible beside the smallest gain
          // tested here, about 1e-7.
          ASSERT_NEAR(got, c.want(x), c.tolerance * std::fabs(c.want(x)) + 1e-30)
              << c.what << " x " << x;
        }
      }
    }
  }
}

TEST(Processor, HarmonicTwoAtTheEnds) {
  auto p = newProcessor();
  setPlain(*p, 0, 0);
  setPlain(*p, 1, 1);
  block b(*p, 2, 2, 3);
  // Harmonic 2 is 2x² - 1: inputs 1 and -1 give 1, 0 gives -1, and both 0.5 and -0.5 give -0.5.
  b.in = {{1, 0, -1}, {0.5f, -0.5f, 1}};
  b.ctx->Input = {b.in[0], b.in[1]};
  p->ProcessAudio(*b.ctx);
  EXPECT_EQ(b.out[0], (std::vector<float>{1, -1, 1}));
  EXPECT_EQ(b.out[1], (std::vector<float>{-0.5f, -0.5f, 1}));
}

TEST(Processor, VolumeGainIsRoundedTo32Bits) {
  auto p = newProcessor();
  setPlain(*p, volumeID, -30);
  block b(*p, 2, 2, 1);
  // With inputs of 1 and -1 the output is the gain itself and its negative.
  b.in = {{1}, {-1}};
  b.ctx->Input = {b.in[0], b.in[1]};
  p->ProcessAudio(*b.ctx);
  const float gain = static_cast<float>(std::exp(decibelToGain * -30));
  EXPECT_EQ(b.out[0][0], gain);
  EXPECT_EQ(b.out[1][0], -gain);
  EXPECT_NEAR(gain, 0.0316228, 1e-7);
}

// The outputs start at 77, so zeros prove that every channel was cleared, including the third and
// fourth. Harmonic 2 is used because it turns a zero input into -1, which could not pass for
// silence.
TEST(Processor, OtherLayoutsGiveSilence) {
  const struct {
    size_t inputs, outputs;
  } layouts[] = {{1, 1}, {2, 1}, {1, 2}, {0, 2}, {2, 0}, {3, 3}, {2, 4}};
  for (const auto& l : layouts) {
    auto p = newProcessor();
    setPlain(*p, 0, 0);
    setPlain(*p, 1, 1);
    block b(*p, l.inputs, l.outputs, 64);
    const auto inBefore = b.in;
    p->ProcessAudio(*b.ctx);
    for (const auto& ch : b.out) EXPECT_EQ(ch, std::vector<float>(64, 0)) << l.inputs << "/" << l.outputs;
    EXPECT_EQ(b.in, inBefore);

    // A stereo block afterwards builds the curve as usual.
    block s(*p, 2, 2, 16);
    // This is the processor's first stereo block, so the polynomial is built here for the first
    // time.
    p->ProcessAudio(*s.ctx);
    const double x = s.in[0][3];
    EXPECT_EQ(s.out[0][3], static_cast<float>(2 * x * x - 1));
  }
}

// The values are set directly on the parameters, with no call to the processor, so only the
// comparison in refresh can notice them. The last step returns to the first settings and must
// rebuild the curve again.
TEST(Processor, ChangesTakeEffectAtTheNextCall) {
  auto p = newProcessor();
  block b(*p, 2, 2, 32);
  p->ProcessAudio(*b.ctx);
  EXPECT_EQ(b.out, b.in);
  setPlain(*p, 0, -1);
  p->ProcessAudio(*b.ctx);
  EXPECT_EQ(b.out[1][5], -b.in[1][5]);
  setPlain(*p, 0, 1);
  p->ProcessAudio(*b.ctx);
  EXPECT_EQ(b.out, b.in);
}

// The buffers hold 128 samples but the context announces 64; the rest of each output must keep its
// fill.
TEST(Processor, SetSampleCountLimitsTheWork) {
  auto p = newProcessor();
  block b(*p, 2, 2, 128);
  b.ctx->SetNumSamples(64);
  p->ProcessAudio(*b.ctx);
  for (size_t ch = 0; ch < 2; ++ch) {
    for (size_t k = 0; k < 128; ++k) EXPECT_EQ(b.out[ch][k], k < 64 ? b.in[ch][k] : 77) << k;
  }
}

TEST(Processor, ShortChannelsAreNotOverrun) {
  auto p = newProcessor();
  block b(*p, 2, 2, 128);
  b.ctx->SetNumSamples(128);
  // Only the second output is shortened to 40 samples; the first must still be processed over all
  // 128.
  b.ctx->Output[1] = std::span<float>(b.out[1]).first(40);
  p->ProcessAudio(*b.ctx);
  EXPECT_EQ(b.out[0], b.in[0]);
  for (size_t k = 0; k < 128; ++k) EXPECT_EQ(b.out[1][k], k < 40 ? b.in[1][k] : 77) << k;
}

TEST(Processor, InPlace) {
  auto p = newProcessor();
  setPlain(*p, 0, -1);
  block b(*p, 2, 2, 100);
  const auto original = b.in;
  // Input and output are now the same memory, so b.in receives the result and the copy taken above
  // is the reference.
  b.ctx->Output = {b.in[0], b.in[1]};
  p->ProcessAudio(*b.ctx);
  for (size_t ch = 0; ch < 2; ++ch) {
    for (size_t k = 0; k < 100; ++k) EXPECT_EQ(b.in[ch][k], -original[ch][k]);
  }
}

TEST(Processor, Initialize) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double rate;
    const char* want;
  } failures[] = {
      {0, "invalid Tessaran sample rate 0"},
      {-44100, "invalid Tessaran sample rate -44100"},
      {nan, "invalid Tessaran sample rate NaN"},
      {inf, "invalid Tessaran sample rate +Inf"},
  };
  auto p = newProcessor();
  // A valid rate is stored first, so that the loop can show each failure leaves 44100 in place.
  ASSERT_FALSE(p->Initialize(44100, 512));
  EXPECT_EQ(p->SampleRate(), 44100);
  for (const auto& f : failures) {
    EXPECT_EQ(p->Initialize(f.rate, 512).Message(), f.want);
    EXPECT_EQ(p->SampleRate(), 44100);
  }
}

TEST(Processor, HostChangesStoreA32BitPlainValue) {
  auto p = newProcessor();
  const struct {
    uint32_t id;
    double normalized;
  } changes[] = {{1, 0.3}, {7, 0.123456789}, {volumeID, 0.7}, {0, 1}, {2, 0}};
  for (const auto& c : changes) {
    for (int side = 0; side < 2; ++side) {
      Parameter& q = *p->controls()[c.id];
      // Resets the value, so that the second pass cannot succeed on what the first one stored.
      q.SetNormalized(0.5);
      if (side == 0) {
        p->ControllerParameterChanged(c.id, c.normalized);
      } else {
        p->AutomationParameterChanged(c.id, c.normalized);
      }
      const double m = static_cast<float>(c.normalized);
      // Repeats the arithmetic of hostParameterChanged. For harmonic 2 at 0.3, the float is about
      // 0.300000012, which gives a plain value near -0.39999998 rather than -0.4.
      const float plain = static_cast<float>(q.Min + m * (q.Max - q.Min));
      EXPECT_EQ(q.GetNormalized(), q.Normalize(plain)) << c.id;
    }
  }
  p->ControllerParameterChanged(25, 0.5);  // not one of the effect's: ignored
}

TEST(Processor, Interfaces) {
  std::shared_ptr<::plugin::Processor> p = newProcessor();
  EXPECT_NE(dynamic_cast<::plugin::ControllerParameterProcessor*>(p.get()), nullptr);
  EXPECT_NE(dynamic_cast<::plugin::AutomationParameterProcessor*>(p.get()), nullptr);
  EXPECT_NE(dynamic_cast<::plugin::EditorProvider*>(p.get()), nullptr);
  // The plain effect must not offer programs or custom state; programProcessor adds both
  // interfaces.
  EXPECT_EQ(dynamic_cast<::plugin::FactoryProgramProvider*>(p.get()), nullptr);
  EXPECT_EQ(dynamic_cast<::plugin::StatefulProcessor*>(p.get()), nullptr);
  auto a = newProcessor();
  auto b = newProcessor();
  // Each processor owns its parameters, so the edit and the edition set on one must not show on
  // the other.
  EXPECT_NE(a->GetParameters(), b->GetParameters());
  a->controls()[3]->SetNormalized(0.9);
  EXPECT_EQ(b->controls()[3]->GetNormalized(), 0.5);
  a->setEdition(2);
  EXPECT_EQ(a->edition(), 2);
  EXPECT_EQ(b->edition(), 0);
}

}  // namespace
}  // namespace tessaran
