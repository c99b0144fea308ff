/*
 * Tests the public renderer from the outside: canvas ownership, image wrapping and conversion, the
 * numeric values of the public names, and the mapping of filter numbers onto the facade. Most
 * drawing tests go through NewContext, draw, and read the bytes back through GetImage. The last
 * test pins whole frames by hash, so a change of a single output byte at one of its sizes shows up
 * there, while the smaller tests help to locate the cause.
 */
#include "renderer/vg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "renderer/internal/draw2d/draw2d.h"

namespace vg {
namespace {

// A standard image of fixed pixels over the given bounds.
class TestImage : public StandardImage {
 public:
  // A plain function pointer is enough because the tests pass lambdas without captures. It
  // receives the source's own coordinates, not ones counted from the corner of the bounds.
  TestImage(Rect bounds, RGBA64 (*at)(int, int)) : bounds_(bounds), at_(at) {}
  Rect Bounds() const override { return bounds_; }
  RGBA64 At(int x, int y) const override { return at_(x, y); }

 private:
  Rect bounds_;
  RGBA64 (*at_)(int, int);
};

TEST(Context, OwnsZeroedCanvasBytes) {
  Context ctx = NewContext(344, 296);
  EXPECT_EQ(ctx.Width(), 344);
  EXPECT_EQ(ctx.Height(), 296);
  const Image& img = ctx.GetImage();
  EXPECT_EQ(img.Width(), 344);
  EXPECT_EQ(img.Height(), 296);
  EXPECT_EQ(img.Stride(), 344 * 4);
  // 344 * 296 pixels * 4 bytes = 407296, so the rows carry no padding.
  ASSERT_EQ(img.Data().size(), 407296u);
  for (uint8_t b : img.Data()) ASSERT_EQ(b, 0);
  // The image, the attached buffer and the canvas are the same bytes.
  EXPECT_EQ(img.Data().data(), ctx.GetDraw2D().AttachedBuffer().data());
  EXPECT_EQ(ctx.GetDraw2D().AttachedStride(), 344 * 4);
}

TEST(Context, ClearFillsEveryPixel) {
  Context ctx = NewContext(7, 5);
  ctx.Clear(Color{30, 40, 50, 255});
  const auto data = ctx.GetImage().Data();
  for (size_t i = 0; i < data.size(); i += 4) {
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    ASSERT_EQ((Color{data[i], data[i + 1], data[i + 2], data[i + 3]}), (Color{30, 40, 50, 255}));
  }
}

TEST(Context, MovedContextKeepsDrawingIntoItsBytes) {
  Context moved = NewContext(4, 4);
  Context ctx = std::move(moved);
  ctx.Clear(Color{1, 2, 3, 255});
  // Byte 4 * 5 + 2 is the third channel of pixel 5, which is (1, 1) on a canvas 4 wide. The view
  // must still reach the canvas bytes after the move.
  EXPECT_EQ(ctx.GetImage().Data()[4 * 5 + 2], 3);
}

TEST(Context, DrawsAnImageInPlace) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 48 * 48; ++i) {
    // Red is the pixel index modulo 256 and green is the row, so a shifted or transposed draw
    // changes the values checked below.
    px.insert(px.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 48), 7, 255});
  }
  const Image dial = NewImage(px, 48, 48, 48 * 4);
  Context ctx = NewContext(64, 64);
  ctx.Clear(Color{9, 9, 9, 255});
  // The target is 48 x 48 at scale 1, so each source pixel lands on exactly one canvas pixel. The
  // assertion passes when no error is returned.
  ASSERT_FALSE(ctx.GetDraw2D().TransformImageSimple(&dial, 10, 12, 58, 60));
  const auto data = ctx.GetImage().Data();
  auto at = [&data](int x, int y) {
    const size_t i = static_cast<size_t>((y * 64 + x) * 4);
    return Color{data[i], data[i + 1], data[i + 2], data[i + 3]};
  };
  EXPECT_EQ(at(10, 12), (Color{0, 0, 7, 255}));
  // Source pixel (5, 3) has index 3 * 48 + 5 = 149, which still fits a byte.
  EXPECT_EQ(at(10 + 5, 12 + 3), (Color{static_cast<uint8_t>(3 * 48 + 5), 3, 7, 255}));
  // The columns just outside the target, 9 and 58, keep the background: the right edge is
  // exclusive.
  EXPECT_EQ(at(9, 12), (Color{9, 9, 9, 255}));
  EXPECT_EQ(at(58, 59), (Color{9, 9, 9, 255}));
}

