// The row kernels' route for scaled images against the general image path:
// the same drawings, with the route pinned to each table the CPU runs and
// switched off, must leave the same canvas bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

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

// The canvas bytes a drawing leaves with the given table (null: general path).
std::vector<uint8_t> Render(const imagespan::Kernels* k, int w, int h,
                            const std::function<void(Draw2D&)>& draw) {
  imagespan::PinKernels(k);
  std::vector<uint8_t> canvas(4 * static_cast<size_t>(w) * static_cast<size_t>(h));
  Draw2D d;
  d.Attach(canvas, w, h, 4 * w);
  draw(d);
  return canvas;
}

void ExpectSameOnEveryTable(int w, int h, const std::function<void(Draw2D&)>& draw) {
  Unpin unpin;
  const std::vector<uint8_t> want = Render(nullptr, w, h, draw);
  for (const imagespan::Kernels* k : Supported()) {
    const std::vector<uint8_t> got = Render(k, w, h, draw);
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
      const transform::TransAffine mtx(sx, shy, 0, sy, uni(-40, 40), uni(-40, 40));
      Interp interp(&mtx, span::defaultSubpixelShift);
      imagePixelFormat source(&img);
      Base base(&source, &interp, nullptr);
      span::SpanImageFilterRGBABilinear<imagePixelFormat, Interp> reference(&base);
      std::vector<const uint8_t*> rows;
      for (int y = 0; y < ih; ++y) rows.push_back(source.RowPtr(y).data());
      bilinearRowsGenerator<Interp> gen(&base, rows, iw, k);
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
