// Complex arithmetic on 512-bit vectors for the AVX-512 kernels: eight
// complex64 (m512) or four complex128 (m512d) per vector, real parts in the
// even lanes.
//
// The product a w is formed the one way every AVX-512 kernel shares: s = a with
// its parts exchanged, p = s wi rounded, then one fused multiply with
// alternating subtract and add against wr: (ar wr - ai wi, ai wr + ar wi), the
// second product of each part rounded first. The inverse form fuses with
// alternating add and subtract instead, giving a conj(w). wr and wi are w's
// real and imaginary parts, each duplicated into both lanes of its complex
// lane. A quarter turn is an exchange of the parts and one sign flip (exact).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "fft/internal/asm/amd64/avx512_intrinsics.h"
#include "fft/internal/fftypes/fftypes.h"

namespace FFT_AVX512_NS::avx512 {

using fftypes::Complex128;
using fftypes::Complex64;

// W_n^k = exp(-2 pi i k / n) in double precision, for the built-in tables
// (compile time only): the real part of W_4 is 6.123233995736766e-17, the
// imaginary part of W^0 is -0.
constexpr double rootRe(int64_t k, int64_t n) {
  return std::cos((2 * std::numbers::pi * static_cast<double>(k)) / static_cast<double>(n));
}
constexpr double rootIm(int64_t k, int64_t n) {
  return -std::sin((2 * std::numbers::pi * static_cast<double>(k)) / static_cast<double>(n));
}

// A table of eight complex64 lanes holding W_n^exponent(j) in lane j, as its
// real (imaginary false) or imaginary parts, each duplicated into both float
// lanes; every value the single-precision rounding of the double.
template <typename F>
constexpr std::array<float, 16> rootLanes32(int64_t n, F exponent, bool imaginary) {
  std::array<float, 16> t{};
  for (int j = 0; j < 8; ++j) {
    const int64_t k = exponent(j);
    t[2 * j] = t[2 * j + 1] = static_cast<float>(imaginary ? rootIm(k, n) : rootRe(k, n));
  }
  return t;
}
// Eight complex64 lanes holding W_n^exponent(j) interleaved.
template <typename F>
constexpr std::array<float, 16> rootsInterleaved32(int64_t n, F exponent) {
  std::array<float, 16> t{};
  for (int j = 0; j < 8; ++j) {
    t[2 * j] = static_cast<float>(rootRe(exponent(j), n));
    t[2 * j + 1] = static_cast<float>(rootIm(exponent(j), n));
  }
  return t;
}
// Four complex128 lanes holding W_n^exponent(j), parts duplicated.
template <typename F>
constexpr std::array<double, 8> rootLanes64(int64_t n, F exponent, bool imaginary) {
  std::array<double, 8> t{};
  for (int j = 0; j < 4; ++j) {
    const int64_t k = exponent(j);
    t[2 * j] = t[2 * j + 1] = imaginary ? rootIm(k, n) : rootRe(k, n);
  }
  return t;
}

// complex64

FFT_AVX512_INLINE m512 load(const Complex64* p) { return _mm512_loadu_ps(p); }
FFT_AVX512_INLINE void store(Complex64* p, m512 v) { _mm512_storeu_ps(p, v); }
FFT_AVX512_INLINE m512i loadInts(const void* table) { return _mm512_loadu_si512(table); }

FFT_AVX512_INLINE m512 swapParts(m512 v) { return _mm512_permute_ps(v, 0xB1); }
FFT_AVX512_INLINE m512 flipSigns(m512 v, m512i signs) {
  return _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(v), signs));
}
// complex64: the sign bit of every imaginary part, of every real part.
FFT_AVX512_INLINE m512i imagSignsPS() { return _mm512_set1_epi64(static_cast<int64_t>(0x8000000000000000u)); }
FFT_AVX512_INLINE m512i realSignsPS() { return _mm512_set1_epi64(0x80000000); }

// -i v forward, +i v inverse.
template <bool Inverse>
FFT_AVX512_INLINE m512 rot(m512 v) {
  return flipSigns(swapParts(v), Inverse ? realSignsPS() : imagSignsPS());
}

template <bool Inverse>
FFT_AVX512_INLINE m512 mul(m512 a, m512 wr, m512 wi) {
  const m512 p = _mm512_mul_ps(swapParts(a), wi);
  return Inverse ? _mm512_fmsubadd_ps(a, wr, p) : _mm512_fmaddsub_ps(a, wr, p);
}

// w interleaved, eight complex values: its parts duplicated from its even and
// odd lanes.
template <bool Inverse>
FFT_AVX512_INLINE m512 mulInterleaved(m512 a, m512 w) {
  return mul<Inverse>(a, _mm512_moveldup_ps(w), _mm512_movehdup_ps(w));
}

// One complex64 as the bits of a double, for 64-bit moves.
[[gnu::always_inline]] inline double bits64(const Complex64& c) {
  double d;
  std::memcpy(&d, &c, sizeof d);
  return d;
}

