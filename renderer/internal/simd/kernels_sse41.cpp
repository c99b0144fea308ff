/*
 * Copies masks, converts to gray, blends and premultiplies with 128-bit integer vectors, 16 bytes
 * a step for the mask copy and 4 pixels for the rest. The blend and premultiply loops in vec take
 * raw pointers, handle whole groups of 4 and return how many pixels they did; the rest goes to the
 * generic kernels from that offset. Modes the loops do not cover, such as premultiplied colour
 * spans, go to the generic kernel whole. Equal bytes depend on the vector helpers rounding as
 * rgba8Multiply and rgba8Lerp do.
 */
#include "renderer/internal/simd/arith.h"
#include "renderer/internal/simd/kernels.h"
#include "renderer/internal/simd/sse41_loops.h"
#include "renderer/internal/simd/vector_kernels.h"
#include "renderer/internal/simd/vector_ops.h"

namespace vg::simd::vec {
namespace {

// Red and green, then green and blue, of 4 packed RGB pixels as byte pairs.
alignas(16) constexpr uint8_t maskExtractRG16[16] = {
    0, 1, 3, 4, 6, 7, 9, 10, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// An index with its top bit set makes _mm_shuffle_epi8 write 0, so the upper 8 bytes, and the sums
// made from them, are 0.
alignas(16) constexpr uint8_t maskExtractGB16[16] = {
    1, 2, 4, 5, 7, 8, 10, 11, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// Gray weights 77, 150 = 51 + 99 and 29 as signed byte pairs.
alignas(16) constexpr int8_t weightRGBase16[16] = {77, 51, 77, 51, 77, 51, 77, 51,
                                                   77, 51, 77, 51, 77, 51, 77, 51};
// A signed byte ends at 127, so green's 150 has to be split. The split also keeps each pair sum in
// range: 255 * (77 + 51) = 32640 is below 32767, where _mm_maddubs_epi16 saturates.
alignas(16) constexpr int8_t weightRGExtra16[16] = {0, 99, 0, 99, 0, 99, 0, 99,
                                                    0, 99, 0, 99, 0, 99, 0, 99};
// Green has weight 0 here because the red and green pass has already counted it.
alignas(16) constexpr int8_t weightGBBlue16[16] = {0, 29, 0, 29, 0, 29, 0, 29,
                                                   0, 29, 0, 29, 0, 29, 0, 29};

// Copies front to back, so it is right only where dst does not start inside src: with dst 5 bytes
// above src, the second load would read bytes 16 to 20 after the first store had changed them.
[[gnu::target("sse4.1")]] void copyMask1U8SSE41(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 16 <= n; i += 16) vec::store128(d + i, vec::load128(s + i));
  for (; i < n; ++i) d[i] = s[i];
}

[[gnu::target("sse4.1")]] void rgb24ToGrayU8SSE41(uint8_t* d, const uint8_t* s, int blocks) {
  const __m128i rgMask = vec::load128(maskExtractRG16), gbMask = vec::load128(maskExtractGB16);
  const __m128i wBase = vec::load128(reinterpret_cast<const uint8_t*>(weightRGBase16));
  const __m128i wExtra = vec::load128(reinterpret_cast<const uint8_t*>(weightRGExtra16));
  const __m128i wBlue = vec::load128(reinterpret_cast<const uint8_t*>(weightGBBlue16));
  for (int i = 0; i < blocks; ++i) {
    const __m128i px = vec::load128(s + 12 * i);
    const __m128i rg = _mm_shuffle_epi8(px, rgMask), gb = _mm_shuffle_epi8(px, gbMask);
    // The weights add up to 256, so white gives 255 * 256 = 65280. That is past the signed range
    // but fits 16 unsigned bits, and the logical shift below reads it that way and gives 255.
    const __m128i sum =
        _mm_add_epi16(_mm_add_epi16(_mm_maddubs_epi16(rg, wBase), _mm_maddubs_epi16(rg, wExtra)),
                      _mm_maddubs_epi16(gb, wBlue));
    const __m128i g = _mm_packus_epi16(_mm_srli_epi16(sum, 8), _mm_setzero_si128());
    const int32_t out = _mm_cvtsi128_si32(g);
    std::memcpy(d + 4 * i, &out, 4);
  }
}

// Straight solid span, 4 pixels per step; returns the pixels done.
[[gnu::target("sse4.1")]] std::size_t blendSolidHspanRGBASSE41(uint8_t* d, const uint8_t* covers,
                                                               std::size_t n, uint32_t colour,
                                                               uint8_t a) {
  const __m128i c = _mm_set1_epi32(static_cast<int32_t>(colour));
  const __m128i av = _mm_set1_epi8(static_cast<char>(a));
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    // Cover 0 needs no test of its own: it makes alpha 0, which leaves the pixel as it is.
    const __m128i alpha = vec::spread4(vec::mult4Bytes(vec::load32(covers + i), av));
    vec::store128(d + 4 * i, vec::lerpBytes(vec::load128(d + 4 * i), c, alpha));
  }
  // The result is a multiple of 4: for 10 pixels it is 8, which leaves 2 to the caller.
  return i;
}

[[gnu::target("sse4.1")]] std::size_t premultiplyRGBASSE41(uint8_t* p, std::size_t n) {
  const __m128i spread = vec::load128(vec::alphaSpread4), zero = _mm_setzero_si128();
  const __m128i rgbMask = vec::load128(vec::rgbMaskPremul);
  const __m128i alphaMask = vec::load128(vec::alphaMaskPremul);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i px = vec::load128(p + 4 * i);
    const __m128i al = _mm_shuffle_epi8(px, spread);
    // Products reach 255 * 255 = 65025, so the bytes are widened to 16 bits before the multiply.
    const __m128i lo =
        vec::mult16(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), _mm_unpacklo_epi8(al, zero)));
    const __m128i hi =
        vec::mult16(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), _mm_unpackhi_epi8(al, zero)));
    // The multiply also changed the alpha bytes (128 would become 64), so they are taken from the
    // old pixel. Alpha 0 and 255 need no branch, because the product is then 0 or the channel
    // itself.
    const __m128i res = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), rgbMask),
                                     _mm_and_si128(px, alphaMask));
    vec::store128(p + 4 * i, res);
  }
  return i;
}

