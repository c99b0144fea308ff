// Test double: a pixel format over a small in-memory canvas that also logs
// the spans it receives.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "renderer/internal/renderer/pixel_format.h"

namespace vg::renderer::testing {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// One logged span call.
struct SpanCall {
  int x, y, len;
  std::vector<Rgba> colors;
  std::optional<std::vector<uint8_t>> covers;  // nullopt: absent
  // The single cover passed in, or 255 for calls that take none.
  int cover;
  friend bool operator==(const SpanCall&, const SpanCall&) = default;
};

class FakePixelFormat {
 public:
  // A non-positive side gives an empty canvas: In is then false for every point, so writes are
  // dropped and reads return a zero Rgba.
  FakePixelFormat(int w, int h) : w_(w), h_(h), pix_(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0)) {}

  int Width() const { return w_; }
  int Height() const { return h_; }
  int PixWidth() const { return 4; }
  Rgba Pixel(int x, int y) const { return In(x, y) ? pix_[Idx(x, y)] : Rgba{}; }

  void CopyPixel(int x, int y, Rgba c) { Put(x, y, c); }
  // Nothing is mixed with the pixel already there: the colour replaces it, with its alpha scaled
  // by the cover. Single-pixel calls leave no entry in calls.
  void BlendPixel(int x, int y, Rgba c, uint8_t cover) { Put(x, y, Cov(c, cover)); }
  void CopyHline(int x, int y, int len, Rgba c) { Log(x, y, len, {c}, std::nullopt, 255, 1, 0); }
  void BlendHline(int x, int y, int len, Rgba c, uint8_t cover) { Log(x, y, len, {c}, std::nullopt, cover, 1, 0); }
  void CopyVline(int x, int y, int len, Rgba c) { Log(x, y, len, {c}, std::nullopt, 255, 0, 1); }
  void BlendVline(int x, int y, int len, Rgba c, uint8_t cover) { Log(x, y, len, {c}, std::nullopt, cover, 0, 1); }
  void BlendSolidHspan(int x, int y, int len, Rgba c, Covers covers) { Log(x, y, len, {c}, covers, 255, 1, 0); }
  void BlendSolidVspan(int x, int y, int len, Rgba c, Covers covers) { Log(x, y, len, {c}, covers, 255, 0, 1); }
  void CopyColorHspan(int x, int y, int len, std::span<const Rgba> colors) {
    // The elements are copied because the log outlives the caller's array.
    Log(x, y, len, {colors.begin(), colors.end()}, std::nullopt, 255, 1, 0);
  }
  void CopyColorVspan(int x, int y, int len, std::span<const Rgba> colors) {
    Log(x, y, len, {colors.begin(), colors.end()}, std::nullopt, 255, 0, 1);
  }
  void BlendColorHspan(int x, int y, int len, std::span<const Rgba> colors, Covers covers, uint8_t cover) {
    Log(x, y, len, {colors.begin(), colors.end()}, covers, cover, 1, 0);
  }
  void BlendColorVspan(int x, int y, int len, std::span<const Rgba> colors, Covers covers, uint8_t cover) {
    Log(x, y, len, {colors.begin(), colors.end()}, covers, cover, 0, 1);
  }
  void BlendBar(int, int, int, int, Rgba, uint8_t) {}
  void CopyBar(int, int, int, int, Rgba) {}
  void Clear(Rgba c) {
    for (Rgba& p : pix_) p = c;
  }
  void Fill(Rgba c) { Clear(c); }

  // Every span call so far; the pixels hold what they wrote, with a single
  // colour repeated and the alpha scaled by the cover.
  std::vector<SpanCall> calls;

 private:
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::size_t Idx(int x, int y) const { return static_cast<std::size_t>(y * w_ + x); }
  void Put(int x, int y, Rgba c) {
    if (In(x, y)) pix_[Idx(x, y)] = c;
  }
  // Integer division truncates: alpha 200 at cover 128 gives 25600 / 255 = 100. A cover of 255
  // leaves the alpha unchanged.
  static Rgba Cov(Rgba c, int cover) {
    c.a = static_cast<uint8_t>(c.a * cover / 255);
    return c;
  }
  // dx and dy pick the axis: (1, 0) steps along a row, (0, 1) down a column. The call is logged as
  // received, even when len is zero, no colour came with it or pixels fell off the canvas.
  void Log(int x, int y, int len, std::vector<Rgba> colors, Covers covers, int cover, int dx, int dy) {
    std::optional<std::vector<uint8_t>> cv;
    if (covers) cv.emplace(covers->begin(), covers->end());
    for (int i = 0; i < len; ++i) {
      if (colors.empty()) break;
      // Past the end of the array the first colour is used, which is how a one-element vector
      // fills a whole line.
      const Rgba c = colors[static_cast<std::size_t>(i) < colors.size() ? i : 0];
      // A per-pixel cover replaces the single cover rather than multiplying with it; the single
      // one also serves pixels beyond a short array.
      const int k = cv && static_cast<std::size_t>(i) < cv->size() ? (*cv)[i] : cover;
      Put(x + i * dx, y + i * dy, Cov(c, k));
    }
    // The vectors may only be moved out here, after the loop has finished reading them.
    calls.push_back({x, y, len, std::move(colors), std::move(cv), cover});
  }

  int w_, h_;
  std::vector<Rgba> pix_;
};

static_assert(PixelFormat<FakePixelFormat, Rgba>);

// GoogleTest finds this by argument-dependent lookup, so it has to stay in SpanCall's namespace.
inline void PrintTo(const SpanCall& c, std::ostream* os) {
  *os << "{x " << c.x << " y " << c.y << " len " << c.len << " colors " << c.colors.size() << " covers ";
  if (c.covers) {
    // Widening to int prints the covers as numbers; a uint8_t would be streamed as a character.
    for (int v : *c.covers) *os << v << ",";
  } else {
    *os << "absent";
  }
  *os << " cover " << c.cover << "}";
}

}  // namespace vg::renderer::testing
