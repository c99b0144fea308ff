/*
 * Draws small images into in-memory RGBA canvases through the facade and compares the resulting
 * bytes with values worked out in the test itself. The usual path is Pattern bytes wrapped in an
 * Image, a Canvas handed to Attach, an optional ClearAll for the background, a draw call, then At
 * to read pixels back. Attach resets the transform and the filter, so Scale and ImageFilter have
 * to come after it. Draw calls return an error that tests false on success. The last tests bypass
 * the facade and feed the blend mode mapping and the span generator directly.
 */
#include "renderer/internal/draw2d/draw2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vg::draw2d {
namespace {

struct Canvas {
  // The bytes start at zero, so a pixel that nothing has drawn on reads back as Color{}. Rows are
  // packed without padding, hence the stride of w * 4 passed to Attach.
  Canvas(int w, int h) : w(w), h(h), bytes(static_cast<size_t>(w * h * 4)) {}
  Color At(int x, int y) const {
    const size_t i = static_cast<size_t>((y * w + x) * 4);
    return Color{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
  }
  int w, h;
  std::vector<uint8_t> bytes;
};

// An opaque image whose neighbouring pixels differ.
std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> b;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The cast wraps modulo 256: at (47, 47) the sum is 376 and 120 is stored.
      b.push_back(static_cast<uint8_t>(x * 5 + y * 3));
      b.push_back(static_cast<uint8_t>((x * y) % 251));
      b.push_back(static_cast<uint8_t>(255 - x * 4));
      // Full alpha makes a drawn pixel replace the background, which lets the tests compare for
      // equality without modelling a blend.
      b.push_back(255);
    }
  }
  return b;
}

// Does no bounds check, so x and y must lie inside the image, and rows must be packed at w * 4
// bytes.
Color PixelOf(const std::vector<uint8_t>& img, int w, int x, int y) {
  const size_t i = static_cast<size_t>((y * w + x) * 4);
  return Color{img[i], img[i + 1], img[i + 2], img[i + 3]};
}

TEST(Draw2D, ImageAtItsSizeLandsPixelForPixel) {
  const auto px = Pattern(48, 48);
  // Image only views px, so the vector has to outlive every draw that uses it.
  Image img(px, 48, 48, 48 * 4);
  Canvas c(64, 64);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 64, 64, 64 * 4);
  d->ClearAll(Color{10, 20, 30, 255});
  ASSERT_FALSE(d->TransformImageSimple(&img, 8, 8, 56, 56));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The destination is half-open: 8 to 56 is 48 pixels, so the scale is 1 and canvas pixel (8,
      // 8) shows image pixel (0, 0).
      const bool inside = x >= 8 && x < 56 && y >= 8 && y < 56;
      const Color want = inside ? PixelOf(px, 48, x - 8, y - 8) : Color{10, 20, 30, 255};
      ASSERT_EQ(c.At(x, y), want) << x << "," << y;
    }
  }
}

// Bilinear sampling at 2x, computed from the pixel-centre geometry: canvas
// pixel X samples the image at (X + 0.5) / 2 - 0.5 in image pixel centres.
Color Upscaled(const std::vector<uint8_t>& img, int w, int h, int X, int Y) {
  auto fixed = [](int P) {
    const double p = (P + 0.5) / 2.0 - 0.5;
    const int sub = static_cast<int>(std::lround(p * 256));
    // Floor rather than integer division, because positions left of the first pixel centre are
    // negative. X = 0 gives p = -0.25 and sub = -64, hence lo = -1 and a fraction of 192; X = 1
    // gives lo = 0 and a fraction of 64.
    const int lo = static_cast<int>(std::floor(sub / 256.0));
    return std::pair{lo, sub - lo * 256};
  };
  const auto [x0, fx] = fixed(X);
  const auto [y0, fy] = fixed(Y);
  auto at = [&](int x, int y, int k) {
    // Neighbours outside the image repeat its edge. For X = 0 both columns, -1 and 0, become 0, so
    // the edge colour comes out unmixed horizontally.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return static_cast<int64_t>(img[static_cast<size_t>((y * w + x) * 4 + k)]);
  };
  uint8_t out[4];
  for (int k = 0; k < 4; ++k) {
    const int64_t v = at(x0, y0, k) * (256 - fx) * (256 - fy) + at(x0 + 1, y0, k) * fx * (256 - fy) +
                      at(x0, y0 + 1, k) * (256 - fx) * fy + at(x0 + 1, y0 + 1, k) * fx * fy;
    // The four weights add up to 256 * 256 = 65536, so the shift by 16 normalises the sum and
    // adding 32768 first rounds to nearest.
    out[k] = static_cast<uint8_t>((v + 32768) >> 16);
  }
  return Color{out[0], out[1], out[2], out[3]};
}

