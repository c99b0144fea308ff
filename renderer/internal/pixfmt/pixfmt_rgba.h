// Pixel format of 32-bit RGBA canvases: pixel, line and span requests turned
// into reads, writes and blends of 4-byte pixels in a rendering buffer.
//
// For blenders that declare themselves fast (RGBAFastBlender) the span and
// line operations skip the per-pixel blender: the SIMD span kernels for RGBA
// byte order, inlined loops with the blender's formulas otherwise. Other
// blenders go pixel by pixel through BlendPix. Every path gives the bytes of
// BlendPix, except that a source colour with alpha 0 in a colour span is
// skipped on every path.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "renderer/internal/blender/blender_rgba8.h"
#include "renderer/internal/buffer/rendering_buffer.h"
#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/order/rgba.h"
#include "renderer/internal/renderer/pixel_format.h"
#include "renderer/internal/simd/simd.h"

namespace vg::pixfmt {

inline constexpr int CoverShift = 8;
inline constexpr int CoverNone = 0;
inline constexpr int CoverFull = 255;
inline constexpr int SpanExtraTail = 256;
inline constexpr int pixWidth16 = 8;

// Per-pixel coverage, or absent: one cover for the whole span.
using Covers = renderer::Covers;

constexpr bool InBounds(int x, int y, int width, int height) {
  return x >= 0 && x < width && y >= 0 && y < height;
}

// Result of cutting a run to the canvas. The other fields mean something only when ok is true; a
// default value stands for nothing visible.
struct ClippedSpan {
  int start = 0;
  int length = 0;
  int skipped = 0;  // leading elements cut off
  bool ok = false;
};

// The part of [start, start + length) inside [0, limit).
constexpr ClippedSpan clipSpan(int start, int length, int limit) {
  // Summed in 64 bits because start + length may exceed the int range.
  const int64_t end = int64_t{start} + length;
  if (limit <= 0 || start >= limit || end <= 0) return {};
  ClippedSpan c;
  c.start = std::max(start, 0);
  // For start -2, length 5 and limit 4, end is 3, so start becomes 0, skipped 2 and length 3.
  // Callers use skipped to drop the same number of leading colours or covers.
  c.skipped = c.start - start;
  c.length = static_cast<int>(std::min<int64_t>(end, limit) - c.start);
  c.ok = c.length > 0;
  if (!c.ok) return {};
  return c;
}

// Each operation first clips, by InBounds for a pixel and by hspan or vspan for a run, and trims
// its arrays to match. Horizontal blends then take the fast path if the blender allows it and the
// row really holds the whole run; otherwise they check and blend each pixel. Vertical runs go
// through the pixel operations.
template <typename CS, typename B>
class PixFmtAlphaBlendRGBA {
 public:
  using Color = color::RGBA8<CS>;
  using Blender = B;
  using Buffer = buffer::RenderingBuffer<uint8_t>;
  using Colors = std::span<const Color>;

  // The buffer is shared, not owned, and must outlive the pixel format.
  explicit PixFmtAlphaBlendRGBA(Buffer& rbuf) : rbuf_(&rbuf) {}

  int Width() const { return rbuf_->Width(); }
  int Height() const { return rbuf_->Height(); }
  int PixWidth() const { return 4; }
  std::span<uint8_t> RowData(int y) const { return buffer::RowU8(*rbuf_, y); }

  // Reads through the blender's GetPlain, the counterpart of the SetPlain in CopyPixel, so the
  // blender decides how stored bytes map to a Color.
  Color GetPixel(int x, int y) const {
    if (!InBounds(x, y, Width(), Height())) return Color{};
    const auto p = pixelAt(buffer::RowU8(*rbuf_, y), x);
    return p ? B::GetPlain(*p) : Color{};
  }
  Color Pixel(int x, int y) const { return GetPixel(x, y); }

