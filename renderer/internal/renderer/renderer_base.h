// The clipping front of a pixel format: every primitive is cut to an
// inclusive clip box before the pixel format sees it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "renderer/internal/basics/basics.h"
#include "renderer/internal/renderer/pixel_format.h"

namespace vg::renderer {

template <typename PixFmt, typename C>
  requires PixelFormat<PixFmt, C>
class RendererBase {
 public:
  // The clip box starts as the whole pixel format. The pixel format is not
  // owned and must outlive the renderer.
  explicit RendererBase(PixFmt& pixfmt)
      : pixfmt_(&pixfmt), clip_box_{0, 0, pixfmt.Width() - 1, pixfmt.Height() - 1} {}

  int Width() const { return pixfmt_->Width(); }
  int Height() const { return pixfmt_->Height(); }

  int Xmin() const { return clip_box_.X1; }
  int Ymin() const { return clip_box_.Y1; }
  int Xmax() const { return clip_box_.X2; }
  int Ymax() const { return clip_box_.Y2; }

  bool InBox(int x, int y) const {
    return x >= clip_box_.X1 && y >= clip_box_.Y1 && x <= clip_box_.X2 && y <= clip_box_.Y2;
  }

  // Normalises the box and clamps it to the pixel format. A box that keeps
  // at least one pixel is taken; otherwise the box becomes the empty
  // (1, 1, 0, 0) and the result is false.
  bool ClipBox(int x1, int y1, int x2, int y2) {
    basics::Rect<int> r{x1, y1, x2, y2};
    r.Normalize();
    r.X1 = std::max(r.X1, 0);
    r.Y1 = std::max(r.Y1, 0);
    r.X2 = std::min(r.X2, Width() - 1);
    r.Y2 = std::min(r.Y2, Height() - 1);
    if (r.X2 >= r.X1 && r.Y2 >= r.Y1) {
      clip_box_ = r;
      return true;
    }
    clip_box_ = {1, 1, 0, 0};
    return false;
  }

  // The whole pixel format, whatever the clip box.
  void Clear(const C& c) {
    if (pixfmt_->Width() <= 0) return;
    for (int y = 0; y < pixfmt_->Height(); ++y) pixfmt_->CopyHline(0, y, pixfmt_->Width(), c);
  }

  // (0, 0, 0, 0) outside the clip box.
  C Pixel(int x, int y) const { return InBox(x, y) ? C(pixfmt_->Pixel(x, y)) : C{}; }

  void CopyPixel(int x, int y, const C& c) {
    if (InBox(x, y)) pixfmt_->CopyPixel(x, y, c);
  }
  void BlendPixel(int x, int y, const C& c, uint8_t cover) {
    if (InBox(x, y)) pixfmt_->BlendPixel(x, y, c, cover);
  }

  // Lines run from one end to the other, inclusive, in either direction.
  void CopyHline(int x1, int y, int x2, const C& c) {
    if (const auto s = ClipLine(y, clip_box_.Y1, clip_box_.Y2, x1, x2, clip_box_.X1, clip_box_.X2)) {
      pixfmt_->CopyHline(s->first, y, s->second, c);
    }
  }
  void BlendHline(int x1, int y, int x2, const C& c, uint8_t cover) {
    if (const auto s = ClipLine(y, clip_box_.Y1, clip_box_.Y2, x1, x2, clip_box_.X1, clip_box_.X2)) {
      pixfmt_->BlendHline(s->first, y, s->second, c, cover);
    }
  }
  void CopyVline(int x, int y1, int y2, const C& c) {
    if (const auto s = ClipLine(x, clip_box_.X1, clip_box_.X2, y1, y2, clip_box_.Y1, clip_box_.Y2)) {
      pixfmt_->CopyVline(x, s->first, s->second, c);
    }
  }
  void BlendVline(int x, int y1, int y2, const C& c, uint8_t cover) {
    if (const auto s = ClipLine(x, clip_box_.X1, clip_box_.X2, y1, y2, clip_box_.Y1, clip_box_.Y2)) {
      pixfmt_->BlendVline(x, s->first, s->second, c, cover);
    }
  }