// At 2x the fractions alternate between 192 and 64, so no sample falls on a source pixel and every
// result is truly interpolated. The image fills 96 of the 100 canvas pixels, leaving a margin that
// must keep the background.
TEST(Draw2D, ImageAtTwiceItsSizeIsTheBilinearUpscale) {
  const auto px = Pattern(48, 48);
  Image img(px, 48, 48, 48 * 4);
  Canvas c(100, 100);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 100, 100, 100 * 4);
  d->ClearAll(Color{0, 0, 0, 255});
  d->Scale(2, 2);
  d->ImageFilter(Bilinear);
  ASSERT_FALSE(d->TransformImageSimple(&img, 0, 0, 48, 48));
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) ASSERT_EQ(c.At(x, y), Upscaled(px, 48, 48, x, y)) << x << "," << y;
  }
  EXPECT_EQ(c.At(96, 10), (Color{0, 0, 0, 255}));
  EXPECT_EQ(c.At(10, 97), (Color{0, 0, 0, 255}));
}

TEST(Draw2D, TranslucentImageBlendsPremultiplied) {
  const std::vector<uint8_t> px(4 * 4 * 4, 0);
  std::vector<uint8_t> half = px;
  for (size_t i = 0; i < half.size(); i += 4) {
    half[i] = 100;  // premultiplied red at alpha 128
    half[i + 3] = 128;
  }
  Image img(half, 4, 4, 16);
  Canvas c(4, 4);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 4, 4, 16);
  d->ClearAll(Color{0, 0, 200, 255});
  ASSERT_FALSE(d->TransformImageSimple(&img, 0, 0, 4, 4));
  // prelerp: 100 + 0 - 0; blue 200 - 200 * 128 / 255; alpha stays full.
  EXPECT_EQ(c.At(2, 2), (Color{100, 0, 100, 255}));
}

TEST(Draw2D, SourceRectangleBeyondTheImage) {
  const auto px = Pattern(4, 4);
  Image img(px, 4, 4, 16);
  Canvas c(8, 8);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 8, 8, 32);
  // A successful draw first, so that the path and canvas hold something the failing call could
  // disturb.
  ASSERT_FALSE(d->TransformImageSimple(&img, 0, 0, 2, 2));
  const auto before = c.bytes;
  const unsigned records = d->Path().TotalVertices();
  const double lastX = d->Path().LastX();
  // The right source edge, 5, exceeds the image width of 4. The error must come before any change
  // to the path or the pixels.
  const errs::Error err = d->TransformImage(&img, 0, 0, 5, 4, 4, 4, 8, 8);
  EXPECT_TRUE(err.Is(ErrInvalidSourceRect));
  EXPECT_EQ(err.Message(), "invalid source rectangle bounds");
  EXPECT_EQ(c.bytes, before);
  EXPECT_EQ(d->Path().TotalVertices(), records);
  EXPECT_EQ(d->Path().LastX(), lastX);
  EXPECT_TRUE(d->TransformImage(&img, -1, 0, 4, 4, 0, 0, 1, 1).Is(ErrInvalidSourceRect));
}

TEST(Draw2D, ErrorTexts) {
  EXPECT_EQ(ErrImageNil.Message(), "image is nil");
  EXPECT_EQ(ErrInvalidSourceRect.Message(), "invalid source rectangle bounds");
  EXPECT_EQ(ErrImageBufferNil.Message(), "image or image buffer is nil");
  EXPECT_EQ(ErrParallelogram.Message(), "parallelogram must have exactly 6 elements");
  EXPECT_EQ(ErrPipelineUninitialized.Message(), "render pipeline is not initialized");

  auto d = NewDraw2D();
  EXPECT_TRUE(d->TransformImageSimple(nullptr, 0, 0, 1, 1).Is(ErrImageNil));
  EXPECT_TRUE(d->TransformImage(nullptr, 0, 0, 1, 1, 0, 0, 1, 1).Is(ErrImageNil));
  // A default Image is a valid pointer without a rendering buffer, which gives a different error
  // from a null pointer.
  Image none;
  const errs::Error err = d->TransformImageSimple(&none, 0, 0, 1, 1);
  EXPECT_TRUE(err.Is(ErrImageBufferNil));
  EXPECT_EQ(d->Path().TotalVertices(), 5u);  // the rectangle is already built
}

