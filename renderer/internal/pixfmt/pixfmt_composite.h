// RGBA8 pixel format that blends every pixel through a compositing blender:
// the same base-renderer interface as the alpha-blend format, with the
// blender's operator in place of source-over.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "renderer/internal/blender/blender_rgba8.h"
#include "renderer/internal/blender/composite_blender.h"
#include "renderer/internal/buffer/rendering_buffer.h"
#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/order/rgba.h"

namespace vg::pixfmt {

// The least a blender must offer: a blend of one pixel from four colour channels and a cover, and
// a way to report its operator. The span forms below are optional and are found at compile time.
template <typename B>
concept CompositeRGBABlender = requires(const B& b, blender::Pixel p, uint8_t v) {
  b.BlendPix(p, v, v, v, v, v);
  { b.GetOp() } -> std::convertible_to<blender::CompOp>;
};

// Span capabilities a compositing blender may have.
template <typename B, typename C>
concept StraightSpanBlender =
    requires(const B& b, std::span<uint8_t> dst, uint8_t v, blender::Covers covers, int n) {
      b.BlendSolidSpanStraight(dst, v, v, v, v, covers, n);
    };

// Here the covers and the uniform cover are both passed on, so the span form can serve a colour
// span with or without a cover array.
template <typename B, typename C>
concept StraightColorSpanBlender = requires(const B& b, std::span<uint8_t> dst,
                                            std::span<const C> colors, blender::Covers covers,
                                            uint8_t cover, int n) {
  b.BlendColorSpanStraight(dst, colors, covers, cover, n);
};

// Copies write the colour bytes directly, while blends hand the colour and cover to the blender.
// Single-pixel access is checked by pixelAt; horizontal blends clip once through hclip and then
// use a span operation of the blender if it has one, or BlendPix per column. The rendering buffer
// must outlive this object.
template <typename CS, CompositeRGBABlender B>
class PixFmtCompositeRGBA {
 public:
  using Color = color::RGBA8<CS>;
  using Buffer = buffer::RenderingBuffer<uint8_t>;
  using Colors = std::span<const Color>;
  using Covers = blender::Covers;

  // The buffer is shared, not owned. premultiplied only records how the
  // blender keeps its pixels.
  PixFmtCompositeRGBA(Buffer& rbuf, B blender, bool premultiplied)
      : rbuf_(&rbuf), blender_(blender), premultiplied_(premultiplied) {}

  int Width() const { return rbuf_->Width(); }
  int Height() const { return rbuf_->Height(); }
  int PixWidth() const { return 4; }
  bool Premultiplied() const { return premultiplied_; }
  blender::CompOp GetCompOp() const { return blender_.GetOp(); }

  // Returns the stored bytes with no conversion, premultiplied or not; a position outside the
  // canvas reads as a default Color.
  Color GetPixel(int x, int y) const {
    const auto p = pixelAt(x, y);
    if (!p) return Color{};
    return Color{(*p)[R()], (*p)[G()], (*p)[Bi()], (*p)[A()]};
  }
  Color Pixel(int x, int y) const { return GetPixel(x, y); }

  void CopyPixel(int x, int y, const Color& c) {
    if (auto p = pixelAt(x, y)) {
      (*p)[R()] = c.R;
      (*p)[G()] = c.G;
      (*p)[Bi()] = c.B;
      (*p)[A()] = c.A;
    }
  }

  // No shortcut for zero alpha or zero cover is taken here, because the result depends on the
  // operator; the blender decides.
  void BlendPixel(int x, int y, const Color& c, uint8_t cover) {
    if (auto p = pixelAt(x, y)) blender_.BlendPix(*p, c.R, c.G, c.B, c.A, cover);
  }

  // No clipping up front: CopyPixel drops each column outside the canvas, so the cost grows with
  // length and not with the visible part.
  void CopyHline(int x, int y, int length, const Color& c) {
    for (int i = 0; i < length; ++i) CopyPixel(x + i, y, c);
  }
  void CopyVline(int x, int y, int length, const Color& c) {
    for (int i = 0; i < length; ++i) CopyPixel(x, y + i, c);
  }
  // Element i belongs to column x + i even when leading columns fall outside, and the span ends
  // early if colors runs out.
  void CopyColorHspan(int x, int y, int length, Colors colors) {
    for (int i = 0; i < length && static_cast<size_t>(i) < colors.size(); ++i) {
      CopyPixel(x + i, y, colors[static_cast<size_t>(i)]);
    }
  }
  void CopyColorVspan(int x, int y, int length, Colors colors) {
    for (int i = 0; i < length && static_cast<size_t>(i) < colors.size(); ++i) {
      CopyPixel(x, y + i, colors[static_cast<size_t>(i)]);
    }
  }

