// The any-size AVX-512 radix-2 driver: its edge sizes and refusals, the
// emulated build bit for bit against the scalar order at every size class
// (one-column stages only, vector stages with packed and with consecutive
// twiddles), and the hardware build against the emulated one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/emulated/avx512_codelets.h"
#include "fft/internal/asm/amd64/emulated/avx512_reference.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/math/math.h"

namespace fft::amd64::emulated {
namespace {

using fftypes::Complex64;
using Driver = bool (*)(std::span<Complex64>, std::span<const Complex64>, std::span<const Complex64>,
                        std::span<Complex64>, std::span<const int64_t>);

struct Direction {
  const char* name;
  Driver emulated, hardware;
  bool inverse;
};
const Direction directions[] = {
    {"forward", ForwardAVX512Complex64, amd64::ForwardAVX512Complex64, false},
    {"inverse", InverseAVX512Complex64, amd64::InverseAVX512Complex64, true},
};

bool untouched(const std::vector<Complex64>& v, unsigned char byte) {
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  for (size_t i = 0; i < v.size() * sizeof(Complex64); ++i) {
    if (p[i] != byte) return false;
  }
  return true;
}
std::vector<Complex64> pattern(size_t n, unsigned char byte) {
  std::vector<Complex64> v(n);
  std::memset(static_cast<void*>(v.data()), byte, n * sizeof(Complex64));
  return v;
}

TEST(Radix2Driver, SizeZeroSucceedsTouchingNothing) {
  for (const auto& d : directions) {
    EXPECT_TRUE(d.emulated({}, {}, {}, {}, {})) << d.name;
  }
}

TEST(Radix2Driver, SizeOneCopiesWithoutScaling) {
  const std::vector<Complex64> x = {{3.5f, -2.25f}}, tw = {{1, -0.0f}};
  const std::vector<int64_t> bitrev = {0};
  for (const auto& d : directions) {
    std::vector<Complex64> y = {{0, 0}}, scratch(1);
    EXPECT_TRUE(d.emulated(y, x, tw, scratch, bitrev)) << d.name;
    EXPECT_EQ(y[0], x[0]) << d.name;
    // Each of twiddle, scratch and bitrev empty: a refusal.
    EXPECT_FALSE(d.emulated(y, x, {}, scratch, bitrev));
    EXPECT_FALSE(d.emulated(y, x, tw, {}, bitrev));
    EXPECT_FALSE(d.emulated(y, x, tw, scratch, {}));
  }
}

// Powers of two below 16 and other sizes: false with dst and scratch as they
// were; so is any span one element short of n.
TEST(Radix2Driver, RefusesWritingNothing) {
  struct Case {
    size_t n, dst, twiddle, scratch, bitrev;
  };
  const Case cases[] = {
      {2, 2, 2, 2, 2},          {4, 4, 4, 4, 4},          {8, 8, 8, 8, 8},           {12, 12, 12, 12, 12},
      {24, 24, 24, 24, 24},     {1024, 1023, 1024, 1024, 1024}, {1024, 1024, 1023, 1024, 1024},
      {1024, 1024, 1024, 1023, 1024}, {1024, 1024, 1024, 1024, 1023},
  };
  for (const auto& d : directions) {
    for (const Case& c : cases) {
      const auto x = ffttest::RandomSignal<float>(c.n, 1);
      const auto tw = math::ComputeTwiddleFactors<float>(static_cast<int64_t>(c.n));
      const std::vector<Complex64> twiddle(tw.begin(), tw.begin() + static_cast<std::ptrdiff_t>(c.twiddle));
      std::vector<int64_t> bitrev(c.bitrev, 0);
      auto dst = pattern(c.dst, 0x5A), scratch = pattern(c.scratch, 0x3C);
      EXPECT_FALSE(d.emulated(dst, x, twiddle, scratch, bitrev)) << d.name << " n " << c.n;
      EXPECT_TRUE(untouched(dst, 0x5A) && untouched(scratch, 0x3C)) << d.name << " n " << c.n;
    }
  }
}

std::vector<int64_t> bitReversal(size_t n) {
  const auto p = math::ComputeBitReversalIndices(static_cast<int64_t>(n));
  return std::vector<int64_t>(p.begin(), p.end());
}

// n = 16 has only one-column stages and one vector stage with consecutive
// twiddles; from 32 on the earlier vector stages pack strided ones.
TEST(Radix2Driver, MatchesTheScalarOrderBitForBit) {
  for (size_t n : {16u, 32u, 64u, 1024u, 4096u}) {
    const auto tw = math::ComputeTwiddleFactors<float>(static_cast<int64_t>(n));
    const auto bitrev = bitReversal(n);
    const auto x = ffttest::RandomSignal<float>(n, n);
    for (const auto& d : directions) {
      std::vector<Complex64> dst(n), scratch = pattern(n, 0x3C);
      ASSERT_TRUE(d.emulated(dst, x, tw, scratch, bitrev));
      EXPECT_TRUE(ffttest::BitEqual<float>(dst, reference::radix2(x, tw, bitrev, d.inverse))) << d.name << " " << n;
      EXPECT_TRUE(untouched(scratch, 0x3C)) << "out of place wrote scratch";
      EXPECT_LT(ffttest::RelativeRMSError<float>(dst, ffttest::Reference<float>(x, d.inverse)), ffttest::Tolerance<float>());
      // In place works in scratch and gives the same bits.
      auto buf = x;
      ASSERT_TRUE(d.emulated(buf, buf, tw, scratch, bitrev));
      EXPECT_TRUE(ffttest::BitEqual<float>(buf, dst)) << d.name << " " << n << " in place";
      EXPECT_FALSE(untouched(scratch, 0x3C)) << "in place did not work in scratch";
    }
  }
}

// Only the first n/2 twiddle entries are read, although n are required.
TEST(Radix2Driver, ReadsTheFirstHalfOfTheTwiddles) {
  const size_t n = 256;
  const auto tw = math::ComputeTwiddleFactors<float>(n);
  auto poisoned = tw;
  for (size_t k = n / 2; k < n; ++k) poisoned[k] = {NAN, NAN};
  const auto bitrev = bitReversal(n);
  const auto x = ffttest::RandomSignal<float>(n, 9);
  for (const auto& d : directions) {
    std::vector<Complex64> a(n), b(n), scratch(n);
    ASSERT_TRUE(d.emulated(a, x, tw, scratch, bitrev));
    ASSERT_TRUE(d.emulated(b, x, poisoned, scratch, bitrev));
    EXPECT_TRUE(ffttest::BitEqual<float>(a, b)) << d.name;
  }
}

TEST(Radix2Driver, HardwareBuildMatchesTheEmulatedOne) {
  if (!cpu::DetectFeatures().HasAVX512) GTEST_SKIP() << "this processor lacks AVX-512F: the hardware build did not run";
  for (size_t n : {1u, 16u, 128u, 16384u}) {
    const auto tw = math::ComputeTwiddleFactors<float>(static_cast<int64_t>(n));
    const auto bitrev = bitReversal(n);
    const auto x = ffttest::RandomSignal<float>(n, 21);
    for (const auto& d : directions) {
      std::vector<Complex64> want(n), got(n), scratch(n);
      ASSERT_TRUE(d.emulated(want, x, tw, scratch, bitrev));
      ASSERT_TRUE(d.hardware(got, x, tw, scratch, bitrev));
      EXPECT_TRUE(ffttest::BitEqual<float>(got, want)) << d.name << " " << n;
      auto buf = x;
      ASSERT_TRUE(d.hardware(buf, buf, tw, scratch, bitrev));
      EXPECT_TRUE(ffttest::BitEqual<float>(buf, want)) << d.name << " " << n << " in place";
    }
  }
}

}  // namespace
}  // namespace fft::amd64::emulated
