// The AVX2 radix-8 ladder codelets beyond the contract: agreement with the
// generic ladder on the same prepared tables, round trips, and the refusals
// of their wrappers.
#include "fft/internal/kernels/radix8_avx2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/codelet_cases_test.h"
#include "fft/internal/kernels/radix8_ladder.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;
template <typename T>
using Vec = std::vector<Complex<T>>;

using testcases::pick;

template <typename T>
struct Ladder {
  static constexpr auto forward = FFT_PICK(T, forwardRadix8AVX2);
  static constexpr auto inverse = FFT_PICK(T, inverseRadix8AVX2);
  static constexpr auto genericForward = FFT_PICK(T, forwardRadix8);
  static constexpr auto genericInverse = FFT_PICK(T, inverseRadix8);
  static Vec<T> table(int64_t n, bool inverse) {
    Vec<T> t(static_cast<size_t>(twiddleSizeRadix8(n)));
    FFT_PICK(T, prepareTwiddleRadix8)(n, inverse, t);
    return t;
  }
};

template <typename T>
std::vector<ffttest::Exact> exact(const Vec<T>& v) {
  std::vector<ffttest::Exact> e(v.size());
  for (size_t i = 0; i < v.size(); ++i) e[i] = {v[i].re, v[i].im};
  return e;
}

// The vector ladder fuses its twiddle products and scales after the first
// butterflies, the generic one rounds every product and scales the inputs:
// they agree within rounding, and forward then inverse returns the input.
template <typename T>
void agreesWithGeneric() {
  const double close = sizeof(T) == 4 ? 1e-6 : 1e-15;
  for (int64_t n = radix8AVX2MinSize; n <= 65536; n *= 2) {
    SCOPED_TRACE(n);
    const size_t un = static_cast<size_t>(n);
    const Vec<T> src = ffttest::RandomSignal<T>(un, 40 + un);
    const Vec<T> fw = Ladder<T>::table(n, false), iw = Ladder<T>::table(n, true);
    Vec<T> v(un), g(un), back(un), scratch(un);
    ASSERT_TRUE(Ladder<T>::forward(v, src, fw, scratch));
    ASSERT_TRUE(Ladder<T>::genericForward(g, src, fw, scratch));
    EXPECT_LT(ffttest::RelativeRMSError<T>(v, exact(g)), close) << "forward";
    ASSERT_TRUE(Ladder<T>::inverse(back, v, iw, scratch));
    ASSERT_TRUE(Ladder<T>::genericInverse(g, v, iw, scratch));
    EXPECT_LT(ffttest::RelativeRMSError<T>(back, exact(g)), close) << "inverse";
    EXPECT_LT(ffttest::RelativeRMSError<T>(back, exact(src)), ffttest::Tolerance<T>()) << "round trip";
  }
}

TEST(Radix8AVX2, AgreesWithTheGenericLadderAndRoundTrips) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  agreesWithGeneric<float>();
  agreesWithGeneric<double>();
}

// Sizes the AVX2 ladder does not take (16 is the generic ladder's but below
// this one's minimum), a twiddle table of n + 7 (n + 8 passes), and a table
// inside dst or scratch.
template <typename T>
void refusals() {
  const Complex<T> mark{5, 5};
  for (int64_t n : {8, 16, 96, 131072}) {
    SCOPED_TRACE(n);
    const size_t un = static_cast<size_t>(n);
    const Vec<T> src(un, Complex<T>{1, 0}), tw(un + 8);
    Vec<T> dst(un, mark), scratch(un, mark);
    EXPECT_FALSE(Ladder<T>::forward(dst, src, tw, scratch));
    EXPECT_FALSE(Ladder<T>::inverse(dst, src, tw, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(dst, Vec<T>(un, mark)));
  }
  for (int64_t n : {32, 64, 128, 256, 2048}) {
    SCOPED_TRACE(n);
    const size_t un = static_cast<size_t>(n);
    const Vec<T> src = ffttest::RandomSignal<T>(un, 6);
    const Vec<T> tw = Ladder<T>::table(n, false);
    Vec<T> dst(un, mark), scratch(un, mark);
    EXPECT_FALSE(Ladder<T>::forward(dst, src, std::span<const Complex<T>>(tw).first(un + 7), scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(dst, Vec<T>(un, mark)));
    EXPECT_TRUE(Ladder<T>::forward(dst, src, tw, scratch));
    Vec<T> joined(2 * un + 8);
    std::copy(tw.begin(), tw.end(), joined.begin() + static_cast<std::ptrdiff_t>(un));
    const Vec<T> joined0 = joined;
    const std::span<Complex<T>> all(joined);
    EXPECT_FALSE(Ladder<T>::forward(all.subspan(1, un), src, all.subspan(un, un + 8), scratch));
    EXPECT_FALSE(Ladder<T>::inverse(dst, src, all.subspan(un, un + 8), all.subspan(un - 1, un)));
    EXPECT_TRUE(ffttest::BitEqual<T>(joined, joined0));
  }
}

TEST(Radix8AVX2, WrappersRefuseBeforeTheDriver) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  refusals<float>();
  refusals<double>();
}

// The inverse multiplies the table as stored: given the forward table it does
// not compute the inverse.
template <typename T>
void directionComesFromTheTable() {
  const int64_t n = 256;
  const Vec<T> src = ffttest::RandomSignal<T>(n, 9);
  Vec<T> dst(n), scratch(n);
  ASSERT_TRUE(Ladder<T>::inverse(dst, src, Ladder<T>::table(n, false), scratch));
  EXPECT_GT(ffttest::RelativeRMSError<T>(dst, ffttest::Reference<T>(src, true)), 0.1);
}

TEST(Radix8AVX2, DirectionComesFromTheTable) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  directionComesFromTheTable<float>();
  directionComesFromTheTable<double>();
}

}  // namespace
}  // namespace fft::kernels