TEST(Context, NonPositiveSizeHasNoPixels) {
  Context ctx = NewContext(-3, 10);
  EXPECT_TRUE(ctx.GetImage().Data().empty());
  // Clearing must also work when there is nothing to fill.
  ctx.Clear(Color{1, 1, 1, 1});
}

TEST(Draw2D, NoImageIsAnError) {
  // Nothing is attached here, so the missing image has to be reported without a canvas.
  Draw2D d = NewDraw2D();
  const errs::Error err = d.TransformImageSimple(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(err.Message(), "image is nil");
}

TEST(NewImageFromStandardImage, PacksTheHighBytes) {
  TestImage src({10, 20, 13, 22}, [](int x, int y) -> StandardImage::RGBA64 {
    // The first pixel is half transparent and premultiplied; 0x8080 has the high byte 128, so its
    // colour must come through without being divided by alpha.
    if (x == 10 && y == 20) return {0x8080, 0, 0, 0x8080};
    // The high bytes are the coordinates themselves, which proves that At is called with the
    // offset of the bounds. Blue, 0x12ff, tells truncation (0x12) from rounding (0x13).
    return {static_cast<uint16_t>(x << 8), static_cast<uint16_t>(y << 8), 0x12ff, 0xffff};
  });
  const Image img = NewImageFromStandardImage(src);
  EXPECT_EQ(img.Width(), 3);
  EXPECT_EQ(img.Height(), 2);
  EXPECT_EQ(img.Stride(), 12);
  const auto d = img.Data();
  ASSERT_EQ(d.size(), 24u);
  EXPECT_EQ((std::vector<uint8_t>(d.begin(), d.begin() + 4)), (std::vector<uint8_t>{128, 0, 0, 128}));
  // Pixel (12, 21) is the last one.
  EXPECT_EQ((std::vector<uint8_t>(d.end() - 4, d.end())), (std::vector<uint8_t>{12, 21, 0x12, 255}));
}

TEST(NewImageFromStandardImage, EmptyBoundsGiveNoBytes) {
  // The width is 0 but the height is 4: one empty side is enough to leave no bytes.
  TestImage src({5, 5, 5, 9}, [](int, int) { return StandardImage::RGBA64{}; });
  const Image img = NewImageFromStandardImage(src);
  EXPECT_EQ(img.Width(), 0);
  EXPECT_TRUE(img.Data().empty());
  Context ctx = NewContext(4, 4);
  // Drawing an image without pixels is no error, unlike drawing a null image.
  EXPECT_FALSE(ctx.GetDraw2D().TransformImageSimple(&img, 0, 0, 4, 4));
}

TEST(PublicNames, CarryTheirValues) {
  struct Case {
    int name;
    int value;
  };
  const Case cases[] = {
      {BlendAlpha, 0},       {BlendSrcOver, 4},         {BlendExclusion, 24},
      {NoFilter, 0},         {Blackman144, 9},          {ImageFilterNoFilter, 0},
      {ImageFilterBlackman144, 9}, {ImageFilterSpline36, 8}, {FilterLanczos, 15},
      {NoResample, 0},       {ResampleOnZoomOut, 2},    {AffineImageResamplePreferFiltered, 1},
      {ResampleBicubic, 2},  {Solid, 0},                {LinearGradient, 1},
      {RadialGradient, 2},   {CapRound, 2},             {JoinBevel, 3},
      {AlignCenter, 2},      {AlignTop, 1},             {VectorFontCache, 1},
      {FillWithLineColor, 3}, {CounterClockwise, 1},    {Anisotropic, 14},
      {XMaxYMax, 23},        {FilterNoFilter, 0},       {FilterBilinear, 1},
      {FilterSpline16, 7},   {FilterBlackman144, 9},    {FilterHamming, 10},
      {FilterMitchell, 11},  {FilterBessel, 13},        {FilterSinc, 14},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, c.value);
  EXPECT_EQ(PathCmdEndPoly, 8u);
  EXPECT_EQ(GSVPathCmdLineTo, 2u);
}

TEST(Context, FilterNamesSelectTheirFilters) {
  struct Case {
    int root;
    int facade;
    int diameter;
  };
  // The rows run in order on one Context, so filter state carries over from row to row. The first
  // column holds public numbers and the second facade names, which matters for Mitchell, Sinc and
  // Lanczos, where the two numberings differ.
  const Case cases[] = {
      {FilterBilinear, draw2d::Bilinear, 2}, {FilterHanning, draw2d::Hanning, 2},
      {FilterBlackman, draw2d::Blackman, 8}, {FilterHamming, draw2d::Hamming, 2},
      {FilterMitchell, draw2d::Mitchell, 4}, {FilterGaussian, draw2d::Gaussian, 4},
      {FilterBessel, draw2d::Bessel, 8},     {FilterSinc, draw2d::Sinc, 8},
      {FilterLanczos, draw2d::Lanczos, 8},   {FilterNoFilter, draw2d::NoFilter, 8},
  };
  Context ctx = NewContext(4, 4);
  for (const Case& c : cases) {
    ctx.SetImageFilter(c.root);
    EXPECT_EQ(ctx.GetDraw2D().Facade().GetImageFilter(), c.facade) << c.root;
    EXPECT_EQ(ctx.GetDraw2D().Facade().FilterLUT().Diameter(), c.diameter) << c.root;
  }
  // Lanczos and sinc of the same radius differ in their weights.
  ctx.SetImageFilter(FilterLanczos);
  const auto lanczos = ctx.GetDraw2D().Facade().FilterLUT().WeightArray();
  // The weights are copied before the filter changes, so the comparison does not depend on whether
  // the table is reused.
  const std::vector<int16_t> l(lanczos.begin(), lanczos.end());
  ctx.SetImageFilter(FilterSinc);
  const auto sinc = ctx.GetDraw2D().Facade().FilterLUT().WeightArray();
  EXPECT_NE(l, std::vector<int16_t>(sinc.begin(), sinc.end()));
}

// The editor's painting pass at the sizes its content scales give, over
// images like its own: 24 dial frames of 48 x 48 and 24 caption tiles of
// 48 x 16, opaque, and once more translucent (premultiplied, some pixels
// transparent). The hashes pin every frame's bytes.
TEST(Context, EditorFramesKeepTheirBytes) {
  // The seed is fixed and std::mt19937 yields the same sequence on every platform. Adding,
  // dropping or reordering a draw from it changes the tiles after that point, and with them the
  // hashes.
  std::mt19937 rng(344296);
  auto tile = [&rng](int w, int h, bool opaque) {
    std::vector<uint8_t> px(4 * static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < px.size(); i += 4) {
      // An opaque tile draws no number for alpha because || stops early. Otherwise about a third
      // of the pixels are opaque, a quarter of the rest (a sixth of all) are transparent, and the
      // others take a random alpha.
      const uint8_t a = opaque || rng() % 3 == 0 ? 255 : rng() % 4 == 0 ? 0 : rng() & 255;
      // The modulus keeps each colour at or below alpha, as premultiplied pixels require: alpha 0
      // allows only 0, and alpha 255 allows 0 to 255.
      for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(rng() % (a + 1u));
      px[i + 3] = a;
    }
    return px;
  };
  // Entries 0 to 47 are the opaque set and 48 to 95 the translucent one, each with its 24 dials
  // before its 24 captions.
  std::vector<std::vector<uint8_t>> bytes;
  for (bool opaque : {true, false}) {
    for (int i = 0; i < 24; ++i) bytes.push_back(tile(48, 48, opaque));
    for (int i = 0; i < 24; ++i) bytes.push_back(tile(48, 16, opaque));
  }
  auto frameHash = [&bytes](int set, int w, int h) {
    Context ctx = NewContext(w, h);
    ctx.Clear(Color{88, 109, 116, 255});
    ctx.GetDraw2D().Scale(static_cast<double>(w) / 344, static_cast<double>(h) / 296);
    // At the logical width the context keeps its default filter, so the factor 1 row covers a
    // different filter setting from the others.
    if (w != 344) ctx.SetImageFilter(FilterBilinear);
    for (int i = 0; i < 48; ++i) {
      const bool dial = i < 24;
      const std::vector<uint8_t>& px = bytes[static_cast<size_t>(48 * set + i)];
      const Image img = NewImage(px, 48, dial ? 48 : 16, 48 * 4);
      // Six columns 56 apart and four rows 72 apart, with captions 48 below their dials. Tile 30
      // is a caption in column 0, row 1: x = 8, y = 72 + 8 + 48 = 128.
      const double x = i % 6 * 56 + 8, y = i % 24 / 6 * 72 + 8 + (dial ? 0 : 48);
      EXPECT_FALSE(ctx.GetDraw2D().TransformImageSimple(&img, x, y, x + 48, y + (dial ? 48 : 16)));
    }
    // The unsigned product wraps modulo 2^64, and the order of the bytes counts.
    uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (uint8_t b : ctx.GetImage().Data()) hash = (hash ^ b) * 1099511628211u;
    return hash;
  };
  struct Case {
    double factor;
    uint64_t opaque, translucent;
  };
  const Case cases[] = {
      {0.5, 0x00a969f295fef023, 0xb7be34768b27bf87},
      {0.75, 0x44f6c6a39d542231, 0xf82e73b5739f7ac6},
      {1, 0xfd184f48b3406cbb, 0x117b2b3abe3cf5c4},
      {1.1, 0x8efb144e8480d371, 0x7b5ed1811b6a6164},
      {1.25, 0x28d10d44996d2ead, 0x57aa07740671f302},
      {1.5, 0x8b55f90bbffc0ea7, 0xf397b71f47c099ec},
      {1.75, 0x4a3619dc42da4676, 0xeb16189e6de3a909},
      {2, 0x3df6eb66610d258b, 0x16c74f85b3adb4ae},
      {2.5, 0xfcf5e56bd718a007, 0xa16acf54a22fe502},
      {3, 0x080960d6624e1506, 0xe9c1098b14cc6259},
      {3.3, 0x616952b79fa95a1a, 0x890e2ba2479b1678},
      {4, 0xcb7a3e0ead3dcd92, 0xc0387bffc7672c92},
  };
  for (const Case& c : cases) {
    // Each side is rounded on its own: factor 1.1 gives 378 x 326 from 378.4 x 325.6, so the
    // horizontal and vertical scales differ slightly.
    const int w = static_cast<int>(std::round(344 * c.factor));
    const int h = static_cast<int>(std::round(296 * c.factor));
    // Each call builds a fresh Context, so nothing carries over from the opaque frame to the
    // translucent one.
    const uint64_t got[2] = {frameHash(0, w, h), frameHash(1, w, h)};
    EXPECT_EQ(got[0], c.opaque) << c.factor << " opaque";
    EXPECT_EQ(got[1], c.translucent) << c.factor << " translucent";
  }
}

}  // namespace
}  // namespace vg
