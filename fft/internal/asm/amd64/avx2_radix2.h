// The radix-2 decimation-in-time pattern of the AVX2 complex64 codelets, on
// N/4 vectors of four complex64: vector v holds positions 4v..4v+3 of the
// bit-reversed order. Span 2 and span 4 run inside each vector; every later
// stage of span m pairs vectors m/8 apart inside blocks of m/4 vectors, with
// the twiddle vector [w(4q N/m), w((4q+1) N/m), w((4q+2) N/m), w((4q+3) N/m)]
// for the q-th pair of a block. Every product is taken, those by w0 too.
#pragma once

#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64::avx2 {

// [w(k), w(k + s), w(k + 2s), w(k + 3s)].
AVX2_INLINE __m256 twiddleRun(const Complex64* w, int k, int s) {
  if (s == 1) return load4(w + k);
  if (s == 2) {
    // At span N/2 the last run ends at w(N/2 - 1): both loads stay below N.
    const __m256 a = load4(w + k), b = load4(w + k + 4);
    const __m256d even = _mm256_unpacklo_pd(_mm256_castps_pd(a), _mm256_castps_pd(b));  // w0 w4 w2 w6
    return _mm256_castpd_ps(_mm256_permute4x64_pd(even, 0xD8));
  }
  return gather4(w, k, k + s, k + 2 * s, k + 3 * s);
}

// Loads the N inputs in bit-reversed order and runs span 2.
template <int N>
AVX2_INLINE void radix2Gather(__m256 (&v)[N / 4], const Complex64* x) {
  constexpr int bits = std::countr_zero(unsigned(N));
#pragma GCC unroll 16
  for (int g = 0; g < N / 4; ++g) {
    v[g] = span2(gather4(x, reverseBits(4 * g, bits), reverseBits(4 * g + 1, bits), reverseBits(4 * g + 2, bits),
                         reverseBits(4 * g + 3, bits)));
  }
}

// Span 4 on every vector with [w0, w(N/4), w0, w(N/4)].
template <int N, bool Inverse>
AVX2_INLINE void radix2Span4(__m256 (&v)[N / 4], const Complex64* w) {
  const __m128 p = pair(w, w + N / 4);
  const __m256 u = join(p, p);
#pragma GCC unroll 16
  for (int g = 0; g < N / 4; ++g) v[g] = span4<Inverse>(v[g], u);
}

// One cross-vector stage of span M.
template <int N, int M, bool Inverse>
AVX2_INLINE void radix2Stage(__m256 (&v)[N / 4], const Complex64* w) {
  constexpr int block = M / 4, half = M / 8, stride = N / M;
#pragma GCC unroll 16
  for (int q = 0; q < half; ++q) {
    const __m256 wq = twiddleRun(w, 4 * q * stride, stride);
#pragma GCC unroll 16
    for (int b = 0; b < N / 4; b += block) butterfly<Inverse>(v[b + q], v[b + half + q], wq);
  }
}

// Every stage from span 8 to span N.
template <int N, int M, bool Inverse>
AVX2_INLINE void radix2Stages(__m256 (&v)[N / 4], const Complex64* w) {
  if constexpr (M <= N) {
    radix2Stage<N, M, Inverse>(v, w);
    radix2Stages<N, 2 * M, Inverse>(v, w);
  }
}

// The whole transform, left in v in natural order (vector k holds X(4k..4k+3)).
template <int N, bool Inverse>
AVX2_INLINE void radix2Transform(__m256 (&v)[N / 4], const Complex64* x, const Complex64* w) {
  radix2Gather<N>(v, x);
  radix2Span4<N, Inverse>(v, w);
  radix2Stages<N, 8, Inverse>(v, w);
}

}  // namespace fft::amd64::avx2
