/*
 * Checks which path a product or scaling takes, and the values that path yields. The path is
 * recognised from the output: fused and unfused products can differ in the last bit, and an
 * infinite part separates part-by-part scaling from the full complex product. Scoped feature
 * records switch off kernels that the running processor might otherwise use, so the fallbacks are
 * reached on capable machines too.
 */
#include "fft/internal/fft/complex_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fft/internal/fft/driver_testing.h"

namespace fft::driver {
namespace {

using namespace testing;
using fftypes::FatalError;

bool avx2FMA() { return ffttest::CanRun(fftypes::SIMDAVX2); }

template <typename T>
Complex<T> fused(Complex<T> d, Complex<T> s) {
  // One product per part is rounded on its own and the other is fused into the sum. Swapping which
  // one is fused could change the last bit and break the bitwise comparison.
  return {std::fma(s.re, d.re, -(s.im * d.im)), std::fma(s.im, d.re, s.re * d.im)};
}

// Which elements took the vector kernel's fused form: the first `fusedCount`
// of the span, the rest the unfused scalar form.
template <typename T>
void expectProduct(size_t n, size_t fusedCount) {
  const V<T> a = ffttest::RandomSignal<T>(n, 50 + n), b = ffttest::RandomSignal<T>(n, 60 + n);
  // The product overwrites its destination, so a is kept for computing the expected values.
  V<T> d = a;
  ComplexMulArrayInPlace<T>(d, b);
  for (size_t i = 0; i < n; ++i) {
    const Complex<T> want = i < fusedCount ? fused(a[i], b[i]) : math::Mul(a[i], b[i]);
    // One-element spans let a failure name the exact element.
    EXPECT_TRUE(ffttest::BitEqual<T>(std::span(&d[i], 1), std::span(&want, 1))) << "n " << n << " element " << i;
  }
}

TEST(ComplexMul, VectorKernelOrScalarPath) {
  // Three single-precision elements or one double-precision element are
  // always scalar; enough of them with AVX2 and FMA take the kernel.
  const bool v = avx2FMA();
  expectProduct<float>(3, 0);
  expectProduct<float>(4, v ? 4 : 0);
  // The fifth element is left over from a group of four and is expected in scalar form.
  expectProduct<float>(5, v ? 4 : 0);
  expectProduct<float>(64, v ? 64 : 0);
  expectProduct<double>(1, 0);
  expectProduct<double>(2, v ? 2 : 0);
  // Unlike single precision, the odd third element is expected in fused form as well.
  expectProduct<double>(3, v ? 3 : 0);
  {
    const ffttest::ScopedFeatures noFMA(WithoutFMA());
    expectProduct<float>(8, 0);
    expectProduct<double>(8, 0);
  }
  {
    const ffttest::ScopedFeatures generic(ForceGenericRecord());  // not consulted here
    expectProduct<float>(8, v ? 8 : 0);
  }
}

template <typename T>
void checkOnePlusTwoI() {
  // The lengths lie below, at and above both vector minimums. The product is (3 - 8) + (4 + 6)i =
  // -5 + 10i, small integers that are exact in either precision, so fused and unfused forms agree.
  for (size_t n : {1, 2, 3, 4, 5, 9}) {
    V<T> d(n, {1, 2});
    ComplexMulArrayInPlace<T>(d, V<T>(n, {3, 4}));
    for (const auto& x : d) EXPECT_TRUE(x.re == -5 && x.im == 10) << n;
    V<T> g(n, {1, 2});
    if constexpr (sizeof(T) == 4) {
      complexMulArrayInPlaceComplex64Generic(g, V<T>(n, {3, 4}));
    } else {
      complexMulArrayInPlaceComplex128Generic(g, V<T>(n, {3, 4}));
    }
    for (const auto& x : g) EXPECT_TRUE(x.re == -5 && x.im == 10) << n;
  }
}

TEST(ComplexMul, OnePlusTwoITimesThreePlusFourIOnEveryPath) {
  checkOnePlusTwoI<float>();
  checkOnePlusTwoI<double>();
  // Repeats the check with the kernel ruled out, sending the public function through its scalar
  // path at every length.
  const ffttest::ScopedFeatures noFMA(WithoutFMA());
  checkOnePlusTwoI<float>();
  checkOnePlusTwoI<double>();
}

TEST(ComplexMul, ShorterSourceIsFatalBeforeAnythingIsWritten) {
  const V<float> src = ffttest::RandomSignal<float>(7, 1);
  // Lengths on either side of the four-element minimum, so the check must fire whether or not a
  // kernel would have been eligible.
  for (size_t n : {8, 3}) {
    V<float> d = ffttest::RandomSignal<float>(n, 2);
    const V<float> before = d;
    try {
      ComplexMulArrayInPlaceComplex64(d, std::span(src).first(n - 1));
      ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "spectrel: complex multiply source of " + std::to_string(n - 1) +
                                           " elements is shorter than its destination of " + std::to_string(n));
    }
    EXPECT_TRUE(ffttest::BitEqual<float>(d, before));
    EXPECT_THROW(complexMulArrayInPlaceComplex64Generic(d, std::span(src).first(n - 1)), FatalError);
    EXPECT_FALSE(complexMulArrayInPlaceComplex64SIMD(d, std::span(src).first(n - 1)));
    EXPECT_TRUE(ffttest::BitEqual<float>(d, before));
  }
  V<double> d(4);
  EXPECT_THROW(ComplexMulArrayInPlaceComplex128(d, V<double>(3)), FatalError);
  // Two empty spans are valid: a source of 0 is not shorter than a destination of 0.
  ComplexMulArrayInPlaceComplex128({}, {});
}

TEST(Scale, FactorOneNaNAndEmptySpans) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Five elements are one more than an AVX2 register holds, so a leftover is scaled too.
  V<float> d = {{nan, 1}, {2, nan}, {3, 4}, {5, 6}, {7, 8}};
  const V<float> before = d;
  ScaleComplex64InPlace(d, 1);
  EXPECT_TRUE(ffttest::BitEqual<float>(d, before)) << "a factor of exactly 1 skips the pass";
  ScaleComplex64InPlace(d, 2);
  for (size_t i = 0; i < d.size(); ++i) {
    // Compared by bits, since a NaN never compares equal to itself.
    EXPECT_TRUE(ffttest::BitEqual<float>(std::span(&d[i], 1), V<float>{{before[i].re * 2, before[i].im * 2}}));
  }
  ScaleComplex64InPlace(d, nan);
  for (const auto& x : d) EXPECT_TRUE(std::isnan(x.re) && std::isnan(x.im));
  ScaleComplex64InPlace({}, 3);
  ScaleComplex128InPlace({}, 3);
  EXPECT_TRUE(scaleComplex64SIMD({}, 3));
}

