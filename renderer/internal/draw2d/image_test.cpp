/*
 * Checks how imagePixelFormat serves an Image's pixels to the span filters, and how
 * baseRendererAdapter passes drawing on to a pixel format. Span sets a position and NextX and
 * NextY step from it, so a Span call has to come before a walk, and two walks at once need two
 * accessors. Coordinates outside the image are clamped to its edge, while rows that cannot be read
 * in full give transparent pixels. Several tests use images whose bytes hold their own column and
 * row, so a wrong read shows where it came from.
 */
#include "renderer/internal/draw2d/image.h"

#include <gtest/gtest.h>

#include <vector>

#include "renderer/internal/draw2d/base_renderer_adapter.h"
#include "renderer/internal/pixfmt/pixfmt_rgba.h"
#include "renderer/internal/span/span_image_filter.h"
#include "renderer/internal/span/span_interpolator.h"
#include "renderer/internal/transform/trans_affine.h"

namespace vg::draw2d {
namespace {

// ASSERT_EQ works only in functions returning void, so the size check here has to be an EXPECT_EQ.
Color Of(std::span<const uint8_t> p) {
  EXPECT_EQ(p.size(), 4u);
  return Color{p[0], p[1], p[2], p[3]};
}

// Pixel i of a row holds (i, row, 0, 255).
std::vector<uint8_t> Rows(int w, int h) {
  std::vector<uint8_t> b;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (uint8_t v : {static_cast<uint8_t>(x), static_cast<uint8_t>(y), uint8_t{0}, uint8_t{255}}) {
        b.push_back(v);
      }
    }
  }
  return b;
}

TEST(imagePixelFormat, OnePixelEverywhere) {
  const std::vector<uint8_t> px = {1, 2, 3, 4};
  Image img(px, 1, 1, 4);
  imagePixelFormat src(&img);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{-5, 100}, std::pair{7, -7}}) {
    EXPECT_EQ(Of(src.Span(x, y, 1)), (Color{1, 2, 3, 4}));
  }
}

TEST(imagePixelFormat, ClampsAndWalks) {
  const auto bytes = Rows(4, 3);
  Image img(bytes, 4, 3, 16);
  imagePixelFormat src(&img);
  // The walk starts at x = -3, so the five samples sit at -3 to 1. Clamped, they read columns 0,
  // 0, 0, 0 and 1, the first from Span and the other four from NextX.
  EXPECT_EQ(Of(src.Span(-3, 1, 5)).R, 0);
  std::vector<int> xs;
  for (int i = 0; i < 4; ++i) xs.push_back(Of(src.NextX()).R);
  EXPECT_EQ(xs, (std::vector<int>{0, 0, 0, 1}));
  // NextY returns to the x given to Span.
  const Color below = Of(src.NextY());
  EXPECT_EQ(below, (Color{0, 2, 0, 255}));
  EXPECT_EQ(Of(src.Span(9, 9, 1)), (Color{3, 2, 0, 255}));

  // GetPixel does not clamp as Span does: a column just outside either edge gives the zero colour.
  EXPECT_EQ(img.GetPixel(-1, 0), Color{});
  EXPECT_EQ(img.GetPixel(4, 0), Color{});
  EXPECT_EQ(img.GetPixel(3, 2), (Color{3, 2, 0, 255}));
  EXPECT_EQ(src.Pixel(3, 2), (Color{3, 2, 0, 255}));
  EXPECT_EQ(src.RowPtr(1).size(), 16u);
  // RowPtr does not clamp either, so the row after the last is empty instead of repeating row 2.
  EXPECT_TRUE(src.RowPtr(3).empty());
}

TEST(imagePixelFormat, ShortRowsReadAsTransparent) {
  const auto bytes = Rows(4, 2);
  Image img(bytes, 4, 2, 8);  // rows of 2 pixels for an image 4 wide
  imagePixelFormat src(&img);
  EXPECT_TRUE(src.RowPtr(0).empty());
  // Column 1 lies within the 8 bytes of the stride, yet it reads as transparent: a row shorter
  // than the width is refused as a whole.
  EXPECT_EQ(Of(src.Span(1, 0, 1)), Color{});
  EXPECT_EQ(Of(src.NextY()), Color{});
}

TEST(imagePixelFormat, BottomUpRows) {
  const auto bytes = Rows(2, 3);  // memory row k holds y = k
  Image img(bytes, 2, 3, -8);
  imagePixelFormat src(&img);
  EXPECT_EQ(Of(src.Span(0, 0, 1)).G, 2);  // row 0 is the last block
  EXPECT_EQ(Of(src.NextY()).G, 1);
  // With a negative stride, y = 2 is the first block in memory, whose pixels were written with y =
  // 0.
  EXPECT_EQ(img.GetPixel(1, 2), (Color{1, 0, 0, 255}));
}

