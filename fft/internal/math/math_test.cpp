/*
 * Pins the index tables, bit reversal, twiddle entries and complex product to exact values. Small
 * tables are written out in full, larger ones are probed at telling entries and then checked as
 * permutations. Floating-point results are compared without a tolerance, so a change in the order
 * of operations or in rounding can fail here.
 */
#include "fft/internal/math/math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace fft::math {
namespace {

using T = PermutationTable;

TEST(Permutations, KnownTables) {
  // An empty want stands for a refused request.
  struct Case {
    int64_t n, radix;
    T want;
  };
  const Case cases[] = {
      {8, 2, {0, 4, 2, 6, 1, 5, 3, 7}},
      {16, 4, {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}},
      {8, 4, {0, 2, 4, 6, 1, 3, 5, 7}},  // odd power of two: the split order
      {8, -24, {0, 2, 4, 6, 1, 3, 5, 7}},
      {6, 2, {0, 2, 1, 3, 0, 2}},  // not a power of two: the rule, not a permutation
      {1, 2, {0}},
      {1, 4, {0}},
      {4, 0, {0, 1, 2, 3}},
      {2, 4, {}},  // a block of one
      {12, 4, {}},
      {0, 0, {}},
      {-3, 2, {}},
      {9, 8, {}},
      {16, -24, {}},  // a block of 8 is not a power of 4
  };
  for (const Case& c : cases) EXPECT_EQ(ComputePermutationIndices(c.n, c.radix), c.want) << c.n << "/" << c.radix;
}

TEST(Permutations, SplitAndDigitOrders) {
  const T s32 = ComputePermutationIndices(32, -24);
  // Twice the base-4 reversal of 0..15; the second half holds the odd inputs, hence the + 1 below.
  const T firstHalf{0, 8, 16, 24, 2, 10, 18, 26, 4, 12, 20, 28, 6, 14, 22, 30};
  ASSERT_EQ(s32.size(), 32u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(s32[i], firstHalf[i]);
    EXPECT_EQ(s32[i + 16], firstHalf[i] + 1);
  }
  const T r8 = ComputePermutationIndices(512, 8);
  // 512 is three octal digits, so 001 becomes 100 (64), 010 stays 8, and 011 becomes 110 (72).
  EXPECT_EQ(r8[1], 64);
  EXPECT_EQ(r8[8], 8);
  EXPECT_EQ(r8[9], 72);
  // Each half has a single octal digit, whose reversal changes nothing, so only the even/odd split
  // shows.
  EXPECT_EQ(ComputeBitReversalIndicesRadix8Then2(16), (T{0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15}));
  EXPECT_EQ(ComputeBitReversalIndicesRadix8Then2(128)[1], 16);  // 2 * rev8(1)
  EXPECT_EQ(ComputeBitReversalIndicesRadix8Then2(128)[64], 1);
  // The block is 32 / 4 = 8, so index 8 opens the second block: 8 / 8 + 4 * 0 = 1.
  EXPECT_EQ(ComputeBitReversalIndicesRadix8Then4(32)[8], 1);
  EXPECT_EQ(ComputeBitReversalIndicesMixed24(32), s32);
  EXPECT_EQ(ComputeBitReversalIndicesRadix4(64), ComputePermutationIndices(64, 4));
  EXPECT_EQ(ComputeBitReversalIndices(64), ComputePermutationIndices(64, 2));
  EXPECT_EQ(ComputeBitReversalIndicesRadix8(64), ComputePermutationIndices(64, 8));
  // Every power-of-two request is a permutation of 0..n-1.
  for (int64_t n = 2; n <= 4096; n *= 2) {
    for (int64_t radix : {2, 4, -24, 8}) {
      T t = ComputePermutationIndices(n, radix);
      // Some sizes do not fit a code, such as 16 for radix 8 or 4 for the split order, and are
      // skipped.
      if (t.empty()) continue;
      // Once sorted, a repeated, missing or out-of-range index differs from 0..n-1.
      std::sort(t.begin(), t.end());
      T id(static_cast<size_t>(n));
      std::iota(id.begin(), id.end(), 0);
      EXPECT_EQ(t, id) << n << "/" << radix;
    }
  }
}

TEST(ReverseBits, Edges) {
  EXPECT_EQ(ReverseBits(1, 3), 4u);
  EXPECT_EQ(ReverseBits(6, 3), 3u);
  EXPECT_EQ(ReverseBits(0xFF, 0), 0u);
  EXPECT_EQ(ReverseBits(1, -1), 0u);
  // The full width takes the path without a mask.
  EXPECT_EQ(ReverseBits(1, 64), uint64_t{1} << 63);
  EXPECT_EQ(ReverseBits(1, 65), 0u);
  EXPECT_EQ(ReverseBits(0b1011, 2), 0b11u);  // only the low bits count
}

TEST(Twiddles, EntriesAndEdges) {
  const auto t1 = ComputeTwiddleFactors<double>(1);
  ASSERT_EQ(t1.size(), 1u);
  EXPECT_EQ(t1[0].re, 1.0);
  EXPECT_TRUE(std::signbit(t1[0].im) && t1[0].im == 0.0);  // (1, -0)
  EXPECT_TRUE(ComputeTwiddleFactors<float>(0).empty());
  EXPECT_TRUE(ComputeTwiddleFactors<float>(-1).empty());
  // Entry n / 2 has an angle of about -pi, where the cosine is so flat that a rounding error in
  // the angle still gives exactly -1. The sizes include some that are not powers of two.
  for (int64_t n : {2, 6, 16, 384}) {
    EXPECT_EQ(ComputeTwiddleFactors<double>(n)[static_cast<size_t>(n / 2)].re, -1.0);
    EXPECT_EQ(ComputeTwiddleFactors<float>(n)[static_cast<size_t>(n / 2)].re, -1.0f);
  }
  const auto d = ComputeTwiddleFactors<double>(12);
  const auto f = ComputeTwiddleFactors<float>(12);
  for (size_t k = 0; k < 12; ++k) {
    // Has to match the library's expression step by step, or the exact comparisons below could
    // fail in the last bit.
    const double angle = (static_cast<double>(k) * -6.283185307179586) / 12.0;
    EXPECT_EQ(d[k].re, std::cos(angle));
    EXPECT_EQ(d[k].im, std::sin(angle));
    EXPECT_EQ(f[k].re, static_cast<float>(d[k].re));  // rounded part by part
    EXPECT_EQ(f[k].im, static_cast<float>(d[k].im));
  }
}

TEST(Complex, ProductsAreRoundedStepByStep) {
  EXPECT_EQ(MulComplex64({1, 2}, {3, 4}), (Complex64{-5, 10}));
  EXPECT_EQ(MulComplex128({1, 2}, {3, 4}), (Complex128{-5, 10}));
  EXPECT_EQ(Conj(Complex64{1, 2}), (Complex64{1, -2}));
  // A fused a.re*b.re - a.im*b.im would keep the low bits of the product.
  const double a = 1.0 + 0x1p-30;
  // a * a is 1 + 2^-29 + 2^-60, and the last term is lost in rounding. Both products round alike
  // and cancel to 0, while a fused step would leave a 2^-60 residue.
  const Complex128 p = MulComplex128({a, a}, {a, a});
  EXPECT_EQ(p.re, 0.0);
  const float fa = 1.0f + 0x1p-12f;
  const float want = fa * fa;  // one rounding per product
  EXPECT_EQ(MulComplex64({fa, 0}, {fa, 0}).re, want);
  EXPECT_EQ(MulComplex64({fa, fa}, {fa, fa}).re, 0.0f);
}

}  // namespace
}  // namespace fft::math
