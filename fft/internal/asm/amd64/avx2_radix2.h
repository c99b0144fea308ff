// The radix-2 decimation-in-time pattern of the AVX2 complex64 codelets, on
// N/4 vectors of four complex64: vector v holds positions 4v..4v+3 of the
// bit-reversed order. Span 2 and span 4 run inside each vector; every later
// stage of span m pairs vectors m/8 apart inside blocks of m/4 vectors, with
// the twiddle vector [w(4q N/m), w((4q+1) N/m), w((4q+2) N/m), w((4q+3) N/m)]
// for the q-th pair of a block. Every product is taken, those by w0 too.
#pragma once

#include "fft/internal/asm/amd64/avx2_ops.h"
#include "fft/internal/math/math.h"

namespace fft::amd64::avx2 {

// [w(k), w(k + s), w(k + 2s), w(k + 3s)].
AVX2_INLINE __m256 twiddleRun(const Complex64* w, int k, int s) {
  if (s == 1) return load4(w + k);
  if (s == 2) {
    // At span N/2 the last run ends at w(N/2 - 1): both loads stay below N.
    const __m256 a = load4(w + k), b = load4(w + k + 4);
    // w(k), w(k + 4), w(k + 2), w(k + 6), then the middle two exchanged.
    const __m256d even = _mm256_unpacklo_pd(_mm256_castps_pd(a), _mm256_castps_pd(b));
    return _mm256_castpd_ps(_mm256_permute4x64_pd(even, 0xD8));
  }
  return gather4(w, k, k + s, k + 2 * s, k + 3 * s);
}

// Loads the N inputs in bit-reversed order and runs spans 2 and 4. Vector g
// holds x(b), x(b + N/2), x(b + N/4), x(b + 3N/4) with b = rev(g) over
// log2(N/4) bits, and span 4 pairs lane 0 with lane 2 and lane 1 with lane 3
// ([w0, w(N/4), w0, w(N/4)]).
template <int N, bool Inverse>
AVX2_INLINE void radix2FirstStages(__m256 (&v)[N / 4], const Complex64* x, const Complex64* w) {
  constexpr int bits = std::countr_zero(unsigned(N));
  if constexpr (N < 16) {
    const __m128 p = pair(w, w + N / 4);
    const __m256 u = join(p, p);
#pragma GCC unroll 16
    for (int g = 0; g < N / 4; ++g) {
      v[g] = span4<Inverse>(span2(gather4(x, math::reverseDigits(4 * g, bits, 2, 1),
                                          math::reverseDigits(4 * g + 1, bits, 2, 1),
                                          math::reverseDigits(4 * g + 2, bits, 2, 1),
                                          math::reverseDigits(4 * g + 3, bits, 2, 1))),
                            u);
    }
  } else {
    // The same operations lane for lane on the four quarters, four columns at
    // a time, then a transpose into the vectors above.
    constexpr int q = N / 4;
#pragma GCC unroll 16
    for (int a = 0; a < q; a += 4) {
      const __m256 r0 = load4(x + a), r1 = load4(x + q + a), r2 = load4(x + 2 * q + a), r3 = load4(x + 3 * q + a);
      const __m256 s02 = add(r0, r2), d02 = sub(r0, r2);  // span 2, lanes 0 and 1
      const __m256 t0 = twiddleMulBroadcast<Inverse>(add(r1, r3), w[0]);
      const __m256 t1 = twiddleMulBroadcast<Inverse>(sub(r1, r3), w[N / 4]);
      __m256 y0 = add(s02, t0), y1 = add(d02, t1), y2 = sub(s02, t0), y3 = sub(d02, t1);
      transpose4(y0, y1, y2, y3);
      v[math::reverseDigits(a, bits - 2, 2, 1)] = y0;
      v[math::reverseDigits(a + 1, bits - 2, 2, 1)] = y1;
      v[math::reverseDigits(a + 2, bits - 2, 2, 1)] = y2;
      v[math::reverseDigits(a + 3, bits - 2, 2, 1)] = y3;
    }
  }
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
  radix2FirstStages<N, Inverse>(v, x, w);
  radix2Stages<N, 8, Inverse>(v, w);
}

}  // namespace fft::amd64::avx2