// Without a canvas, clearing and drawing are silent no-ops rather than errors.
TEST(Draw2D, NeverAttachedDrawsNothing) {
  const auto px = Pattern(4, 4);
  Image img(px, 4, 4, 16);
  auto d = NewDraw2D();
  EXPECT_FALSE(d->HasCanvas());
  d->ClearAll(Color{1, 2, 3, 4});
  EXPECT_FALSE(d->TransformImageSimple(&img, 0, 0, 4, 4));
}

TEST(Draw2D, DegenerateDrawsDoNothing) {
  const auto px = Pattern(4, 4);
  Image img(px, 4, 4, 16);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double sx, sy;  // scale applied first
    int srcX2;      // source rectangle right edge
    double dx1, dx2;
  };
  // Only the x axis is degenerate in each case; y keeps its full 0 to 4 range. These inputs count
  // as success with nothing drawn, unlike a source rectangle outside the image, which is an error.
  const Case cases[] = {
      {"empty source", 1, 1, 0, 0, 4},
      {"empty destination", 1, 1, 4, 2, 2},
      {"zero scale", 0, 1, 4, 0, 4},
      {"NaN scale", nan, 1, 4, 0, 4},
      {"infinite scale", inf, 1, 4, 0, 4},
      {"NaN destination", 1, 1, 4, nan, 4},
  };
  for (const Case& k : cases) {
    Canvas c(8, 8);
    auto d = NewDraw2D();
    d->Attach(c.bytes, 8, 8, 32);
    d->ClearAll(Color{5, 6, 7, 255});
    const auto before = c.bytes;
    d->Scale(k.sx, k.sy);
    EXPECT_FALSE(d->TransformImage(&img, 0, 0, k.srcX2, 4, k.dx1, 0, k.dx2, 4)) << k.name;
    EXPECT_EQ(c.bytes, before) << k.name;
  }
}

TEST(Draw2D, ClearAllIgnoresTheClipBox) {
  Canvas c(5, 3);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 5, 3, 20);
  d->ClipBox(1, 1, 2, 2);
  // The colour is stored as given, without multiplying it by its alpha of 40.
  d->ClearAll(Color{10, 20, 30, 40});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, y), (Color{10, 20, 30, 40}));
}

TEST(Draw2D, ClipBoxLimitsImages) {
  const auto px = Pattern(8, 8);
  Image img(px, 8, 8, 32);
  Canvas c(8, 8);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 8, 8, 32);
  d->ClipBox(2, 2, 6, 6);
  ASSERT_FALSE(d->TransformImageSimple(&img, 0, 0, 8, 8));
  // Column 1 lies left of the clip box and keeps the canvas's initial zeros.
  EXPECT_EQ(c.At(1, 3), Color{});
  EXPECT_EQ(c.At(3, 3), PixelOf(px, 8, 3, 3));
}

TEST(Draw2D, ScaleAndWorldToScreen) {
  Canvas c(4, 4);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 4, 4, 16);
  d->Scale(2, 2);
  EXPECT_DOUBLE_EQ(d->WorldToScreenScalar(1), 2);
  d->Attach(c.bytes, 4, 4, 16);  // back to the identity
  EXPECT_DOUBLE_EQ(d->WorldToScreenScalar(1), 1);
  d->Scale(2, 1);
  // The scalar is the root mean square of the two axis scales: sqrt((4 + 1) / 2) = 1.5811. A plain
  // average would give 1.5.
  EXPECT_DOUBLE_EQ(d->WorldToScreenScalar(1), 1.5811388300841895);
}

TEST(Draw2D, DefaultCoverageTableIsTheIdentity) {
  Canvas c(2, 2);
  auto d = NewDraw2D();
  d->Attach(c.bytes, 2, 2, 8);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(d->RasterizerGamma()[static_cast<size_t>(i)], i);
}

