/*
 * Checks that drawing calls are cut to the clip box before they reach the pixel format. The tests
 * draw through a RendererBase onto a small fake canvas, then compare the logged spans and the
 * stored pixels with hand-worked results. The log keeps growing, so it is cleared between checks
 * that count its entries. Colours and covers come from ramps, which makes the first element of a
 * logged span show how many were skipped.
 */
#include "renderer/internal/renderer/renderer_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "renderer/internal/renderer/fake_pixel_format.h"

namespace vg::renderer {
namespace {

using testing::FakePixelFormat;
using testing::Rgba;
using testing::SpanCall;
using Ren = RendererBase<FakePixelFormat, Rgba>;

std::vector<Rgba> Ramp(int n) {
  std::vector<Rgba> v;
  for (int i = 0; i < n; ++i) v.push_back({static_cast<uint8_t>(i), 0, 0, 255});
  return v;
}

std::vector<uint8_t> CoverRamp(int n) {
  std::vector<uint8_t> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(100 + i));
  return v;
}

class RendererBaseTest : public ::testing::Test {
 protected:
  // The box spans x 2..7 and y 1..8, inclusive. The two axes differ, so a mix-up of x and y
  // changes the results. This body runs after the members below are initialised.
  RendererBaseTest() { EXPECT_TRUE(ren.ClipBox(2, 1, 7, 8)); }

