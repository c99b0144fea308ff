/*
 * Checks that the RGBA pixel formats leave the right bytes in a small canvas when they clear, copy
 * and blend pixels, lines, spans and bars. A test draws through a format whose rendering buffer
 * views the canvas's own byte vector, then reads the result from that vector or through GetPixel.
 * The earlier tests use values worked out by hand for clipping, short arrays, padding and channel
 * order. The later ones draw random spans and compare them with BlendPix called pixel by pixel, so
 * BlendPix serves there as the reference.
 */
#include "renderer/internal/pixfmt/pixfmt_rgba.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vg::pixfmt {
namespace {

using color::Linear;
using C = color::RGBA8<Linear>;
using Bytes = std::vector<uint8_t>;

// Every channel on another byte than in RGBA.
struct ABGR {
  // Each function gives the byte offset of a channel inside a pixel, so C{1, 2, 3, 4} is stored as
  // 4, 3, 2, 1.
  static constexpr int IdxR() { return 3; }
  static constexpr int IdxG() { return 2; }
  static constexpr int IdxB() { return 1; }
  static constexpr int IdxA() { return 0; }
};

// Owns the bytes and a rendering buffer that views them. The vector must not reallocate after
// Attach, or the view would point at freed memory.
struct Canvas {
  Bytes bytes;
  buffer::RenderingBuffer<uint8_t> rbuf;
  // The size is separate from the stride and height, so a test can add padding or let the array
  // end inside a row.
  Canvas(int w, int h, int stride, std::size_t size, uint8_t fill = 0) : bytes(size, fill) {
    rbuf.Attach(bytes, w, h, stride);
  }
  Canvas(int w, int h, uint8_t fill = 0)
      : Canvas(w, h, 4 * w, static_cast<std::size_t>(4 * w * h), fill) {}
  // The copy attaches its buffer to its own bytes. A memberwise copy would leave the buffer
  // viewing the source canvas, and drawing on the copy would change the source.
  Canvas(const Canvas& o) : bytes(o.bytes) {
    rbuf.Attach(bytes, o.rbuf.Width(), o.rbuf.Height(), o.rbuf.Stride());
  }
};

template <typename B>
using Fmt = PixFmtAlphaBlendRGBA<Linear, B>;

TEST(PixFmt, ClipSpan) {
  struct Case {
    int start, length, limit;
    ClippedSpan want;
  };
  // Columns are start, length, limit and the expected span. In the first row -3..6 meets 0..7, so
  // 3 elements are skipped and 10 - 3 = 7 remain. A span that begins at the limit or ends exactly
  // at 0 shares nothing with the range. The last row does so with values near the int limits.
  const Case cases[] = {
      {-3, 10, 8, {0, 7, 3, true}},
      {2, 3, 8, {2, 3, 0, true}},
      {5, 10, 8, {5, 3, 0, true}},
      {8, 1, 8, {}},
      {-5, 5, 8, {}},
      {0, 1, 0, {}},
      {-2147483647, 2147483647, 8, {}},
  };
  for (const Case& c : cases) {
    const ClippedSpan got = clipSpan(c.start, c.length, c.limit);
    EXPECT_EQ(got.ok, c.want.ok) << c.start << " " << c.length;
    EXPECT_EQ(got.start, c.want.start);
    EXPECT_EQ(got.length, c.want.length);
    EXPECT_EQ(got.skipped, c.want.skipped);
  }
}

TEST(PixFmt, ClearEmptyBuffersDoNothing) {
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}}) {
    // The array holds 64 real bytes even though one dimension is 0, so a stray write would show as
    // a byte other than 7.
    Canvas c(w, h, 16, 64, 7);
    PixFmtRGBA32Plain(c.rbuf).Clear(C{1, 2, 3, 4});
    EXPECT_EQ(c.bytes, Bytes(64, 7));
  }
}

