/*
 * Checks the split-radix kernels in three ways: within a tolerance against a reference transform
 * for sizes 1 to 16, bit for bit between table lengths and buffer layouts, and bit for bit against
 * a plain restatement of the recursion up to 32768 points. The templated checks cover both
 * precisions and directions through one dispatcher; the last test calls the recursive functions
 * directly to see which arguments they refuse.
 */
#include "fft/internal/kernels/split_radix.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;
template <typename T>
using V = std::vector<Complex<T>>;

// Precision is chosen at compile time and direction at run time, so a test body written once for T
// covers all four kernels.
template <typename T>
bool split(bool inverse, std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw,
           std::span<Complex<T>> scratch) {
  if constexpr (std::is_same_v<T, float>) {
    return inverse ? InverseSplitRadixComplex64(dst, src, tw, scratch) : ForwardSplitRadixComplex64(dst, src, tw, scratch);
  } else {
    return inverse ? InverseSplitRadixComplex128(dst, src, tw, scratch)
                   : ForwardSplitRadixComplex128(dst, src, tw, scratch);
  }
}

template <typename T>
void smallSizesAndDeclines() {
  // n = 0: true, whatever the other spans.
  EXPECT_TRUE(split<T>(false, {}, {}, {}, {}));
  EXPECT_TRUE(split<T>(true, {}, {}, {}, {}));
  // n = 1, 2, 4, 8 against the reference; the inverse of n = 1 multiplies by 1.
  for (size_t n : {1u, 2u, 4u, 8u, 16u}) {
    const auto x = ffttest::RandomSignal<T>(n, n);
    const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
    for (bool inverse : {false, true}) {
      V<T> y(n), scratch(n);
      ASSERT_TRUE(split<T>(inverse, y, x, tw, scratch)) << n;
      EXPECT_LT(ffttest::RelativeRMSError<T>(y, ffttest::Reference<T>(x, inverse)), ffttest::Tolerance<T>()) << n;
      // One point has no butterfly, so the value must come back exactly, not just within the
      // tolerance.
      if (n == 1) {
        EXPECT_EQ(y[0], x[0]);
      }
    }
  }
  // Not a power of two, or dst, twiddle, scratch one short: false, nothing written.
  const auto x = ffttest::RandomSignal<T>(16, 1);
  const auto tw = math::ComputeTwiddleFactors<T>(16);
  struct Row {
    size_t src, dst, twiddle, scratch;
  };
  // Each row breaks one condition only: 12 fails as a size while its spans agree, and the rest are
  // valid 16-point calls with one span cut to 15.
  for (const Row r : {Row{12, 12, 12, 12}, Row{16, 15, 16, 16}, Row{16, 16, 15, 16}, Row{16, 16, 16, 15}}) {
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(inverse ? "inverse" : "forward");
      ffttest::ExpectDeclines<T>(
          [inverse](auto dst, auto src, auto tw, auto scratch) { return split<T>(inverse, dst, src, tw, scratch); },
          std::span<const Complex<T>>(x).first(r.src), std::span<const Complex<T>>(tw).first(r.twiddle), r.dst,
          r.scratch);
    }
  }
}

TEST(SplitRadix, SmallSizesAndDeclines) {
  smallSizesAndDeclines<float>();
  smallSizesAndDeclines<double>();
}

// A table of 2n entries reads every second one: the same bits. In place runs
// in scratch, which keeps the unscaled result.
template <typename T>
void tablesAndBuffers() {
  for (int64_t n : {8, 256, 2048}) {
    const size_t un = static_cast<size_t>(n);
    const auto x = ffttest::RandomSignal<T>(un, 6);
    const auto tw = math::ComputeTwiddleFactors<T>(n), tw2 = math::ComputeTwiddleFactors<T>(2 * n);
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << (inverse ? " inverse" : " forward"));
      // The fill value makes a stray write visible, so the out-of-place check has to come before
      // the in-place call below overwrites scratch.
      V<T> want(un), got(un), scratch(un, Complex<T>{4, 4});
      ASSERT_TRUE(split<T>(inverse, want, x, tw, scratch));
      for (const auto& v : scratch) ASSERT_EQ(v, (Complex<T>{4, 4})) << "scratch written out of place";
      // With 2n entries the factors sit two apart: for n = 8, factor 3 is entry 6 of 16, the same
      // 3/8 of a turn.
      ASSERT_TRUE(split<T>(inverse, got, x, tw2, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(got, want));
      V<T> buf(x);
      ASSERT_TRUE(split<T>(inverse, buf, buf, tw, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(buf, want));
      // 1/n is exact for a power of two (0.125 for n = 8), and one multiplication by it is all
      // that the final pass does, so equality can be asked for instead of a tolerance.
      const T scale = inverse ? T(1) / static_cast<T>(n) : T(1);
      for (size_t i = 0; i < un; ++i) {
        ASSERT_EQ(scratch[i].re * scale, want[i].re);
        ASSERT_EQ(scratch[i].im * scale, want[i].im);
      }
    }
  }
}

TEST(SplitRadix, TableMultiplesAndBuffers) {
  tablesAndBuffers<float>();
  tablesAndBuffers<double>();
}

