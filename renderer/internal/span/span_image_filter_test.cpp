/*
 * Runs the image span filters and the affine resampler over tiny in-memory images and compares the
 * pixels with values worked out by hand. Row chains the pieces for a plain filter: an interpolator
 * over the matrix, a base joining source, interpolator and optional weight table, then the
 * generator under test. These are linked by pointers, so they have to stay alive until Generate
 * returns. The resampling cases put a further object on the base and call Prepare before using it.
 * TestSource keeps a read cursor that Span places and NextX and NextY move.
 */
#include "renderer/internal/span/span_image_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "renderer/internal/span/span_interpolator.h"
#include "renderer/internal/transform/trans_affine.h"

namespace vg::span {
namespace {

// An edge-clamping RGBA source over a small image, with optional holes.
class TestSource {
 public:
  TestSource(int w, int h, std::vector<RGBA8> px) : w_(w), h_(h), px_(std::move(px)) {}
  // The returned view points into buf_, which the next fetch overwrites, so a caller has to use
  // the four bytes before moving on. The length argument is ignored, since pixels are fetched one
  // at a time.
  std::span<const uint8_t> Span(int x, int y, int) {
    x_ = x0_ = x;
    y_ = y;
    return Fetch();
  }
  std::span<const uint8_t> NextX() {
    ++x_;
    return Fetch();
  }
  // Goes back to the column given to Span, so a kernel is walked row by row: Span, NextX across,
  // NextY, NextX across again.
  std::span<const uint8_t> NextY() {
    ++y_;
    x_ = x0_;
    return Fetch();
  }
  // Has to agree with the R, G, B, A order in which Fetch fills buf_.
  ChannelOrder OrderType() const { return {}; }
  // When set, a read outside the image yields an empty view instead of the nearest edge pixel.
  bool missing_outside = false;

 private:
  std::span<const uint8_t> Fetch() {
    if (missing_outside && (x_ < 0 || y_ < 0 || x_ >= w_ || y_ >= h_)) return {};
    const int x = std::clamp(x_, 0, w_ - 1);
    const int y = std::clamp(y_, 0, h_ - 1);
    const RGBA8 c = px_[static_cast<size_t>(y * w_ + x)];
    buf_ = {c.R, c.G, c.B, c.A};
    return buf_;
  }
  int w_, h_;
  std::vector<RGBA8> px_;
  int x_ = 0, y_ = 0, x0_ = 0;
  std::array<uint8_t, 4> buf_{};
};

// Colours stay at or below alpha, so cutting colour to alpha cannot alter them. Pixel (2, 1) has
// alpha 128 + 32 + 1 = 161 and becomes {155, 80, 7, 161}. Width must not exceed 8, as 16 * 8 would
// carry alpha past 255.
std::vector<RGBA8> Pattern(int w, int h) {
  std::vector<RGBA8> px;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto a = static_cast<uint8_t>(128 + 16 * x + y);
      px.push_back(RGBA8{static_cast<uint8_t>(a - 3 * x), static_cast<uint8_t>(a / 2),
                         static_cast<uint8_t>(7 * y), a});
    }
  }
  return px;
}

using Interp = SpanInterpolatorLinear<transform::TransAffine>;
using Base = SpanImageFilter<TestSource, Interp>;

// The result starts as zeroed pixels, so a generator that writes nothing leaves RGBA8{}
// throughout.
template <template <typename, typename> class Gen>
std::vector<RGBA8> Row(TestSource& src, const transform::TransAffine& m, int x, int y, int n,
                       const image::ImageFilterLUT* lut = nullptr) {
  Interp in(&m, 8);
  Base base(&src, &in, lut);
  Gen<TestSource, Interp> gen(&base);
  std::vector<RGBA8> out(static_cast<size_t>(n));
  gen.Generate(out, x, y);
  return out;
}

// Under the identity each sample falls exactly on a pixel, with no fraction left over. The
// neighbours then get no weight, and the four filters must agree to the last bit.
TEST(SpanImageFilter, IdentityReproducesTheSource) {
  const int w = 6, h = 5;
  auto px = Pattern(w, h);
  TestSource src(w, h, px);
  transform::TransAffine id;
  auto lut = image::NewImageFilterLUTWithFilter(image::BilinearFilter{}, true);
  for (int y = 0; y < h; ++y) {
    auto bil = Row<SpanImageFilterRGBABilinear>(src, id, 0, y, w);
    auto nn = Row<SpanImageFilterRGBANN>(src, id, 0, y, w);
    auto t22 = Row<SpanImageFilterRGBA2x2>(src, id, 0, y, w, &lut);
    auto gen = Row<SpanImageFilterRGBA>(src, id, 0, y, w, &lut);
    for (int x = 0; x < w; ++x) {
      const RGBA8 want = px[static_cast<size_t>(y * w + x)];
      EXPECT_EQ(bil[x], want) << x << "," << y;
      EXPECT_EQ(nn[x], want) << x << "," << y;
      EXPECT_EQ(t22[x], want) << x << "," << y;
      EXPECT_EQ(gen[x], want) << x << "," << y;
    }
  }
}

