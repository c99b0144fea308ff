// The building blocks of the AVX2 fixed-size codelets. complex64 lives four to
// a 256-bit vector (or two to a 128-bit one), complex128 one to a 128-bit
// vector; lane order follows memory order, real part first. Every helper is
// force-inlined and carries the codelets' target, so no vector instruction
// reaches code built for the baseline.
#pragma once

#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"
#include "fft/internal/fftypes/fftypes.h"

#define AVX2_INLINE [[gnu::target("avx2,fma"), gnu::always_inline]] inline

namespace fft::amd64::avx2 {

using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;

// ---- memory ----

AVX2_INLINE __m256 load4(const Complex64* p) { return _mm256_loadu_ps(reinterpret_cast<const float*>(p)); }
AVX2_INLINE void store4(Complex64* p, __m256 v) { _mm256_storeu_ps(reinterpret_cast<float*>(p), v); }
AVX2_INLINE __m128 load2(const Complex64* p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); }
AVX2_INLINE void store2(Complex64* p, __m128 v) { _mm_storeu_ps(reinterpret_cast<float*>(p), v); }
// One complex64 in the low half, zero above.
AVX2_INLINE __m128 load1(const Complex64* p) {
  return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
AVX2_INLINE void store1(Complex64* p, __m128 v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
}
// (a, b) from two single-element loads.
AVX2_INLINE __m128 pair(const Complex64* a, const Complex64* b) {
  return _mm_castpd_ps(_mm_unpacklo_pd(_mm_castps_pd(load1(a)), _mm_castps_pd(load1(b))));
}
// (a0, b0) and (a1, b1) of two pairs of complex64.
AVX2_INLINE __m128 lows(__m128 a, __m128 b) {
  return _mm_castpd_ps(_mm_unpacklo_pd(_mm_castps_pd(a), _mm_castps_pd(b)));
}
AVX2_INLINE __m128 highs(__m128 a, __m128 b) {
  return _mm_castpd_ps(_mm_unpackhi_pd(_mm_castps_pd(a), _mm_castps_pd(b)));
}
AVX2_INLINE __m256 join(__m128 lo, __m128 hi) { return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1); }
// [p[i0], p[i1], p[i2], p[i3]] from four single-element loads.
AVX2_INLINE __m256 gather4(const Complex64* p, int i0, int i1, int i2, int i3) {
  return join(pair(p + i0, p + i1), pair(p + i2, p + i3));
}
AVX2_INLINE __m256 splat(float f) { return _mm256_set1_ps(f); }

AVX2_INLINE __m128d load1(const Complex128* p) { return _mm_loadu_pd(reinterpret_cast<const double*>(p)); }
AVX2_INLINE void store1(Complex128* p, __m128d v) { _mm_storeu_pd(reinterpret_cast<double*>(p), v); }

// One element per 128-bit vector, either precision (complex64 in the low half).
AVX2_INLINE __m128 loadOne(const Complex64* p) { return load1(p); }
AVX2_INLINE __m128d loadOne(const Complex128* p) { return load1(p); }
AVX2_INLINE void storeOne(Complex64* p, __m128 v) { store1(p, v); }
AVX2_INLINE void storeOne(Complex128* p, __m128d v) { store1(p, v); }
AVX2_INLINE __m128 add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
AVX2_INLINE __m128d add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
AVX2_INLINE __m128 sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
AVX2_INLINE __m128d sub(__m128d a, __m128d b) { return _mm_sub_pd(a, b); }
AVX2_INLINE __m256 add(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
AVX2_INLINE __m256 sub(__m256 a, __m256 b) { return _mm256_sub_ps(a, b); }
AVX2_INLINE __m128 scale(__m128 v, float s) { return _mm_mul_ps(v, _mm_set1_ps(s)); }
AVX2_INLINE __m128d scale(__m128d v, double s) { return _mm_mul_pd(v, _mm_set1_pd(s)); }
AVX2_INLINE __m256 scale(__m256 v, float s) { return _mm256_mul_ps(v, _mm256_set1_ps(s)); }

// Transposes the 4 x 4 matrix of complex64 whose rows are r0..r3.
AVX2_INLINE void transpose4(__m256& r0, __m256& r1, __m256& r2, __m256& r3) {
  const __m256d t0 = _mm256_unpacklo_pd(_mm256_castps_pd(r0), _mm256_castps_pd(r1));
  const __m256d t1 = _mm256_unpackhi_pd(_mm256_castps_pd(r0), _mm256_castps_pd(r1));
  const __m256d t2 = _mm256_unpacklo_pd(_mm256_castps_pd(r2), _mm256_castps_pd(r3));
  const __m256d t3 = _mm256_unpackhi_pd(_mm256_castps_pd(r2), _mm256_castps_pd(r3));
  r0 = _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x20));
  r1 = _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x20));
  r2 = _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x31));
  r3 = _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x31));
}

