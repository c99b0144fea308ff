// Element-wise vector kernels: the in-place complex product of two spans and
// in-place scaling by a real factor. Callers test the processor first: the
// products need AVX2 and FMA, the AVX2 scaling AVX2, the SSE2 scaling SSE2.
#pragma once

#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64 {

using fftypes::Complex128;
using fftypes::Complex64;

// dst[i] = src[i] * dst[i] for every i < len(dst). Whole vectors (four
// complex64, two complex128) take re = sr dr - r(si di), im = si dr + r(sr di)
// with r() the rounded product and one fused multiply-add per part. The
// complex64 remainder is unfused (four rounded products, a rounded difference
// and sum); the complex128 remainder is fused like the vectors. A src shorter
// than dst is left alone: nothing is read or written. dst and src may be the
// same span.
void ComplexMulArrayInPlaceComplex64AVX2(std::span<Complex64> dst, std::span<const Complex64> src);
void ComplexMulArrayInPlaceComplex128AVX2(std::span<Complex128> dst, std::span<const Complex128> src);

// Both parts of every element times scale, one rounding each; the result does
// not depend on the step width.
void ScaleComplex64AVX2(std::span<Complex64> dst, float scale);
void ScaleComplex128AVX2(std::span<Complex128> dst, double scale);
void ScaleComplex64SSE2(std::span<Complex64> dst, float scale);
void ScaleComplex128SSE2(std::span<Complex128> dst, double scale);

}  // namespace fft::amd64
