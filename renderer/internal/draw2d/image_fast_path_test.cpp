// The row kernels' route for scaled images against the general image path:
// the same drawings, with the route pinned to each table the CPU runs and
// switched off, must leave the same canvas bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "renderer/internal/buffer/rendering_buffer.h"
#include "renderer/internal/conv/vertex_records_testing.h"
#include "renderer/internal/draw2d/draw2d.h"
#include "renderer/internal/draw2d/image_fast_path.h"
#include "renderer/internal/imagespan/imagespan.h"
#include "renderer/internal/simd/simd.h"

namespace vg::draw2d {
namespace {

std::vector<const imagespan::Kernels*> Supported() {
  std::vector<const imagespan::Kernels*> out{&imagespan::genericKernels};
  if (simd::DetectFeatures().HasAVX2) out.push_back(&imagespan::avx2Kernels);
  return out;
}

struct Unpin {
  ~Unpin() { imagespan::UnpinKernels(); }
};

// How a test canvas is attached: its rows top-down or bottom-up, and its
// bytes cut short (the last rows missing or partial) or not.
struct Canvas {
  bool bottomUp = false;
  size_t shortBy = 0;
};

// The canvas bytes a drawing leaves with the given table (null: general path).
std::vector<uint8_t> Render(const imagespan::Kernels* k, int w, int h,
                            const std::function<void(Draw2D&)>& draw, Canvas c = {}) {
  imagespan::PinKernels(k);
  std::vector<uint8_t> canvas(4 * static_cast<size_t>(w) * static_cast<size_t>(h));
  Draw2D d;
  d.Attach(std::span(canvas).first(canvas.size() - std::min(c.shortBy, canvas.size())), w, h,
           c.bottomUp ? -4 * w : 4 * w);
  draw(d);
  return canvas;
}

void ExpectSameOnEveryTable(int w, int h, const std::function<void(Draw2D&)>& draw, Canvas c = {}) {
  Unpin unpin;
  const std::vector<uint8_t> want = Render(nullptr, w, h, draw, c);
  for (const imagespan::Kernels* k : Supported()) {
    const std::vector<uint8_t> got = Render(k, w, h, draw, c);
    ASSERT_EQ(got.size(), want.size());
    size_t first = 0;
    while (first < got.size() && got[first] == want[first]) ++first;
    EXPECT_EQ(first, got.size()) << k->name << ": first differing byte " << first << " (pixel "
                                 << first / 4 % static_cast<size_t>(w) << ", "
                                 << first / 4 / static_cast<size_t>(w) << ")";
  }
}

std::vector<uint8_t> Opaque(int w, int h, int seed) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) {
    px.insert(px.end(), {static_cast<uint8_t>(i * 3 + seed), static_cast<uint8_t>(i / w + seed),
                         static_cast<uint8_t>(seed * 7), 255});
  }
  return px;
}

// The editor's frame: 24 dials of 48 x 48 and 24 captions of 48 x 16 on the
// logical 344 x 296, at scales 1, 2 and 4.
TEST(ImageFastPath, EditorFrameIsByteIdentical) {
  const std::vector<uint8_t> dialBytes = Opaque(48, 48, 1);
  const std::vector<uint8_t> captionBytes = Opaque(48, 16, 2);
  const Image dial(dialBytes, 48, 48, 48 * 4);
  const Image caption(captionBytes, 48, 16, 48 * 4);
  for (int scale : {1, 2, 3, 4}) {
    SCOPED_TRACE(scale);
    const int w = 344 * scale, h = 296 * scale;
    ExpectSameOnEveryTable(w, h, [&](Draw2D& d) {
      d.ClearAll(Color{32, 32, 36, 255});
      d.Scale(w / 344.0, h / 296.0);
      d.ImageFilter(Bilinear);
      for (int i = 0; i < 24; ++i) {
        const double x = 8 + (i % 6) * 56, y = 8 + (i / 6) * 72;
        ASSERT_FALSE(d.TransformImageSimple(&dial, x, y, x + 48, y + 48));
        ASSERT_FALSE(d.TransformImageSimple(&caption, x, y + 48, x + 48, y + 64));
      }
    });
  }
}