// ---- sign masks ----

// (zero, sign, zero, sign): negates the imaginary parts.
AVX2_INLINE __m256 maskImag256() {
  return _mm256_blend_ps(_mm256_setzero_ps(), _mm256_castsi256_ps(_mm256_set1_epi32(int32_t(signbit32))), 0xAA);
}
// (sign, zero, sign, zero): negates the real parts.
AVX2_INLINE __m256 maskReal256() {
  return _mm256_blend_ps(_mm256_setzero_ps(), _mm256_castsi256_ps(_mm256_set1_epi32(int32_t(signbit32))), 0x55);
}
AVX2_INLINE __m128 maskImag128() { return _mm_load_ps(reinterpret_cast<const float*>(maskNegHiPS.lane)); }
AVX2_INLINE __m128 maskReal128() { return _mm_load_ps(reinterpret_cast<const float*>(maskNegLoPS.lane)); }
// signbit64 in the low half negates the real part; swapped, the imaginary part.
AVX2_INLINE __m128d maskRealPD() { return _mm_castsi128_pd(_mm_set_epi64x(0, int64_t(signbit64))); }
AVX2_INLINE __m128d maskImagPD() { return _mm_permute_pd(maskRealPD(), 1); }

// ---- complex products (the twiddle w second) ----

// (d.re w.re - r(d.im w.im), d.im w.re + r(d.re w.im)), r the rounded product,
// the other product fused.
// With the twiddle given as wr = its real parts and wi = its imaginary parts,
// each duplicated into both lanes of a complex.
AVX2_INLINE __m256 mul(__m256 d, __m256 wr, __m256 wi) {
  return _mm256_fmaddsub_ps(d, wr, _mm256_mul_ps(_mm256_permute_ps(d, 0xB1), wi));
}
AVX2_INLINE __m256 mul(__m256 d, __m256 w) { return mul(d, _mm256_moveldup_ps(w), _mm256_movehdup_ps(w)); }
// d * conj(w): (d.re w.re + r(d.im w.im), d.im w.re - r(d.re w.im)).
AVX2_INLINE __m256 mulConj(__m256 d, __m256 wr, __m256 wi) {
  return _mm256_fmsubadd_ps(d, wr, _mm256_mul_ps(_mm256_permute_ps(d, 0xB1), wi));
}
AVX2_INLINE __m256 mulConj(__m256 d, __m256 w) { return mulConj(d, _mm256_moveldup_ps(w), _mm256_movehdup_ps(w)); }
AVX2_INLINE __m128 mul(__m128 d, __m128 w) {
  const __m128 t = _mm_mul_ps(_mm_permute_ps(d, 0xB1), _mm_movehdup_ps(w));
  return _mm_fmaddsub_ps(d, _mm_moveldup_ps(w), t);
}
AVX2_INLINE __m128 mulConj(__m128 d, __m128 w) {
  const __m128 t = _mm_mul_ps(_mm_permute_ps(d, 0xB1), _mm_movehdup_ps(w));
  return _mm_fmsubadd_ps(d, _mm_moveldup_ps(w), t);
}
// Two complex128 per 256-bit vector, as the drivers hold them.
AVX2_INLINE __m256d mul(__m256d d, __m256d w) {
  const __m256d t = _mm256_mul_pd(_mm256_permute_pd(d, 0x5), _mm256_permute_pd(w, 0xF));
  return _mm256_fmaddsub_pd(d, _mm256_movedup_pd(w), t);
}
AVX2_INLINE __m128d mul(__m128d d, __m128d w) {
  const __m128d t = _mm_mul_pd(_mm_permute_pd(d, 1), _mm_permute_pd(w, 3));
  return _mm_fmaddsub_pd(d, _mm_movedup_pd(w), t);
}
AVX2_INLINE __m128d mulConj(__m128d d, __m128d w) {
  const __m128d t = _mm_mul_pd(_mm_permute_pd(d, 1), _mm_permute_pd(w, 3));
  return _mm_fmsubadd_pd(d, _mm_movedup_pd(w), t);
}