TEST(PixFmt, ClearWritesBytesUnchangedAndKeepsPadding) {
  // Stride 12 for 2 pixels: 4 bytes of padding per row stay.
  Canvas plain(2, 3, 12, 36, 9), pre = plain, fixed = plain;
  // The colour channel 200 exceeds the alpha 128, which no premultiplied colour would do. Any
  // conversion or clamping by Clear would therefore change the bytes.
  const C c{200, 100, 50, 128};
  PixFmtRGBA32Plain(plain.rbuf).Clear(c);
  PixFmtRGBA32Pre(pre.rbuf).Clear(c);
  PixFmtRGBA32PlainFixed(fixed.rbuf).Clear(c);
  Bytes want;
  for (int y = 0; y < 3; ++y)
    want.insert(want.end(), {200, 100, 50, 128, 200, 100, 50, 128, 9, 9, 9, 9});
  EXPECT_EQ(plain.bytes, want);
  EXPECT_EQ(pre.bytes, want);
  EXPECT_EQ(fixed.bytes, want);
}

TEST(PixFmt, ClearBottomUpAndShortBuffers) {
  // A negative stride stores the rows bottom-up. The three rows of 8 bytes fill the 24 bytes
  // exactly, so a missed row would leave 9s behind.
  Canvas up(2, 3, -8, 24, 9);
  PixFmtRGBA32Pre(up.rbuf).Clear(C{1, 2, 3, 4});
  EXPECT_EQ(up.bytes,
            (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
  // The array ends inside the last row: only whole pixels are written.
  Canvas cut(2, 2, 8, 14, 9);
  PixFmtRGBA32Pre(cut.rbuf).Clear(C{1, 2, 3, 4});
  // Row 1 starts at byte 8. Its first pixel takes bytes 8 to 11, while its second would need 12 to
  // 15 and the array stops at 13.
  EXPECT_EQ(cut.bytes, (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 9, 9}));
  // Other channel order: the bytes follow the blender's indexes.
  Canvas abgr(1, 1);
  Fmt<blender::BlenderRGBA8Pre<Linear, ABGR>>(abgr.rbuf).Clear(C{1, 2, 3, 4});
  EXPECT_EQ(abgr.bytes, (Bytes{4, 3, 2, 1}));
}

TEST(PixFmt, ColorSpanClippingAndTrimming) {
  std::vector<C> colours;
  for (uint8_t i = 0; i < 10; ++i) colours.push_back(C{i, i, i, 255});
  Canvas c(8, 1);
  PixFmtRGBA32Pre fmt(c.rbuf);
  // Clipping drops the first 3 colours together with the 3 hidden pixels, so pixel x gets colour x
  // + 3. The span ends before pixel 7, which stays untouched.
  fmt.BlendColorHspan(-3, 0, 10, colours, std::nullopt, 255);
  for (int x = 0; x < 7; ++x)
    EXPECT_EQ(fmt.GetPixel(x, 0), (C{uint8_t(x + 3), uint8_t(x + 3), uint8_t(x + 3), 255}));
  EXPECT_EQ(fmt.GetPixel(7, 0), C{});
  Canvas d(8, 1);
  const Bytes covers(2, 255);
  PixFmtRGBA32Pre(d.rbuf).BlendColorHspan(-3, 0, 10, colours, Covers(covers), 255);
  EXPECT_EQ(d.bytes, Bytes(32, 0)) << "covers run out before the first visible pixel";
  // Colours and covers shorter than the span shorten it.
  Canvas e(8, 1);
  // The shortest input decides: 8 pixels, 3 colours and 2 covers give 2 blended pixels.
  PixFmtRGBA32Pre(e.rbuf).BlendColorHspan(0, 0, 8, std::span(colours).first(3), Covers(covers),
                                          255);
  EXPECT_EQ(PixFmtRGBA32Pre(e.rbuf).GetPixel(1, 0), (C{1, 1, 1, 255}));
  EXPECT_EQ(PixFmtRGBA32Pre(e.rbuf).GetPixel(2, 0), C{});
}

TEST(PixFmt, PremultipliedSpanSkipsAlphaZeroAndScalesByUniformCover) {
  Canvas c(2, 1);
  // The list has the same 8 bytes as the canvas, so the vector need not reallocate and the buffer
  // still views it.
  c.bytes = {10, 20, 30, 40, 10, 20, 30, 40};
  PixFmtRGBA32Pre fmt(c.rbuf);
  // A premultiplied blend of the first colour would add 5 to each colour channel despite its zero
  // alpha, so the unchanged first pixel proves the skip.
  const std::vector<C> colours = {C{5, 5, 5, 0}, C{200, 100, 50, 200}};
  fmt.BlendColorHspan(0, 0, 2, colours, std::nullopt, 128);
  Bytes want = {10, 20, 30, 40, 10, 20, 30, 40};
  blender::BlenderRGBA8Pre<Linear, order::RGBA>::BlendPix(blender::Pixel(want.data() + 4, 4), 200,
                                                          100, 50, 200, 128);
  EXPECT_EQ(c.bytes, want);
}

TEST(PixFmt, OpaqueLinesAndSpansAreWrittenDirectly) {
  Canvas rgba(3, 1, 9), abgr(3, 1, 9);
  PixFmtRGBA32Pre(rgba.rbuf).BlendHline(0, 0, 3, C{1, 2, 3, 255}, 255);
  EXPECT_EQ(rgba.bytes, (Bytes{1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255}));
  Fmt<blender::BlenderRGBA8<Linear, ABGR>>(abgr.rbuf).BlendHline(0, 0, 3, C{1, 2, 3, 255}, 255);
  EXPECT_EQ(abgr.bytes, (Bytes{255, 3, 2, 1, 255, 3, 2, 1, 255, 3, 2, 1}));

  Canvas plain(3, 1, 9);
  PixFmtRGBA32Plain fmt(plain.rbuf);
  // The zero cover in the middle must leave the old 9s, even between two pixels that are
  // overwritten outright.
  const Bytes full = {255, 0, 255};
  fmt.BlendSolidHspan(0, 0, 3, C{7, 8, 9, 255}, Covers(full));
  EXPECT_EQ(plain.bytes, (Bytes{7, 8, 9, 255, 9, 9, 9, 9, 7, 8, 9, 255}));
  // Without covers a solid span counts as fully covered.
  fmt.BlendSolidHspan(0, 0, 3, C{4, 5, 6, 255}, std::nullopt);
  EXPECT_EQ(plain.bytes, (Bytes{4, 5, 6, 255, 4, 5, 6, 255, 4, 5, 6, 255}));
}

TEST(PixFmt, Pixels) {
  Canvas c(2, 2, 9);
  PixFmtRGBA32Pre fmt(c.rbuf);
  fmt.BlendPixel(0, 0, C{1, 2, 3, 0}, 255);
  EXPECT_EQ(c.bytes, Bytes(16, 9));
  fmt.BlendPixel(1, 1, C{1, 2, 3, 255}, 255);
  EXPECT_EQ(fmt.GetPixel(1, 1), (C{1, 2, 3, 255}));
  // The source counts as already premultiplied. The old 9 loses 9 * 128 / 255, about 5, and keeps
  // 4, giving 100 + 4 = 104 and 128 + 4 = 132.
  fmt.BlendPixel(0, 1, C{100, 0, 0, 128}, 255);
  EXPECT_EQ(fmt.Pixel(0, 1), (C{104, 4, 4, 132})) << "stored premultiplied bytes";
  // Each pair lies one step beyond a different edge of the 2 by 2 canvas.
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
    EXPECT_EQ(fmt.GetPixel(x, y), C{});
    fmt.CopyPixel(x, y, C{1, 1, 1, 1});
  }
  EXPECT_EQ(fmt.Width(), 2);
  EXPECT_EQ(fmt.Height(), 2);
}