TEST(Draw2D, ImageFilterTables) {
  auto d = NewDraw2D();
  EXPECT_EQ(d->GetImageFilter(), Bilinear);
  EXPECT_EQ(d->FilterLUT().Diameter(), 2);
  EXPECT_EQ(d->FilterLUT().WeightArray()[256], 16320);

  struct Case {
    int filter;
    int diameter;
  };
  // 17 and -3 name no filter: the number is still reported back, but the table has diameter 2.
  // Since 17 follows Lanczos with its 8, this shows the table is replaced, whereas NoFilter below
  // leaves it alone.
  for (Case k : {Case{Hanning, 2}, Case{Bicubic, 4}, Case{Spline36, 6}, Case{Blackman, 8},
                 Case{Kaiser, 2}, Case{Bessel, 8}, Case{Mitchell, 4}, Case{Sinc, 8},
                 Case{Lanczos, 8}, Case{17, 2}, Case{-3, 2}}) {
    d->ImageFilter(k.filter);
    EXPECT_EQ(d->GetImageFilter(), k.filter);
    EXPECT_EQ(d->FilterLUT().Diameter(), k.diameter) << k.filter;
  }
  d->ImageFilter(Lanczos);
  d->ImageFilter(NoFilter);
  EXPECT_EQ(d->GetImageFilter(), NoFilter);
  EXPECT_EQ(d->FilterLUT().Diameter(), 8);  // kept from before

  // Attach selects the bilinear filter again.
  std::vector<uint8_t> bytes(16);
  d->Attach(bytes, 2, 2, 8);
  EXPECT_EQ(d->GetImageFilter(), Bilinear);
  EXPECT_EQ(d->FilterLUT().Diameter(), 2);
  EXPECT_EQ(d->FilterLUT().WeightArray()[256], 16320);
}

// Every filter draws an opaque flat image as that flat colour, up to the
// rounding of the table weights.
TEST(Draw2D, EveryFilterKeepsAFlatImage) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 16; ++i) px.insert(px.end(), {90, 140, 200, 255});
  Image img(px, 4, 4, 16);
  // Relies on the filter constants being consecutive from NoFilter to Lanczos. Wide kernels reach
  // past the 4-pixel image, where clamping to the edge supplies the same flat colour.
  for (int f = NoFilter; f <= Lanczos; ++f) {
    Canvas c(12, 12);
    auto d = NewDraw2D();
    d->Attach(c.bytes, 12, 12, 48);
    d->Scale(3, 3);
    d->ImageFilter(f);
    ASSERT_FALSE(d->TransformImageSimple(&img, 0, 0, 4, 4));
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const Color got = c.At(x, y);
        EXPECT_NEAR(got.R, 90, 2) << f;
        EXPECT_NEAR(got.B, 200, 2) << f;
        EXPECT_NEAR(got.A, 255, 2) << f;
      }
    }
  }
}

TEST(Draw2D, BlendModeToCompOp) {
  // The listed modes from 1 to 24 map to mode - 1, while 0, 25 and -1 fall back to 3.
  const std::pair<int, int> want[] = {{0, 3}, {1, 0}, {4, 3}, {24, 23}, {25, 3}, {-1, 3}, {14, 13}};
  for (auto [mode, op] : want) EXPECT_EQ(blendModeToCompOp(mode), op) << mode;
}

// A sample generator with a fixed colour.
struct FixedSample {
  Color c;
  // Fills the whole span it is handed and ignores the position, so the number of colours written
  // is decided by the caller.
  void Generate(std::span<Color> out, int, int) {
    for (Color& o : out) o = c;
  }
};

TEST(imageSpanGenerator, CompositesAndScalesByTheBlendColour) {
  FixedSample s{Color{100, 50, 0, 200}};
  std::vector<Color> out(3);

  // With BlendDst and a blend alpha of 255 the samples pass through unchanged; the 9s have no
  // effect.
  imageSpanGenerator<FixedSample> plain(&s, BlendDst, Color{9, 9, 9, 255});
  EXPECT_FALSE(plain.HasCompOp());
  plain.Generate(out, 0, 0, 2);
  EXPECT_EQ(out[0], s.c);
  EXPECT_EQ(out[2], Color{});  // only `length` colours

  imageSpanGenerator<FixedSample> faded(&s, BlendDst, Color{0, 0, 0, 128});
  faded.Generate(out, 0, 0, 3);
  // All four premultiplied channels are scaled by 128 / 255: 100 becomes 50, 50 becomes 25 and 200
  // becomes 100.
  EXPECT_EQ(out[1], (Color{50, 25, 0, 100}));

  // Source-over of opaque green onto each sampled colour gives green.
  imageSpanGenerator<FixedSample> over(&s, BlendSrcOver, Color{0, 255, 0, 255});
  EXPECT_TRUE(over.HasCompOp());
  over.Generate(out, 0, 0, 3);
  EXPECT_EQ(out[0], (Color{0, 255, 0, 255}));

  // A null sampler must be tolerated; the check is simply that Generate returns.
  imageSpanGenerator<FixedSample> none(nullptr, BlendDst, Color{});
  none.Generate(out, 0, 0, 3);
}

}  // namespace
}  // namespace vg::draw2d