// The same product without fusion: (d.re w.re, d.im w.re) plus
// (d.im w.im, d.re w.im) with its real lane negated, each product and the sum
// rounded on their own.
AVX2_INLINE __m128 mulUnfused(__m128 d, __m128 w) {
  const __m128 a = _mm_mul_ps(d, _mm_moveldup_ps(w));
  const __m128 b = _mm_mul_ps(_mm_permute_ps(d, 0xB1), _mm_movehdup_ps(w));
  return _mm_add_ps(a, _mm_xor_ps(b, maskReal128()));
}
AVX2_INLINE __m128d mulUnfused(__m128d d, __m128d w) {
  const __m128d a = _mm_mul_pd(d, _mm_movedup_pd(w));
  const __m128d b = _mm_mul_pd(_mm_permute_pd(d, 1), _mm_permute_pd(w, 3));
  return _mm_add_pd(a, _mm_xor_pd(b, maskRealPD()));
}

// conj(w): the imaginary lanes negated.
AVX2_INLINE __m128 conj(__m128 w) { return _mm_xor_ps(w, maskImag128()); }
AVX2_INLINE __m128d conj(__m128d w) { return _mm_xor_pd(w, maskImagPD()); }
AVX2_INLINE __m256 conj(__m256 w) { return _mm256_xor_ps(w, maskImag256()); }

// The product a direction uses: w as read forward, conj(w) inverse.
template <bool Inverse, typename V>
AVX2_INLINE V twiddleMul(V d, V w) {
  if constexpr (Inverse) {
    return mulConj(d, w);
  } else {
    return mul(d, w);
  }
}

// By one twiddle in every lane, its parts broadcast from memory.
template <bool Inverse>
AVX2_INLINE __m256 twiddleMulBroadcast(__m256 d, const Complex64& w) {
  const __m256 wr = _mm256_broadcast_ss(&w.re), wi = _mm256_broadcast_ss(&w.im);
  if constexpr (Inverse) {
    return mulConj(d, wr, wi);
  } else {
    return mul(d, wr, wi);
  }
}

// ---- quarter turns ----

// -i*d = (d.im, -d.re) forward, +i*d = (-d.im, d.re) inverse.
template <bool Inverse>
AVX2_INLINE __m256 rot(__m256 d) {
  return _mm256_xor_ps(_mm256_permute_ps(d, 0xB1), Inverse ? maskReal256() : maskImag256());
}
template <bool Inverse>
AVX2_INLINE __m128 rot(__m128 d) {
  return _mm_xor_ps(_mm_permute_ps(d, 0xB1), Inverse ? maskReal128() : maskImag128());
}
template <bool Inverse>
AVX2_INLINE __m128d rot(__m128d d) {
  return _mm_xor_pd(_mm_permute_pd(d, 1), Inverse ? maskRealPD() : maskImagPD());
}

