/*
 * Multiplies one complex array into another in place, dst[i] = dst[i] * src[i], in single and
 * double precision. Whole 256-bit vectors go first, then the elements that do not fill one.
 */
#include <immintrin.h>

#include "fft/internal/asm/amd64/avx2_ops.h"
#include "fft/internal/asm/amd64/elementwise.h"

namespace fft::amd64 {

// The vectors take avx2::mul(s, d): (sr dr - r(si di), si dr + r(sr di)).
[[gnu::target("avx2,fma")]] void ComplexMulArrayInPlaceComplex64AVX2(std::span<Complex64> dst,
                                                                    std::span<const Complex64> src) {
  const size_t n = dst.size();
  // A src shorter than dst leaves dst untouched; surplus elements of a longer src are ignored.
  if (src.size() < n) return;
  float* d = reinterpret_cast<float*>(dst.data());
  const float* s = reinterpret_cast<const float*>(src.data());
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    _mm256_storeu_ps(d + 2 * i, avx2::mul(_mm256_loadu_ps(s + 2 * i), _mm256_loadu_ps(d + 2 * i)));
  }
  // At most three elements remain: n = 10 takes vectors at i = 0 and 4, then 8 and 9 go through
  // here.
  for (; i < n; ++i) {
    const Complex64 a = dst[i], b = src[i];
    const float rr = b.re * a.re, ii = b.im * a.im, ir = b.im * a.re, ri = b.re * a.im;
    dst[i] = {rr - ii, ir + ri};
  }
}

[[gnu::target("avx2,fma")]] void ComplexMulArrayInPlaceComplex128AVX2(std::span<Complex128> dst,
                                                                     std::span<const Complex128> src) {
  const size_t n = dst.size();
  if (src.size() < n) return;
  double* d = reinterpret_cast<double*>(dst.data());
  const double* s = reinterpret_cast<const double*>(src.data());
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    _mm256_storeu_pd(d + 2 * i, avx2::mul(_mm256_loadu_pd(s + 2 * i), _mm256_loadu_pd(d + 2 * i)));
  }
  // With two elements per vector at most one is left, so a single 128-bit step finishes an odd n.
  if (i < n) _mm_storeu_pd(d + 2 * i, avx2::mul(_mm_loadu_pd(s + 2 * i), _mm_loadu_pd(d + 2 * i)));
}

}  // namespace fft::amd64