  void CopyPixel(int x, int y, Color c) {
    if (!InBounds(x, y, Width(), Height())) return;
    if (const auto p = pixelAt(buffer::RowU8(*rbuf_, y), x)) B::SetPlain(*p, c.R, c.G, c.B, c.A);
  }

  void BlendPixel(int x, int y, Color c, uint8_t cover) {
    if (!InBounds(x, y, Width(), Height()) || c.A == 0) return;
    // Full alpha under full cover replaces the pixel, so no blend is needed.
    if (c.A == 255 && cover == 255) {
      CopyPixel(x, y, c);
      return;
    }
    if (const auto p = pixelAt(buffer::RowU8(*rbuf_, y), x)) {
      B::BlendPix(*p, c.R, c.G, c.B, c.A, cover);
    }
  }

  void CopyHline(int x, int y, int length, Color c) {
    const auto s = hspan(x, y, length);
    if (!s.ok) return;
    copyRun(buffer::RowU8(*rbuf_, y), s.start, s.length, c);
  }

  // One colour under one cover for the whole run. The order of the branches matters: the RGBA
  // kernel first, then a plain overwrite for an opaque run, then the loops that scale the source
  // once.
  void BlendHline(int x, int y, int length, Color c, uint8_t cover) {
    if (c.A == 0) return;
    const auto s = hspan(x, y, length);
    if (!s.ok) return;
    const std::span<uint8_t> row = buffer::RowU8(*rbuf_, y);
    const int x0 = s.start, n = s.length;
    if constexpr (kFast) {
      // A row can be shorter than the width suggests. The fast paths index without checks, so such
      // a row falls through to the checked loop below.
      if (spanInRow(row, x0, n)) {
        if constexpr (kRGBAOrder) {
          simd::BlendHlineRGBA(pixels(row, x0, n), c.R, c.G, c.B, c.A, cover, n, kPremul);
        } else if (c.A == 255 && cover == 255) {
          for (int i = 0; i < n; ++i) B::SetPlain(pixel(row, x0 + i), c.R, c.G, c.B, 255);
        } else if constexpr (kPremul) {
          blendHlinePre(row, x0, n, c, cover);
        } else {
          blendHlinePlain(row, x0, n, c, cover);
        }
        return;
      }
    }
    for (int i = 0; i < n; ++i) {
      if (const auto p = pixelAt(row, x0 + i)) B::BlendPix(*p, c.R, c.G, c.B, c.A, cover);
    }
  }

  // With covers, the run ends where the array ends; without them the whole run is blended at full
  // cover.
  void BlendSolidHspan(int x, int y, int length, Color c, Covers covers) {
    if (c.A == 0) return;
    auto s = hspan(x, y, length);
    if (!s.ok || !trim(covers, s)) return;
    const std::span<uint8_t> row = buffer::RowU8(*rbuf_, y);
    const int x0 = s.start, n = s.length;
    const bool opaque = c.A == 255;
    if constexpr (kFast) {
      if (spanInRow(row, x0, n)) {
        // The kernel needs an array of covers, so a run without one uses the loops even in RGBA
        // order.
        if (kRGBAOrder && covers) {
          simd::BlendSolidHspanRGBA(pixels(row, x0, n), covers->first(static_cast<std::size_t>(n)),
                                    c.R, c.G, c.B, c.A, kPremul);
        } else if constexpr (kPremul) {
          blendSolidHspanPre(row, x0, n, c, opaque, covers);
        } else {
          blendSolidHspanPlain(row, x0, n, c, opaque, covers);
        }
        return;
      }
    }
    if (covers) {
      for (int i = 0; i < n; ++i) {
        const uint8_t cv = (*covers)[static_cast<std::size_t>(i)];
        if (cv == 0) continue;
        // CopyPixel takes a canvas column and checks it again, while row is used directly only for
        // the blend.
        if (opaque && cv == 255) {
          CopyPixel(x0 + i, y, c);
        } else if (const auto p = pixelAt(row, x0 + i)) {
          B::BlendPix(*p, c.R, c.G, c.B, c.A, cv);
        }
      }
    } else if (opaque) {
      CopyHline(x0, y, n, c);
    } else {
      for (int i = 0; i < n; ++i) {
        if (const auto p = pixelAt(row, x0 + i)) B::BlendPix(*p, c.R, c.G, c.B, c.A, 255);
      }
    }
  }