TEST(imagePixelFormat, NoPixelsIsTransparent) {
  Image empty;
  imagePixelFormat src(&empty);
  EXPECT_EQ(Of(src.Span(0, 0, 1)), Color{});
  EXPECT_TRUE(src.RowPtr(0).empty());
  EXPECT_EQ(empty.RenBuf(), nullptr);
  imagePixelFormat none(nullptr);
  EXPECT_EQ(Of(none.Span(0, 0, 1)), Color{});
}

// The accessor without its block read: every sample walks pixel by pixel.
struct WalkOnly {
  // Not owned; the walk moves the position held by the wrapped accessor.
  imagePixelFormat* src;
  std::span<const uint8_t> Span(int x, int y, int len) { return src->Span(x, y, len); }
  std::span<const uint8_t> NextX() { return src->NextX(); }
  std::span<const uint8_t> NextY() { return src->NextY(); }
  span::ChannelOrder OrderType() const { return src->OrderType(); }
};

TEST(imagePixelFormat, BlockReadsGiveTheWalkedBilinear) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 9 * 7; ++i) {
    bytes.insert(bytes.end(), {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11 + 5),
                               static_cast<uint8_t>(255 - i), static_cast<uint8_t>(128 + i)});
  }
  Image img(bytes, 9, 7, 36);
  using Interp = span::SpanInterpolatorLinear<transform::TransAffine>;
  // The third and fifth have a nonzero second term, so the source row changes along a span. The
  // fourth and fifth also run the rows upwards.
  const transform::TransAffine transforms[] = {
      {1, 0, 0, 1, 0, 0}, {0.5, 0, 0, 0.5, -1.3, -0.7}, {0.37, 0.2, -0.15, 0.41, 0.2, 0.9},
      {1.7, 0, 0, -1.2, 3, 8}, {0.9, 0.3, 0.3, -0.9, -2, 6}};
  for (const auto& m : transforms) {
    for (int y = -2; y < 12; ++y) {
      Interp in1(&m, 8), in2(&m, 8);
      // Each filter gets its own accessor and interpolator, since both carry state while a span is
      // generated.
      imagePixelFormat a(&img), b(&img);
      WalkOnly walk{&b};
      span::SpanImageFilter<imagePixelFormat, Interp> base1(&a, &in1, nullptr);
      span::SpanImageFilter<WalkOnly, Interp> base2(&walk, &in2, nullptr);
      span::SpanImageFilterRGBABilinear<imagePixelFormat, Interp> fast(&base1);
      span::SpanImageFilterRGBABilinear<WalkOnly, Interp> slow(&base2);
      std::vector<Color> got(16), want(16);
      // Sixteen pixels from x = -3 reach past both sides of the 9-pixel image under the identity
      // transform, so the comparison includes clamped edges as well as interior samples.
      fast.Generate(got, -3, y);
      slow.Generate(want, -3, y);
      ASSERT_EQ(got, want) << y;
    }
  }
}

TEST(baseRendererAdapter, ForwardsAndReportsThePixelFormatSize) {
  std::vector<uint8_t> bytes(10 * 10 * 4);
  buffer::RenderingBuffer<uint8_t> rbuf;
  rbuf.Attach(bytes, 10, 10, 40);
  auto pf = pixfmt::NewPixFmtRGBA32Pre(rbuf);
  baseRendererAdapter<pixfmt::PixFmtRGBA32Pre, Color> ren(pf);
  // A box reaching past the 10 x 10 canvas is accepted because it overlaps it.
  EXPECT_TRUE(ren.ClipBox(0, 0, 20, 20));
  EXPECT_TRUE(ren.ClipBox(2, 2, 4, 4));
  // The size stays that of the pixel format, whatever the clip box.
  EXPECT_EQ(ren.Width(), 10);
  EXPECT_EQ(ren.Height(), 10);
  ren.CopyPixel(1, 1, Color{9, 9, 9, 9});  // outside the clip box
  ren.CopyPixel(3, 3, Color{9, 9, 9, 9});
  EXPECT_EQ(pf.GetPixel(1, 1), Color{});
  EXPECT_EQ(pf.GetPixel(3, 3), (Color{9, 9, 9, 9}));
  ren.Clear(Color{1, 1, 1, 1});  // whole pixel format
  // Pixel (0, 0) is outside the box set above, which shows that Clear ignores clipping.
  EXPECT_EQ(pf.GetPixel(0, 0), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace vg::draw2d
