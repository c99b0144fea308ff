// Solid anti-aliased polygons drawn through the rasteriser, the base renderer
// and the RGBA pixel formats, checked against the exact area each pixel
// shares with the polygon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "renderer/internal/pixfmt/pixfmt_rgba.h"
#include "renderer/internal/rasterizer/rasterizer_scanline_aa.h"
#include "renderer/internal/renderer/renderer_base.h"
#include "renderer/internal/renderer/scanline/render_scanlines.h"
#include "renderer/internal/scanline/scanline_u8.h"

namespace vg::pixfmt {
namespace {

using C = color::RGBA8<color::Linear>;

struct P {
  double x, y;
};

// Hands out one reused buffer that only grows. A returned span is valid until the next call, which
// may reallocate, and it can still hold earlier colours, so the generator must fill all of it.
class Allocator {
 public:
  std::span<C> Allocate(int n) {
    if (static_cast<int>(buf_.size()) < n) buf_.resize(static_cast<std::size_t>(n));
    return std::span<C>(buf_).first(static_cast<std::size_t>(n));
  }

 private:
  std::vector<C> buf_;
};

struct SolidGenerator {
  C colour;
  void Prepare() {}
  // The position is ignored because the colour is the same everywhere.
  void Generate(std::span<C> colours, int, int, int len) {
    for (int i = 0; i < len; ++i) colours[static_cast<std::size_t>(i)] = colour;
  }
};

// The rasteriser's 1/256 grid, rounding half away from zero.
double onGrid(double v) { return std::round(v * 256.0) / 256.0; }

// Area of the polygon inside the unit square at (px, py).
double pixelArea(const std::vector<P>& poly, int px, int py) {
  // Clips the polygon against the four sides of the pixel in turn, each pass working on the result
  // of the one before. A concave polygon may leave edges that run back along a side, but they
  // enclose no area and cancel in the sum. If nothing is left, the loops do not run and the area
  // is 0.
  std::vector<P> cur = poly;
  auto clip = [&](auto inside, auto cross) {
    std::vector<P> out;
    for (std::size_t i = 0; i < cur.size(); ++i) {
      const P a = cur[i], b = cur[(i + 1) % cur.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      // A crossing is computed only when the ends lie on opposite sides of the line. Their
      // coordinates then differ, so the division in atX or atY cannot be by zero.
      if (ia != ib) out.push_back(cross(a, b));
    }
    cur = std::move(out);
  };
  auto atX = [](double x) {
    return [x](P a, P b) { return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  auto atY = [](double y) {
    return [y](P a, P b) { return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  const double x0 = px, x1 = px + 1.0, y0 = py, y1 = py + 1.0;
  clip([&](P p) { return p.x >= x0; }, atX(x0));
  clip([&](P p) { return p.x <= x1; }, atX(x1));
  clip([&](P p) { return p.y >= y0; }, atY(y0));
  clip([&](P p) { return p.y <= y1; }, atY(y1));
  double twice = 0;
  for (std::size_t i = 0; i < cur.size(); ++i) {
    const P a = cur[i], b = cur[(i + 1) % cur.size()];
    // The shoelace sum gives twice the signed area. Its sign depends on the winding direction,
    // which the absolute value removes; a full pixel sums to 2 or -2 and yields 1.
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

// The vertices lie on the circle, so the expected area is that of the inscribed polygon. The first
// point is not repeated at the end, since both users close the outline themselves.
std::vector<P> circle(double cx, double cy, double r, int segments) {
  std::vector<P> out;
  for (int i = 0; i < segments; ++i) {
    const double t = 2 * std::numbers::pi * i / segments;
    out.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return out;
}

// Every shape lies inside this canvas, so the pixel areas add up to the area of the whole polygon.
constexpr int kSize = 48;

// Draws the polygon in `colour` onto a transparent canvas through `Fmt`.
template <typename Fmt>
std::vector<uint8_t> draw(const std::vector<P>& poly, C colour) {
  std::vector<uint8_t> bytes(4 * kSize * kSize, 0);
  buffer::RenderingBuffer<uint8_t> rbuf;
  rbuf.Attach(bytes, kSize, kSize, 4 * kSize);
  Fmt fmt(rbuf);
  renderer::RendererBase<Fmt, C> ren(fmt);
  rasterizer::RasterizerScanlineAA<> ras;
  // The polygon needs at least one point, because poly[0] is read unchecked.
  ras.MoveToD(poly[0].x, poly[0].y);
  for (std::size_t i = 1; i < poly.size(); ++i) ras.LineToD(poly[i].x, poly[i].y);
  ras.ClosePolygon();
  scanline::ScanlineU8 sl;
  Allocator alloc;
  SolidGenerator gen{colour};
  renderer::scanline::RenderScanlinesAA(ras, sl, ren, alloc, gen);
  return bytes;
}

struct Shape {
  const char* name;
  std::vector<P> points;
};

// The fractional vertices make edges cut through pixels at many different coverages.
std::vector<Shape> shapes() {
  return {
      {"triangle", {{3.3, 2.7}, {44.6, 10.2}, {12.1, 45.9}}},
      {"circle", circle(24.3, 23.7, 19.2, 72)},
      {"small circle", circle(10.5, 30.25, 2.6, 16)},
      {"concave arrow", {{4.2, 4.1}, {40.7, 20.3}, {4.9, 43.6}, {16.3, 21.8}}},
  };
}

TEST(RenderPolygon, CoverageMatchesExactArea) {
  static_assert(renderer::PixelFormat<PixFmtRGBA32Pre, C>);
  static_assert(renderer::PixelFormat<PixFmtRGBA32Plain, C>);
  static_assert(renderer::PixelFormat<PixFmtRGBA32PlainFixed, C>);
  const C colour{200, 100, 50, 255};
  for (const Shape& s : shapes()) {
    std::vector<P> grid;
    // The expected area uses rounded points while draw gets the original ones, because the
    // rasteriser does its own rounding. Without this the two would describe slightly different
    // polygons.
    for (P p : s.points) grid.push_back({onGrid(p.x), onGrid(p.y)});
    const auto pre = draw<PixFmtRGBA32Pre>(s.points, colour);
    const auto plain = draw<PixFmtRGBA32Plain>(s.points, colour);
    const auto fixed = draw<PixFmtRGBA32PlainFixed>(s.points, colour);
    double total = 0, drawn = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const double area = pixelArea(grid, x, y);
        total += area;
        const uint8_t* p = pre.data() + 4 * (y * kSize + x);
        // The colour is opaque and the canvas starts transparent, so the stored alpha is the
        // coverage itself.
        const int a = p[3];
        drawn += a / 255.0;
        // The rasteriser's coverage scale: a full pixel is 256, stored as 255.
        const double want = std::min(256 * area, 255.0);
        // Half a pixel should give about 128, and two levels of deviation are allowed.
        ASSERT_NEAR(a, want, 2.0) << s.name << " at " << x << "," << y;
        // Premultiplied: the colour scaled by the coverage.
        ASSERT_EQ(p[0], color::RGBA8Multiply(200, static_cast<uint8_t>(a))) << s.name;
        ASSERT_EQ(p[1], color::RGBA8Multiply(100, static_cast<uint8_t>(a))) << s.name;
        ASSERT_EQ(p[2], color::RGBA8Multiply(50, static_cast<uint8_t>(a))) << s.name;
        // Straight formats store the same alpha and, where covered, about
        // the colour itself.
        for (const auto* img : {&plain, &fixed}) {
          const uint8_t* q = img->data() + 4 * (y * kSize + x);
          ASSERT_EQ(q[3], a) << s.name;
          if (a >= 16) {
            // Rounding errors in a straight colour grow as alpha falls, so the tolerance does too:
            // about 1.8 at alpha 255 and 13.5 at 16. Fainter pixels are not compared.
            ASSERT_NEAR(q[0], 200, 200.0 / a + 1) << s.name << " at " << x << "," << y;
          }
        }
      }
    }
    // The sum catches a small bias in one direction that would pass the tolerance of each single
    // pixel.
    EXPECT_NEAR(drawn, total, 0.01 * total) << s.name;
  }
}

}  // namespace
}  // namespace vg::pixfmt
