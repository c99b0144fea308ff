// The 384-point steps over an AVX2 vector layer (avx2_vector.h); the wrappers
// in avx2_f32_size384.cpp and avx2_f64_size384.cpp instantiate them.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "fft/internal/asm/amd64/avx2_vector.h"

namespace fft::amd64::avx2 {

inline constexpr size_t size384Rows = 128;
// The twiddle steps read entries up to 254.
inline constexpr size_t size384TwiddleNeeded = 255;

template <class V>
inline constexpr typename V::Real r3Half384 = -0.5;
template <class V>
inline constexpr typename V::Real r3Sqrt3Half384 = std::is_same_v<typename V::Real, float>
                                                       ? static_cast<typename V::Real>(0.8660254f)
                                                       : static_cast<typename V::Real>(0.8660254037844386);

template <class V>
FFT_AVX2_INLINE void applyTwiddle384(std::span<typename V::Elem> data, std::span<const typename V::Elem> twiddle,
                                     bool conj) {
  constexpr size_t L = V::lanes;
  if (data.size() < 3 * size384Rows || twiddle.size() < size384TwiddleNeeded) return;
  // Conjugation flips the imaginary sign bits of the twiddles.
  const auto c = conj ? V::signOdd() : V::broadcast(0);
  auto* row1 = data.data() + size384Rows;
  auto* row2 = data.data() + 2 * size384Rows;
  const auto* w = twiddle.data();
  for (size_t j = 0; j < size384Rows; j += L) {
    V::store(row1 + j, V::cmul(V::flip(V::load(w + j), c), V::load(row1 + j)));
  }
  for (size_t j = 0; j < size384Rows; j += L) {
    V::store(row2 + j, V::cmul(V::flip(V::everyOther(w + 2 * j), c), V::load(row2 + j)));
  }
}

// The terms of one radix-3 column: s = x1 + x2, m = x0 + s half and
// v = rotate(x1 - x2, rho) root; the column's outputs are x0 + s, m + v, m - v.
template <class V>
FFT_AVX2_INLINE void radix3Terms384(typename V::Reg x0, typename V::Reg x1, typename V::Reg x2, typename V::Reg rho,
                                    typename V::Reg half, typename V::Reg root, typename V::Reg& s,
                                    typename V::Reg& m, typename V::Reg& v) {
  s = V::add(x1, x2);
  const auto d = V::sub(x1, x2);
  m = V::add(x0, V::mul(s, half));
  v = V::mul(V::rotate(d, rho), root);
}

template <class V>
FFT_AVX2_INLINE void radix3Butterflies384(std::span<typename V::Elem> data, bool inverse) {
  constexpr size_t L = V::lanes;
  if (data.size() < 3 * size384Rows) return;
  const auto rho = inverse ? V::signEven() : V::signOdd();
  const auto half = V::broadcast(r3Half384<V>);
  const auto root = V::broadcast(r3Sqrt3Half384<V>);
  auto* x = data.data();
  for (size_t j = 0; j < size384Rows; j += L) {
    const auto x0 = V::load(x + j);
    const auto x1 = V::load(x + size384Rows + j);
    const auto x2 = V::load(x + 2 * size384Rows + j);
    typename V::Reg s, m, v;
    radix3Terms384<V>(x0, x1, x2, rho, half, root, s, m, v);
    V::store(x + j, V::add(x0, s));
    V::store(x + size384Rows + j, V::add(m, v));
    V::store(x + 2 * size384Rows + j, V::sub(m, v));
  }
}

// The radix-3 butterflies of src and then the twiddles of rows 1 and 2, into
// dst, in one pass: the same operations as radix3Butterflies384 followed by
// applyTwiddle384 (conj false). dst may be src.
template <class V>
FFT_AVX2_INLINE void radix3Twiddle384(std::span<typename V::Elem> dst, std::span<const typename V::Elem> src,
                                      std::span<const typename V::Elem> twiddle) {
  constexpr size_t L = V::lanes;
  if (dst.size() < 3 * size384Rows || src.size() < 3 * size384Rows || twiddle.size() < size384TwiddleNeeded) return;
  const auto rho = V::signOdd();
  const auto half = V::broadcast(r3Half384<V>);
  const auto root = V::broadcast(r3Sqrt3Half384<V>);
  const auto* x = src.data();
  auto* y = dst.data();
  const auto* w = twiddle.data();
  for (size_t j = 0; j < size384Rows; j += L) {
    const auto x0 = V::load(x + j);
    const auto x1 = V::load(x + size384Rows + j);
    const auto x2 = V::load(x + 2 * size384Rows + j);
    typename V::Reg s, m, v;
    radix3Terms384<V>(x0, x1, x2, rho, half, root, s, m, v);
    V::store(y + j, V::add(x0, s));
    V::store(y + size384Rows + j, V::cmul(V::load(w + j), V::add(m, v)));
    V::store(y + 2 * size384Rows + j, V::cmul(V::everyOther(w + 2 * j), V::sub(m, v)));
  }
}

// The conjugate twiddles of rows 1 and 2 of src, the inverse radix-3
// butterflies, and every part times scale, into dst, in one pass: the same
// operations as applyTwiddle384 (conj true) followed by radix3Butterflies384
// (inverse) and the products. dst may be src.
template <class V>
FFT_AVX2_INLINE void conjTwiddleRadix3Scale384(std::span<typename V::Elem> dst, std::span<const typename V::Elem> src,
                                               std::span<const typename V::Elem> twiddle, typename V::Real scale) {
  constexpr size_t L = V::lanes;
  if (dst.size() < 3 * size384Rows || src.size() < 3 * size384Rows || twiddle.size() < size384TwiddleNeeded) return;
  const auto c = V::signOdd();
  const auto rho = V::signEven();
  const auto half = V::broadcast(r3Half384<V>);
  const auto root = V::broadcast(r3Sqrt3Half384<V>);
  const auto k = V::broadcast(scale);
  const auto* x = src.data();
  auto* y = dst.data();
  const auto* w = twiddle.data();
  for (size_t j = 0; j < size384Rows; j += L) {
    const auto x0 = V::load(x + j);
    const auto x1 = V::cmul(V::flip(V::load(w + j), c), V::load(x + size384Rows + j));
    const auto x2 = V::cmul(V::flip(V::everyOther(w + 2 * j), c), V::load(x + 2 * size384Rows + j));
    typename V::Reg s, m, v;
    radix3Terms384<V>(x0, x1, x2, rho, half, root, s, m, v);
    V::store(y + j, V::mul(V::add(x0, s), k));
    V::store(y + size384Rows + j, V::mul(V::add(m, v), k));
    V::store(y + 2 * size384Rows + j, V::mul(V::sub(m, v), k));
  }
}

// Three vectors of rows 0, 1, 2 (columns j ..) as the elements of columns j ..
// one after another (row order within each column), in three vectors.
FFT_AVX2_INLINE void interleave3(const F32::Reg* rows, F32::Reg* out) {
  // Complex64 lanes as doubles: a = (a0 a3 a2 a1), b = (b1 b0 b3 b2),
  // c = (c2 c1 c0 c3), then each output takes one lane from each in turn.
  const __m256d a = _mm256_permute4x64_pd(_mm256_castps_pd(rows[0]), 0x6C);
  const __m256d b = _mm256_permute_pd(_mm256_castps_pd(rows[1]), 0x5);
  const __m256d c = _mm256_permute4x64_pd(_mm256_castps_pd(rows[2]), 0xC6);
  out[0] = _mm256_castpd_ps(_mm256_blend_pd(_mm256_blend_pd(a, b, 0x2), c, 0x4));
  out[1] = _mm256_castpd_ps(_mm256_blend_pd(_mm256_blend_pd(b, c, 0x2), a, 0x4));
  out[2] = _mm256_castpd_ps(_mm256_blend_pd(_mm256_blend_pd(c, a, 0x2), b, 0x4));
}
FFT_AVX2_INLINE void interleave3(const F64::Reg* rows, F64::Reg* out) {
  out[0] = _mm256_permute2f128_pd(rows[0], rows[1], 0x20);
  out[1] = _mm256_blend_pd(rows[2], rows[0], 0xC);
  out[2] = _mm256_permute2f128_pd(rows[1], rows[2], 0x31);
}
// interleave3 undone.
FFT_AVX2_INLINE void deinterleave3(const F32::Reg* in, F32::Reg* rows) {
  const __m256d v0 = _mm256_castps_pd(in[0]), v1 = _mm256_castps_pd(in[1]), v2 = _mm256_castps_pd(in[2]);
  const __m256d a = _mm256_blend_pd(_mm256_blend_pd(v0, v2, 0x2), v1, 0x4);
  const __m256d b = _mm256_blend_pd(_mm256_blend_pd(v1, v0, 0x2), v2, 0x4);
  const __m256d c = _mm256_blend_pd(_mm256_blend_pd(v2, v1, 0x2), v0, 0x4);
  rows[0] = _mm256_castpd_ps(_mm256_permute4x64_pd(a, 0x6C));
  rows[1] = _mm256_castpd_ps(_mm256_permute_pd(b, 0x5));
  rows[2] = _mm256_castpd_ps(_mm256_permute4x64_pd(c, 0xC6));
}
FFT_AVX2_INLINE void deinterleave3(const F64::Reg* in, F64::Reg* rows) {
  rows[0] = _mm256_blend_pd(in[0], in[1], 0xC);
  rows[1] = _mm256_permute2f128_pd(in[0], in[2], 0x21);
  rows[2] = _mm256_blend_pd(in[1], in[2], 0xC);
}

// dst[3 k1 + k2] = src[128 k2 + k1] for k1 < 128, k2 < 3.
template <class V>
FFT_AVX2_INLINE void interleave384(std::span<typename V::Elem> dst, std::span<const typename V::Elem> src) {
  constexpr size_t L = V::lanes;
  if (dst.size() < 3 * size384Rows || src.size() < 3 * size384Rows) return;
  for (size_t j = 0; j < size384Rows; j += L) {
    typename V::Reg rows[3], out[3];
    for (size_t k = 0; k < 3; ++k) rows[k] = V::load(src.data() + k * size384Rows + j);
    interleave3(rows, out);
    for (size_t k = 0; k < 3; ++k) V::store(dst.data() + 3 * j + k * L, out[k]);
  }
}

// dst[128 k2 + k1] = src[3 k1 + k2] for k1 < 128, k2 < 3.
template <class V>
FFT_AVX2_INLINE void deinterleave384(std::span<typename V::Elem> dst, std::span<const typename V::Elem> src) {
  constexpr size_t L = V::lanes;
  if (dst.size() < 3 * size384Rows || src.size() < 3 * size384Rows) return;
  for (size_t j = 0; j < size384Rows; j += L) {
    typename V::Reg in[3], rows[3];
    for (size_t k = 0; k < 3; ++k) in[k] = V::load(src.data() + 3 * j + k * L);
    deinterleave3(in, rows);
    for (size_t k = 0; k < 3; ++k) V::store(dst.data() + k * size384Rows + j, rows[k]);
  }
}

}  // namespace fft::amd64::avx2