  // After trim, colors[0] belongs to the first visible column, so both sides advance with the same
  // i.
  void CopyColorHspan(int x, int y, int length, Colors colors) {
    if (colors.empty()) return;
    auto s = hspan(x, y, length);
    if (!s.ok || !trim(colors, s)) return;
    for (int i = 0; i < s.length; ++i)
      CopyPixel(s.start + i, y, colors[static_cast<std::size_t>(i)]);
  }

  void BlendColorHspan(int x, int y, int length, Colors colors, Covers covers, uint8_t cover) {
    if (colors.empty()) return;
    auto s = hspan(x, y, length);
    // Both arrays drop the same head, because trim leaves s.skipped alone, and the run ends with
    // the shorter of the two.
    if (!s.ok || !trim(colors, s) || !trim(covers, s)) return;
    const std::span<uint8_t> row = buffer::RowU8(*rbuf_, y);
    const int x0 = s.start, n = s.length;
    const auto count = static_cast<std::size_t>(n);
    if constexpr (kFast) {
      if (spanInRow(row, x0, n)) {
        if (kRGBAOrder && covers) {
          // The kernel reads the colours as bytes, so Color must stay four consecutive bytes in
          // the order R, G, B, A.
          const std::span<const uint8_t> src(reinterpret_cast<const uint8_t*>(colors.data()),
                                             4 * count);
          simd::BlendColorHspanRGBA(pixels(row, x0, n), src, covers->first(count), n, kPremul);
        } else {
          for (int i = 0; i < n; ++i) {
            const Color& c = colors[static_cast<std::size_t>(i)];
            const uint8_t cv = covers ? (*covers)[static_cast<std::size_t>(i)] : cover;
            // Alpha 0 is skipped even for a premultiplied source whose colour channels are not
            // zero; the checked loop below does the same.
            if (c.A == 0 || cv == 0) continue;
            const blender::Pixel d = pixel(row, x0 + i);
            if constexpr (kPremul) {
              // A premultiplied source has cover applied to all four channels, a straight one only
              // to its alpha.
              blendPre(d, color::RGBA8Multiply(c.R, cv), color::RGBA8Multiply(c.G, cv),
                       color::RGBA8Multiply(c.B, cv), color::RGBA8Multiply(c.A, cv));
            } else {
              blendPlain(d, c.R, c.G, c.B, color::RGBA8Multiply(c.A, cv));
            }
          }
        }
        return;
      }
    }
    for (int i = 0; i < n; ++i) {
      const Color& c = colors[static_cast<std::size_t>(i)];
      if (c.A == 0) continue;
      BlendPixel(x0 + i, y, c, covers ? (*covers)[static_cast<std::size_t>(i)] : cover);
    }
  }

  void CopyVline(int x, int y, int length, Color c) {
    const auto s = vspan(x, y, length);
    if (!s.ok) return;
    for (int i = 0; i < s.length; ++i) CopyPixel(x, s.start + i, c);
  }

  // Neighbouring pixels of a column lie in different rows, so each one fetches its row through
  // BlendPixel.
  void BlendVline(int x, int y, int length, Color c, uint8_t cover) {
    if (c.A == 0) return;
    const auto s = vspan(x, y, length);
    if (!s.ok) return;
    for (int i = 0; i < s.length; ++i) BlendPixel(x, s.start + i, c, cover);
  }