// The recursion in its stated order: even half, then the inputs 1 and 3 mod
// 4, each combined with one factor pair per output quarter (none for k = 0).
template <typename T>
void statedRecursion(Complex<T>* dst, size_t m, const Complex<T>* x, size_t stride, size_t step,
                     const V<T>& tw, bool inverse) {
  const auto add = [](Complex<T> a, Complex<T> b) { return Complex<T>{a.re + b.re, a.im + b.im}; };
  const auto sub = [](Complex<T> a, Complex<T> b) { return Complex<T>{a.re - b.re, a.im - b.im}; };
  // u - i d and u + i d; the inverse exchanges them.
  const auto minusI = [inverse](Complex<T> u, Complex<T> d) {
    return inverse ? Complex<T>{u.re - d.im, u.im + d.re} : Complex<T>{u.re + d.im, u.im - d.re};
  };
  const auto plusI = [inverse](Complex<T> u, Complex<T> d) {
    return inverse ? Complex<T>{u.re + d.im, u.im - d.re} : Complex<T>{u.re - d.im, u.im + d.re};
  };
  // Only a whole transform of one point gets here: splitting starts at m = 8, whose quarters have
  // 2 points.
  if (m == 1) {
    dst[0] = x[0];
  } else if (m == 2) {
    dst[0] = add(x[0], x[stride]);
    dst[1] = sub(x[0], x[stride]);
  } else if (m == 4) {
    const Complex<T> e0 = add(x[0], x[2 * stride]), e1 = sub(x[0], x[2 * stride]);
    const Complex<T> s = add(x[stride], x[3 * stride]), d = sub(x[stride], x[3 * stride]);
    dst[0] = add(e0, s);
    dst[2] = sub(e0, s);
    dst[1] = minusI(e1, d);
    dst[3] = plusI(e1, d);
  } else {
    const size_t h = m / 2, q = m / 4;
    // The parts lie side by side in dst: the even half in [0, h), then the quarters from h and h +
    // q. step grows with the stride because a smaller part needs coarser angles; for m = 8 at step
    // 1 the half runs at step 2 and the quarters at step 4.
    statedRecursion(dst, h, x, 2 * stride, 2 * step, tw, inverse);
    statedRecursion(dst + h, q, x + stride, 4 * stride, 4 * step, tw, inverse);
    statedRecursion(dst + h + q, q, x + 3 * stride, 4 * stride, 4 * step, tw, inverse);
    for (size_t k = 0; k < q; ++k) {
      // All four inputs are copied before any output is stored, because the outputs go back to the
      // same four slots.
      const Complex<T> u0 = dst[k], u1 = dst[q + k];
      Complex<T> z = dst[h + k], z3 = dst[h + q + k];
      // Skipping k = 0 matters for the bits: even a product with {1, 0} can turn a negative zero
      // positive. The largest index, 3 step (q - 1), stays below step m, so w3 needs no
      // wrap-around.
      if (k > 0) {
        Complex<T> w1 = tw[step * k], w3 = tw[3 * step * k];
        if (inverse) {
          w1.im = -w1.im;
          w3.im = -w3.im;
        }
        z = {w1.re * z.re - w1.im * z.im, w1.im * z.re + w1.re * z.im};
        z3 = {w3.re * z3.re - w3.im * z3.im, w3.im * z3.re + w3.re * z3.im};
      }
      const Complex<T> t = add(z, z3), d = sub(z, z3);
      dst[k] = add(u0, t);
      dst[h + k] = sub(u0, t);
      dst[q + k] = minusI(u1, d);
      dst[h + q + k] = plusI(u1, d);
    }
  }
}

template <typename T>
void statedOrder() {
  for (size_t n = 1; n <= 32768; n *= 2) {
    const auto x = ffttest::RandomSignal<T>(n, 40 + n);
    // The tables have n and 3n entries; the restated recursion is given the multiple as its first
    // step, while the kernel works it out from the table length.
    for (size_t multiple : {1u, 3u}) {
      const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(multiple * n));
      for (bool inverse : {false, true}) {
        V<T> want(n), got(n), scratch(n);
        statedRecursion<T>(want.data(), n, x.data(), 1, multiple, tw, inverse);
        const T scale = T(1) / static_cast<T>(n);
        if (inverse) {
          for (auto& v : want) v = {v.re * scale, v.im * scale};
        }
        ASSERT_TRUE(split<T>(inverse, got, x, tw, scratch));
        EXPECT_TRUE(ffttest::BitEqual<T>(got, want)) << n << " x" << multiple << (inverse ? " inverse" : " forward");
      }
    }
  }
}

TEST(SplitRadix, StatedOrderBitForBit) {
  statedOrder<float>();
  statedOrder<double>();
}

// The stride and step of the first call use up their spans exactly: 32 * 2 = 64 for both x and tw.
TEST(SplitRadix, RecursionChecksItsReachFirst) {
  const auto x = ffttest::RandomSignal<double>(64, 2);
  const auto tw = math::ComputeTwiddleFactors<double>(64);
  V<double> y(32), want(32), scratch(32);
  // The 32-point transform of the even inputs, table step 2.
  splitRadixForwardRecurseComplex128(y, x, 2, 2, tw);
  V<double> even(32);
  for (size_t i = 0; i < 32; ++i) even[i] = x[2 * i];
  const auto tw32 = math::ComputeTwiddleFactors<double>(32);
  ASSERT_TRUE(ForwardSplitRadixComplex128(want, even, tw32, scratch));
  EXPECT_TRUE(ffttest::BitEqual<double>(y, want));
  // One limit is passed at a time: 32 * 3 = 96 inputs, then 32 * 4 = 128 factors, against 64 of
  // each. The 12-point call fits both and fails on its size.
  EXPECT_THROW(splitRadixForwardRecurseComplex128(y, x, 3, 2, tw), fftypes::FatalError);   // passes src
  EXPECT_THROW(splitRadixInverseRecurseComplex128(y, x, 2, 4, tw), fftypes::FatalError);   // passes twiddle
  EXPECT_THROW(splitRadixForwardRecurseComplex128(std::span<Complex<double>>(y).first(12), x, 1, 1, tw),
               fftypes::FatalError);  // not a power of two
}

}  // namespace
}  // namespace fft::kernels