// d := colour + d - mult(d, a) on every byte, 4 pixels per step.
[[gnu::target("sse4.1")]] std::size_t compSrcOverHspanRGBASSE41(uint8_t* d, std::size_t n,
                                                                uint32_t colour, uint8_t a) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c16 = _mm_cvtepu8_epi16(_mm_set1_epi32(static_cast<int32_t>(colour)));
  const __m128i a16 = _mm_set1_epi16(a);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i px = vec::load128(d + 4 * i);
    __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
    // Subtracting before adding keeps each lane between 0 and 255, so the pack does not saturate
    // and the bytes equal the generic ones. The alpha lane holds a unscaled and becomes d + a -
    // mult(d, a).
    lo = _mm_add_epi16(_mm_sub_epi16(lo, vec::mult16(_mm_mullo_epi16(lo, a16))), c16);
    hi = _mm_add_epi16(_mm_sub_epi16(hi, vec::mult16(_mm_mullo_epi16(hi, a16))), c16);
    vec::store128(d + 4 * i, _mm_packus_epi16(lo, hi));
  }
  return i;
}

}  // namespace

[[gnu::target("sse4.1")]] std::size_t blendHlineRGBASSE41(uint8_t* d, std::size_t n,
                                                          uint32_t colour, uint8_t alpha) {
  const __m128i c = _mm_set1_epi32(static_cast<int32_t>(colour));
  const __m128i av = _mm_set1_epi8(static_cast<char>(alpha));
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    vec::store128(d + 4 * i, vec::lerpBytes(vec::load128(d + 4 * i), c, av));
  }
  return i;
}