// The first three channel sums are odd, so the average is a tie: 10 + 11 gives 11, 21 + 40 gives
// 31 and 200 + 99 gives 150. Truncation would give 10, 30 and 149.
TEST(SpanImageFilterRGBABilinear, HalfwayRoundsUp) {
  std::vector<RGBA8> px = {{10, 21, 200, 255}, {11, 40, 99, 255}};
  TestSource src(2, 1, px);
  transform::TransAffine shift(1, 0, 0, 1, 0.5, 0);  // fx = 128, fy = 0
  auto out = Row<SpanImageFilterRGBABilinear>(src, shift, 0, 0, 1);
  EXPECT_EQ(out[0], (RGBA8{11, 31, 150, 255}));  // (a + b + 1) >> 1
}

// Weights that added up to slightly less than one would darken white to 254. Using f / 3
// vertically makes the two fractions differ, so all four neighbours take part with unequal
// weights.
TEST(SpanImageFilterRGBABilinear, WhiteStaysWhiteAtAnyFraction) {
  TestSource src(2, 2, std::vector<RGBA8>(4, RGBA8{255, 255, 255, 255}));
  for (double f : {0.1, 0.37, 0.5, 0.93}) {
    transform::TransAffine m(1, 0, 0, 1, f, f / 3);
    for (auto c : Row<SpanImageFilterRGBABilinear>(src, m, 0, 0, 2)) {
      EXPECT_EQ(c, (RGBA8{255, 255, 255, 255}));
    }
  }
}

TEST(SpanImageFilterRGBANN, MissingPixelIsTransparent) {
  TestSource src(1, 1, {RGBA8{1, 2, 3, 4}});
  src.missing_outside = true;
  transform::TransAffine id;
  // Pixels 1 and 2 lie past the single source column, where the source returns an empty view that
  // has no bytes to index.
  auto out = Row<SpanImageFilterRGBANN>(src, id, 0, 0, 3);
  EXPECT_EQ(out[0], (RGBA8{1, 2, 3, 4}));
  EXPECT_EQ(out[1], RGBA8{});
}

// A table whose side lobes are negative: flat regions stay flat, edges go
// below zero and are cut, colour above alpha is cut to alpha.
TEST(SpanImageFilterRGBA, ClampsNegativeLobesAndColourAboveAlpha) {
  std::vector<RGBA8> px(8, RGBA8{0, 0, 0, 0});
  px[1] = RGBA8{255, 255, 255, 255};
  px[4] = RGBA8{255, 255, 255, 255};
  TestSource src(8, 1, px);
  auto lut = image::NewImageFilterLUTWithFilter(image::NewLanczosFilter(4), true);
  // Samples halfway between pixels: pixels 1 and 4 lie 1.5 away from the
  // sample of pixel 2, in the first negative lobe.
  transform::TransAffine m(1, 0, 0, 1, 0.5, 0);
  auto out = Row<SpanImageFilterRGBA>(src, m, 0, 0, 8, &lut);
  for (auto c : out) {
    EXPECT_LE(c.R, c.A);
    EXPECT_LE(c.G, c.A);
  }
  EXPECT_EQ(out[2], RGBA8{});
  // Pixel 0 samples midway between pixels 0 and 1, so white pixel 1 is only 0.5 away, in the
  // positive main lobe.
  EXPECT_GT(out[0].A, 100);

  // Red 200 over alpha 100 is not a valid premultiplied colour. The image is flat, so filtering
  // keeps both values and only the cut can lower red. Red is compared with the resulting alpha,
  // which may itself be off by a little rounding.
  TestSource bright(2, 1, {RGBA8{200, 10, 10, 100}, RGBA8{200, 10, 10, 100}});
  auto cut = Row<SpanImageFilterRGBA>(bright, transform::TransAffine(), 0, 0, 1, &lut);
  EXPECT_NEAR(cut[0].A, 100, 2);
  EXPECT_EQ(cut[0].R, cut[0].A);
}

// The source pixel is non-zero, so any write would show against the zeroed row. A table object
// without weights has to count as no table, just like a null pointer.
TEST(SpanImageFilter, TableFiltersWithoutTableWriteNothing) {
  TestSource src(1, 1, {RGBA8{1, 2, 3, 4}});
  transform::TransAffine id;
  for (auto c : Row<SpanImageFilterRGBA2x2>(src, id, 0, 0, 2)) EXPECT_EQ(c, RGBA8{});
  for (auto c : Row<SpanImageFilterRGBA>(src, id, 0, 0, 2)) EXPECT_EQ(c, RGBA8{});
  image::ImageFilterLUT empty;
  for (auto c : Row<SpanImageFilterRGBA2x2>(src, id, 0, 0, 2, &empty)) EXPECT_EQ(c, RGBA8{});
}

