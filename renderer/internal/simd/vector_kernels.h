// The entry points that the SSE4.1 and AVX2 tables build the same way around
// their own vector loops. A loop handles whole groups of pixels and returns
// how many it did (the byte loops take their count as given); the formulas
// of the generic kernels finish the rest. Included only by the vector kernel
// files; no intrinsics here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "renderer/internal/simd/arith.h"
#include "renderer/internal/simd/kernels.h"
#include "renderer/internal/simd/vector_ops.h"

namespace vg::simd::vec {

using CopyLoop = void(uint8_t* dst, const uint8_t* src, int n);
using GrayLoop = void(uint8_t* dst, const uint8_t* src, int blocks);
// Straight solid span: per pixel alpha = mult(cover, a), colour alpha 255.
using SolidLoop = std::size_t(uint8_t* dst, const uint8_t* covers, std::size_t n, uint32_t colour,
                              uint8_t a);
// Straight line: lerp toward colour (alpha byte 255) by alpha.
using HlineLoop = std::size_t(uint8_t* dst, std::size_t n, uint32_t colour, uint8_t alpha);

inline bool overlaps(const uint8_t* a, const uint8_t* b, std::size_t n) {
  const auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
  return x < y + n && y < x + n;
}

// Up to 128 bytes between distinct spans take the vector loop, the rest the
// block copy.
template <CopyLoop* Loop>
void copyMask1U8(Bytes dst, ConstBytes src, int count) {
  const int n = ClampCount(count, dst.size(), src.size());
  if (n > 128 || overlaps(dst.data(), src.data(), static_cast<std::size_t>(n))) {
    copyMask1U8Generic(dst, src, n);
    return;
  }
  Loop(dst.data(), src.data(), n);
}

// Blocks of Pixels pixels: a block consumes 3 x Pixels source bytes but reads
// Reads of them. Rest converts what the blocks leave.
template <GrayLoop* Loop, int Pixels, int Reads, RGB24ToGrayU8Func* Rest>
void rgb24ToGrayU8(Bytes dst, ConstBytes src, int count) {
  const int n = ClampCount(count, dst.size(), src.size() / 3);
  constexpr std::size_t reads = Reads, step = 3 * Pixels;
  const int blocks =
      src.size() >= reads ? std::min<int>(n / Pixels, static_cast<int>((src.size() - reads) / step + 1)) : 0;
  Loop(dst.data(), src.data(), blocks);
  const int done = Pixels * blocks;
  Rest(dst.subspan(done), src.subspan(3 * done), n - done);
}

template <SolidLoop* Loop>
void blendSolidHspanRGBA(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                         bool premulSrc) {
  const std::size_t n = std::min(covers.size(), dst.size() / 4);
  if (premulSrc || n == 0) {
    blendSolidHspanRGBAGeneric(dst, covers, r, g, b, a, premulSrc);
    return;
  }
  if (a == 0) return;
  const std::size_t done = Loop(dst.data(), covers.data(), n, packPixel(r, g, b, 255), a);
  blendSolidHspanRGBAGeneric(dst.subspan(4 * done), covers.subspan(done, n - done), r, g, b, a,
                             false);
}

// Full alpha fills the line with Fill.
template <HlineLoop* Loop, FillRGBAFunc* Fill>
void blendHlineRGBA(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover,
                    int count, bool premulSrc) {
  if (premulSrc) {
    blendHlineRGBAGeneric(dst, r, g, b, a, cover, count, premulSrc);
    return;
  }
  const int n = ClampCount(count, dst.size() / 4);
  const uint8_t alpha = rgba8Multiply(a, cover);
  if (alpha == 0 || n == 0) return;
  if (alpha == 255) {
    Fill(dst, r, g, b, a, n);
    return;
  }
  const std::size_t done =
      Loop(dst.data(), static_cast<std::size_t>(n), packPixel(r, g, b, 255), alpha);
  blendHlineRGBAGeneric(dst.subspan(4 * done), r, g, b, alpha, 255, n - static_cast<int>(done),
                        false);
}

}  // namespace vg::simd::vec