[[gnu::target("sse4.1")]] std::size_t blendColorHspanRGBASSE41(uint8_t* d, const uint8_t* src,
                                                               const uint8_t* covers,
                                                               std::size_t n) {
  const __m128i gather = vec::load128(vec::alphaGather4);
  const __m128i opaque = vec::load128(vec::alphaMaskPremul);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = vec::load128(src + 4 * i);
    const __m128i alpha =
        vec::spread4(vec::mult4Bytes(_mm_shuffle_epi8(s, gather), vec::load32(covers + i)));
    // lerpBytes moves the alpha byte as well. With the source alpha byte forced to 255, alpha 128
    // over 40 gives 40 + 108 = 148, the same as blendAlpha.
    vec::store128(d + 4 * i,
                  vec::lerpBytes(vec::load128(d + 4 * i), _mm_or_si128(s, opaque), alpha));
  }
  return i;
}

}  // namespace vg::simd::vec

namespace vg::simd {

void copyMask1U8SSE41(Bytes dst, ConstBytes src, int count) {
  vec::copyMask1U8<vec::copyMask1U8SSE41>(dst, src, count);
}

// A block consumes 12 source bytes but reads 16.
void rgb24ToGrayU8SSE41(Bytes dst, ConstBytes src, int count) {
  vec::rgb24ToGrayU8<vec::rgb24ToGrayU8SSE41, 4, 16, rgb24ToGrayU8Generic>(dst, src, count);
}

void blendSolidHspanRGBASSE41(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b,
                              uint8_t a, bool premulSrc) {
  vec::blendSolidHspanRGBA<vec::blendSolidHspanRGBASSE41>(dst, covers, r, g, b, a, premulSrc);
}

void blendHlineRGBASSE41(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover,
                         int count, bool premulSrc) {
  vec::blendHlineRGBA<vec::blendHlineRGBASSE41, fillRGBASSE2>(dst, r, g, b, a, cover, count,
                                                              premulSrc);
}

void blendColorHspanRGBASSE41(Bytes dst, ConstBytes srcColors, OptionalCovers covers, int count,
                              bool premulSrc) {
  // The vector loop reads a cover for each pixel and only lerps straight colours, so the other
  // modes cannot use it.
  if (premulSrc || !covers) {
    blendColorHspanRGBAGeneric(dst, srcColors, covers, count, premulSrc);
    return;
  }
  // The loop checks no bounds, so n must be cut to the shortest of the three spans first.
  const int n = ClampCount(count, dst.size() / 4, srcColors.size() / 4, covers->size());
  const std::size_t done = vec::blendColorHspanRGBASSE41(
      dst.data(), srcColors.data(), covers->data(), static_cast<std::size_t>(n));
  // For n = 11 the loop does 8 pixels; dst and the colours go on at byte 32, the covers at byte 8,
  // with a count of 3.
  blendColorHspanRGBAGeneric(dst.subspan(4 * done), srcColors.subspan(4 * done),
                             covers->subspan(done), n - static_cast<int>(done), false);
}

void premultiplyRGBASSE41(Bytes buf, int count) {
  const int n = ClampCount(count, buf.size() / 4);
  const std::size_t done = vec::premultiplyRGBASSE41(buf.data(), static_cast<std::size_t>(n));
  premultiplyRGBAGeneric(buf.subspan(4 * done), n - static_cast<int>(done));
}

void compSrcOverHspanRGBASSE41(Bytes dst, OptionalCovers covers, uint8_t r, uint8_t g, uint8_t b,
                               uint8_t a, int count) {
  // The vector loop holds one alpha for the whole span, so covers that vary by pixel need the
  // generic kernel.
  if (covers) {
    compSrcOverHspanRGBAGeneric(dst, covers, r, g, b, a, count);
    return;
  }
  if (a == 0) return;
  const int n = ClampCount(count, dst.size() / 4);
  // The channels are scaled by a once for the whole span, while the alpha byte carries a itself.
  const uint32_t colour =
      vec::packPixel(rgba8Multiply(r, a), rgba8Multiply(g, a), rgba8Multiply(b, a), a);
  const std::size_t done =
      vec::compSrcOverHspanRGBASSE41(dst.data(), static_cast<std::size_t>(n), colour, a);
  // The tail gets the unscaled r, g and b, because the generic kernel multiplies them by a itself.
  compSrcOverHspanRGBAGeneric(dst.subspan(4 * done), std::nullopt, r, g, b, a,
                              n - static_cast<int>(done));
}

}  // namespace vg::simd
