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
  for (const Row r : {Row{12, 12, 12, 12}, Row{16, 15, 16, 16}, Row{16, 16, 15, 16}, Row{16, 16, 16, 15}}) {
    for (bool inverse : {false, true}) {
      V<T> dst(r.dst, Complex<T>{4, 4}), scratch(r.scratch, Complex<T>{4, 4});
      EXPECT_FALSE(split<T>(inverse, dst, std::span<const Complex<T>>(x).first(r.src),
                            std::span<const Complex<T>>(tw).first(r.twiddle), scratch));
      for (const auto& v : dst) ASSERT_EQ(v, (Complex<T>{4, 4}));
      for (const auto& v : scratch) ASSERT_EQ(v, (Complex<T>{4, 4}));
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
      V<T> want(un), got(un), scratch(un, Complex<T>{4, 4});
      ASSERT_TRUE(split<T>(inverse, want, x, tw, scratch));
      for (const auto& v : scratch) ASSERT_EQ(v, (Complex<T>{4, 4})) << "scratch written out of place";
      ASSERT_TRUE(split<T>(inverse, got, x, tw2, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(got, want));
      V<T> buf(x);
      ASSERT_TRUE(split<T>(inverse, buf, buf, tw, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(buf, want));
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
  EXPECT_THROW(splitRadixForwardRecurseComplex128(y, x, 3, 2, tw), fftypes::FatalError);   // passes src
  EXPECT_THROW(splitRadixInverseRecurseComplex128(y, x, 2, 4, tw), fftypes::FatalError);   // passes twiddle
  EXPECT_THROW(splitRadixForwardRecurseComplex128(std::span<Complex<double>>(y).first(12), x, 1, 1, tw),
               fftypes::FatalError);  // not a power of two
}

}  // namespace
}  // namespace fft::kernels
