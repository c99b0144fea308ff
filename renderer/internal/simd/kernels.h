// Every variant of every span kernel. The generic kernels are the definition;
// each vector kernel computes the same bytes. Pixels are 4 bytes R, G, B, A.
//
// Every kernel clamps its pixel count to what its spans hold (dst, sources
// and, when present, covers), so a short span is never read or written past
// its end.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vg::simd {

using Bytes = std::span<uint8_t>;
using ConstBytes = std::span<const uint8_t>;
// Per-pixel coverage, or absent: full coverage for every pixel.
using OptionalCovers = std::optional<std::span<const uint8_t>>;

using FillRGBAFunc = void(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count);
using CopyMask1U8Func = void(Bytes dst, ConstBytes src, int count);
using RGB24ToGrayU8Func = void(Bytes dst, ConstBytes src, int count);
using BlendSolidHspanRGBAFunc = void(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t a, bool premulSrc);
using BlendHlineRGBAFunc = void(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                                uint8_t cover, int count, bool premulSrc);
using BlendColorHspanRGBAFunc = void(Bytes dst, ConstBytes srcColors, OptionalCovers covers,
                                     int count, bool premulSrc);
using PremultiplyRGBAFunc = void(Bytes buf, int count);
using DemultiplyRGBAFunc = void(Bytes buf, int count);
using CompSrcOverHspanRGBAFunc = void(Bytes dst, OptionalCovers covers, uint8_t r, uint8_t g,
                                      uint8_t b, uint8_t a, int count);

// min(count, each limit), never below 0.
template <typename... Limits>
constexpr int ClampCount(int count, Limits... limits) {
  std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  ((n = std::min<std::size_t>(n, limits)), ...);
  return static_cast<int>(n);
}

// Generic kernels.
FillRGBAFunc fillRGBAGeneric;
CopyMask1U8Func copyMask1U8Generic;
RGB24ToGrayU8Func rgb24ToGrayU8Generic;
BlendSolidHspanRGBAFunc blendSolidHspanRGBAGeneric;
BlendHlineRGBAFunc blendHlineRGBAGeneric;
BlendColorHspanRGBAFunc blendColorHspanRGBAGeneric;
PremultiplyRGBAFunc premultiplyRGBAGeneric;
DemultiplyRGBAFunc demultiplyRGBAGeneric;
CompSrcOverHspanRGBAFunc compSrcOverHspanRGBAGeneric;

// SSE2.
FillRGBAFunc fillRGBASSE2;
BlendSolidHspanRGBAFunc blendSolidHspanRGBASSE2;
BlendHlineRGBAFunc blendHlineRGBASSE2;
BlendColorHspanRGBAFunc blendColorHspanRGBASSE2;

// SSE4.1 (with SSSE3).
CopyMask1U8Func copyMask1U8SSE41;
RGB24ToGrayU8Func rgb24ToGrayU8SSE41;
BlendSolidHspanRGBAFunc blendSolidHspanRGBASSE41;
BlendHlineRGBAFunc blendHlineRGBASSE41;
BlendColorHspanRGBAFunc blendColorHspanRGBASSE41;
PremultiplyRGBAFunc premultiplyRGBASSE41;
CompSrcOverHspanRGBAFunc compSrcOverHspanRGBASSE41;

// AVX2.
FillRGBAFunc fillRGBAAVX2;
CopyMask1U8Func copyMask1U8AVX2;
RGB24ToGrayU8Func rgb24ToGrayU8AVX2;
BlendSolidHspanRGBAFunc blendSolidHspanRGBAAVX2;
BlendHlineRGBAFunc blendHlineRGBAAVX2;
BlendColorHspanRGBAFunc blendColorHspanRGBAAVX2;
CompSrcOverHspanRGBAFunc compSrcOverHspanRGBAAVX2;

// Floating-point source-over of one colour onto straight pixels, count
// pixels (clamped to dst). src is the colour premultiplied by its alpha, in
// 0..1, alpha in lane 3; is1 holds 1 - alpha in every lane. Each result is
// clamped to 0..1 before it is scaled to a byte; NaN stores 0.
void compSrcOverPlainStraightHspanRGBASSE2(Bytes dst, const std::array<double, 4>& src,
                                           const std::array<double, 4>& is1, int count);
void compSrcOverPlainStraightHspanRGBAAVX2(Bytes dst, const std::array<double, 4>& src,
                                           const std::array<double, 4>& is1, int count);

}  // namespace vg::simd
