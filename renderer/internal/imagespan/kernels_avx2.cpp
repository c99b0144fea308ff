/*
 * Handles eight pixels per step with AVX2 and gives the remaining zero to seven to the generic
 * kernels, so the two must agree byte for byte. The horizontal pass turns source pixels into
 * 16-bit sums, and the vertical pass merges two such rows into bytes; the blend stands apart and
 * works on finished pixels. The target attribute enables the instructions per function, so callers
 * must have checked the CPU first. Caller buffers need no alignment.
 */
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "renderer/internal/imagespan/imagespan.h"

namespace vg::imagespan {
namespace {

[[gnu::target("avx2")]] inline int32_t load32(const uint8_t* p) {
  int32_t v;
  // memcpy permits any address and avoids reading bytes through an int pointer.
  std::memcpy(&v, p, 4);
  return v;
}

// a x 255 / 255 rounded, per 16-bit lane holding a byte product.
[[gnu::target("avx2")]] inline __m256i div255(__m256i t) {
  // Nothing overflows: 65025 + 128 + 254 is 65407. For 255 * 128 = 32640, adding 128 gives 32768,
  // adding its high byte gives 32896, and the shift leaves 128.
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Byte-wise a x b / 255 rounded.
[[gnu::target("avx2")]] inline __m256i mul8(__m256i a, __m256i b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo =
      div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero)));
  const __m256i hi =
      div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero)));
  // Unpack and pack both work within 128-bit halves, so the bytes return to their original order.
  return _mm256_packus_epi16(lo, hi);
}

// ((256 - fy) t + fy b + 0x8000) >> 16 for 16 sums: the two products as
// high and low halves, the low halves' carry and rounding added to the high.
[[gnu::target("avx2")]] inline __m256i lerpRows(__m256i t, __m256i b, __m256i wt, __m256i wb) {
  // With t = b = 65280 and fy = 128 each product has high half 127 and low half 32768. The low
  // halves wrap to 0, so the carry adds 1 to 254 and the result is 255.
  const __m256i loP = _mm256_mullo_epi16(t, wt), loQ = _mm256_mullo_epi16(b, wb);
  const __m256i s = _mm256_add_epi16(loP, loQ);
  // All ones when s did not wrap, so adding it and 1 adds the carry.
  const __m256i noCarry = _mm256_cmpeq_epi16(_mm256_max_epu16(s, loP), s);
  __m256i r = _mm256_add_epi16(_mm256_mulhi_epu16(t, wt), _mm256_mulhi_epu16(b, wb));
  // Adding 0x8000 to the low half carries exactly when its top bit is set, so that bit is the
  // rounding.
  r = _mm256_add_epi16(r, _mm256_srli_epi16(s, 15));
  return _mm256_add_epi16(_mm256_add_epi16(r, noCarry), _mm256_set1_epi16(1));
}

}  // namespace

// 8 pixels per step in 16-bit lanes; the sums fit 16 bits.
[[gnu::target("avx2")]] void horizontalRowAVX2(uint16_t* h, const int32_t* xs, int n,
                                               const uint8_t* row, int width) {
  const int last = width - 1;
  const __m256i low = _mm256_setzero_si256(), high = _mm256_set1_epi32(last);
  const __m256i one = _mm256_set1_epi32(1);
  // fx is below 256 and sits in the lowest byte of its 32-bit lane; this copies it to the four
  // channels of its pixel.
  const __m128i spread =
      _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
  const __m256i w256 = _mm256_set1_epi16(256);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i xv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + i));
    // The arithmetic shift rounds down, so x = -1 becomes column -1 with fraction 255.
    const __m256i xl = _mm256_srai_epi32(xv, 8);
    const __m256i fx = _mm256_and_si256(xv, _mm256_set1_epi32(255));
    // Each column is clamped separately, then multiplied by 4 to become a byte offset. Outside the
    // row both land on the same edge pixel.
    const __m256i left = _mm256_slli_epi32(_mm256_min_epi32(_mm256_max_epi32(xl, low), high), 2);
    const __m256i right = _mm256_slli_epi32(
        _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(xl, one), low), high), 2);
    alignas(32) int32_t offL[8], offR[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offL), left);
    _mm256_store_si256(reinterpret_cast<__m256i*>(offR), right);
    // Sixteen 16-bit lanes hold four pixels, so the eight are done in two groups.
    for (int g = 0; g < 2; ++g) {
      const int* l = offL + 4 * g;
      const int* r = offR + 4 * g;
      const __m256i a = _mm256_cvtepu8_epi16(_mm_setr_epi32(
          load32(row + l[0]), load32(row + l[1]), load32(row + l[2]), load32(row + l[3])));
      const __m256i b = _mm256_cvtepu8_epi16(_mm_setr_epi32(
          load32(row + r[0]), load32(row + r[1]), load32(row + r[2]), load32(row + r[3])));
      const __m128i f = g == 0 ? _mm256_castsi256_si128(fx) : _mm256_extracti128_si256(fx, 1);
      const __m256i w1 = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(f, spread));
      // The low half of each product is the whole product, as neither it nor the sum can exceed
      // 65280.
      const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(w256, w1)),
                                           _mm256_mullo_epi16(b, w1));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4 * (i + 4 * g)), sum);
    }
  }
  horizontalRowGeneric(h + 4 * i, xs + i, n - i, row, width);
}

