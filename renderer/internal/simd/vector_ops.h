// Vector building blocks shared by the SSE and AVX2 kernel files. Included
// only by those files; every helper carries its own target attribute. The
// files' vector loops live in this namespace too, each under the name of the
// kernel it serves (vec::fillRGBAAVX2 is the loop of fillRGBAAVX2).
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace vg::simd::vec {

// Each of 4 cover bytes spread over the 4 bytes of its pixel.
alignas(16) inline constexpr uint8_t alphaDupMask4[16] = {0, 0, 0, 0, 1, 1, 1, 1,
                                                          2, 2, 2, 2, 3, 3, 3, 3};
// The alpha byte of each of 4 pixels, gathered into bytes 0..3.
alignas(16) inline constexpr uint8_t alphaGather4[16] = {
    3, 7, 11, 15, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// Each pixel's alpha spread over its four bytes.
alignas(16) inline constexpr uint8_t alphaSpread4[16] = {3,  3,  3,  3,  7,  7,  7,  7,
                                                         11, 11, 11, 11, 15, 15, 15, 15};
alignas(16) inline constexpr uint8_t alphaMaskPremul[16] = {0, 0, 0, 255, 0, 0, 0, 255,
                                                            0, 0, 0, 255, 0, 0, 0, 255};
alignas(16) inline constexpr uint8_t rgbMaskPremul[16] = {255, 255, 255, 0, 255, 255, 255, 0,
                                                          255, 255, 255, 0, 255, 255, 255, 0};

inline uint32_t packPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint8_t bytes[4] = {r, g, b, a};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

[[gnu::target("sse2")]] inline __m128i load128(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::target("sse2")]] inline void store128(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
[[gnu::target("sse2")]] inline __m128i load32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}

// mult on 16-bit lanes holding products of two bytes.
[[gnu::target("sse2")]] inline __m128i mult16(__m128i product) {
  const __m128i t = _mm_add_epi16(product, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// lerp of 16 destination bytes toward 16 colour bytes by 16 alpha bytes:
// d + mult(c - d, alpha) where c >= d, d - mult(d - c, alpha) elsewhere.
[[gnu::target("sse2")]] inline __m128i lerpBytes(__m128i d, __m128i c, __m128i alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mx = _mm_max_epu8(c, d);
  const __m128i diff = _mm_sub_epi8(mx, _mm_min_epu8(c, d));
  const __m128i up = _mm_cmpeq_epi8(mx, c);
  const __m128i lo =
      mult16(_mm_mullo_epi16(_mm_unpacklo_epi8(diff, zero), _mm_unpacklo_epi8(alpha, zero)));
  const __m128i hi =
      mult16(_mm_mullo_epi16(_mm_unpackhi_epi8(diff, zero), _mm_unpackhi_epi8(alpha, zero)));
  const __m128i m = _mm_packus_epi16(lo, hi);
  return _mm_sub_epi8(_mm_add_epi8(d, _mm_and_si128(m, up)), _mm_andnot_si128(up, m));
}

// mult(x_i, y_i) of the low 4 bytes of x and y, in bytes 0..3.
[[gnu::target("sse4.1")]] inline __m128i mult4Bytes(__m128i x, __m128i y) {
  const __m128i p = _mm_mullo_epi16(_mm_cvtepu8_epi16(x), _mm_cvtepu8_epi16(y));
  return _mm_packus_epi16(mult16(p), _mm_setzero_si128());
}

// Bytes 0..3 of x spread to the 4 pixels of a 16-byte vector.
[[gnu::target("sse4.1")]] inline __m128i spread4(__m128i x) {
  return _mm_shuffle_epi8(x, load128(alphaDupMask4));
}

}  // namespace vg::simd::vec
