/*
 * Checks that the shaping kernels agree bit for bit with a sample-by-sample evaluation and stay
 * inside their output range. The tests walk the list of available kernels, so a run covers what
 * the current machine offers. Random Chebyshev weights are converted to power-basis coefficients
 * first, then fed to the kernels directly. The span-based entry points are tested for length
 * clamping and for an empty polynomial.
 */
#include "dsp/effects/shaper.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "dsp/effects/chebyshev.h"

namespace dsp::effects {
namespace {

bool available(std::string_view name) {
  for (const ShaperKernel& k : AvailableShaperKernels()) {
    if (name == k.name) return true;
  }
  return false;
}

TEST(ShaperKernels, DetectionMatchesTheCompiler) {
  EXPECT_TRUE(available("scalar"));
  EXPECT_TRUE(available("sse2"));
  __builtin_cpu_init();
  // Equality checks both directions: a kernel listed without processor support fails, and so does
  // a supported one left out.
  EXPECT_EQ(available("avx2"), __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(available("avx512f"), __builtin_cpu_supports("avx512f") != 0);
  EXPECT_STREQ(ChosenShaperKernel().name, AvailableShaperKernels().back().name);
}

// Weights are drawn from -1 to 1 and then converted, so the coefficients have the spread of a real
// Chebyshev sum. The conversion returns false on success.
std::vector<double> randomCoefficients(std::mt19937_64& rng, size_t terms) {
  std::uniform_real_distribution<double> level(-1, 1);
  std::vector<double> weights(terms);
  for (double& w : weights) w = level(rng);
  std::vector<double> c(terms);
  EXPECT_FALSE(ChebyshevPowerCoefficients(c, weights));
  return c;
}

// Every kernel against the scalar reference, bit for bit: every length from 0
// to 67 and lengths around the widest group (12 vectors of 8), at four
// alignments, with a guard zone after the end.
TEST(ShaperKernels, BitIdenticalToTheScalarReference) {
  // The fixed seed makes a failing case repeat on the next run.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<float> sample(-1.25f, 1.25f);
  constexpr size_t guard = 9;
  constexpr float poison = 12345.0f;
  for (const ShaperKernel& kernel : AvailableShaperKernels()) {
    for (size_t terms = 1; terms <= maxChebyshevPowerTerms; terms += 3) {
      const std::vector<double> c = randomCoefficients(rng, terms);
      const double volume = static_cast<float>(std::uniform_real_distribution<double>(0.03, 2)(rng));
      std::vector<size_t> lengths;
      for (size_t n = 0; n <= 67; ++n) lengths.push_back(n);
      // These lengths exercise the split into wide groups, leftover vectors and a partial vector.
      // With 8 lanes a group is 96 samples, so 191 gives one group, 11 vectors (88) and 7 single
      // samples, the largest remainder possible.
      for (size_t n : {95, 96, 97, 143, 191, 192, 200, 383, 1000}) lengths.push_back(n);
      for (size_t n : lengths) {
        // Offsets shift the start by 0, 4, 8 or 12 bytes, so a kernel that needed aligned loads
        // would fail here.
        for (size_t offset = 0; offset < 4; ++offset) {
          std::vector<float> in(offset + n + guard);
          for (float& v : in) v = sample(rng);
          std::vector<float> want(in.size(), poison);
          // Both buffers start as poison, and only the n samples after offset are filled in want.
          // A stray write before or after that range therefore shows up as a difference.
          std::vector<float> got(in.size(), poison);
          for (size_t k = 0; k < n; ++k) {
            // The expected value comes from the separate evaluator, so the scalar kernel is tested
            // here as well.
            want[offset + k] = static_cast<float>(
                EvaluatePowerPolynomial(c, in[offset + k]) * volume);
          }
          kernel.shape(c.data(), terms, volume, in.data() + offset, got.data() + offset, n);
          // Comparing bytes also tells 0 from -0, which a float comparison would not.
          ASSERT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0)
              << kernel.name << " terms " << terms << " n " << n << " offset " << offset;
        }
      }
    }
  }
}

TEST(ShaperKernels, LongBlocksAndInPlace) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<float> sample(-1, 1);
  const std::vector<double> c = randomCoefficients(rng, maxChebyshevPowerTerms);
  const double volume = 0.70794576406478882;
  // 4109 samples reach all three paths at each vector width: with 8 lanes, 42 groups take 4032, 9
  // vectors take 72 and 5 samples remain.
  std::vector<float> in(4096 + 13);
  for (float& v : in) v = sample(rng);
  std::vector<float> want(in.size());
  ShapeSamplesScalar(c, volume, in, want);
  for (const ShaperKernel& kernel : AvailableShaperKernels()) {
    std::vector<float> buf = in;
    // Input and output are the same buffer, which works because a group loads its samples before
    // storing any. Each kernel gets a fresh copy, since the call overwrites it.
    kernel.shape(c.data(), c.size(), volume, buf.data(), buf.data(), buf.size());
    EXPECT_EQ(std::memcmp(want.data(), buf.data(), want.size() * sizeof(float)), 0)
        << kernel.name;
  }
}

TEST(ShapeSamples, ShortestSpanAndEmptyPolynomial) {
  // These coefficients make P(x) = x, so a volume of 2 turns 0.5 into 1. The last two outputs keep
  // their 9 because the input has only three samples.
  const std::vector<double> c = {0, 1};
  const std::vector<float> in = {0.5f, -0.25f, 1};
  std::vector<float> out(5, 9);
  ShapeSamples(c, 2, in, out);
  EXPECT_EQ(out, (std::vector<float>{1, -0.5f, 2, 9, 9}));
  // An empty polynomial still writes: the three shaped samples become 0 rather than keeping their
  // old values.
  ShapeSamples({}, 2, in, out);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 9, 9}));
  std::vector<float> shortOut(2, 9);
  ShapeSamples(c, 1, in, shortOut);
  EXPECT_EQ(shortOut, (std::vector<float>{0.5f, -0.25f}));
}

}  // namespace
}  // namespace dsp::effects