  void Clear(const Color& c) {
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) CopyPixel(x, y, c);
    }
  }
  void Fill(const Color& c) { Clear(c); }
  // The corners may come in any order and both are included, hence the + 1: x from 1 to 3 is three
  // pixels.
  void CopyBar(int x1, int y1, int x2, int y2, const Color& c) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      CopyHline(std::min(x1, x2), y, std::max(x1, x2) - std::min(x1, x2) + 1, c);
    }
  }
  void BlendBar(int x1, int y1, int x2, int y2, const Color& c, uint8_t cover) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      BlendHline(std::min(x1, x2), y, std::max(x1, x2) - std::min(x1, x2) + 1, c, cover);
    }
  }

  // Blends one colour per column, cut to the canvas and to the colours supplied. Where covers is
  // present but shorter than the span, the remaining columns use the uniform cover.
  void BlendColorHspan(int x, int y, int length, Colors colors, Covers covers, uint8_t cover) {
    const auto s = hclip(x, y, length, int64_t{x} + static_cast<int64_t>(colors.size()));
    if (!s) return;
    const std::span<uint8_t> row = buffer::RowU8(*rbuf_, y);
    // Elements that belong to columns left of the canvas. With x = -2, length 5 and width 4 the
    // clip is [0, 3) and skip is 2, so column 0 takes colors[2].
    const size_t skip = static_cast<size_t>(s->start - x);
    if constexpr (StraightColorSpanBlender<B, Color>) {
      // A cover array shorter than length goes to the loop below, which can change from array to
      // uniform cover in mid-span.
      if (!covers || covers->size() >= static_cast<size_t>(length)) {
        if (auto bytes = rowFrom(row, s->start)) {
          Covers from = covers ? Covers(covers->subspan(skip)) : Covers();
          blender_.BlendColorSpanStraight(*bytes, colors.subspan(skip), from, cover,
                                          s->end - s->start);
        }
        return;
      }
    }
    for (int col = s->start; col < s->end; ++col) {
      const auto i = static_cast<size_t>(col - x);
      uint8_t cv = cover;
      // Past the end of covers, cv keeps the uniform cover.
      if (covers && i < covers->size()) cv = (*covers)[i];
      if (auto p = rowPixel(row, col)) {
        const Color& c = colors[i];
        blender_.BlendPix(*p, c.R, c.G, c.B, c.A, cv);
      }
    }
  }

  // One colour with optional covers. Without covers each pixel is blended at 255; with a short
  // array the columns past its end are left untouched, unlike in BlendColorHspan, since there is
  // no uniform cover to fall back on.
  void BlendSolidHspan(int x, int y, int length, const Color& c, Covers covers) {
    const auto s = hclip(x, y, length, int64_t{x} + length);
    if (!s) return;
    const std::span<uint8_t> row = buffer::RowU8(*rbuf_, y);
    const size_t skip = static_cast<size_t>(s->start - x);
    if constexpr (StraightSpanBlender<B, Color>) {
      // The span form gets only arrays that reach the end of the span, so subspan(skip) still
      // holds an entry for each visible column.
      if (!covers || covers->size() >= static_cast<size_t>(length)) {
        if (auto bytes = rowFrom(row, s->start)) {
          Covers from = covers ? Covers(covers->subspan(skip)) : Covers();
          blender_.BlendSolidSpanStraight(*bytes, c.R, c.G, c.B, c.A, from, s->end - s->start);
        }
        return;
      }
    }
    for (int col = s->start; col < s->end; ++col) {
      const auto i = static_cast<size_t>(col - x);
      auto p = rowPixel(row, col);
      if (!p) continue;
      if (covers) {
        if (i < covers->size()) blender_.BlendPix(*p, c.R, c.G, c.B, c.A, (*covers)[i]);
      } else {
        blender_.BlendPix(*p, c.R, c.G, c.B, c.A, 255);
      }
    }
  }

  void BlendHline(int x, int y, int length, const Color& c, uint8_t cover) {
    const auto s = hclip(x, y, length, int64_t{x} + length);
    if (!s) return;
    const std::span<uint8_t> row = buffer::RowU8(*rbuf_, y);
    if constexpr (StraightSpanBlender<B, Color>) {
      // The solid span form takes a cover array but no uniform cover, and absent covers stand for
      // full cover. Other cover values therefore go pixel by pixel.
      if (cover == 255) {
        if (auto bytes = rowFrom(row, s->start)) {
          blender_.BlendSolidSpanStraight(*bytes, c.R, c.G, c.B, c.A, Covers(), s->end - s->start);
        }
        return;
      }
    }
    for (int col = s->start; col < s->end; ++col) {
      if (auto p = rowPixel(row, col)) blender_.BlendPix(*p, c.R, c.G, c.B, c.A, cover);
    }
  }

  void BlendVline(int x, int y, int length, const Color& c, uint8_t cover) {
    if (x < 0 || x >= Width()) return;
    // The sum is taken in 64 bits so that a large y + length cannot overflow. For y = -3, length
    // 10 and height 2 the rows are 0 and 1.
    const int64_t end = std::min<int64_t>(Height(), int64_t{y} + length);
    for (int64_t row = std::max(y, 0); row < end; ++row) {
      if (auto p = pixelAt(x, static_cast<int>(row))) blender_.BlendPix(*p, c.R, c.G, c.B, c.A, cover);
    }
  }

  // BlendPixel drops rows outside the canvas, so i can index colors and covers directly with no
  // skip. A missing cover entry falls back to the uniform cover, as in the horizontal form.
  void BlendColorVspan(int x, int y, int length, Colors colors, Covers covers, uint8_t cover) {
    for (int i = 0; i < length && static_cast<size_t>(i) < colors.size(); ++i) {
      const auto k = static_cast<size_t>(i);
      BlendPixel(x, y + i, colors[k], covers && k < covers->size() ? (*covers)[k] : cover);
    }
  }

  void BlendSolidVspan(int x, int y, int length, const Color& c, Covers covers) {
    if (covers) {
      // Rows past the end of covers are not blended, which matches BlendSolidHspan.
      for (int i = 0; i < length && static_cast<size_t>(i) < covers->size(); ++i) {
        BlendPixel(x, y + i, c, (*covers)[static_cast<size_t>(i)]);
      }
      return;
    }
    for (int i = 0; i < length; ++i) BlendPixel(x, y + i, c, 255);
  }

 private:
  // Byte positions of the channels, taken from the blender's Order, so that direct copies and
  // reads use the same layout as the blends.
  static constexpr int R() { return B::Order::IdxR(); }
  static constexpr int G() { return B::Order::IdxG(); }
  static constexpr int Bi() { return B::Order::IdxB(); }
  static constexpr int A() { return B::Order::IdxA(); }

  // Half-open column range; hclip returns one only when it is not empty.
  struct Clip {
    int start;
    int end;
  };

  // Columns [max(x, 0), min(width, limit)) of row y, or nothing.
  std::optional<Clip> hclip(int x, int y, int length, int64_t limit) const {
    // Callers fetch the row only after this check, so y is known to be inside the canvas by then.
    if (y < 0 || y >= Height() || length <= 0) return std::nullopt;
    const int start = std::max(x, 0);
    // The 64-bit minimum is at most the width, so the cast back to int below loses nothing.
    const int64_t end = std::min({int64_t{Width()}, int64_t{x} + length, limit});
    if (start >= end) return std::nullopt;
    return Clip{start, static_cast<int>(end)};
  }

  static std::optional<blender::Pixel> rowPixel(std::span<uint8_t> row, int x) {
    const size_t off = static_cast<size_t>(x) * 4;
    // A negative x turns into a huge offset in the line above, so the sign is tested on x itself.
    // A pixel with fewer than four bytes left in the row counts as absent.
    if (x < 0 || off + 4 > row.size()) return std::nullopt;
    return blender::Pixel(row.subspan(off, 4));
  }

  // The rest of the row from pixel x on. It may run past the clipped span, so the pixel count is
  // passed to the blender separately.
  static std::optional<std::span<uint8_t>> rowFrom(std::span<uint8_t> row, int x) {
    const size_t off = static_cast<size_t>(x) * 4;
    if (off >= row.size()) return std::nullopt;
    return row.subspan(off);
  }

  std::optional<blender::Pixel> pixelAt(int x, int y) const {
    if (x < 0 || x >= Width() || y < 0 || y >= Height()) return std::nullopt;
    return rowPixel(buffer::RowU8(*rbuf_, y), x);
  }

  Buffer* rbuf_;
  B blender_;
  // Only reported through Premultiplied(); no blend or copy in this class consults it.
  bool premultiplied_;
};