// Scales are in 1/256. A step of 4 source pixels gives 4 * 256 = 1024 and the inverse 256 / 4 =
// 64. Enlarging by a step of 0.5 is held at 256, so the kernel never shrinks below its own size.
TEST(SpanImageResampleAffine, PrepareScales) {
  TestSource src(1, 1, {RGBA8{}});
  struct Case {
    double s;
    int r, rInv;
  };
  for (Case c : {Case{4, 1024, 64}, Case{0.5, 256, 256}, Case{1, 256, 256}}) {
    transform::TransAffine m(c.s, 0, 0, c.s, 0, 0);
    Interp in(&m, 8);
    Base base(&src, &in, nullptr);
    SpanImageResampleAffine<TestSource, Interp> rs(&base);
    rs.Prepare();
    EXPECT_EQ(rs.RX(), c.r);
    EXPECT_EQ(rs.RY(), c.r);
    EXPECT_EQ(rs.RXInv(), c.rInv);
    EXPECT_EQ(rs.RYInv(), c.rInv);
  }
}

// Exact equality under a skewed matrix means the fallback has to use the same coordinates and the
// same rounding as the bilinear filter.
TEST(SpanImageResampleRGBAAffine, WithoutTableIsBilinear) {
  auto px = Pattern(5, 4);
  TestSource src(5, 4, px);
  transform::TransAffine m(0.7, 0.1, -0.2, 0.8, 0.3, 0.9);
  Interp in(&m, 8);
  Base base(&src, &in, nullptr);
  SpanImageResampleAffine<TestSource, Interp> rs(&base);
  SpanImageResampleRGBAAffine<TestSource, Interp> gen(&rs);
  gen.Prepare();
  std::vector<RGBA8> got(5);
  gen.Generate(got, 0, 2);
  EXPECT_EQ(got, Row<SpanImageFilterRGBABilinear>(src, m, 0, 2, 5));
}

// Reducing a flat image keeps its colour; a 4:1 reduction of stripes averages them.
TEST(SpanImageResampleRGBAAffine, AveragesWhenReducing) {
  auto lut = image::NewImageFilterLUTWithFilter(image::BilinearFilter{}, true);
  TestSource flat(16, 16, std::vector<RGBA8>(256, RGBA8{40, 80, 120, 200}));
  transform::TransAffine m(4, 0, 0, 4, 0, 0);
  Interp in(&m, 8);
  Base base(&flat, &in, &lut);
  SpanImageResampleAffine<TestSource, Interp> rs(&base);
  SpanImageResampleRGBAAffine<TestSource, Interp> gen(&rs);
  // Prepare comes first because it turns the 4:1 matrix into the scales used for filtering.
  gen.Prepare();
  std::vector<RGBA8> got(4);
  gen.Generate(got, 0, 1);
  for (auto c : got) {
    EXPECT_NEAR(c.R, 40, 1);
    EXPECT_NEAR(c.A, 200, 1);
  }

  // The width of 64 is even, so i % 2 depends on the column alone and gives vertical stripes of 0
  // and 200, with mean 100.
  std::vector<RGBA8> stripes;
  // Wide enough that no tap reaches the clamped edge.
  for (int i = 0; i < 64 * 16; ++i) stripes.push_back(i % 2 ? RGBA8{200, 200, 200, 200} : RGBA8{0, 0, 0, 0});
  TestSource striped(64, 16, stripes);
  Base base2(&striped, &in, &lut);
  SpanImageResampleAffine<TestSource, Interp> rs2(&base2);
  SpanImageResampleRGBAAffine<TestSource, Interp> gen2(&rs2);
  gen2.Prepare();
  // Pixel 1 samples around 4 * 1.5 = 6. Pixel 0 would sample around 2, where a kernel widened four
  // times crosses the left edge.
  gen2.Generate(got, 1, 1);
  for (auto c : got) EXPECT_NEAR(c.A, 100, 8) << int(c.R) << " " << int(c.A);
}

// Begin puts the interpolator at 100 * 256 = 25600. An empty span must return before starting it
// again at (0, 0), which would lose that position.
TEST(SpanImageFilter, EmptySpanLeavesTheInterpolator) {
  TestSource src(1, 1, {RGBA8{}});
  transform::TransAffine id;
  Interp in(&id, 8);
  in.Begin(100, 100, 1);
  Base base(&src, &in, nullptr);
  SpanImageFilterRGBABilinear<TestSource, Interp> gen(&base);
  gen.Generate(std::span<RGBA8>(), 0, 0);
  int x = 0, y = 0;
  in.Coordinates(&x, &y);
  EXPECT_EQ(x, 25600);
}

}  // namespace
}  // namespace vg::span
