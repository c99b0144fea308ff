/*
 * Fills spans with 128-bit stores and blends source-over in double precision. The public kernels
 * clamp the count to the span and pass raw pointers to the loops in the unnamed namespaces. Solid
 * spans of an opaque colour are cut into runs, so that fully covered stretches become fills. Other
 * blends go to the generic kernels, which keeps their bytes equal by construction.
 */
#include "renderer/internal/simd/arith.h"
#include "renderer/internal/simd/kernels.h"
#include "renderer/internal/simd/vector_ops.h"

namespace vg::simd::vec {
namespace {

// Stores 4 pixels at a time and the rest singly: 7 pixels take one store and three copies. n must
// already be clamped. memcpy is used for the tail because d need not be aligned for a uint32_t.
[[gnu::target("sse2")]] void fillRGBASSE2(uint8_t* d, uint32_t pixel, int n) {
  const __m128i v = _mm_set1_epi32(static_cast<int32_t>(pixel));
  int i = 0;
  for (; i + 4 <= n; i += 4) vec::store128(d + 4 * i, v);
  for (; i < n; ++i) std::memcpy(d + 4 * i, &pixel, 4);
}

}  // namespace
}  // namespace vg::simd::vec

namespace vg::simd {
namespace {

// An opaque colour splits the span into runs: runs of full cover are filled,
// the others blended by the generic kernel.
void blendSolidHspanRGBAWithRunFill(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b,
                                    uint8_t a, bool premulSrc, FillRGBAFunc* fill) {
  const std::size_t n = std::min(covers.size(), dst.size() / 4);
  // Below alpha 255 no cover makes a pixel opaque, so there is nothing to fill and no reason to
  // split the span.
  if (a != 255) {
    blendSolidHspanRGBAGeneric(dst, covers.first(n), r, g, b, a, premulSrc);
    return;
  }
  // Covers 255 255 80 0 255 give pixels 0-1 filled, 2-3 blended and 4 filled. j starts at i + 1,
  // so every pass moves on.
  for (std::size_t i = 0; i < n;) {
    const bool full = covers[i] == 255;
    std::size_t j = i + 1;
    while (j < n && (covers[j] == 255) == full) ++j;
    const Bytes run = dst.subspan(4 * i, 4 * (j - i));
    if (full) {
      fill(run, r, g, b, 255, static_cast<int>(j - i));
    } else {
      blendSolidHspanRGBAGeneric(run, covers.subspan(i, j - i), r, g, b, 255, premulSrc);
    }
    i = j;
  }
}

[[gnu::target("sse2")]] void compSrcOverPixelSSE2(uint8_t* d, __m128d s01, __m128d s23, __m128d i01,
                                                  __m128d i23) {
  const __m128d k255 = _mm_set1_pd(255.0), one = _mm_set1_pd(1.0), zero = _mm_setzero_pd(),
                half = _mm_set1_pd(0.5);
  const __m128d d01 = _mm_div_pd(_mm_set_pd(d[1], d[0]), k255);
  const __m128d d23 = _mm_div_pd(_mm_set_pd(d[3], d[2]), k255);
  // Both lanes are multiplied by the destination alpha here. In p23 the upper factor is 1, so blue
  // is multiplied by alpha and alpha itself stays as it is.
  const __m128d p01 = _mm_mul_pd(d01, _mm_unpackhi_pd(d23, d23));
  const __m128d p23 = _mm_mul_pd(d23, _mm_unpackhi_pd(d23, one));
  const __m128d r01 = _mm_add_pd(_mm_mul_pd(p01, i01), s01);
  const __m128d r23 = _mm_add_pd(_mm_mul_pd(p23, i23), s23);
  // Dividing by the result alpha makes the colour straight again. When that alpha is 0 the
  // quotient can be 0/0, a NaN that the clamp below turns into 0.
  __m128d o01 = _mm_div_pd(r01, _mm_unpackhi_pd(r23, r23));
  __m128d o23 = _mm_div_pd(r23, _mm_unpackhi_pd(r23, one));
  // max first: a NaN operand yields the second one, 0.
  o01 = _mm_min_pd(_mm_max_pd(o01, zero), one);
  o23 = _mm_min_pd(_mm_max_pd(o23, zero), one);
  // The conversion truncates, so adding half rounds to nearest; the clamp has to come first to
  // keep the result within a byte.
  const __m128i q01 = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(o01, k255), half));
  const __m128i q23 = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(o23, k255), half));
  d[0] = static_cast<uint8_t>(_mm_cvtsi128_si32(q01));
  d[1] = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(q01, 4)));
  d[2] = static_cast<uint8_t>(_mm_cvtsi128_si32(q23));
  d[3] = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(q23, 4)));
}

}  // namespace

void fillRGBASSE2(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count) {
  const int n = ClampCount(count, dst.size() / 4);
  if (n > 0) vec::fillRGBASSE2(dst.data(), vec::packPixel(r, g, b, a), n);
}

void blendSolidHspanRGBASSE2(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b,
                             uint8_t a, bool premulSrc) {
  blendSolidHspanRGBAWithRunFill(dst, covers, r, g, b, a, premulSrc, fillRGBASSE2);
}

void blendHlineRGBASSE2(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover,
                        int count, bool premulSrc) {
  // The product reaches 255 only when a and cover are both 255, so the blend is a plain store and
  // a can be passed on unchanged.
  if (!premulSrc && rgba8Multiply(a, cover) == 255) {
    fillRGBASSE2(dst, r, g, b, a, count);
    return;
  }
  blendHlineRGBAGeneric(dst, r, g, b, a, cover, count, premulSrc);
}

void blendColorHspanRGBASSE2(Bytes dst, ConstBytes srcColors, OptionalCovers covers, int count,
                             bool premulSrc) {
  blendColorHspanRGBAGeneric(dst, srcColors, covers, count, premulSrc);
}

[[gnu::target("sse2")]] void compSrcOverPlainStraightHspanRGBASSE2(Bytes dst,
                                                                   const std::array<double, 4>& src,
                                                                   const std::array<double, 4>& is1,
                                                                   int count) {
  const int n = ClampCount(count, dst.size() / 4);
  const __m128d s01 = _mm_loadu_pd(&src[0]), s23 = _mm_loadu_pd(&src[2]);
  const __m128d i01 = _mm_loadu_pd(&is1[0]), i23 = _mm_loadu_pd(&is1[2]);
  for (int i = 0; i < n; ++i) compSrcOverPixelSSE2(dst.data() + 4 * i, s01, s23, i01, i23);
}

}  // namespace vg::simd