  // Spans start at (x, y) and run len pixels; a start cut off by the clip
  // box advances the colours and covers with it. Arrays shorter than the
  // span shorten it.
  void BlendSolidHspan(int x, int y, int len, const C& c, Covers covers) {
    if (auto s = ClipH(x, y, len); s && Advance(covers, *s)) {
      pixfmt_->BlendSolidHspan(s->start, y, s->len, c, covers);
    }
  }
  void BlendSolidVspan(int x, int y, int len, const C& c, Covers covers) {
    if (auto s = ClipV(x, y, len); s && Advance(covers, *s)) {
      pixfmt_->BlendSolidVspan(x, s->start, s->len, c, covers);
    }
  }
  void CopyColorHspan(int x, int y, int len, std::span<const C> colors) {
    if (auto s = ClipH(x, y, len); s && Advance(colors, *s)) {
      pixfmt_->CopyColorHspan(s->start, y, s->len, colors);
    }
  }
  void CopyColorVspan(int x, int y, int len, std::span<const C> colors) {
    if (auto s = ClipV(x, y, len); s && Advance(colors, *s)) {
      pixfmt_->CopyColorVspan(x, s->start, s->len, colors);
    }
  }
  void BlendColorHspan(int x, int y, int len, std::span<const C> colors, Covers covers, uint8_t cover) {
    if (auto s = ClipH(x, y, len); s && Advance(colors, *s) && Advance(covers, *s)) {
      pixfmt_->BlendColorHspan(s->start, y, s->len, colors, covers, cover);
    }
  }
  void BlendColorVspan(int x, int y, int len, std::span<const C> colors, Covers covers, uint8_t cover) {
    if (auto s = ClipV(x, y, len); s && Advance(colors, *s) && Advance(covers, *s)) {
      pixfmt_->BlendColorVspan(x, s->start, s->len, colors, covers, cover);
    }
  }

 private:
  struct Clipped {
    int start;
    int len;
    std::size_t skipped;  // elements cut off at the start
  };

  // The inclusive line a..b (in either order) at `at`, cut to lo..hi, as a
  // start and a length; nothing when `at` is outside atLo..atHi.
  static std::optional<std::pair<int, int>> ClipLine(int at, int atLo, int atHi, int a, int b, int lo, int hi) {
    if (at < atLo || at > atHi) return std::nullopt;
    if (a > b) std::swap(a, b);
    if (a > hi || b < lo) return std::nullopt;
    a = std::max(a, lo);
    b = std::min(b, hi);
    return std::pair<int, int>{a, b - a + 1};
  }

  // The span start..start+len-1 cut to lo..hi.
  static std::optional<Clipped> ClipSpan(int start, int len, int lo, int hi) {
    int64_t s = start;
    int64_t n = len;
    std::size_t skipped = 0;
    if (s < lo) {
      const int64_t d = lo - s;
      n -= d;
      if (n <= 0) return std::nullopt;
      skipped = static_cast<std::size_t>(d);
      s = lo;
    }
    if (s + n > hi) n = hi - s + 1;
    if (n <= 0) return std::nullopt;
    return Clipped{static_cast<int>(s), static_cast<int>(n), skipped};
  }

  std::optional<Clipped> ClipH(int x, int y, int len) const {
    if (y < clip_box_.Y1 || y > clip_box_.Y2) return std::nullopt;
    return ClipSpan(x, len, clip_box_.X1, clip_box_.X2);
  }
  std::optional<Clipped> ClipV(int x, int y, int len) const {
    if (x < clip_box_.X1 || x > clip_box_.X2) return std::nullopt;
    return ClipSpan(y, len, clip_box_.Y1, clip_box_.Y2);
  }

  // Drops the skipped elements and shortens the span to what is left; false
  // when nothing is.
  template <typename T>
  static bool Advance(std::span<const T>& a, Clipped& s) {
    if (s.skipped >= a.size()) return false;
    a = a.subspan(s.skipped);
    s.len = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(s.len), a.size()));
    return true;
  }
  static bool Advance(Covers& covers, Clipped& s) { return !covers || Advance(*covers, s); }

  PixFmt* pixfmt_;
  basics::Rect<int> clip_box_;
};

}  // namespace vg::renderer