using PixFmtCompositeRGBA32 =
    PixFmtCompositeRGBA<color::Linear, blender::CompositeBlenderPlain<color::Linear, order::RGBA>>;
using PixFmtCompositeRGBA32Pre =
    PixFmtCompositeRGBA<color::Linear, blender::CompositeBlenderPre<color::Linear, order::RGBA>>;

// The flag passed to the constructor has to agree with the blender chosen: false with the plain
// blender here, true with the premultiplied one below.
template <typename CS, typename Order>
PixFmtCompositeRGBA<CS, blender::CompositeBlenderPlain<CS, Order>> NewPixFmtCompositeRGBA(
    buffer::RenderingBuffer<uint8_t>& rbuf, blender::CompOp op) {
  return {rbuf, blender::NewCompositeBlenderPlain<CS, Order>(op), false};
}

template <typename CS, typename Order>
PixFmtCompositeRGBA<CS, blender::CompositeBlenderPre<CS, Order>> NewPixFmtCompositeRGBAPre(
    buffer::RenderingBuffer<uint8_t>& rbuf, blender::CompOp op) {
  return {rbuf, blender::NewCompositeBlenderPre<CS, Order>(op), true};
}

inline PixFmtCompositeRGBA32 NewPixFmtCompositeRGBA32(buffer::RenderingBuffer<uint8_t>& rbuf,
                                                      blender::CompOp op) {
  return NewPixFmtCompositeRGBA<color::Linear, order::RGBA>(rbuf, op);
}

inline PixFmtCompositeRGBA32Pre NewPixFmtCompositeRGBA32Pre(
    buffer::RenderingBuffer<uint8_t>& rbuf, blender::CompOp op) {
  return NewPixFmtCompositeRGBAPre<color::Linear, order::RGBA>(rbuf, op);
}

}  // namespace vg::pixfmt
