/*
 * Runs the complex product and real scaling kernels against scalar references and compares the
 * results bit for bit. Lengths from 0 to 19 reach empty input, whole vectors and the remainders,
 * and elements outside the span given to a kernel must keep their bits. Because the rounding
 * differs between fused and unfused arithmetic, the product tests also fix which elements take
 * which form. Each kernel wider than SSE2 is called only after a processor check.
 */
#include "fft/internal/asm/amd64/elementwise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/ffttest/scalar_ops.h"
#include "fft/internal/math/math.h"

namespace fft::amd64 {
namespace {

using fftypes::Complex;
template <typename T>
using V = std::vector<Complex<T>>;

// The products need FMA besides AVX2, while the AVX2 scaling needs AVX2 alone, hence two separate
// checks.
bool hasAVX2FMA() { return ffttest::CanRun(fftypes::SIMDAVX2); }
bool hasAVX2() { return cpu::DetectFeatures().HasAVX2; }

// Picks the kernel by the size of T. The branch must be if constexpr, since the spans of one
// precision do not convert to those of the other.
template <typename T>
void mulKernel(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
  if constexpr (sizeof(T) == 4) {
    ComplexMulArrayInPlaceComplex64AVX2(dst, src);
  } else {
    ComplexMulArrayInPlaceComplex128AVX2(dst, src);
  }
}

// Elements kept behind the span under test; a store running past its end would change them.
constexpr size_t guard = 3;

template <typename T>
void checkMulSplit() {
  if (!hasAVX2FMA()) GTEST_SKIP() << "no AVX2 with FMA";
  // Complex elements in one 256-bit vector.
  const size_t width = sizeof(T) == 4 ? 4 : 2;
  size_t differing = 0;
  for (size_t offset : {0, 1}) {  // a first element off the vector alignment
    for (size_t n = 0; n <= 19; ++n) {
      SCOPED_TRACE(testing::Message() << "n " << n << " offset " << offset);
      V<T> d = ffttest::RandomSignal<T>(offset + n + guard, 100 + n), s = ffttest::RandomSignal<T>(offset + n, 200 + n);
      const V<T> before = d;
      mulKernel<T>(std::span(d).subspan(offset, n), std::span<const Complex<T>>(s).subspan(offset));
      for (size_t i = 0; i < n; ++i) {
        const size_t at = offset + i;
        // The operand order matters for the fused form, which rounds one product of each part
        // first: src is the left factor, dst the right, as the header's formula has it.
        const Complex<T> fused = ffttest::fusedMul(s[at], before[at]), plain = math::Mul(before[at], s[at]);
        differing += !(fused == plain);
        // complex64 takes the remainder unfused; complex128 fuses every element.
        const bool vectorStep = sizeof(T) == 8 || i < n / width * width;
        // For complex64 with n = 7, the whole vectors end at 7 / 4 * 4 = 4, so elements 0 to 3 are
        // fused and 4 to 6 are plain.
        const Complex<T> want = vectorStep ? fused : plain;
        EXPECT_TRUE(ffttest::BitEqual<T>(std::span(&d[at], 1), std::span(&want, 1))) << "element " << i;
      }
      EXPECT_TRUE(ffttest::BitEqual<T>(std::span(d).first(offset), std::span(before).first(offset)));
      EXPECT_TRUE(ffttest::BitEqual<T>(std::span(d).subspan(offset + n), std::span(before).subspan(offset + n)))
          << "guard written";
    }
  }
  // If both forms agreed on nearly all inputs, the comparisons above would pass whichever one the
  // kernel used.
  EXPECT_GT(differing, 20u) << "the input does not tell the fused form from the unfused one";
}

TEST(ComplexMulKernel, VectorStepsFusedRemainderAsStated64) { checkMulSplit<float>(); }
TEST(ComplexMulKernel, EveryElementFused128) { checkMulSplit<double>(); }

template <typename T>
void checkMulEdges() {
  if (!hasAVX2FMA()) GTEST_SKIP() << "no AVX2 with FMA";
  // (1 + 2i)(3 + 4i) in the vector steps and in the remainder.
  for (size_t n : {1, 2, 4, 5}) {
    V<T> d(n, {1, 2});
    const V<T> s(n, {3, 4});
    mulKernel<T>(d, s);
    // Real part 1 * 3 - 2 * 4 = -5, imaginary part 1 * 4 + 2 * 3 = 10; small integers are exact,
    // so fused and unfused forms agree.
    for (const auto& v : d) EXPECT_TRUE(v.re == -5 && v.im == 10) << n;
  }
  // The same span as both operands squares every element.
  V<T> x = ffttest::RandomSignal<T>(7, 9);
  const V<T> x0 = x;
  // With dst and src aliased, a kernel must read both operands of an element before storing it.
  // The reference run below takes its source from a separate copy.
  mulKernel<T>(x, x);
  V<T> squared = x0;
  mulKernel<T>(squared, x0);
  EXPECT_TRUE(ffttest::BitEqual<T>(x, squared));
  // A shorter source and an empty destination: nothing read or written.
  V<T> d = ffttest::RandomSignal<T>(8, 3);
  const V<T> keep = d;
  // Seven source elements for eight destinations would still fill a whole vector, yet the kernel
  // must refuse the call outright, not process the part that fits.
  mulKernel<T>(d, std::span(keep).first(7));
  EXPECT_TRUE(ffttest::BitEqual<T>(d, keep));
  mulKernel<T>(std::span<Complex<T>>(), std::span<const Complex<T>>());
}

TEST(ComplexMulKernel, Edges64) { checkMulEdges<float>(); }
TEST(ComplexMulKernel, Edges128) { checkMulEdges<double>(); }

template <typename T>
using ScaleFunc = void (*)(std::span<Complex<T>>, T);

// An unsupported kernel returns early without marking a skip, so the other kernels in the same
// test still count.
template <typename T>
void checkScale(ScaleFunc<T> f, bool runs) {
  if (!runs) return;  // this processor lacks the kernel's instruction set
  const T nan = std::numeric_limits<T>::quiet_NaN(), inf = std::numeric_limits<T>::infinity();
  for (T scale : {T(0.5), T(-1), T(3.25), T(1e-30), nan}) {
    for (size_t n = 0; n <= 19; ++n) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " n " << n);
      V<T> d = ffttest::RandomSignal<T>(n + guard, 300 + n);
      // Puts infinity and NaN in the last scaled element. The test for n > 0 keeps n - 1 from
      // wrapping around at zero.
      if (n > 0) d[n - 1] = {inf, nan};
      const V<T> before = d;
      f(std::span(d).first(n), scale);
      V<T> want(before);
      for (size_t i = 0; i < n; ++i) want[i] = {before[i].re * scale, before[i].im * scale};
      // Compares the whole buffer: want starts as a copy of before, so the guard elements must be
      // unchanged too.
      EXPECT_TRUE(ffttest::BitEqual<T>(d, want));
    }
  }
}

TEST(ScaleKernels, PartWiseProductsAtEveryLength) {
  checkScale<float>(ScaleComplex64AVX2, hasAVX2());
  checkScale<double>(ScaleComplex128AVX2, hasAVX2());
  checkScale<float>(ScaleComplex64SSE2, cpu::DetectFeatures().HasSSE2);
  checkScale<double>(ScaleComplex128SSE2, cpu::DetectFeatures().HasSSE2);
}

// Odd lengths leave a partial vector at either width: 5 is two SSE2 pairs and one element, or one
// AVX2 group of four and one; 7 leaves three after the group of four.
TEST(ScaleKernels, HalvesTheOddLastElement) {
  for (size_t n : {5, 7}) {
    V<float> d(n, {3, -6});
    // SSE2 belongs to the amd64 baseline, so this call needs no processor check.
    ScaleComplex64SSE2(d, 0.5f);
    EXPECT_TRUE(d.back() == (Complex<float>{1.5f, -3}));
    if (!hasAVX2()) continue;
    V<float> e(n, {3, -6});
    ScaleComplex64AVX2(e, 0.5f);
    EXPECT_TRUE(e.back() == (Complex<float>{1.5f, -3}));
  }
}

}  // namespace
}  // namespace fft::amd64