TEST(PixFmt, SpanBeyondTheRowBytesIsBlendedPixelByPixel) {
  // 3 pixels wide but the array ends after 2.5 pixels of the only row.
  Canvas c(3, 1, 12, 10, 0);
  PixFmtRGBA32Pre fmt(c.rbuf);
  const Bytes covers(3, 255);
  const std::vector<C> colours(3, C{9, 9, 9, 255});
  fmt.BlendColorHspan(0, 0, 3, colours, Covers(covers), 255);
  EXPECT_EQ(c.bytes, (Bytes{9, 9, 9, 255, 9, 9, 9, 255, 0, 0}));
  Canvas d(3, 1, 12, 10, 0);
  PixFmtRGBA32Plain(d.rbuf).BlendSolidHspan(0, 0, 3, C{9, 9, 9, 128}, Covers(covers));
  PixFmtRGBA32Plain(d.rbuf).CopyHline(0, 0, 3, C{9, 9, 9, 9});
  PixFmtRGBA32Pre(d.rbuf).BlendHline(0, 0, 3, C{1, 1, 1, 1}, 255);
  // Bytes 8 and 9 are the half pixel at the end. All three calls reach x = 2 and must leave both
  // alone.
  EXPECT_EQ(d.bytes[8], 0);
  EXPECT_EQ(d.bytes[9], 0);
}