  void BlendSolidVspan(int x, int y, int length, Color c, Covers covers) {
    if (c.A == 0) return;
    auto s = vspan(x, y, length);
    if (!s.ok || !trim(covers, s)) return;
    for (int i = 0; i < s.length; ++i) {
      // Absent covers mean full cover, which lets BlendPixel overwrite when the colour is opaque.
      const uint8_t cv = covers ? (*covers)[static_cast<std::size_t>(i)] : uint8_t{255};
      if (cv != 0) BlendPixel(x, s.start + i, c, cv);
    }
  }

  void CopyColorVspan(int x, int y, int length, Colors colors) {
    if (colors.empty()) return;
    auto s = vspan(x, y, length);
    if (!s.ok || !trim(colors, s)) return;
    for (int i = 0; i < s.length; ++i)
      CopyPixel(x, s.start + i, colors[static_cast<std::size_t>(i)]);
  }

  // The column form of BlendColorHspan: s.start is a row here, and the arrays are trimmed by the
  // rows cut off at the top.
  void BlendColorVspan(int x, int y, int length, Colors colors, Covers covers, uint8_t cover) {
    if (colors.empty()) return;
    auto s = vspan(x, y, length);
    if (!s.ok || !trim(colors, s) || !trim(covers, s)) return;
    for (int i = 0; i < s.length; ++i) {
      const Color& c = colors[static_cast<std::size_t>(i)];
      if (c.A == 0) continue;
      BlendPixel(x, s.start + i, c, covers ? (*covers)[static_cast<std::size_t>(i)] : cover);
    }
  }

  // The whole canvas, whatever the clip box; the colour bytes are written as
  // they are.
  void Clear(Color c) {
    const int w = Width(), h = Height();
    // This also keeps h from being zero in the division below.
    if (w < 1 || h < 1) return;
    const auto px = rawPixel(c);
    const std::span<uint8_t> buf = rbuf_->Buf();
    const int64_t stride = rbuf_->Stride();
    const auto rowBytes = std::size_t{4} * static_cast<std::size_t>(w);
    // Fills the first row and copies it to the others. A stride of at least rowBytes keeps the
    // rows from overlapping, as memcpy requires, and size / h >= stride keeps the last row inside
    // the buffer. A negative stride fails the first test and is cleared row by row.
    if (stride >= static_cast<int64_t>(rowBytes) &&
        static_cast<int64_t>(buf.size()) / h >= stride) {
      simd::FillRGBA(buf.first(rowBytes), px[0], px[1], px[2], px[3], w);
      for (int y = 1; y < h; ++y) {
        // Only rowBytes are copied, so padding between rows keeps its contents.
        std::memcpy(buf.data() + static_cast<std::size_t>(y * stride), buf.data(), rowBytes);
      }
      return;
    }
    for (int y = 0; y < h; ++y) copyRun(buffer::RowU8(*rbuf_, y), 0, w, c);
  }

  void Fill(Color c) { Clear(c); }

  // Inclusive rectangles, one line per row, cut to the canvas first.
  void CopyBar(int x1, int y1, int x2, int y2, Color c) {
    // The rows are cut before the loop, so a bar reaching far outside the canvas costs no extra
    // passes.
    const Bar b = bar(x1, y1, x2, y2);
    for (int y = b.y1; y <= b.y2; ++y) CopyHline(b.x1, y, b.x2 - b.x1 + 1, c);
  }
  void BlendBar(int x1, int y1, int x2, int y2, Color c, uint8_t cover) {
    const Bar b = bar(x1, y1, x2, y2);
    // A bar wholly to the right has x1 > x2, which gives a length of 0 or less that hspan rejects.
    // On a width of 10, columns 12 to 15 become x1 = 12, x2 = 9 and length -2.
    for (int y = b.y1; y <= b.y2; ++y) BlendHline(b.x1, y, b.x2 - b.x1 + 1, c, cover);
  }

