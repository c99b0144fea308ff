// The pieces of the 128- and 256-point complex64 radix-8-then-2 transforms:
// radix-2 decimation in time over sixteen vectors of eight values (vector v
// holds a[8v .. 8v+7] of the working array), the bit reversal done by
// transposing loaded rows, the first three stages inside each vector (an
// eight-point transform per vector), the later ones between whole vectors.
#pragma once

#include <array>

#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS::avx512 {

// The built-in factors of the in-vector and vector stages, interleaved.
// W4 holds exact values, (1, +0) and (0, -1); W8's first four lanes are
// (1, +0); the rest are the single-precision roundings of W_n^k.
alignas(64) inline constexpr float avx512f32Radix8W4[16] = {1, 0, 1, 0, 1, 0, 0, -1, 1, 0, 1, 0, 1, 0, 0, -1};
alignas(64) inline constexpr auto avx512f32Radix8W8 = [] {
  std::array<float, 16> t = rootsInterleaved32(8, [](int j) { return j % 4; });
  for (int j = 0; j < 4; ++j) {
    t[2 * j] = 1;
    t[2 * j + 1] = 0;
  }
  return t;
}();
// W_N^k for k = 0 .. N/2 - 1, N/16 vectors.
template <int N>
inline constexpr auto radix8Roots = [] {
  std::array<float, N> t{};
  for (int i = 0; i < N / 16; ++i) {
    const auto v = rootsInterleaved32(N, [i](int j) { return 8 * i + j; });
    for (int l = 0; l < 16; ++l) t[16 * i + l] = v[l];
  }
  return t;
}();
alignas(64) inline constexpr auto avx512f32Radix8W16 = radix8Roots<16>;
alignas(64) inline constexpr auto avx512f32Radix8W32 = radix8Roots<32>;
alignas(64) inline constexpr auto avx512f32Radix8W64 = radix8Roots<64>;
alignas(64) inline constexpr auto avx512f32Radix8W128 = radix8Roots<128>;

constexpr int bitrev(int x, int bits) {
  int r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1) << (bits - 1 - b);
  return r;
}

// Loads the rows x[first + stride m .. +7] for m = 0..7 in bit-reversed order
// and transposes them: out[c] holds x[first + c + stride bitrev3(l)] in lane l.
FFT_AVX512_INLINE void loadTransposed(const Complex64* x, int first, int stride, m512 (&out)[8]) {
  m512d lo[4], hi[4];
  for (int p = 0; p < 4; ++p) {
    const m512d a = _mm512_castps_pd(load(x + first + stride * bitrev(2 * p, 3)));
    const m512d b = _mm512_castps_pd(load(x + first + stride * bitrev(2 * p + 1, 3)));
    lo[p] = _mm512_unpacklo_pd(a, b);
    hi[p] = _mm512_unpackhi_pd(a, b);
  }
  // Round two: the even and the odd 128-bit blocks of two vectors.
  const m512d le0 = _mm512_shuffle_f64x2(lo[0], lo[1], 0x88), lo0 = _mm512_shuffle_f64x2(lo[0], lo[1], 0xDD);
  const m512d le1 = _mm512_shuffle_f64x2(lo[2], lo[3], 0x88), lo1 = _mm512_shuffle_f64x2(lo[2], lo[3], 0xDD);
  const m512d he0 = _mm512_shuffle_f64x2(hi[0], hi[1], 0x88), ho0 = _mm512_shuffle_f64x2(hi[0], hi[1], 0xDD);
  const m512d he1 = _mm512_shuffle_f64x2(hi[2], hi[3], 0x88), ho1 = _mm512_shuffle_f64x2(hi[2], hi[3], 0xDD);
  // Round three, the same once more.
  out[0] = _mm512_castpd_ps(_mm512_shuffle_f64x2(le0, le1, 0x88));
  out[4] = _mm512_castpd_ps(_mm512_shuffle_f64x2(le0, le1, 0xDD));
  out[2] = _mm512_castpd_ps(_mm512_shuffle_f64x2(lo0, lo1, 0x88));
  out[6] = _mm512_castpd_ps(_mm512_shuffle_f64x2(lo0, lo1, 0xDD));
  out[1] = _mm512_castpd_ps(_mm512_shuffle_f64x2(he0, he1, 0x88));
  out[5] = _mm512_castpd_ps(_mm512_shuffle_f64x2(he0, he1, 0xDD));
  out[3] = _mm512_castpd_ps(_mm512_shuffle_f64x2(ho0, ho1, 0x88));
  out[7] = _mm512_castpd_ps(_mm512_shuffle_f64x2(ho0, ho1, 0xDD));
}

// Spans 2, 4 and 8 inside one vector: its eight-point transform.
template <bool Inverse>
FFT_AVX512_INLINE m512 inVectorStages(m512 u) {
  // Span 2: the two values of each 128-bit block exchanged.
  m512 s = _mm512_castpd_ps(_mm512_permute_pd(_mm512_castps_pd(u), 0x55));
  u = _mm512_mask_sub_ps(_mm512_add_ps(u, s), 0xCCCC, s, u);
  // Span 4: blocks exchanged in pairs.
  m512 p = mulInterleaved<Inverse>(u, _mm512_loadu_ps(avx512f32Radix8W4));
  s = _mm512_shuffle_f32x4(p, p, 0xB1);
  u = _mm512_mask_sub_ps(_mm512_add_ps(p, s), 0xF0F0, s, p);
  // Span 8: halves exchanged.
  p = mulInterleaved<Inverse>(u, _mm512_loadu_ps(avx512f32Radix8W8.data()));
  s = _mm512_shuffle_f32x4(p, p, 0x4E);
  return _mm512_mask_sub_ps(_mm512_add_ps(p, s), 0xFF00, s, p);
}

// One vector stage of span m = 8 h: vector g 2h + i pairs with g 2h + i + h,
// i < h, through the twiddle vector factors[i].
template <bool Inverse>
FFT_AVX512_INLINE void vectorStage(m512 (&v)[16], int h, const float* factors) {
  for (int g = 0; g < 16; g += 2 * h) {
    for (int i = 0; i < h; ++i) {
      const m512 t = mulInterleaved<Inverse>(v[g + i + h], _mm512_loadu_ps(factors + 16 * i));
      const m512 a = v[g + i];
      v[g + i] = _mm512_add_ps(a, t);
      v[g + i + h] = _mm512_sub_ps(a, t);
    }
  }
}

// The seven stages of a 128-point transform on v, the last one (span 128)
// with the factors last[8i .. 8i+7], i < 8.
template <bool Inverse>
FFT_AVX512_INLINE void stages128(m512 (&v)[16], const float* last) {
  for (m512& u : v) u = inVectorStages<Inverse>(u);
  vectorStage<Inverse>(v, 1, avx512f32Radix8W16.data());
  vectorStage<Inverse>(v, 2, avx512f32Radix8W32.data());
  vectorStage<Inverse>(v, 4, avx512f32Radix8W64.data());
  vectorStage<Inverse>(v, 8, last);
}

}  // namespace FFT_AVX512_NS::avx512