TEST(PixFmt, VerticalOperations) {
  Canvas c(2, 4);
  PixFmtRGBA32Pre fmt(c.rbuf);
  fmt.CopyVline(1, -2, 4, C{1, 1, 1, 255});
  const Bytes covers = {0, 255, 128, 255, 255, 255};
  // The span starts at row -1, so row y takes covers[y + 1]. Row 1 gets cover 128, which turns 10
  // into 5 and 255 into 128. If clipping failed to advance the covers, row 0 would get 0 and stay
  // empty.
  fmt.BlendSolidVspan(0, -1, 6, C{10, 10, 10, 255}, Covers(covers));
  const std::vector<C> colours = {C{3, 3, 3, 255}, C{4, 4, 4, 0}, C{5, 5, 5, 255}};
  // A copy stores a colour whatever its alpha, so row 3 receives the alpha 0 colour that a blend
  // would skip.
  fmt.CopyColorVspan(1, 2, 3, colours);
  EXPECT_EQ(fmt.GetPixel(1, 0), (C{1, 1, 1, 255}));
  EXPECT_EQ(fmt.GetPixel(1, 1), (C{1, 1, 1, 255}));
  EXPECT_EQ(fmt.GetPixel(1, 2), (C{3, 3, 3, 255}));
  EXPECT_EQ(fmt.GetPixel(1, 3), (C{4, 4, 4, 0}));
  EXPECT_EQ(fmt.GetPixel(0, 0), (C{10, 10, 10, 255}));
  EXPECT_EQ(fmt.GetPixel(0, 1), (C{5, 5, 5, 128}));
  EXPECT_EQ(fmt.GetPixel(0, 3), (C{10, 10, 10, 255}));
  // Row 2 meets the alpha 0 colour and keeps the 3s from the copy above.
  fmt.BlendColorVspan(1, 1, 3, colours, std::nullopt, 255);
  EXPECT_EQ(fmt.GetPixel(1, 1), (C{3, 3, 3, 255}));
  EXPECT_EQ(fmt.GetPixel(1, 2), (C{3, 3, 3, 255})) << "alpha 0 colour skipped";
  EXPECT_EQ(fmt.GetPixel(1, 3), (C{5, 5, 5, 255}));
  fmt.BlendVline(0, 0, 9, C{0, 0, 0, 255}, 255);
  EXPECT_EQ(fmt.GetPixel(0, 3), (C{0, 0, 0, 255}));
}

TEST(PixFmt, BarsAreCutToTheCanvas) {
  Canvas c(3, 3);
  PixFmtRGBA32Pre fmt(c.rbuf);
  // The corners come in reverse order and still describe columns -2..5 and rows -3..1, of which
  // rows 0 and 1 are visible.
  fmt.CopyBar(5, 1, -2, -3, C{1, 1, 1, 255});
  // The width of this bar does not fit in an int, so clipping has to come before any width is
  // computed. Row 2 is still empty, so the blend stores the colour unchanged.
  fmt.BlendBar(INT32_MIN, 2, INT32_MAX, INT32_MAX, C{0, 0, 200, 200}, 255);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(fmt.GetPixel(x, 0), (C{1, 1, 1, 255}));
    EXPECT_EQ(fmt.GetPixel(x, 1), (C{1, 1, 1, 255}));
    EXPECT_EQ(fmt.GetPixel(x, 2), (C{0, 0, 200, 200}));
  }
  fmt.Fill(C{4, 4, 4, 4});
  EXPECT_EQ(fmt.GetPixel(2, 2), (C{4, 4, 4, 4}));
}

