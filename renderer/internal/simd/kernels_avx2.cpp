/*
 * Runs the span kernels with 256-bit AVX2 instructions. The loops in vec take raw pointers and
 * counts that must already fit the buffers; the functions in vg::simd take spans and either clamp
 * the count themselves or pass a loop to a shared template. Colour spans and covered source-over
 * go straight to the SSE4.1 kernels, and horizontal lines use the SSE4.1 blend loop with the fill
 * from here. The target attribute applies to single functions, so a caller must know that the CPU
 * has AVX2 before it enters them.
 */
#include "renderer/internal/simd/arith.h"
#include "renderer/internal/simd/kernels.h"
#include "renderer/internal/simd/sse41_loops.h"
#include "renderer/internal/simd/vector_kernels.h"
#include "renderer/internal/simd/vector_ops.h"

namespace vg::simd::vec {
namespace {

// The 16-byte patterns repeated in both 128-bit halves.
alignas(32) constexpr uint8_t maskExtractRG32[32] = {
    0, 1, 3, 4, 6, 7, 9, 10, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0, 1, 3, 4, 6, 7, 9, 10, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// Picks bytes 1 and 2 (G, B) of four 3-byte pixels per half. An index with its top bit set, such
// as 0x80, makes the shuffle write 0.
alignas(32) constexpr uint8_t maskExtractGB32[32] = {
    1, 2, 4, 5, 7, 8, 10, 11, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    1, 2, 4, 5, 7, 8, 10, 11, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// Weights for (R, G) byte pairs. Green needs 150, which does not fit a signed byte, so it is split
// into 51 here and 99 in weightRGExtra32.
alignas(32) constexpr int8_t weightRGBase32[32] = {77, 51, 77, 51, 77, 51, 77, 51, 77, 51, 77,
                                                   51, 77, 51, 77, 51, 77, 51, 77, 51, 77, 51,
                                                   77, 51, 77, 51, 77, 51, 77, 51, 77, 51};
alignas(32) constexpr int8_t weightRGExtra32[32] = {0,  99, 0,  99, 0,  99, 0,  99, 0,  99, 0,
                                                    99, 0,  99, 0,  99, 0,  99, 0,  99, 0,  99,
                                                    0,  99, 0,  99, 0,  99, 0,  99, 0,  99};
// Green has weight 0 in this table because the two RG tables already count it in full.
alignas(32) constexpr int8_t weightGBBlue32[32] = {0,  29, 0,  29, 0,  29, 0,  29, 0,  29, 0,
                                                   29, 0,  29, 0,  29, 0,  29, 0,  29, 0,  29,
                                                   0,  29, 0,  29, 0,  29, 0,  29, 0,  29};

[[gnu::target("avx2")]] inline __m256i load256(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
[[gnu::target("avx2")]] inline void store256(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Divides 16-bit products of two bytes by 255, rounded. For 200 * 128 = 25600: t = 25728, t >> 8 =
// 100, and (25728 + 100) >> 8 = 100. The largest product, 65025, reaches 65407 before the last
// shift, so unsigned 16 bits are enough.
[[gnu::target("avx2")]] inline __m256i mult16x16(__m256i product) {
  const __m256i t = _mm256_add_epi16(product, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// The 32-byte form of vec::lerpBytes.
[[gnu::target("avx2")]] inline __m256i lerpBytes32(__m256i d, __m256i c, __m256i alpha) {
  const __m256i zero = _mm256_setzero_si256();
  // Bytes have no room for a sign, so the distance is taken as max - min and its direction is kept
  // in up, set where c >= d. With d = 200, c = 100, alpha = 128 the scaled distance is 50 and is
  // subtracted, giving 150.
  const __m256i mx = _mm256_max_epu8(c, d);
  const __m256i diff = _mm256_sub_epi8(mx, _mm256_min_epu8(c, d));
  const __m256i up = _mm256_cmpeq_epi8(mx, c);
  const __m256i lo = mult16x16(
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(diff, zero), _mm256_unpacklo_epi8(alpha, zero)));
  const __m256i hi = mult16x16(
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(diff, zero), _mm256_unpackhi_epi8(alpha, zero)));
  // Unpack and pack both work inside each 128-bit half, so the bytes return to their original
  // order without a permute.
  const __m256i m = _mm256_packus_epi16(lo, hi);
  return _mm256_sub_epi8(_mm256_add_epi8(d, _mm256_and_si256(m, up)), _mm256_andnot_si256(up, m));
}

[[gnu::target("avx2")]] void fillRGBAAVX2(uint8_t* d, uint32_t pixel, int n) {
  const __m256i v = _mm256_set1_epi32(static_cast<int32_t>(pixel));
  int i = 0;
  for (; i + 8 <= n; i += 8) store256(d + 4 * i, v);
  for (; i < n; ++i) std::memcpy(d + 4 * i, &pixel, 4);
}

[[gnu::target("avx2")]] void copyMask1U8AVX2(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 32 <= n; i += 32) store256(d + i, load256(s + i));
  // Fewer than 32 bytes remain, so at most one 16-byte step fits: n = 50 is copied as 32 + 16 + 2.
  if (i + 16 <= n) {
    vec::store128(d + i, vec::load128(s + i));
    i += 16;
  }
  for (; i < n; ++i) d[i] = s[i];
}

[[gnu::target("avx2")]] void rgb24ToGrayU8AVX2(uint8_t* d, const uint8_t* s, int blocks) {
  const __m256i rgMask = load256(maskExtractRG32), gbMask = load256(maskExtractGB32);
  const __m256i wBase = load256(weightRGBase32), wExtra = load256(weightRGExtra32);
  const __m256i wBlue = load256(weightGBBlue32);
  for (int i = 0; i < blocks; ++i) {
    const uint8_t* p = s + 24 * i;
    // The byte shuffle cannot cross the 128-bit halves, so pixels 0..3 are loaded into the low
    // half and pixels 4..7, from byte 12, into the high half.
    const __m256i px =
        _mm256_inserti128_si256(_mm256_castsi128_si256(vec::load128(p)), vec::load128(p + 12), 1);
    const __m256i rg = _mm256_shuffle_epi8(px, rgMask), gb = _mm256_shuffle_epi8(px, gbMask);
    // The multiply-add saturates at 32767. R and G at 255 give (77 + 51) * 255 = 32640, just below
    // it, which is why the rest of green is added separately. The full sum for white is 256 * 255
    // = 65280; it is read as unsigned, so the shift must be logical and gives 255.
    const __m256i sum = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_maddubs_epi16(rg, wBase), _mm256_maddubs_epi16(rg, wExtra)),
        _mm256_maddubs_epi16(gb, wBlue));
    // Each half packs its 4 grays into its bytes 0..3.
    const __m256i g = _mm256_packus_epi16(_mm256_srli_epi16(sum, 8), _mm256_setzero_si256());
    const int32_t lo = _mm_cvtsi128_si32(_mm256_castsi256_si128(g));
    const int32_t hi = _mm_cvtsi128_si32(_mm256_extracti128_si256(g, 1));
    std::memcpy(d + 8 * i, &lo, 4);
    std::memcpy(d + 8 * i + 4, &hi, 4);
  }
}

// Straight solid span, 8 pixels per step, then 4; returns the pixels done.
[[gnu::target("avx2")]] std::size_t blendSolidHspanRGBAAVX2(uint8_t* d, const uint8_t* covers,
                                                            std::size_t n, uint32_t colour,
                                                            uint8_t a) {
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(colour));
  const __m128i av = _mm_set1_epi8(static_cast<char>(a));
  const __m256i dup = _mm256_broadcastsi128_si256(vec::load128(vec::alphaDupMask4));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    int64_t cv8;
    std::memcpy(&cv8, covers + i, 8);
    // Alphas of pixels 0..3 in the low half, 4..7 in the high half.
    const __m128i al =
        _mm_packus_epi16(vec::mult16(_mm_mullo_epi16(_mm_cvtepu8_epi16(_mm_cvtsi64_si128(cv8)),
                                                     _mm_cvtepu8_epi16(av))),
                         _mm_setzero_si128());
    // The shuffle reads only within its own half, so the alphas of pixels 4..7 are moved down by 4
    // bytes before they become the high half.
    const __m256i alpha = _mm256_shuffle_epi8(
        _mm256_inserti128_si256(_mm256_castsi128_si256(al), _mm_srli_si128(al, 4), 1), dup);
    store256(d + 4 * i, lerpBytes32(load256(d + 4 * i), c, alpha));
  }
  // Up to 7 pixels are left, so one step of 4 is enough. For n = 15 the function returns 12, and
  // the caller must finish the other 3.
  if (i + 4 <= n) {
    const __m128i alpha = vec::spread4(vec::mult4Bytes(vec::load32(covers + i), av));
    vec::store128(d + 4 * i,
                  vec::lerpBytes(vec::load128(d + 4 * i), _mm256_castsi256_si128(c), alpha));
    i += 4;
  }
  return i;
}

// Selector 0xFF names lane 3 four times. The permute crosses the 128-bit halves, which is needed
// to bring alpha to lanes 0 and 1.
[[gnu::target("avx2")]] inline __m256d broadcastLane3(__m256d v) {
  return _mm256_permute4x64_pd(v, 0xFF);
}

}  // namespace
}  // namespace vg::simd::vec