// Random images (sizes, colours, alpha, row order) drawn through random
// scales, flips and translations, with random sub-rectangles and clip boxes.
TEST(ImageFastPath, RandomScaledImagesAreByteIdentical) {
  std::mt19937 rng(2024);
  auto uni = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  for (int trial = 0; trial < 250; ++trial) {
    SCOPED_TRACE(trial);
    const int iw = 1 + static_cast<int>(rng() % 40), ih = 1 + static_cast<int>(rng() % 40);
    const int kind = trial % 3;  // opaque, premultiplied, any bytes
    std::vector<uint8_t> px(4 * static_cast<size_t>(iw) * static_cast<size_t>(ih));
    for (size_t i = 0; i < px.size(); i += 4) {
      const uint8_t a = kind == 0 || rng() % 3 == 0 ? 255 : rng() % 5 == 0 ? 0 : rng();
      for (int c = 0; c < 3; ++c) {
        px[i + c] = static_cast<uint8_t>(kind == 2 ? rng() : a == 0 ? 0 : rng() % (a + 1));
      }
      px[i + 3] = a;
    }
    const bool bottomUp = rng() % 4 == 0;
    const Image img(px, iw, ih, bottomUp ? -4 * iw : 4 * iw);
    const int w = 8 + static_cast<int>(rng() % 180), h = 8 + static_cast<int>(rng() % 180);
    const int sx1 = static_cast<int>(rng() % static_cast<unsigned>(iw));
    const int sy1 = static_cast<int>(rng() % static_cast<unsigned>(ih));
    const int sx2 = sx1 + 1 + static_cast<int>(rng() % static_cast<unsigned>(iw - sx1));
    const int sy2 = sy1 + 1 + static_cast<int>(rng() % static_cast<unsigned>(ih - sy1));
    double dx1 = uni(-20, w), dy1 = uni(-20, h);
    double dx2 = dx1 + uni(1, 3 * w), dy2 = dy1 + uni(1, 3 * h);
    if (rng() % 5 == 0) std::swap(dx1, dx2);
    if (rng() % 5 == 0) std::swap(dy1, dy2);
    const double scaleX = rng() % 2 ? 1.0 : uni(0.3, 5), scaleY = rng() % 2 ? 1.0 : uni(0.3, 5);
    const bool clip = rng() % 3 == 0;
    const double cx1 = uni(-10, w), cy1 = uni(-10, h), cx2 = uni(0, w + 10), cy2 = uni(0, h + 10);
    const Color background{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                           static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
    ExpectSameOnEveryTable(w, h, [&](Draw2D& d) {
      d.ClearAll(background);
      d.ImageFilter(Bilinear);
      d.Scale(scaleX, scaleY);
      if (clip) d.ClipBox(cx1, cy1, cx2, cy2);
      ASSERT_FALSE(d.TransformImage(&img, sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2));
      // A second image over the first blends onto drawn pixels.
      ASSERT_FALSE(d.TransformImageSimple(&img, dy1, dx1, dy1 + (dx2 - dx1) / 2, dx1 + dy2 - dy1));
    });
  }
}

// An image of random bytes: opaque (kind 0), premultiplied with transparent
// pixels (1), or any bytes (2).
std::vector<uint8_t> RandomImage(std::mt19937& rng, int w, int h, int kind) {
  std::vector<uint8_t> px(4 * static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < px.size(); i += 4) {
    const uint8_t a = kind == 0 || rng() % 3 == 0 ? 255 : rng() % 5 == 0 ? 0 : rng();
    for (int c = 0; c < 3; ++c) {
      px[i + c] = static_cast<uint8_t>(kind == 2 ? rng() : a == 0 ? 0 : rng() % (a + 1));
    }
    px[i + 3] = a;
  }
  return px;
}

// Images drawn into rectangles on whole pixels (the outline goes without the
// rasteriser), at scales that keep them there, most of them at scale 1 and
// at their own size (every sample on a source pixel): partly off the canvas,
// flipped, under clip boxes, onto canvases whose rows are bottom-up or
// whose bytes are cut short.
TEST(ImageFastPath, PixelAlignedImagesAreByteIdentical) {
  std::mt19937 rng(4242);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    const int iw = 1 + static_cast<int>(rng() % 30), ih = 1 + static_cast<int>(rng() % 30);
    const std::vector<uint8_t> px = RandomImage(rng, iw, ih, trial % 3);
    const Image img(px, iw, ih, rng() % 4 == 0 ? -4 * iw : 4 * iw);
    const int w = 4 + static_cast<int>(rng() % 100), h = 4 + static_cast<int>(rng() % 100);
    const int sx1 = static_cast<int>(rng() % static_cast<unsigned>(iw));
    const int sy1 = static_cast<int>(rng() % static_cast<unsigned>(ih));
    const int sx2 = sx1 + 1 + static_cast<int>(rng() % static_cast<unsigned>(iw - sx1));
    const int sy2 = sy1 + 1 + static_cast<int>(rng() % static_cast<unsigned>(ih - sy1));
    const double scales[] = {1, 1, 1, 2, 3, 4, 0.5, 1.5};
    const double scale = scales[rng() % 8];
    // Whole logical pixels; often the source's own width or height or both,
    // which at scale 1 puts the samples on source columns or rows.
    double dx1 = static_cast<int>(rng() % 80) - 30, dy1 = static_cast<int>(rng() % 80) - 30;
    const bool ownWidth = rng() % 3 != 0, ownHeight = rng() % 3 != 0;
    double dx2 = dx1 + (ownWidth ? sx2 - sx1 : 1 + static_cast<int>(rng() % 60));
    double dy2 = dy1 + (ownHeight ? sy2 - sy1 : 1 + static_cast<int>(rng() % 60));
    if (scale == 0.5 || scale == 1.5) {
      dx1 *= 2, dy1 *= 2, dx2 *= 2, dy2 *= 2;
    }
    if (rng() % 6 == 0) std::swap(dx1, dx2);
    if (rng() % 6 == 0) std::swap(dy1, dy2);
    const bool clip = rng() % 3 == 0;
    const double cx1 = rng() % 50, cy1 = rng() % 50, cx2 = rng() % 120, cy2 = rng() % 120;
    Canvas canvas;
    canvas.bottomUp = rng() % 5 == 0;
    if (rng() % 5 == 0) canvas.shortBy = rng() % (4 * static_cast<size_t>(w) * 3);
    const Color background{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                           static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
    ExpectSameOnEveryTable(
        w, h,
        [&](Draw2D& d) {
          d.ClearAll(background);
          d.Scale(scale, scale);
          if (clip) d.ClipBox(cx1, cy1, cx2, cy2);
          ASSERT_FALSE(d.TransformImage(&img, sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2));
          ASSERT_FALSE(d.TransformImageSimple(&img, dx1 + 3, dy1 - 2, dx1 + 3 + iw, dy1 - 2 + ih));
        },
        canvas);
  }
}

// The outline the rasteriser would receive, as a list of vertex records.
class recordSource {
 public:
  explicit recordSource(std::vector<conv::testing::Rec> recs) : recs_(std::move(recs)) {}
  void Rewind(unsigned) { next_ = 0; }
  basics::PathCommand Vertex(double* x, double* y) {
    if (next_ >= recs_.size()) return basics::PathCmdStop;
    const conv::testing::Rec& r = recs_[next_++];
    *x = r.x;
    *y = r.y;
    return r.cmd;
  }

 private:
  std::vector<conv::testing::Rec> recs_;
  size_t next_ = 0;
};

TEST(AlignedRect, FindsOnlyRectanglesOnPixelCorners) {
  using basics::PathCmdEndPoly, basics::PathCmdLineTo, basics::PathCmdMoveTo,
      basics::PathFlagsClose, basics::PathCmdStop;
  constexpr basics::PathCommand close = PathCmdEndPoly | PathFlagsClose;
  auto quad = [&](double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                  double y3) {
    return std::vector<conv::testing::Rec>{{x0, y0, PathCmdMoveTo},
                                           {x1, y1, PathCmdLineTo},
                                           {x2, y2, PathCmdLineTo},
                                           {x3, y3, PathCmdLineTo},
                                           {0, 0, close}};
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<conv::testing::Rec> recs;
    std::optional<pixelRect> want;
  };
  const Case cases[] = {
      {"along x first", quad(8, 8, 56, 8, 56, 56, 8, 56), pixelRect{8, 8, 56, 56}},
      {"along y first", quad(8, 8, 8, 56, 56, 56, 56, 8), pixelRect{8, 8, 56, 56}},
      {"reversed", quad(56, 56, 8, 56, 8, 8, 56, 8), pixelRect{8, 8, 56, 56}},
      {"negative corners", quad(-20, -3, 4, -3, 4, 9, -20, 9), pixelRect{-20, -3, 4, 9}},
      {"empty", quad(5, 5, 5, 5, 5, 9, 5, 9), pixelRect{5, 5, 5, 9}},
      // Rounded to 1/256 pixel as the rasteriser rounds, the corner is whole.
      {"rounds onto a corner", quad(7.999999, 8, 56, 8, 56, 56, 7.999999, 56),
       pixelRect{8, 8, 56, 56}},
      {"off a corner", quad(8.004, 8, 56, 8, 56, 56, 8.004, 56), std::nullopt},
      {"half pixels", quad(8.5, 8, 56.5, 8, 56.5, 56, 8.5, 56), std::nullopt},
      {"sheared", quad(8, 8, 56, 9, 56, 57, 8, 56), std::nullopt},
      {"too tall", quad(0, 0, 4, 0, 4, 1 << 19, 0, 1 << 19), std::nullopt},
      {"too far", quad(0, 0, 1 << 23, 0, 1 << 23, 4, 0, 4), std::nullopt},
      {"not a number", quad(nan, 8, 56, 8, 56, 56, nan, 56), std::nullopt},
      {"open",
       {{8, 8, PathCmdMoveTo},
        {56, 8, PathCmdLineTo},
        {56, 56, PathCmdLineTo},
        {8, 56, PathCmdLineTo}},
       std::nullopt},
      {"triangle",
       {{8, 8, PathCmdMoveTo}, {56, 8, PathCmdLineTo}, {56, 56, PathCmdLineTo}, {0, 0, close}},
       std::nullopt},
      {"two contours",
       {{8, 8, PathCmdMoveTo},
        {56, 8, PathCmdLineTo},
        {56, 56, PathCmdLineTo},
        {8, 56, PathCmdLineTo},
        {0, 0, close},
        {8, 8, PathCmdMoveTo},
        {9, 8, PathCmdLineTo}},
       std::nullopt},
      {"no vertices", {{0, 0, PathCmdStop}}, std::nullopt},
  };
  for (const Case& c : cases) {
    recordSource src(c.recs);
    const std::optional<pixelRect> got = alignedRect(src);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->x1, c.want->x1) << c.what;
    EXPECT_EQ(got->y1, c.want->y1) << c.what;
    EXPECT_EQ(got->x2, c.want->x2) << c.what;
    EXPECT_EQ(got->y2, c.want->y2) << c.what;
  }
}