  // Must be declared before ren, whose initialiser reads its size and keeps a pointer to it.
  FakePixelFormat pf{10, 10};
  Ren ren{pf};
  const Rgba red{255, 0, 0, 255};
};

TEST_F(RendererBaseTest, StartsWithThePixelFormatAsClipBox) {
  FakePixelFormat other(4, 3);
  Ren r(other);
  EXPECT_EQ(r.Xmin(), 0);
  EXPECT_EQ(r.Ymin(), 0);
  EXPECT_EQ(r.Xmax(), 3);
  EXPECT_EQ(r.Ymax(), 2);
  EXPECT_EQ(r.Width(), 4);
  EXPECT_EQ(r.Height(), 3);
  EXPECT_TRUE(r.InBox(3, 2));
  EXPECT_FALSE(r.InBox(4, 2));
}

TEST_F(RendererBaseTest, ClipBoxNormalisesClampsAndKeepsOnePixel) {
  struct Case {
    int x1, y1, x2, y2;
    bool ok;
    basics::Rect<int> want;
  };
  // Corners are ordered first and clamped second: (5, 5, -5, -5) becomes -5..5 and then 0..5 on
  // both axes. (20, 20, 30, 30) clamps to 20..9, which holds no pixel, so it is refused.
  const Case cases[] = {
      {0, 0, 20, 20, true, {0, 0, 9, 9}},   {5, 5, -5, -5, true, {0, 0, 5, 5}},
      {3, 0, 3, 9, true, {3, 0, 3, 9}},     {0, 4, 9, 4, true, {0, 4, 9, 4}},
      {9, 9, 30, 30, true, {9, 9, 9, 9}},   {20, 20, 30, 30, false, {1, 1, 0, 0}},
      {-5, 0, -1, 9, false, {1, 1, 0, 0}},
  };
  // Each box is clamped to the canvas and not to the previous box, so the cases are independent.
  // The last case must be a refused one, because the checks after the loop rely on the empty box
  // it leaves.
  for (const Case& c : cases) {
    EXPECT_EQ(ren.ClipBox(c.x1, c.y1, c.x2, c.y2), c.ok) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    EXPECT_EQ((basics::Rect<int>{ren.Xmin(), ren.Ymin(), ren.Xmax(), ren.Ymax()}), c.want);
  }
  // After a refused box nothing is drawn until the next successful one.
  pf.calls.clear();
  ren.BlendHline(0, 0, 9, red, 255);
  ren.BlendPixel(0, 0, red, 255);
  EXPECT_TRUE(pf.calls.empty());
  EXPECT_EQ(pf.Pixel(0, 0), Rgba{});

  FakePixelFormat one(1, 1);
  Ren r1(one);
  EXPECT_TRUE(r1.ClipBox(0, 0, 0, 0));
  r1.BlendHline(0, 0, 0, red, 255);
  EXPECT_EQ(one.Pixel(0, 0), red);

  // With no columns the right edge clamps to -1, so no box can hold a pixel.
  FakePixelFormat none(0, 5);
  Ren r0(none);
  EXPECT_FALSE(r0.ClipBox(0, 0, 3, 3));
}

TEST_F(RendererBaseTest, LinesInEitherDirectionAreCut) {
  struct Case {
    int a, at, b;
    std::vector<SpanCall> want;  // as (start, at, length)
  };
  const Case cases[] = {
      {2, 4, 9, {{2, 4, 6, {}, std::nullopt, 0}}},
      {9, 4, 2, {{2, 4, 6, {}, std::nullopt, 0}}},
      {0, 4, 3, {{2, 4, 2, {}, std::nullopt, 0}}},
      {8, 4, 9, {}},
      {0, 0, 9, {}},
      {-2147483647 - 1, 8, 2147483647, {{2, 8, 6, {}, std::nullopt, 0}}},
  };
  for (const Case& c : cases) {
    pf.calls.clear();
    ren.BlendHline(c.a, c.at, c.b, red, 77);
    std::vector<SpanCall> got;
    // Colours, covers and cover are blanked so that only position and length are compared.
    for (const SpanCall& s : pf.calls) got.push_back({s.x, s.y, s.len, {}, std::nullopt, 0});
    EXPECT_EQ(got, c.want) << c.a << ".." << c.b;

    pf.calls.clear();
    ren.CopyVline(c.at, c.a, c.b, red);  // the same cut along y (clip box 1..8)
    const bool drawn = !pf.calls.empty();
    EXPECT_EQ(drawn, c.at >= 2 && c.at <= 7 && std::max(c.a, c.b) >= 1 && std::min(c.a, c.b) <= 8) << c.at;
  }
  pf.calls.clear();
  ren.BlendHline(9, 3, 2, red, 200);
  ASSERT_EQ(pf.calls.size(), 1u);
  EXPECT_EQ(pf.calls[0].cover, 200);
}

TEST_F(RendererBaseTest, ColourSpansAdvanceTheirArraysPastTheClipBox) {
  const auto colors = Ramp(8);
  const auto covers = CoverRamp(8);
  struct Case {
    const char* name;
    int x, len;
    bool with_covers;
    int want_x, want_len;
    std::size_t skipped;
  };
  // A span of 6 from x = -1 loses 3 pixels before x = 2 and keeps 3. One of 8 from x = -6 ends at
  // x = 1, just short of the box. The span of 50 is already cut to 6 by the box, fewer than the 8
  // elements supplied.
  const Case cases[] = {
      {"starts 3 left of X1", -1, 6, true, 2, 3, 3},
      {"ends exactly at X2", 4, 4, true, 4, 4, 0},
      {"runs past X2", 5, 6, true, 5, 3, 0},
      {"no covers", -1, 6, false, 2, 3, 3},
      {"entirely left", -6, 8, true, 0, 0, 0},
      {"longer than its arrays", 2, 50, true, 2, 6, 0},
  };
  for (const Case& c : cases) {
    pf.calls.clear();
    const Covers cv = c.with_covers ? Covers(covers) : Covers();
    ren.BlendColorHspan(c.x, 3, c.len, colors, cv, 9);
    // A wanted length of 0 means that no call may reach the pixel format at all.
    if (c.want_len == 0) {
      EXPECT_TRUE(pf.calls.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(pf.calls.size(), 1u) << c.name;
    const SpanCall& got = pf.calls[0];
    EXPECT_EQ(got.x, c.want_x) << c.name;
    EXPECT_EQ(got.len, c.want_len) << c.name;
    EXPECT_EQ(got.cover, 9) << c.name;
    EXPECT_EQ(got.colors.front(), colors[c.skipped]) << c.name;
    EXPECT_EQ(got.covers.has_value(), c.with_covers) << c.name;
    if (c.with_covers) {
      EXPECT_EQ(got.covers->front(), covers[c.skipped]) << c.name;
    }
  }
}

TEST_F(RendererBaseTest, ShortOrEmptyArraysDrawNoMoreThanTheyHold) {
  const auto colors = Ramp(3);
  const auto covers = CoverRamp(2);
  // The shorter array decides: 6 pixels drop to 3 for the colours, then to 2 for the covers.
  ren.BlendColorHspan(2, 3, 6, colors, Covers(covers), 255);
  ASSERT_EQ(pf.calls.size(), 1u);
  EXPECT_EQ(pf.calls[0].len, 2);
  pf.calls.clear();

  ren.BlendColorHspan(0, 3, 6, colors, Covers(), 255);  // 2 cut off, 1 left
  ASSERT_EQ(pf.calls.size(), 1u);
  EXPECT_EQ(pf.calls[0].len, 1);
  pf.calls.clear();

  // Seven pixels lie left of the box and two remain inside, but with only 3 colours none is left
  // for them.
  ren.BlendColorHspan(-5, 3, 9, colors, Covers(), 255);  // all colours cut off
  ren.CopyColorHspan(2, 3, 4, {});
  ren.BlendSolidHspan(2, 3, 4, red, Covers(std::span<const uint8_t>()));  // present but empty
  ren.BlendColorVspan(4, 2, 5, colors, Covers(std::span<const uint8_t>()), 255);
  EXPECT_TRUE(pf.calls.empty());
}

TEST_F(RendererBaseTest, SolidAndVerticalSpans) {
  const auto covers = CoverRamp(8);
  ren.BlendSolidHspan(0, 5, 4, red, Covers(covers));
  ASSERT_EQ(pf.calls.size(), 1u);
  EXPECT_EQ(pf.calls[0].x, 2);
  EXPECT_EQ(pf.calls[0].len, 2);
  EXPECT_EQ(pf.calls[0].covers->front(), 102);
  pf.calls.clear();

  ren.BlendSolidHspan(0, 5, 4, red, Covers());  // absent stays absent
  ASSERT_EQ(pf.calls.size(), 1u);
  EXPECT_FALSE(pf.calls[0].covers.has_value());
  pf.calls.clear();

  const auto colors = Ramp(12);
  // Three pixels above y = 1 are skipped, leaving 9; the box cuts these to 8 and the covers to 5.
  ren.BlendColorVspan(3, -2, 12, colors, Covers(covers), 1);
  ASSERT_EQ(pf.calls.size(), 1u);
  EXPECT_EQ(pf.calls[0].y, 1);
  EXPECT_EQ(pf.calls[0].len, 5) << "cut to the 5 covers left after skipping 3";
  EXPECT_EQ(pf.calls[0].colors.front(), colors[3]);
  pf.calls.clear();

  ren.CopyColorVspan(8, 2, 3, colors);  // x outside the clip box
  ren.BlendSolidVspan(1, 2, 3, red, Covers(covers));
  EXPECT_TRUE(pf.calls.empty());
  // Rows 7..11 are cut at y = 8, which leaves two.
  ren.CopyColorVspan(7, 7, 5, colors);
  ASSERT_EQ(pf.calls.size(), 1u);
  EXPECT_EQ(pf.calls[0].len, 2);
}

TEST_F(RendererBaseTest, PixelsAndClear) {
  ren.CopyPixel(2, 1, red);
  ren.CopyPixel(1, 1, red);
  ren.BlendPixel(7, 8, red, 255);
  EXPECT_EQ(pf.Pixel(2, 1), red);
  EXPECT_EQ(pf.Pixel(1, 1), Rgba{});
  EXPECT_EQ(ren.Pixel(7, 8), red);
  // Writing straight to the pixel format bypasses the clip box, so the zero colour read below
  // comes from the renderer's own check.
  pf.CopyPixel(0, 0, red);
  EXPECT_EQ(ren.Pixel(0, 0), Rgba{}) << "outside the clip box";

  // The refused box leaves nothing drawable, yet Clear must still reach every pixel.
  EXPECT_FALSE(ren.ClipBox(50, 50, 60, 60));
  const Rgba blue{0, 0, 255, 255};
  ren.Clear(blue);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(pf.Pixel(x, y), blue) << x << "," << y;
  }
}

}  // namespace
}  // namespace vg::renderer