// The fast paths (kernels and inlined loops) against BlendPix on every
// pixel, for every blender and two channel orders, with random clipping.
template <typename B>
void ExpectSpansMatchBlendPix() {
  // The fixed seed makes each run draw the same cases, so a failing trial number can be
  // reproduced.
  std::mt19937 rng(11);
  auto byte = [&] { return static_cast<uint8_t>(rng()); };
  // About half the results are exactly 0 or 255, the values where a blend can skip or overwrite a
  // pixel. Plain random bytes would rarely hit them.
  auto edgy = [&] {
    const uint32_t k = rng() % 4;
    return k == 0 ? uint8_t{0} : k == 1 ? uint8_t{255} : byte();
  };
  constexpr int W = 37;
  for (int trial = 0; trial < 3000; ++trial) {
    Canvas base(W, 1);
    for (auto& v : base.bytes) v = byte();
    // Starts run from -10 to 46 and lengths from 0 to 41 on a 37 pixel row, which covers empty
    // spans, spans cut at either end and spans wholly outside.
    const int x = static_cast<int>(rng() % (W + 20)) - 10;
    const int len = static_cast<int>(rng() % (W + 5));
    // Two spare entries keep the inputs longer than the span, so the length argument alone sets
    // where it ends.
    std::vector<C> colours(static_cast<std::size_t>(len) + 2);
    for (auto& c : colours) c = C{byte(), byte(), byte(), edgy()};
    Bytes covers(static_cast<std::size_t>(len) + 2);
    for (auto& v : covers) v = edgy();
    const bool withCovers = rng() % 3 != 0;
    auto cv = [&] { return withCovers ? Covers(covers) : Covers(); };
    const uint8_t cover = edgy();
    const C solid{byte(), byte(), byte(), edgy()};

    // Reference: BlendPix on each visible pixel.
    auto reference = [&](int op) {
      Canvas want = base;
      for (int i = 0; i < len; ++i) {
        const int px = x + i;
        if (px < 0 || px >= W) continue;
        // A line uses the uniform cover. Spans use the cover array when there is one; without it a
        // colour span falls back to the uniform cover and a solid span to 255.
        const uint8_t c = op == 2      ? cover
                          : withCovers ? covers[static_cast<std::size_t>(i)]
                                       : (op == 0 ? cover : 255);
        const C s = op == 0 ? colours[static_cast<std::size_t>(i)] : solid;
        // BlendPix is not called for alpha 0, matching the formats, because a premultiplied blend
        // could still add the colour channels.
        if (s.A == 0) continue;
        B::BlendPix(blender::Pixel(want.bytes.data() + 4 * px, 4), s.R, s.G, s.B, s.A, c);
      }
      return want.bytes;
    };
    {
      Canvas got = base;
      Fmt<B>(got.rbuf).BlendColorHspan(x, 0, len, colours, cv(), cover);
      // A failed ASSERT leaves this function only, so the remaining blenders are still tested.
      ASSERT_EQ(got.bytes, reference(0)) << "colour span trial " << trial;
    }
    {
      Canvas got = base;
      Fmt<B>(got.rbuf).BlendSolidHspan(x, 0, len, solid, cv());
      ASSERT_EQ(got.bytes, reference(1)) << "solid span trial " << trial;
    }
    {
      Canvas got = base;
      Fmt<B>(got.rbuf).BlendHline(x, 0, len, solid, cover);
      ASSERT_EQ(got.bytes, reference(2)) << "hline trial " << trial;
    }
  }
}

TEST(PixFmt, SpansMatchBlendPix) {
  ExpectSpansMatchBlendPix<blender::BlenderRGBA8<Linear, order::RGBA>>();
  ExpectSpansMatchBlendPix<blender::BlenderRGBA8Pre<Linear, order::RGBA>>();
  ExpectSpansMatchBlendPix<blender::BlenderRGBA8Plain<Linear, order::RGBA>>();
  ExpectSpansMatchBlendPix<blender::BlenderRGBA8PlainFixed<Linear, order::RGBA>>();
  ExpectSpansMatchBlendPix<blender::BlenderRGBA8<Linear, ABGR>>();
  ExpectSpansMatchBlendPix<blender::BlenderRGBA8Pre<Linear, ABGR>>();
  ExpectSpansMatchBlendPix<blender::BlenderRGBA8Plain<Linear, ABGR>>();
}

// A blender that opts out of the fast path still gives BlendPix's bytes.
struct NoFastPre : blender::BlenderRGBA8Pre<Linear, order::RGBA> {
  // BlendPix is inherited unchanged, so the reference bytes equal those of the ordinary
  // premultiplied blender.
  static constexpr bool DisableRGBAFastPath() { return true; }
};

TEST(PixFmt, DisabledFastPathMatchesToo) { ExpectSpansMatchBlendPix<NoFastPre>(); }

}  // namespace
}  // namespace vg::pixfmt