// The painter against the general span blend (the bilinear filter's
// colours through the base renderer) on spans anywhere, clipped or not,
// with covers, without and with all covers equal, over transforms that put
// every sample on a source pixel and ones that do not.
TEST(ImageFastPath, PainterMatchesTheGeneralSpanBlend) {
  using Interp = span::SpanInterpolatorLinear<transform::TransAffine>;
  using Base = span::SpanImageFilter<imagePixelFormat, Interp>;
  using Adapter = bilinearSpanPainter<Interp>::Adapter;
  std::mt19937 rng(31);
  for (const imagespan::Kernels* k : Supported()) {
    SCOPED_TRACE(k->name);
    for (int trial = 0; trial < 120; ++trial) {
      const int iw = 1 + static_cast<int>(rng() % 20), ih = 1 + static_cast<int>(rng() % 20);
      const std::vector<uint8_t> px = RandomImage(rng, iw, ih, trial / 4 % 3);
      const Image img(px, iw, ih, 4 * iw);
      const int tx = static_cast<int>(rng() % 40) - 20, ty = static_cast<int>(rng() % 40) - 20;
      transform::TransAffine mtx(1, 0, 0, 1, tx, ty);
      if (trial % 4 == 1) mtx = transform::TransAffine(0.37, 0, 0, 0.5, tx + 0.3, ty);
      if (trial % 4 == 2) mtx = transform::TransAffine(1, 0, 0, 0.5, tx, ty);  // columns only
      if (trial % 4 == 3) mtx = transform::TransAffine(1, 0.1, 0, 1, tx, ty);  // rows change
      const int w = 60, h = 40;
      std::vector<uint8_t> base(4 * w * h);
      for (auto& b : base) b = static_cast<uint8_t>(rng());
      std::vector<uint8_t> want = base, got = base;
      buffer::RenderingBuffer<uint8_t> wantBuf, gotBuf;
      // Some trials cut the canvas short: its last rows go the general way.
      const size_t cut = trial % 5 == 0 ? 4 * w * 3 + 10 : 0;
      wantBuf.Attach(std::span(want).first(want.size() - cut), w, h, 4 * w);
      gotBuf.Attach(std::span(got).first(got.size() - cut), w, h, 4 * w);
      pixfmt::PixFmtRGBA32Pre wantPf(wantBuf), gotPf(gotBuf);
      Adapter wantRen(wantPf), gotRen(gotPf);
      if (trial % 2 == 0) {
        const int x1 = static_cast<int>(rng() % 30), y1 = static_cast<int>(rng() % 20);
        wantRen.ClipBox(x1, y1, x1 + 25, y1 + 15);
        gotRen.ClipBox(x1, y1, x1 + 25, y1 + 15);
      }
      Interp interp(&mtx, span::defaultSubpixelShift);
      imagePixelFormat source(&img);
      Base filterBase(&source, &interp, nullptr);
      span::SpanImageFilterRGBABilinear<imagePixelFormat, Interp> reference(&filterBase);
      imageFastScratch scratch;
      for (int y = 0; y < ih; ++y) scratch.rows.push_back(source.RowPtr(y).data());
      bilinearRowsGenerator<Interp> gen(&filterBase, scratch, iw, k);
      bilinearSpanPainter<Interp> painter(gotRen, gotPf, gen, k, scratch);
      for (int s = 0; s < 40; ++s) {
        const int x = static_cast<int>(rng() % 90) - 20, y = static_cast<int>(rng() % 50) - 5;
        const int n = 1 + static_cast<int>(rng() % 70);
        std::vector<uint8_t> covers(static_cast<size_t>(n));
        const int mode = static_cast<int>(rng() % 3);  // covers, none, all equal
        const uint8_t cover = rng() % 2 ? 255 : static_cast<uint8_t>(rng());
        for (auto& c : covers)
          c = mode == 2 ? cover : static_cast<uint8_t>(rng() % 2 ? 255 : rng());
        std::vector<Color> colors(static_cast<size_t>(n));
        reference.Generate(colors, x, y);
        const renderer::Covers cv = mode == 1 ? renderer::Covers() : renderer::Covers(covers);
        wantRen.BlendColorHspan(x, y, n, colors, cv, mode == 1 ? cover : covers[0]);
        painter.Paint(x, y, n, mode == 1 ? nullptr : covers.data(), covers.size(),
                      mode == 1 ? cover : covers[0]);
        ASSERT_EQ(got, want) << "trial " << trial << " span " << s << " at " << x << ", " << y
                             << " len " << n << " mode " << mode;
      }
    }
  }
}

