// In-place element-wise operations of the driver: the complex product of two
// spans (a stage's twiddles at once) and scaling by a real factor (cancelling
// an inverse codelet's 1/n). Each tries its vector kernel first, chosen from
// the processor's features at call time, and falls back to scalar code.
#pragma once

#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::driver {

using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;

// dst[i] = dst[i] * src[i] for i < len(dst); src is only read. A src shorter
// than dst is fatal before anything is written. The vector kernel (at least
// four complex64 or two complex128, AVX2 with FMA) fuses one product per part
// and may differ from the scalar path in the last bit.
void ComplexMulArrayInPlaceComplex64(std::span<Complex64> dst, std::span<const Complex64> src);
void ComplexMulArrayInPlaceComplex128(std::span<Complex128> dst, std::span<const Complex128> src);
// The vector path alone: true when it did the whole product, false when it
// did nothing (too few elements, no AVX2 with FMA, src shorter than dst).
bool complexMulArrayInPlaceComplex64SIMD(std::span<Complex64> dst, std::span<const Complex64> src);
bool complexMulArrayInPlaceComplex128SIMD(std::span<Complex128> dst, std::span<const Complex128> src);
// The scalar path alone: four rounded products, a rounded difference and sum.
void complexMulArrayInPlaceComplex64Generic(std::span<Complex64> dst, std::span<const Complex64> src);
void complexMulArrayInPlaceComplex128Generic(std::span<Complex128> dst, std::span<const Complex128> src);

// Every element times scale; nothing at all for a scale of exactly 1. The
// vector paths and the single-precision fallback multiply part by part; the
// double-precision fallback is the full complex product with (scale + 0i), so
// an infinite part there turns the other part into NaN.
void ScaleComplex64InPlace(std::span<Complex64> dst, float scale);
void ScaleComplex128InPlace(std::span<Complex128> dst, double scale);
// The vector path alone: false under a forced generic feature record or with
// neither AVX2 (at least four complex64 or two complex128) nor SSE2.
bool scaleComplex64SIMD(std::span<Complex64> dst, float scale);
bool scaleComplex128SIMD(std::span<Complex128> dst, double scale);

template <typename T>
void ComplexMulArrayInPlace(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
  if constexpr (sizeof(T) == 4) {
    ComplexMulArrayInPlaceComplex64(dst, src);
  } else {
    ComplexMulArrayInPlaceComplex128(dst, src);
  }
}

template <typename T>
void ScaleInPlace(std::span<Complex<T>> dst, T scale) {
  if constexpr (sizeof(T) == 4) {
    ScaleComplex64InPlace(dst, scale);
  } else {
    ScaleComplex128InPlace(dst, scale);
  }
}

}  // namespace fft::driver