// 8 pixels (32 sums) per step.
[[gnu::target("avx2")]] void verticalRowAVX2(uint8_t* out, const uint16_t* top,
                                             const uint16_t* bottom, int n, int fy) {
  // The weight reaches 256 at fy = 0, which is why it is kept in 16-bit lanes.
  const __m256i wt = _mm256_set1_epi16(static_cast<int16_t>(256 - fy));
  const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(fy));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint16_t* t = top + 4 * i;
    const uint16_t* b = bottom + 4 * i;
    const __m256i r0 =
        lerpRows(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t)),
                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)), wt, wb);
    // r0 holds pixels 0..3 and r1 pixels 4..7. The pack emits their quarters as r0, r1, r0, r1,
    // and the permute swaps the middle two back into pixel order.
    const __m256i r1 =
        lerpRows(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 16)),
                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 16)), wt, wb);
    // Every value is below 256; the pack interleaves the 64-bit quarters.
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), bytes);
  }
  verticalRowGeneric(out + 4 * i, top + 4 * i, bottom + 4 * i, n - i, fy);
}

// 8 pixels per step; steps whose sources are all opaque under full cover
// are copies, as in the generic kernel.
[[gnu::target("avx2")]] void blendPremulSpanAVX2(uint8_t* dst, const uint8_t* src,
                                                 const uint8_t* covers, uint8_t cover, int n) {
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  const __m256i spreadAlpha = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15,
                                               15, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15,
                                               15, 15);
  const __m256i ones = _mm256_set1_epi8(-1);
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
    __m256i cv;
    if (covers != nullptr) {
      int64_t c8;
      // Reads exactly the eight covers of this step, so it cannot run past the end of the array.
      std::memcpy(&c8, covers + i, 8);
      // Covers 0..3 in the low half, 4..7 in the high half, then spread.
      const __m128i c = _mm_cvtsi64_si128(c8);
      // The shuffle cannot cross 128-bit halves, so covers 4..7 are moved to the upper half before
      // being spread.
      cv = _mm256_shuffle_epi8(
          _mm256_inserti128_si256(_mm256_castsi128_si256(c), _mm_srli_si128(c, 4), 1),
          _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1, 1,
                           2, 2, 2, 2, 3, 3, 3, 3));
    } else {
      cv = _mm256_set1_epi8(static_cast<char>(cover));
    }
    // Or-ing in the mask changes only alpha bytes below 255, so colour bytes pass this comparison
    // whatever their value.
    const __m256i opaque = _mm256_and_si256(_mm256_cmpeq_epi8(cv, ones),
                                            _mm256_cmpeq_epi8(_mm256_or_si256(s, alphaMask), s));
    uint8_t* d = dst + 4 * i;
    // The full formula would give the same bytes here, since dst cancels out at alpha 255; the
    // copy just skips that work.
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
      continue;
    }
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    // The cover scales alpha along with the colours, so the result is still premultiplied. A cover
    // of 0 makes everything 0 and the formula returns dst.
    const __m256i c = mul8(s, cv);
    const __m256i alpha = _mm256_shuffle_epi8(c, spreadAlpha);
    // The sum may wrap, but the subtraction wraps back: dst 200, colour 100 and alpha 128 give 300
    // - 100 = 200, though 300 is held as 44.
    const __m256i blended = _mm256_sub_epi8(_mm256_add_epi8(dv, c), mul8(dv, alpha));
    // A source alpha of 0 keeps the pixel whatever its colour bytes.
    const __m256i keep =
        _mm256_cmpeq_epi8(_mm256_shuffle_epi8(_mm256_and_si256(s, alphaMask), spreadAlpha), zero);
    // Without keep, a source with alpha 0 and colour 50 would add 50 to the pixel.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(blended, dv, keep));
  }
  // A null covers pointer is passed on as null, because the generic kernel takes null to mean the
  // single cover.
  blendPremulSpanGeneric(dst + 4 * i, src + 4 * i, covers != nullptr ? covers + i : nullptr, cover,
                         n - i);
}

}  // namespace vg::imagespan