 private:
  static constexpr bool disabledFastPath() {
    if constexpr (blender::RGBAFastPathDisabler<B>) {
      return B{}.DisableRGBAFastPath();
    } else {
      return false;
    }
  }
  // The fast path needs a blender that declares itself fast and does not switch the path off; both
  // are settled at compile time.
  static constexpr bool fastBlender() {
    if constexpr (blender::RGBAFastBlender<B>) {
      return !disabledFastPath();
    } else {
      return false;
    }
  }
  // Whether source colours arrive with alpha already multiplied in. It selects between the Pre and
  // Plain helpers and is passed on to the kernels.
  static constexpr bool premulSrc() {
    if constexpr (blender::RGBAFastBlender<B>) {
      return B::PremulSrc();
    } else {
      return false;
    }
  }
  static constexpr bool kFast = fastBlender();
  static constexpr bool kPremul = premulSrc();
  // The blender's channel indexes, or R, G, B, A when it has none.
  template <int Default>
  static constexpr int channelIndex() {
    if constexpr (blender::RawRGBAOrder<B>) {
      constexpr int i[4] = {B::IdxR(), B::IdxG(), B::IdxB(), B::IdxA()};
      // The mask keeps each index in 0..3, so it can address the four bytes of a pixel.
      return i[Default] & 3;
    } else {
      return Default;
    }
  }
  static constexpr int ir = channelIndex<0>(), ig = channelIndex<1>(), ib = channelIndex<2>(),
                       ia = channelIndex<3>();
  // The kernels that blend assume this byte order; with another order the inlined loops are used,
  // which address channels through ir, ig, ib and ia.
  static constexpr bool kRGBAOrder = ir == 0 && ig == 1 && ib == 2 && ia == 3;

  struct Bar {
    int x1, y1, x2, y2;  // empty when x1 > x2 or y1 > y2
  };
  Bar bar(int x1, int y1, int x2, int y2) const {
    // Sorts the corners and limits them to the canvas: on a width of 10, x values 12 and 3 become
    // 3 and 9.
    return Bar{std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
               std::min(std::max(x1, x2), Width() - 1), std::min(std::max(y1, y2), Height() - 1)};
  }

  // Tests the fixed coordinate and leaves the running one to clipSpan; vspan does the same with
  // the axes exchanged.
  ClippedSpan hspan(int x, int y, int length) const {
    if (y < 0 || y >= Height() || length <= 0) return {};
    return clipSpan(x, length, Width());
  }
  ClippedSpan vspan(int x, int y, int length) const {
    if (x < 0 || x >= Width() || length <= 0) return {};
    return clipSpan(y, length, Height());
  }

