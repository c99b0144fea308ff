/*
 * Exercises the compositing pixel format on small canvases whose bytes can be inspected directly.
 * Each test builds a Canvas, wraps its rendering buffer in a plain or premultiplied format with a
 * chosen operator, draws, and compares pixels read from the byte array and not through the format.
 * Covered are raw clears, skipped zero sources, clipping, short cover arrays and the agreement of
 * span and pixel blending.
 */
#include "renderer/internal/pixfmt/pixfmt_composite.h"

#include <gtest/gtest.h>

#include <vector>

#include "renderer/internal/renderer/pixel_format.h"

namespace vg::pixfmt {
namespace {

using Color = color::RGBA8<color::Linear>;
using Covers = PixFmtCompositeRGBA32::Covers;

// Compile-time check that both variants meet the interface the renderer expects.
static_assert(renderer::PixelFormat<PixFmtCompositeRGBA32, Color>);
static_assert(renderer::PixelFormat<PixFmtCompositeRGBA32Pre, Color>);

// Owns the pixels and the buffer attached to them. Drawing goes through rbuf into bytes, so bytes
// must not be resized after Attach.
struct Canvas {
  explicit Canvas(int w, int h, Color fill = Color{}) : bytes(static_cast<size_t>(w * h * 4)) {
    // The stride is 4 * w with no padding, which is why At can compute its index from the width
    // alone.
    rbuf.Attach(bytes, w, h, 4 * w);
    for (size_t i = 0; i < bytes.size(); i += 4) {
      bytes[i] = fill.R;
      bytes[i + 1] = fill.G;
      bytes[i + 2] = fill.B;
      bytes[i + 3] = fill.A;
    }
  }
  Color At(int x, int y) const {
    const size_t i = static_cast<size_t>((y * rbuf.Width() + x) * 4);
    return Color{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
  }
  std::vector<uint8_t> bytes;
  buffer::RenderingBuffer<uint8_t> rbuf;
};

// The colour 200 with alpha 30 is not a valid premultiplied value, so any conversion or clamping
// would show up.
TEST(PixFmtCompositeRGBA, ClearWritesTheBytesUnchanged) {
  for (bool pre : {false, true}) {
    Canvas c(3, 2);
    if (pre) {
      NewPixFmtCompositeRGBA32Pre(c.rbuf, blender::CompOpSrcOver).Clear(Color{200, 10, 20, 30});
    } else {
      NewPixFmtCompositeRGBA32(c.rbuf, blender::CompOpSrcOver).Clear(Color{200, 10, 20, 30});
    }
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(c.At(x, y), (Color{200, 10, 20, 30}));
  }
}

// The clear operator would erase the pixel if it ran. The plain blender skips on alpha 0 even with
// colour 9; the premultiplied one skips when all four channels are 0, and alpha 1 is enough to
// make it run.
TEST(PixFmtCompositeRGBA, ZeroSourceIsSkippedBeforeTheOperator) {
  Canvas c(1, 1, Color{1, 2, 3, 4});
  NewPixFmtCompositeRGBA32(c.rbuf, blender::CompOpClear).BlendPixel(0, 0, Color{9, 9, 9, 0}, 255);
  EXPECT_EQ(c.At(0, 0), (Color{1, 2, 3, 4}));
  NewPixFmtCompositeRGBA32Pre(c.rbuf, blender::CompOpClear).BlendPixel(0, 0, Color{}, 255);
  EXPECT_EQ(c.At(0, 0), (Color{1, 2, 3, 4}));
  NewPixFmtCompositeRGBA32Pre(c.rbuf, blender::CompOpClear).BlendPixel(0, 0, Color{0, 0, 0, 1}, 255);
  EXPECT_EQ(c.At(0, 0), Color{});
}

TEST(PixFmtCompositeRGBA, ColorHspanClipsTheStart) {
  Canvas c(4, 1);
  auto pf = NewPixFmtCompositeRGBA32(c.rbuf, blender::CompOpSrc);
  const std::vector<Color> colors = {{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255},
                                     {5, 5, 5, 255}};
  // Columns -2 and -1 are cut, so the first visible pixel takes the third colour, and column 3
  // lies past the span's end.
  pf.BlendColorHspan(-2, 0, 5, colors, Covers(), 255);
  EXPECT_EQ(c.At(0, 0), colors[2]);
  EXPECT_EQ(c.At(1, 0), colors[3]);
  EXPECT_EQ(c.At(2, 0), colors[4]);
  EXPECT_EQ(c.At(3, 0), Color{});
}

TEST(PixFmtCompositeRGBA, ShortCoversUseTheUniformCover) {
  Canvas c(6, 1, Color{0, 0, 0, 255});
  auto pf = NewPixFmtCompositeRGBA32(c.rbuf, blender::CompOpSrcOver);
  const std::vector<Color> colors(6, Color{255, 255, 255, 255});
  const std::vector<uint8_t> covers = {255, 255, 255, 255};
  // The uniform cover is 0, so pixels 4 and 5, which have no cover entry, must stay black.
  pf.BlendColorHspan(0, 0, 6, colors, Covers(covers), 0);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.At(x, 0), (Color{255, 255, 255, 255})) << x;
  for (int x = 4; x < 6; ++x) EXPECT_EQ(c.At(x, 0), (Color{0, 0, 0, 255})) << x;  // cover 0

