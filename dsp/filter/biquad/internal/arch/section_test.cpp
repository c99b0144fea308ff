// Every biquad kernel this machine runs, reached through the registry, against
// the recurrence written out sample by sample.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/filter/biquad/internal/arch/amd64/avx2/avx2.h"
#include "dsp/filter/biquad/internal/arch/amd64/sse2/sse2.h"
#include "dsp/filter/biquad/internal/arch/generic/generic.h"
#include "dsp/filter/biquad/internal/arch/registry/registry.h"

namespace dsp::filter::biquad::arch {
namespace {

using registry::BlockState;
using registry::Coefficients;
using registry::OpEntry;
namespace cpu = vectormath::cpu;

std::vector<OpEntry> kernels() {
  amd64::avx2::Init();
  amd64::sse2::Init();
  generic::Init();
  return cpu::EntryPerLevelForTesting(registry::Global);
}

BlockState reference(Coefficients c, double d0, double d1, std::vector<double>& buf) {
  for (double& sample : buf) {
    const double x = sample;
    const double xb0 = x * c.B0;
    const double y = xb0 + d0;
    const double xb1 = x * c.B1;
    const double ya1 = y * c.A1;
    const double xb2 = x * c.B2;
    const double ya2 = y * c.A2;
    d0 = (xb1 - ya1) + d1;
    d1 = xb2 - ya2;
    sample = y;
  }
  return {d0, d1};
}

// The same bits, or both NaN: which NaN an operation with two NaN operands
// gives depends on the order the compiler chose for them.
bool sameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!sameBits(a[i], b[i])) return false;
  }
  return true;
}

// A stable section (poles inside the unit circle) and a state of the size it
// would have on a signal in -1..1.
Coefficients randomSection(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  Coefficients c;
  c.B0 = u(rng);
  c.B1 = 2 * u(rng);
  c.B2 = u(rng);
  c.A2 = 0.95 * u(rng);
  c.A1 = 0.95 * (1 + c.A2) * u(rng);
  return c;
}

std::vector<double> randomBlock(std::mt19937_64& rng, size_t n) {
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> b(n);
  for (double& v : b) v = u(rng);
  return b;
}

TEST(BiquadKernels, EveryKernelThisMachineRunsIsReached) {
  std::vector<std::string> names;
  for (const OpEntry& e : kernels()) names.emplace_back(e.Name);
  std::vector<std::string> want = {"generic", "sse2"};
  if (cpu::HostSupports(cpu::SIMDAVX2)) want.push_back("avx2");
  EXPECT_EQ(names, want);
}

// Samples and state, bit for bit, for block lengths around the unroll counts;
// only the n samples given are written.
TEST(BiquadKernels, MatchTheRecurrence) {
  std::mt19937_64 rng(3);
  constexpr size_t guard = 3;
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 13; ++n) lengths.push_back(n);
  for (size_t n : {31, 64, 257}) lengths.push_back(n);
  for (const OpEntry& k : kernels()) {
    for (size_t n : lengths) {
      for (int round = 0; round < 4; ++round) {
        const Coefficients c = randomSection(rng);
        const double d0 = std::uniform_real_distribution<double>(-2, 2)(rng);
        const double d1 = std::uniform_real_distribution<double>(-2, 2)(rng);
        std::vector<double> want = randomBlock(rng, n);
        if (round == 3 && n > 2) {
          want[n / 2] = std::numeric_limits<double>::infinity();  // passes through
          want[n - 1] = std::numeric_limits<double>::quiet_NaN();
        }
        std::vector<double> got = want;
        for (size_t g = 0; g < guard; ++g) got.push_back(-77);
        const BlockState ws = reference(c, d0, d1, want);
        const BlockState gs = k.ProcessBlock(c, d0, d1, std::span<double>(got).first(n));
        for (size_t g = 0; g < guard; ++g) want.push_back(-77);
        ASSERT_TRUE(sameBits(want, got)) << k.Name << " n " << n << " round " << round;
        ASSERT_TRUE(sameBits(ws.newD0, gs.newD0) && sameBits(ws.newD1, gs.newD1))
            << k.Name << " n " << n << " round " << round;
      }
    }
  }
}

// A block processed whole equals the block in two pieces, split anywhere, the
// first piece's state carried into the second.
TEST(BiquadKernels, SplitBlocksEqualWholeBlocks) {
  std::mt19937_64 rng(9);
  const std::vector<OpEntry> ks = kernels();
  const Coefficients c = randomSection(rng);
  const std::vector<double> input = randomBlock(rng, 23);
  std::vector<double> whole = input;
  const BlockState w = ks.front().ProcessBlock(c, 0.25, -0.5, whole);
  for (const OpEntry& k : ks) {
    for (size_t split = 0; split <= input.size(); ++split) {
      std::vector<double> pieces = input;
      const std::span<double> all(pieces);
      const BlockState first = k.ProcessBlock(c, 0.25, -0.5, all.first(split));
      const BlockState second = k.ProcessBlock(c, first.newD0, first.newD1, all.subspan(split));
      ASSERT_TRUE(sameBits(whole, pieces)) << k.Name << " split " << split;
      ASSERT_TRUE(sameBits(w.newD0, second.newD0) && sameBits(w.newD1, second.newD1))
          << k.Name << " split " << split;
    }
  }
}

TEST(BiquadKernels, SmallCases) {
  const Coefficients c{.B0 = 0.5, .B1 = 0.25, .B2 = -0.125, .A1 = -0.75, .A2 = 0.375};
  for (const OpEntry& k : kernels()) {
    // Empty: the state comes back as given.
    const BlockState e = k.ProcessBlock(c, 1.5, -2.5, {});
    EXPECT_EQ(e.newD0, 1.5) << k.Name;
    EXPECT_EQ(e.newD1, -2.5) << k.Name;

    // The identity section leaves finite samples alone.
    std::vector<double> block = {0.5, -1, 3e10, 0, 1e-300};
    const std::vector<double> before = block;
    const BlockState id = k.ProcessBlock(Coefficients{.B0 = 1}, 0, 0, block);
    EXPECT_TRUE(sameBits(block, before)) << k.Name;
    EXPECT_EQ(id.newD0, 0) << k.Name;
    EXPECT_EQ(id.newD1, 0) << k.Name;

    // An impulse: y0 = B0, y1 = B1 - A1 y0, y2 = (0 B1 - y1 A1) + (B2 - y0 A2).
    std::vector<double> impulse = {1, 0, 0};
    k.ProcessBlock(c, 0, 0, impulse);
    const double y0 = c.B0;
    const double y1 = c.B1 - c.A1 * y0;
    const double y2 = (0 * c.B1 - y1 * c.A1) + (c.B2 - y0 * c.A2);
    EXPECT_EQ(impulse, (std::vector<double>{y0, y1, y2})) << k.Name;
    EXPECT_EQ(impulse, (std::vector<double>{0.5, 0.625, 0.15625})) << k.Name;
  }
}

}  // namespace
}  // namespace dsp::filter::biquad::arch