// The generator alone against the bilinear filter, on spans in any order,
// repeated and not, over transforms with and without a vertical shear.
TEST(ImageFastPath, GeneratorMatchesTheBilinearFilterOnAnySpans) {
  using Interp = span::SpanInterpolatorLinear<transform::TransAffine>;
  using Base = span::SpanImageFilter<imagePixelFormat, Interp>;
  std::mt19937 rng(99);
  auto uni = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  for (const imagespan::Kernels* k : Supported()) {
    SCOPED_TRACE(k->name);
    for (int trial = 0; trial < 60; ++trial) {
      const int iw = 1 + static_cast<int>(rng() % 30), ih = 1 + static_cast<int>(rng() % 30);
      std::vector<uint8_t> px(4 * static_cast<size_t>(iw) * static_cast<size_t>(ih));
      for (auto& b : px) b = static_cast<uint8_t>(rng());
      const Image img(px, iw, ih, 4 * iw);
      const double sx = (rng() % 2 ? 1 : -1) * uni(0.05, 3);
      const double sy = (rng() % 2 ? 1 : -1) * uni(0.05, 3);
      const double shy = trial % 4 == 3 ? uni(-0.2, 0.2) : 0.0;
      transform::TransAffine mtx(sx, shy, 0, sy, uni(-40, 40), uni(-40, 40));
      // Integer translations: every sample on a source pixel, spans reaching
      // past the image's edges.
      if (trial % 4 == 2) {
        mtx =
            transform::TransAffine(1, 0, 0, 1, std::round(uni(-40, 40)), std::round(uni(-40, 40)));
      }
      Interp interp(&mtx, span::defaultSubpixelShift);
      imagePixelFormat source(&img);
      Base base(&source, &interp, nullptr);
      span::SpanImageFilterRGBABilinear<imagePixelFormat, Interp> reference(&base);
      imageFastScratch scratch;
      for (int y = 0; y < ih; ++y) scratch.rows.push_back(source.RowPtr(y).data());
      bilinearRowsGenerator<Interp> gen(&base, scratch, iw, k);
      int x = 0, y = 0, len = 1;
      for (int s = 0; s < 80; ++s) {
        switch (rng() % 3) {
          case 0:  // a new span anywhere
            x = static_cast<int>(rng() % 300) - 100;
            y = static_cast<int>(rng() % 300) - 100;
            len = 1 + static_cast<int>(rng() % 200);
            break;
          case 1: ++y; break;  // the next row, same ends
          default: break;      // the same span again
        }
        std::vector<Color> want(static_cast<size_t>(len)), got(want.size());
        reference.Generate(want, x, y);
        gen.Generate(got, x, y, len);
        ASSERT_EQ(0, std::memcmp(want.data(), got.data(), 4 * want.size()))
            << "trial " << trial << " span " << s << " at " << x << ", " << y << " len " << len;
      }
    }
  }
}

}  // namespace
}  // namespace vg::draw2d