// The twiddle-free 4-point transform of (a, b, c, d):
// y0 = (a+c) + (b+d), y2 = (a+c) - (b+d), y1 = (a-c) + rot(b-d), y3 = (a-c) - rot(b-d).
template <bool Inverse, typename V>
AVX2_INLINE void radix4(V a, V b, V c, V d, V& y0, V& y1, V& y2, V& y3) {
  const V s = add(a, c), e = sub(a, c), t = add(b, d), r = rot<Inverse>(sub(b, d));
  y0 = add(s, t);
  y2 = sub(s, t);
  y1 = add(e, r);
  y3 = sub(e, r);
}

// ---- radix-2 steps on four complex64 ----

// [a, b, c, d] -> [a+b, a-b, c+d, c-d].
AVX2_INLINE __m256 span2(__m256 v) {
  const __m256 swapped = _mm256_permute_ps(v, 0x4E);
  const __m256 s = _mm256_add_ps(v, swapped);
  const __m256 t = _mm256_sub_ps(swapped, v);
  return _mm256_blend_ps(s, t, 0xCC);
}

// [p0, p1, q0, q1] with u = [u0, u1, u0, u1] ->
// [p0 + u0 q0, p1 + u1 q1, p0 - u0 q0, p1 - u1 q1].
template <bool Inverse>
AVX2_INLINE __m256 span4(__m256 v, __m256 u) {
  const __m256 lo = _mm256_permute2f128_ps(v, v, 0x00);
  const __m256 hi = _mm256_permute2f128_ps(v, v, 0x11);
  const __m256 t = twiddleMul<Inverse>(hi, u);
  return _mm256_permute2f128_ps(_mm256_add_ps(lo, t), _mm256_sub_ps(lo, t), 0x20);
}

// a, b -> a + w b, a - w b.
template <bool Inverse, typename V>
AVX2_INLINE void butterfly(V& a, V& b, V w) {
  const V t = twiddleMul<Inverse>(b, w);
  if constexpr (sizeof(V) == 32) {
    b = _mm256_sub_ps(a, t);
    a = _mm256_add_ps(a, t);
  } else {
    b = _mm_sub_ps(a, t);
    a = _mm_add_ps(a, t);
  }
}

// The last span of an 8-point transform, one element per vector in either
// precision: out(k) = e(k) + t(k), out(k + 4) = e(k) - t(k) for k < 4, where
// t is the odd half already multiplied by its twiddles; the inverse times 1/8.
template <typename T>
inline constexpr T eighthOf = sizeof(T) == 4 ? T(eighth32) : T(eighth64);

template <bool Inverse, typename T, typename V>
AVX2_INLINE void joinHalves8(Complex<T>* out, const V (&e)[4], const V (&t)[4]) {
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    V lo = add(e[k], t[k]), hi = sub(e[k], t[k]);
    if constexpr (Inverse) {
      lo = scale(lo, eighthOf<T>);
      hi = scale(hi, eighthOf<T>);
    }
    storeOne(out + k, lo);
    storeOne(out + k + 4, hi);
  }
}

}  // namespace fft::amd64::avx2

// The forward and inverse CodeletFunc of one pair over body<Inverse>, each a
// function of its own with the codelets' target.
#define AVX2_CODELET_PAIR(forwardName, inverseName, T, body)                                                         \
  [[gnu::target("avx2,fma")]] bool forwardName(std::span<T> dst, std::span<const T> src, std::span<const T> twiddle, \
                                               std::span<T> scratch) {                                               \
    return body<false>(dst, src, twiddle, scratch);                                                                  \
  }                                                                                                                  \
  [[gnu::target("avx2,fma")]] bool inverseName(std::span<T> dst, std::span<const T> src, std::span<const T> twiddle, \
                                               std::span<T> scratch) {                                               \
    return body<true>(dst, src, twiddle, scratch);                                                                   \
  }