TEST(Scale, DoublePrecisionFallbackIsAFullComplexProduct) {
  const double inf = std::numeric_limits<double>::infinity();
  for (size_t n : {1, 2, 3}) {
    V<double> d(n, {inf, 1});
    ScaleComplex128InPlace(d, 2);
    // Each part is scaled alone: inf * 2 stays infinite and 1 * 2 is 2.
    for (const auto& x : d) EXPECT_TRUE(x.re == inf && x.im == 2) << "vector path, n " << n;
  }
  // Stays in force to the end of the test, so everything below runs the scalar fallbacks.
  const ffttest::ScopedFeatures generic(ForceGenericRecord());
  V<double> two(2);
  EXPECT_FALSE(scaleComplex128SIMD(two, 2));
  EXPECT_FALSE(scaleComplex64SIMD({}, 2));
  V<double> d(3, {inf, 1});
  ScaleComplex128InPlace(d, 2);
  // The imaginary part is inf * 0 + 1 * 2, and inf * 0 is NaN; the real part, inf * 2 - 1 * 0,
  // stays infinite.
  for (const auto& x : d) EXPECT_TRUE(x.re == inf && std::isnan(x.im)) << "scalar fallback";
  V<float> f(5, {3, -1.5f});
  ScaleComplex64InPlace(f, 2);
  for (const auto& x : f) EXPECT_TRUE(x.re == 6 && x.im == -3);
}

TEST(Scale, VectorPathsByFeature) {
  cpu::Features none = cpu::DetectFeatures();
  none.HasAVX2 = none.HasSSE2 = false;
  {
    const ffttest::ScopedFeatures forced(none);
    V<float> eight(8);
    EXPECT_FALSE(scaleComplex64SIMD(eight, 2));
    // An empty span counts as done before any instruction set is considered.
    EXPECT_TRUE(scaleComplex64SIMD({}, 2));
  }
  cpu::Features sse2Only = cpu::DetectFeatures();
  sse2Only.HasAVX2 = false;
  const ffttest::ScopedFeatures forced(sse2Only);
  V<double> d(3, {std::numeric_limits<double>::infinity(), 1});
  EXPECT_TRUE(scaleComplex128SIMD(d, 2));
  // A value of 2 rather than NaN shows that the SSE2 path did the work, down to the odd last
  // element.
  EXPECT_EQ(d[2].im, 2);
}

}  // namespace
}  // namespace fft::driver