  // Drops the clipped-off head of an array and shortens the span to what the
  // array holds; false when nothing is left.
  template <typename T>
  static bool trim(std::span<const T>& a, ClippedSpan& s) {
    const auto skipped = static_cast<std::size_t>(s.skipped);
    // The array ends before the first visible pixel, and subspan must not be asked to start past
    // the end.
    if (skipped >= a.size()) return false;
    a = a.subspan(skipped);
    // With 2 elements skipped and 3 pixels visible, an array of 4 has 2 left, so the run shrinks
    // to 2.
    s.length =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(s.length), a.size()));
    return s.length > 0;
  }
  // Absent covers put no limit on the run.
  static bool trim(Covers& covers, ClippedSpan& s) { return !covers || trim(*covers, s); }

  // The pixel at x when all four of its bytes lie inside the row.
  static std::optional<blender::Pixel> pixelAt(std::span<uint8_t> row, int x) {
    const std::size_t off = std::size_t{4} * static_cast<std::size_t>(x);
    // In a row of 10 bytes pixel 1 ends at byte 7 and is returned, but pixel 2 would need bytes 8
    // to 11 and is not.
    if (x < 0 || off + 3 >= row.size()) return std::nullopt;
    return blender::Pixel(row.data() + off, 4);
  }
  static bool spanInRow(std::span<uint8_t> row, int x0, int n) {
    // Compares the last byte of the run with the row size, in 64 bits so the product cannot
    // overflow. One test here stands in for a check at each pixel.
    return int64_t{4} * (int64_t{x0} + n) - 1 < static_cast<int64_t>(row.size());
  }
  // Only for pixels known to lie inside the row.
  static blender::Pixel pixel(std::span<uint8_t> row, int x) {
    return blender::Pixel(row.data() + std::size_t{4} * static_cast<std::size_t>(x), 4);
  }
  static std::span<uint8_t> pixels(std::span<uint8_t> row, int x0, int n) {
    return row.subspan(std::size_t{4} * static_cast<std::size_t>(x0),
                       std::size_t{4} * static_cast<std::size_t>(n));
  }

  // Lays the colour out in the blender's byte order without any conversion, ready for the fill
  // kernel.
  static std::array<uint8_t, 4> rawPixel(Color c) {
    std::array<uint8_t, 4> px{};
    px[ir] = c.R;
    px[ig] = c.G;
    px[ib] = c.B;
    px[ia] = c.A;
    return px;
  }

  // Writes c to n pixels from x0 on; the fill kernel clamps to the row.
  static void copyRun(std::span<uint8_t> row, int x0, int n, Color c) {
    // A blender that stores channels as given can be filled in bulk; others must convert each
    // pixel through SetPlain.
    if constexpr (blender::RawRGBAOrder<B>) {
      const std::size_t off = std::size_t{4} * static_cast<std::size_t>(x0);
      if (off >= row.size()) return;
      const auto px = rawPixel(c);
      simd::FillRGBA(row.subspan(off), px[0], px[1], px[2], px[3], n);
    } else {
      for (int i = 0; i < n; ++i) {
        if (const auto p = pixelAt(row, x0 + i)) B::SetPlain(*p, c.R, c.G, c.B, c.A);
      }
    }
  }

  // The blender's formulas on one pixel: premultiplied source (colour already
  // scaled) and straight source with its effective alpha.
  static void blendPre(blender::Pixel d, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if ((r | g | b | a) == 0) return;
    d[ir] = color::RGBA8Prelerp(d[ir], r, a);
    d[ig] = color::RGBA8Prelerp(d[ig], g, a);
    d[ib] = color::RGBA8Prelerp(d[ib], b, a);
    // Alpha serves as both source value and weight, which gives d + a - d * a / 255, the alpha of
    // source-over.
    d[ia] = color::RGBA8Prelerp(d[ia], a, a);
  }
  // The colour channels move towards the source by alpha, while the alpha channel accumulates as
  // in blendPre. The caller has already scaled alpha by the cover.
  static void blendPlain(blender::Pixel d, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    if (alpha == 0) return;
    d[ir] = color::RGBA8Lerp(d[ir], r, alpha);
    d[ig] = color::RGBA8Lerp(d[ig], g, alpha);
    d[ib] = color::RGBA8Lerp(d[ib], b, alpha);
    d[ia] = color::RGBA8Prelerp(d[ia], alpha, alpha);
  }

  static void blendSolidHspanPre(std::span<uint8_t> row, int x0, int n, Color c, bool opaque,
                                 const Covers& covers) {
    for (int i = 0; i < n; ++i) {
      const blender::Pixel d = pixel(row, x0 + i);
      if (!covers) {
        blendPre(d, c.R, c.G, c.B, c.A);
        continue;
      }
      const uint8_t cv = (*covers)[static_cast<std::size_t>(i)];
      if (cv == 0) continue;
      // Full cover avoids the scaling: an opaque colour overwrites the pixel and a translucent one
      // is blended as it is. Only partial covers need the four multiplications.
      if (opaque && cv == 255) {
        B::SetPlain(d, c.R, c.G, c.B, c.A);
      } else if (cv == 255) {
        blendPre(d, c.R, c.G, c.B, c.A);
      } else {
        blendPre(d, color::RGBA8Multiply(c.R, cv), color::RGBA8Multiply(c.G, cv),
                 color::RGBA8Multiply(c.B, cv), color::RGBA8Multiply(c.A, cv));
      }
    }
  }

  static void blendSolidHspanPlain(std::span<uint8_t> row, int x0, int n, Color c, bool opaque,
                                   const Covers& covers) {
    for (int i = 0; i < n; ++i) {
      const blender::Pixel d = pixel(row, x0 + i);
      if (!covers) {
        blendPlain(d, c.R, c.G, c.B, c.A);
        continue;
      }
      const uint8_t cv = (*covers)[static_cast<std::size_t>(i)];
      if (cv == 0) continue;
      if (opaque && cv == 255) {
        B::SetPlain(d, c.R, c.G, c.B, c.A);
      } else {
        // Only alpha is scaled; the straight colour channels stay whole and are weighted inside
        // blendPlain.
        blendPlain(d, c.R, c.G, c.B, color::RGBA8Multiply(cv, c.A));
      }
    }
  }

  static void blendHlinePre(std::span<uint8_t> row, int x0, int n, Color c, uint8_t cover) {
    // Copies, because the scaling changes them in place. The cover is the same for the whole run,
    // so it is applied once before the loop.
    uint8_t r = c.R, g = c.G, b = c.B, a = c.A;
    color::RGBA8ScaleByCover(r, g, b, a, cover);
    if ((r | g | b | a) == 0) return;
    for (int i = 0; i < n; ++i) blendPre(pixel(row, x0 + i), r, g, b, a);
  }

  static void blendHlinePlain(std::span<uint8_t> row, int x0, int n, Color c, uint8_t cover) {
    // A faint colour under a low cover can round to zero, and then the run is left as it is.
    const uint8_t alpha = color::RGBA8Multiply(cover, c.A);
    if (alpha == 0) return;
    for (int i = 0; i < n; ++i) blendPlain(pixel(row, x0 + i), c.R, c.G, c.B, alpha);
  }

  Buffer* rbuf_;
  // The blender is used through its static functions, and the attribute lets an empty blender type
  // add no size.
  [[no_unique_address]] B blender_{};
};