  Canvas s(6, 1, Color{0, 0, 0, 255});
  NewPixFmtCompositeRGBA32(s.rbuf, blender::CompOpSrcOver)
      .BlendSolidHspan(0, 0, 6, Color{255, 255, 255, 255}, Covers(covers));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(s.At(x, 0), (Color{255, 255, 255, 255})) << x;
  for (int x = 4; x < 6; ++x) EXPECT_EQ(s.At(x, 0), (Color{0, 0, 0, 255})) << x;
}

// Cover 255 can take the blender's span form while 128 goes through the pixel loop; both must give
// the bytes of BlendPixel.
TEST(PixFmtCompositeRGBA, HlineMatchesPerPixelBlending) {
  for (uint8_t cover : {uint8_t{128}, uint8_t{255}}) {
    Canvas line(5, 1, Color{10, 200, 30, 180});
    Canvas ref(5, 1, Color{10, 200, 30, 180});
    NewPixFmtCompositeRGBA32(line.rbuf, blender::CompOpSrcOver).BlendHline(0, 0, 5, Color{250, 0, 90, 128}, cover);
    auto pf = NewPixFmtCompositeRGBA32(ref.rbuf, blender::CompOpSrcOver);
    for (int x = 0; x < 5; ++x) pf.BlendPixel(x, 0, Color{250, 0, 90, 128}, cover);
    EXPECT_EQ(line.bytes, ref.bytes) << int(cover);
  }
}

TEST(PixFmtCompositeRGBA, OutsideIsIgnored) {
  Canvas c(2, 2, Color{7, 7, 7, 7});
  auto pf = NewPixFmtCompositeRGBA32(c.rbuf, blender::CompOpSrc);
  EXPECT_EQ(pf.GetPixel(-1, 0), Color{});
  EXPECT_EQ(pf.GetPixel(2, 0), Color{});
  EXPECT_EQ(pf.GetPixel(1, 1), (Color{7, 7, 7, 7}));
  // Columns -5 to -3 are wholly left of the canvas, so nothing is drawn.
  pf.BlendHline(-5, 1, 3, Color{1, 1, 1, 255}, 255);
  // Rows -3 to 6 are cut to rows 0 and 1.
  pf.BlendVline(0, -3, 10, Color{2, 2, 2, 255}, 255);
  pf.CopyPixel(5, 5, Color{3, 3, 3, 3});
  EXPECT_EQ(c.At(0, 0), (Color{2, 2, 2, 255}));
  EXPECT_EQ(c.At(0, 1), (Color{2, 2, 2, 255}));
  EXPECT_EQ(c.At(1, 0), (Color{7, 7, 7, 7}));
  EXPECT_EQ(c.At(1, 1), (Color{7, 7, 7, 7}));
}

}  // namespace
}  // namespace vg::pixfmt
