/*
 * Checks what reaches the pixel format when scanlines are rendered with generated colours. Some
 * tests send an outline through the rasteriser, a scanline and the clipping renderer; others
 * supply fixed spans, so that negative lengths, missing covers and short colour buffers can be
 * tried directly. The generator paints a pixel's own coordinates into its colour, so a shifted or
 * miscounted span shows up when the recorded calls are compared.
 */
#include "renderer/internal/renderer/scanline/render_scanlines.h"

#include <gtest/gtest.h>

#include <vector>

#include "renderer/internal/rasterizer/rasterizer_scanline_aa.h"
#include "renderer/internal/renderer/fake_pixel_format.h"
#include "renderer/internal/renderer/renderer_base.h"
#include "renderer/internal/scanline/scanline_u8.h"

namespace vg::renderer::scanline {
namespace {

using renderer::testing::FakePixelFormat;
using renderer::testing::Rgba;
using renderer::testing::SpanCall;
using Ren = RendererBase<FakePixelFormat, Rgba>;

// Reuses one buffer: an Allocate overwrites the colours of the previous one and may move them, so
// a returned span is good only until the next call.
class VectorAllocator {
 public:
  std::span<Rgba> Allocate(int n) {
    buf_.assign(static_cast<std::size_t>(n), Rgba{});
    return buf_;
  }

 private:
  std::vector<Rgba> buf_;
};

// Colours each pixel by its position; counts its calls.
struct PositionGenerator {
  void Prepare() { ++prepared; }
  void Generate(std::span<Rgba> colors, int x, int y, int len) {
    ++generated;
    // Red is the pixel's x and green its y, both cut to 8 bits: x = 3, y = 2, len = 2 writes {3,
    // 2, 0, 255} and {4, 2, 0, 255}.
    for (int i = 0; i < len; ++i) colors[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(x + i), static_cast<uint8_t>(y), 0, 255};
  }
  int prepared = 0;
  int generated = 0;
};

// A scanline read only through its iterator, with fixed spans.
class FixedScanline {
 public:
  struct Iter {
    ::vg::scanline::SpanInfo GetSpan() const { return spans[idx]; }
    // Steps before it tests, so the first span must be read before the first Next; with one span
    // the first call already returns false.
    bool Next() { return ++idx < spans.size(); }
    std::vector<::vg::scanline::SpanInfo> spans;
    std::size_t idx = 0;
  };
  explicit FixedScanline(std::vector<::vg::scanline::SpanInfo> spans) { iter_.spans = std::move(spans); }
  void AddCell(int, unsigned) {}
  void AddSpan(int, int, unsigned) {}
  // There is no Begin here, so a reader has to go through the iterator. Setting idx back to 0 lets
  // the same scanline be read again.
  Iter& BeginIterator() {
    iter_.idx = 0;
    return iter_;
  }
  void Finalize(int) {}
  int NumSpans() const { return static_cast<int>(iter_.spans.size()); }
  void Reset(int, int) { ++resets; }
  void ResetSpans() {}
  int Y() const { return 2; }
  int resets = 0;

