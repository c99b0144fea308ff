#include <immintrin.h>

#include "fft/internal/asm/amd64/elementwise.h"

namespace fft::amd64 {

namespace {

// (sr dr - r(si di), si dr + r(sr di)) for each complex lane pair: the first
// product of each part stays inside the fused multiply-add.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256 mulVector(__m256 s, __m256 d) {
  const __m256 dRe = _mm256_moveldup_ps(d);
  const __m256 dIm = _mm256_movehdup_ps(d);
  const __m256 rounded = _mm256_mul_ps(_mm256_permute_ps(s, 0xB1), dIm);  // si di, sr di
  return _mm256_fmaddsub_ps(s, dRe, rounded);
}

[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256d mulVector(__m256d s, __m256d d) {
  const __m256d dRe = _mm256_movedup_pd(d);
  const __m256d dIm = _mm256_permute_pd(d, 0xF);
  const __m256d rounded = _mm256_mul_pd(_mm256_permute_pd(s, 0x5), dIm);
  return _mm256_fmaddsub_pd(s, dRe, rounded);
}

[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m128d mulVector(__m128d s, __m128d d) {
  const __m128d dRe = _mm_movedup_pd(d);
  const __m128d dIm = _mm_permute_pd(d, 0x3);
  const __m128d rounded = _mm_mul_pd(_mm_permute_pd(s, 0x1), dIm);
  return _mm_fmaddsub_pd(s, dRe, rounded);
}

}  // namespace

[[gnu::target("avx2,fma")]] void ComplexMulArrayInPlaceComplex64AVX2(std::span<Complex64> dst,
                                                                    std::span<const Complex64> src) {
  const size_t n = dst.size();
  if (src.size() < n) return;
  float* d = reinterpret_cast<float*>(dst.data());
  const float* s = reinterpret_cast<const float*>(src.data());
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    _mm256_storeu_ps(d + 2 * i, mulVector(_mm256_loadu_ps(s + 2 * i), _mm256_loadu_ps(d + 2 * i)));
  }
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
    _mm256_storeu_pd(d + 2 * i, mulVector(_mm256_loadu_pd(s + 2 * i), _mm256_loadu_pd(d + 2 * i)));
  }
  if (i < n) _mm_storeu_pd(d + 2 * i, mulVector(_mm_loadu_pd(s + 2 * i), _mm_loadu_pd(d + 2 * i)));
}

}  // namespace fft::amd64