namespace vg::simd {

void fillRGBAAVX2(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count) {
  const int n = ClampCount(count, dst.size() / 4);
  if (n > 0) vec::fillRGBAAVX2(dst.data(), vec::packPixel(r, g, b, a), n);
}

void copyMask1U8AVX2(Bytes dst, ConstBytes src, int count) {
  vec::copyMask1U8<vec::copyMask1U8AVX2>(dst, src, count);
}

// A block reads 16 bytes at offsets 0 and 12 of its 24.
void rgb24ToGrayU8AVX2(Bytes dst, ConstBytes src, int count) {
  // A block converts 8 pixels and touches 12 + 16 = 28 source bytes, 4 more than its own 24, so
  // those bytes must exist after the last block too.
  vec::rgb24ToGrayU8<vec::rgb24ToGrayU8AVX2, 8, 28, rgb24ToGrayU8SSE41>(dst, src, count);
}

void blendSolidHspanRGBAAVX2(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b,
                             uint8_t a, bool premulSrc) {
  vec::blendSolidHspanRGBA<vec::blendSolidHspanRGBAAVX2>(dst, covers, r, g, b, a, premulSrc);
}

void blendHlineRGBAAVX2(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover,
                        int count, bool premulSrc) {
  // Unqualified, fillRGBAAVX2 is the span version in this namespace, not the raw-pointer loop in
  // vec.
  vec::blendHlineRGBA<vec::blendHlineRGBASSE41, fillRGBAAVX2>(dst, r, g, b, a, cover, count,
                                                              premulSrc);
}

void blendColorHspanRGBAAVX2(Bytes dst, ConstBytes srcColors, OptionalCovers covers, int count,
                             bool premulSrc) {
  blendColorHspanRGBASSE41(dst, srcColors, covers, count, premulSrc);
}

void compSrcOverHspanRGBAAVX2(Bytes dst, OptionalCovers covers, uint8_t r, uint8_t g, uint8_t b,
                              uint8_t a, int count) {
  compSrcOverHspanRGBASSE41(dst, covers, r, g, b, a, count);
}

[[gnu::target("avx2")]] void compSrcOverPlainStraightHspanRGBAAVX2(Bytes dst,
                                                                   const std::array<double, 4>& src,
                                                                   const std::array<double, 4>& is1,
                                                                   int count) {
  const int n = ClampCount(count, dst.size() / 4);
  const __m256d s = _mm256_loadu_pd(src.data()), k = _mm256_loadu_pd(is1.data());
  const __m256d k255 = _mm256_set1_pd(255.0), one = _mm256_set1_pd(1.0);
  const __m256d zero = _mm256_setzero_pd(), half = _mm256_set1_pd(0.5);
  for (int i = 0; i < n; ++i) {
    uint8_t* p = dst.data() + 4 * i;
    const __m256d d = _mm256_div_pd(_mm256_cvtepi32_pd(_mm_cvtepu8_epi32(vec::load32(p))), k255);
    // (d0 d3, d1 d3, d2 d3, d3), and the result over (r3, r3, r3, 1).
    const __m256d pm = _mm256_mul_pd(d, _mm256_blend_pd(vec::broadcastLane3(d), one, 0x8));
    // Adds the premultiplied source to the premultiplied pixel scaled by 1 - alpha. Opaque red
    // under src {0, 0, 0.5, 0.5} with is1 = 0.5 gives {0.5, 0, 0.5, 1}, stored as 128, 0, 128,
    // 255.
    const __m256d res = _mm256_add_pd(_mm256_mul_pd(pm, k), s);
    __m256d o = _mm256_div_pd(res, _mm256_blend_pd(vec::broadcastLane3(res), one, 0x8));
    // The operand order matters: max returns its second operand when the first is NaN. A result
    // alpha of 0 makes the colour lanes 0 / 0, and zero in second place turns them into 0.
    o = _mm256_min_pd(_mm256_max_pd(o, zero), one);  // NaN becomes 0
    // Adding 0.5 before the truncation rounds to nearest: 127.5 becomes 128, while 255.5 still
    // ends at 255.
    const __m128i q = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(o, k255), half));
    const int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(q, q), q));
    std::memcpy(p, &out, 4);
  }
}

}  // namespace vg::simd