using PixFmtRGBA32Plain =
    PixFmtAlphaBlendRGBA<color::Linear, blender::BlenderRGBA8Plain<color::Linear, order::RGBA>>;
using PixFmtRGBA32PlainFixed =
    PixFmtAlphaBlendRGBA<color::Linear,
                         blender::BlenderRGBA8PlainFixed<color::Linear, order::RGBA>>;
using PixFmtRGBA32Pre =
    PixFmtAlphaBlendRGBA<color::Linear, blender::BlenderRGBA8Pre<color::Linear, order::RGBA>>;

// For any blender type, with the colour space fixed to linear; the buffer must outlive the
// returned format, as it must for the named variants below.
template <typename B>
PixFmtAlphaBlendRGBA<color::Linear, B> NewPixFmtAlphaBlendRGBA(
    buffer::RenderingBuffer<uint8_t>& rbuf) {
  return PixFmtAlphaBlendRGBA<color::Linear, B>(rbuf);
}
inline PixFmtRGBA32Plain NewPixFmtRGBA32Plain(buffer::RenderingBuffer<uint8_t>& rbuf) {
  return PixFmtRGBA32Plain(rbuf);
}
inline PixFmtRGBA32PlainFixed NewPixFmtRGBA32PlainFixed(buffer::RenderingBuffer<uint8_t>& rbuf) {
  return PixFmtRGBA32PlainFixed(rbuf);
}
inline PixFmtRGBA32Pre NewPixFmtRGBA32Pre(buffer::RenderingBuffer<uint8_t>& rbuf) {
  return PixFmtRGBA32Pre(rbuf);
}

}  // namespace vg::pixfmt