alignas(64) inline constexpr uint64_t avx512F32Size64TransIdx[2][8] = {{0, 1, 8, 9, 4, 5, 12, 13},
                                                                       {2, 3, 10, 11, 6, 7, 14, 15}};

// The 8 x 8 matrix of complex64 in y[0..7] transposed: vector j receives
// complex lane j of every y[q], in lane q. Three rounds: the even and odd
// lanes of pairs interleaved, two-table permutes, 256-bit halves exchanged.
FFT_AVX512_INLINE void transpose8x8(m512* y) {
  m512d lo[4], hi[4];
  for (int p = 0; p < 4; ++p) {
    const m512d a = _mm512_castps_pd(y[2 * p]), b = _mm512_castps_pd(y[2 * p + 1]);
    lo[p] = _mm512_unpacklo_pd(a, b);
    hi[p] = _mm512_unpackhi_pd(a, b);
  }
  const m512i ia = loadInts(avx512F32Size64TransIdx[0]), ib = loadInts(avx512F32Size64TransIdx[1]);
  // quad[h][c]: rows 4h .. 4h+3 of columns c and c + 4.
  m512d quad[2][4];
  for (int h = 0; h < 2; ++h) {
    quad[h][0] = _mm512_permutex2var_pd(lo[2 * h], ia, lo[2 * h + 1]);
    quad[h][2] = _mm512_permutex2var_pd(lo[2 * h], ib, lo[2 * h + 1]);
    quad[h][1] = _mm512_permutex2var_pd(hi[2 * h], ia, hi[2 * h + 1]);
    quad[h][3] = _mm512_permutex2var_pd(hi[2 * h], ib, hi[2 * h + 1]);
  }
  for (int c = 0; c < 4; ++c) {
    y[c] = _mm512_castpd_ps(_mm512_shuffle_f64x2(quad[0][c], quad[1][c], 0x44));
    y[c + 4] = _mm512_castpd_ps(_mm512_shuffle_f64x2(quad[0][c], quad[1][c], 0xEE));
  }
}

// complex128

// The sign bit of every imaginary part (after an exchange of parts it makes
// -i v) and of every real part (+i v).
alignas(64) inline constexpr uint64_t negImagPD512[8] = {0, 1ull << 63, 0, 1ull << 63, 0, 1ull << 63, 0, 1ull << 63};
alignas(64) inline constexpr uint64_t negRealPD512[8] = {1ull << 63, 0, 1ull << 63, 0, 1ull << 63, 0, 1ull << 63, 0};

FFT_AVX512_INLINE m512d load(const Complex128* p) { return _mm512_loadu_pd(p); }
FFT_AVX512_INLINE void store(Complex128* p, m512d v) { _mm512_storeu_pd(p, v); }

FFT_AVX512_INLINE m512d swapParts(m512d v) { return _mm512_permute_pd(v, 0x55); }
FFT_AVX512_INLINE m512d flipSigns(m512d v, m512i signs) {
  return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(v), signs));
}

template <bool Inverse>
FFT_AVX512_INLINE m512d mul(m512d a, m512d wr, m512d wi) {
  const m512d p = _mm512_mul_pd(swapParts(a), wi);
  return Inverse ? _mm512_fmsubadd_pd(a, wr, p) : _mm512_fmaddsub_pd(a, wr, p);
}

// w interleaved, four complex values.
template <bool Inverse>
FFT_AVX512_INLINE m512d mulInterleaved(m512d a, m512d w) {
  return mul<Inverse>(a, _mm512_movedup_pd(w), _mm512_permute_pd(w, 0xFF));
}

// Four complex128 as duplicated real and imaginary parts.
struct Split128 {
  m512d re;
  m512d im;
};
FFT_AVX512_INLINE Split128 split(const Complex128& w0, const Complex128& w1, const Complex128& w2,
                                 const Complex128& w3) {
  return {_mm512_set_pd(w3.re, w3.re, w2.re, w2.re, w1.re, w1.re, w0.re, w0.re),
          _mm512_set_pd(w3.im, w3.im, w2.im, w2.im, w1.im, w1.im, w0.im, w0.im)};
}

// Four vectors of complex128 as a 4 x 4 matrix, transposed: afterwards lane
// k of vector j holds what lane j of vector k held.
FFT_AVX512_INLINE void transpose4x4(m512d& y0, m512d& y1, m512d& y2, m512d& y3) {
  const m512d t0 = _mm512_shuffle_f64x2(y0, y1, 0x44), t1 = _mm512_shuffle_f64x2(y0, y1, 0xEE);
  const m512d t2 = _mm512_shuffle_f64x2(y2, y3, 0x44), t3 = _mm512_shuffle_f64x2(y2, y3, 0xEE);
  y0 = _mm512_shuffle_f64x2(t0, t2, 0x88);
  y1 = _mm512_shuffle_f64x2(t0, t2, 0xDD);
  y2 = _mm512_shuffle_f64x2(t1, t3, 0x88);
  y3 = _mm512_shuffle_f64x2(t1, t3, 0xDD);
}

}  // namespace FFT_AVX512_NS::avx512