 private:
  Iter iter_;
};
static_assert(::vg::scanline::Scanline<FixedScanline>);

class RenderTest : public ::testing::Test {
 protected:
  FakePixelFormat pf{16, 16};
  Ren ren{pf};
  VectorAllocator alloc;
  PositionGenerator gen;
  rasterizer::RasterizerScanlineAA<> ras;
  ::vg::scanline::ScanlineU8 sl;
};

TEST_F(RenderTest, PixelAlignedSquare) {
  ras.MoveToD(0, 0);
  ras.LineToD(2, 0);
  ras.LineToD(2, 2);
  ras.LineToD(0, 2);
  RenderScanlinesAA(ras, sl, ren, alloc, gen);
  EXPECT_EQ(gen.prepared, 1);
  ASSERT_EQ(pf.calls.size(), 2u);
  for (int y = 0; y < 2; ++y) {
    const SpanCall& c = pf.calls[static_cast<std::size_t>(y)];
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, y);
    EXPECT_EQ(c.len, 2);
    ASSERT_TRUE(c.covers.has_value());
    EXPECT_EQ((std::vector<uint8_t>(c.covers->begin(), c.covers->begin() + 2)), (std::vector<uint8_t>{255, 255}));
    EXPECT_EQ(c.cover, 255);
    EXPECT_EQ(c.colors, (std::vector<Rgba>{{0, static_cast<uint8_t>(y), 0, 255}, {1, static_cast<uint8_t>(y), 0, 255}}));
  }
  EXPECT_EQ(pf.Pixel(1, 1), (Rgba{1, 1, 0, 255}));
  EXPECT_EQ(pf.Pixel(2, 1), Rgba{});
}

TEST_F(RenderTest, ClipBoxCutsRenderedSpans) {
  ASSERT_TRUE(ren.ClipBox(1, 0, 15, 15));
  ras.MoveToD(-3.5, 0);
  ras.LineToD(4, 0);
  ras.LineToD(4, 1);
  ras.LineToD(-3.5, 1);
  RenderScanlinesAA(ras, sl, ren, alloc, gen);
  ASSERT_EQ(pf.calls.size(), 1u);
  // The shape runs from x = -3.5 to 4 and the box starts at 1, which leaves pixels 1, 2 and 3. The
  // first colour must have red 1, so colours stay matched to their pixels after the cut.
  EXPECT_EQ(pf.calls[0].x, 1);
  EXPECT_EQ(pf.calls[0].len, 3);
  EXPECT_EQ(pf.calls[0].colors.front(), (Rgba{1, 0, 0, 255}));
}

TEST_F(RenderTest, EmptyOutlineTouchesNothing) {
  FixedScanline fixed({});
  // No vertices were added to ras, so neither Reset nor Prepare may be called.
  RenderScanlinesAA(ras, fixed, ren, alloc, gen);
  EXPECT_EQ(fixed.resets, 0);
  EXPECT_EQ(gen.prepared, 0);
  EXPECT_TRUE(pf.calls.empty());
}

TEST_F(RenderTest, IteratorPathAndSingleCoverSpans) {
  const std::vector<uint8_t> covers = {40, 50, 60, 70, 80};
  // Length -4 stands for 4 pixels that all take the first cover, 40. The second span's view starts
  // at covers[1], so its two pixels take 50 and 60.
  FixedScanline fixed({{3, -4, covers}, {9, 2, std::span(covers).subspan(1)}});
  RenderScanlineAA(fixed, ren, alloc, gen);
  ASSERT_EQ(pf.calls.size(), 2u);
  EXPECT_EQ(pf.calls[0].x, 3);
  EXPECT_EQ(pf.calls[0].y, 2);
  EXPECT_EQ(pf.calls[0].len, 4);
  EXPECT_FALSE(pf.calls[0].covers.has_value()) << "one coverage for the whole span";
  EXPECT_EQ(pf.calls[0].cover, 40);
  EXPECT_EQ(pf.calls[1].x, 9);
  EXPECT_EQ(pf.calls[1].len, 2);
  ASSERT_TRUE(pf.calls[1].covers.has_value());
  EXPECT_EQ(pf.calls[1].covers->front(), 50);
  EXPECT_EQ(pf.calls[1].cover, 50);
  EXPECT_EQ(gen.generated, 2);
}

TEST_F(RenderTest, SpanWithoutCoversIsSkipped) {
  // The length is 2 but there are no coverage bytes, so the span has to be dropped before colours
  // are generated.
  FixedScanline fixed({{3, 2, {}}});
  RenderScanlineAA(fixed, ren, alloc, gen);
  EXPECT_TRUE(pf.calls.empty());
  EXPECT_EQ(gen.generated, 0);
}

// ScanlineU8 seen only through the Scanline interface (no Begin).
class IteratorOnly {
 public:
  explicit IteratorOnly(::vg::scanline::ScanlineU8& sl) : sl_(&sl) {}
  void AddCell(int x, unsigned c) { sl_->AddCell(x, c); }
  void AddSpan(int x, int len, unsigned c) { sl_->AddSpan(x, len, c); }
  auto& BeginIterator() { return sl_->BeginIterator(); }
  void Finalize(int y) { sl_->Finalize(y); }
  int NumSpans() const { return sl_->NumSpans(); }
  void Reset(int a, int b) { sl_->Reset(a, b); }
  void ResetSpans() { sl_->ResetSpans(); }
  int Y() const { return sl_->Y(); }

 private:
  ::vg::scanline::ScanlineU8* sl_;
};

TEST_F(RenderTest, DirectAndIteratorReadingAgree) {
  const auto draw = [&](auto& scanline) {
    // Cleared first so that each run returns only its own calls. The two triangles share rows 10
    // to 12 with a gap between them, so both ways of reading must also step from one span to the
    // next.
    pf.calls.clear();
    ras.MoveToD(1.2, 0.7);
    ras.LineToD(9.6, 3.1);
    ras.LineToD(4.4, 12.9);
    ras.MoveToD(10, 10);
    ras.LineToD(14.5, 10);
    ras.LineToD(14.5, 15);
    RenderScanlinesAA(ras, scanline, ren, alloc, gen);
    return pf.calls;
  };
  const auto direct = draw(sl);
  ::vg::scanline::ScanlineU8 other;
  IteratorOnly wrapped(other);
  const auto iterated = draw(wrapped);
  EXPECT_GT(direct.size(), 10u);
  EXPECT_EQ(direct, iterated);
}

// Hands out fewer colours than asked for.
struct ShortAllocator {
  std::span<Rgba> Allocate(int) { return buf; }
  std::array<Rgba, 2> buf{};
};

TEST_F(RenderTest, ShortAllocationShortensTheSpan) {
  ShortAllocator short_alloc;
  const std::vector<uint8_t> covers = {255, 255, 255, 255};
  FixedScanline fixed({{0, 4, covers}});
  RenderScanlineAA(fixed, ren, short_alloc, gen);
  ASSERT_EQ(pf.calls.size(), 1u);
  // Four pixels were asked for and two colours came back, so two pixels are drawn.
  EXPECT_EQ(pf.calls[0].len, 2);
}

}  // namespace
}  // namespace vg::renderer::scanline
