#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "renderer/internal/imagespan/imagespan.h"

namespace vg::imagespan {
namespace {

__attribute__((target("avx2"))) inline __m128i load64(const void* p) {
  return _mm_loadl_epi64(static_cast<const __m128i*>(p));
}

// Two pixels' 4 x 16-bit values, one pixel per 128-bit half, widened to 32 bits.
__attribute__((target("avx2"))) inline __m256i pair(const uint16_t* p, const uint16_t* q) {
  return _mm256_cvtepu16_epi32(_mm_unpacklo_epi64(load64(p), load64(q)));
}

// a x 255 / 255 rounded, per 16-bit lane holding a byte product.
__attribute__((target("avx2"))) inline __m256i div255(__m256i t) {
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Byte-wise a x b / 255 rounded.
__attribute__((target("avx2"))) inline __m256i mul8(__m256i a, __m256i b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo =
      div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero)));
  const __m256i hi =
      div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero)));
  return _mm256_packus_epi16(lo, hi);
}

}  // namespace

__attribute__((target("avx2"))) void bilinearRowAVX2(uint8_t* out, const int32_t* xs, int n,
                                                    const uint8_t* top, const uint8_t* bottom,
                                                    int width, int fy, uint16_t* cols) {
  if (n <= 0 || width <= 0) return;
  int lo = INT_MAX, hi = INT_MIN;
  for (int i = 0; i < n; ++i) {
    const int xl = xs[i] >> 8;
    lo = std::min(lo, xl);
    hi = std::max(hi, xl);
  }
  const int last = width - 1;
  const int c0 = std::clamp(lo, 0, last);
  const int c1 = std::clamp(hi + 1, 0, last);

  // Vertical sums, 4 columns (16 source bytes) per step.
  const __m256i wt = _mm256_set1_epi16(static_cast<int16_t>(256 - fy));
  const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(fy));
  int c = c0;
  for (; c + 3 <= c1; c += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * c));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4 * c));
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(t), wt),
                                       _mm256_mullo_epi16(_mm256_cvtepu8_epi16(b), wb));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cols + 4 * (c - c0)), v);
  }
  for (; c <= c1; ++c) {
    for (int k = 0; k < 4; ++k) {
      cols[4 * (c - c0) + k] =
          static_cast<uint16_t>((256 - fy) * top[4 * c + k] + fy * bottom[4 * c + k]);
    }
  }

  // Across the two columns, 4 pixels per step: 32-bit products, as the sums
  // reach 255 x 65536 + 0x8000.
  const __m256i w256 = _mm256_set1_epi32(256);
  const __m256i round = _mm256_set1_epi32(0x8000);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  auto at = [&](int x) { return cols + 4 * (std::clamp(x, 0, last) - c0); };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m256i r[2];
    for (int h = 0; h < 2; ++h) {
      const int p = i + 2 * h;
      const int xa = xs[p] >> 8, xb = xs[p + 1] >> 8;
      const __m256i fx = _mm256_setr_epi32(xs[p] & 255, xs[p] & 255, xs[p] & 255, xs[p] & 255,
                                           xs[p + 1] & 255, xs[p + 1] & 255, xs[p + 1] & 255,
                                           xs[p + 1] & 255);
      const __m256i left = pair(at(xa), at(xb));
      const __m256i right = pair(at(xa + 1), at(xb + 1));
      const __m256i sum = _mm256_add_epi32(
          _mm256_add_epi32(_mm256_mullo_epi32(left, _mm256_sub_epi32(w256, fx)),
                           _mm256_mullo_epi32(right, fx)),
          round);
      r[h] = _mm256_srli_epi32(sum, 16);
    }
    // Lane halves hold pixels (0, 2) and (1, 3); every value is below 256.
    const __m256i words = _mm256_packus_epi32(r[0], r[1]);
    const __m256i bytes = _mm256_packus_epi16(words, words);
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm256_castsi256_si128(ordered));
  }
  for (; i < n; ++i) {
    const int xl = xs[i] >> 8;
    const uint32_t fx = static_cast<uint32_t>(xs[i] & 255);
    const uint16_t* a = at(xl);
    const uint16_t* b = at(xl + 1);
    for (int k = 0; k < 4; ++k) {
      out[4 * i + k] = static_cast<uint8_t>(((256 - fx) * a[k] + fx * b[k] + 0x8000) >> 16);
    }
  }
}

// 8 pixels per step; steps whose sources are all opaque under full cover
// are copies, as in the generic kernel.
__attribute__((target("avx2"))) void blendPremulSpanAVX2(uint8_t* dst, const uint8_t* src,
                                                        const uint8_t* covers, uint8_t cover,
                                                        int n) {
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
      std::memcpy(&c8, covers + i, 8);
      // Covers 0..3 in the low half, 4..7 in the high half, then spread.
      const __m128i c = _mm_cvtsi64_si128(c8);
      cv = _mm256_shuffle_epi8(
          _mm256_inserti128_si256(_mm256_castsi128_si256(c), _mm_srli_si128(c, 4), 1),
          _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1, 1,
                           2, 2, 2, 2, 3, 3, 3, 3));
    } else {
      cv = _mm256_set1_epi8(static_cast<char>(cover));
    }
    const __m256i opaque = _mm256_and_si256(_mm256_cmpeq_epi8(cv, ones),
                                            _mm256_cmpeq_epi8(_mm256_or_si256(s, alphaMask), s));
    uint8_t* d = dst + 4 * i;
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
      continue;
    }
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i c = mul8(s, cv);
    const __m256i alpha = _mm256_shuffle_epi8(c, spreadAlpha);
    const __m256i blended = _mm256_sub_epi8(_mm256_add_epi8(dv, c), mul8(dv, alpha));
    // A source alpha of 0 keeps the pixel whatever its colour bytes.
    const __m256i keep =
        _mm256_cmpeq_epi8(_mm256_shuffle_epi8(_mm256_and_si256(s, alphaMask), spreadAlpha), zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(blended, dv, keep));
  }
  blendPremulSpanGeneric(dst + 4 * i, src + 4 * i, covers != nullptr ? covers + i : nullptr, cover,
                         n - i);
}

}  // namespace vg::imagespan
