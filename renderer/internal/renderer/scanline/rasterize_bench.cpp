// Rasterisation of a 1000-edge polygon on a 1024 x 1024 canvas: the cell
// walk, the sort and the scanline sweep, alone and through the render loop
// into a pixel format that only counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "renderer/internal/rasterizer/rasterizer_scanline_aa.h"
#include "renderer/internal/renderer/renderer_base.h"
#include "renderer/internal/renderer/scanline/render_scanlines.h"
#include "renderer/internal/scanline/scanline_u8.h"

namespace {

using namespace vg;

struct Rgba {
  uint8_t r, g, b, a;
};

// Counts the pixels and cover bytes it is asked to blend.
class CountingPixelFormat {
 public:
  // The star reaches from 12 to 1012 on both axes, so it fits this canvas and the clip box cuts
  // nothing off.
  int Width() const { return 1024; }
  int Height() const { return 1024; }
  int PixWidth() const { return 4; }
  Rgba Pixel(int, int) const { return {}; }
  void CopyPixel(int, int, Rgba) { ++pixels; }
  void BlendPixel(int, int, Rgba, uint8_t) { ++pixels; }
  void CopyHline(int, int, int len, Rgba) { pixels += len; }
  void BlendHline(int, int, int len, Rgba, uint8_t) { pixels += len; }
  void CopyVline(int, int, int len, Rgba) { pixels += len; }
  void BlendVline(int, int, int len, Rgba, uint8_t) { pixels += len; }
  void BlendSolidHspan(int, int, int len, Rgba, renderer::Covers) { pixels += len; }
  void BlendSolidVspan(int, int, int len, Rgba, renderer::Covers) { pixels += len; }
  void CopyColorHspan(int, int, int len, std::span<const Rgba>) { pixels += len; }
  void CopyColorVspan(int, int, int len, std::span<const Rgba>) { pixels += len; }
  void BlendColorHspan(int, int, int len, std::span<const Rgba> colors, renderer::Covers covers, uint8_t cover) {
    pixels += len;
    // Reading the last cover and the first colour makes the result depend on the generated data.
    // It needs len >= 1 and at least len covers, which RendererBase ensures by dropping empty
    // spans and shortening len to the arrays.
    coverage += covers ? (*covers)[static_cast<std::size_t>(len - 1)] : cover;
    coverage += colors[0].a;
  }
  void BlendColorVspan(int, int, int len, std::span<const Rgba>, renderer::Covers, uint8_t) { pixels += len; }
  void BlendBar(int, int, int, int, Rgba, uint8_t) {}
  void CopyBar(int, int, int, int, Rgba) {}
  void Clear(Rgba) {}
  void Fill(Rgba) {}

  // Both totals run on across iterations and are never reset.
  int64_t pixels = 0;
  int64_t coverage = 0;
};

class Allocator {
 public:
  std::span<Rgba> Allocate(int n) {
    // The buffer only grows, so once the widest span has been seen no further allocation happens.
    // Every call hands out the same storage: old colours stay in it until overwritten, and a call
    // that grows it invalidates earlier spans.
    if (buf_.size() < static_cast<std::size_t>(n)) buf_.resize(static_cast<std::size_t>(n));
    return std::span(buf_).first(static_cast<std::size_t>(n));
  }

 private:
  std::vector<Rgba> buf_;
};

struct SolidGenerator {
  void Prepare() {}
  // Position is ignored, but all len colours must be written, as the buffer may still hold those
  // of the previous span.
  void Generate(std::span<Rgba> colors, int, int, int len) {
    for (int i = 0; i < len; ++i) colors[static_cast<std::size_t>(i)] = {200, 100, 50, 255};
  }
};

// A 1000-vertex star around the canvas centre: alternating radii make many
// crossings of cell boundaries in every row.
std::vector<std::pair<double, double>> Star() {
  std::vector<std::pair<double, double>> pts;
  constexpr int kEdges = 1000;
  for (int i = 0; i < kEdges; ++i) {
    const double t = 2 * M_PI * i / kEdges;
    const double r = (i % 2 == 0) ? 500.0 : 350.0;
    // Even vertices lie on radius 500 and odd ones on 350; vertex 0 is at (1012, 512).
    pts.emplace_back(512 + r * std::cos(t), 512 + r * std::sin(t));
  }
  return pts;
}

template <typename Ras>
void AddStar(Ras& ras, const std::vector<std::pair<double, double>>& pts) {
  // The first point opens the outline, so the loop starts at 1. ClosePolygon adds the edge back to
  // the start, making as many edges as points. pts must not be empty.
  ras.MoveToD(pts[0].first, pts[0].second);
  for (std::size_t i = 1; i < pts.size(); ++i) ras.LineToD(pts[i].first, pts[i].second);
  ras.ClosePolygon();
}

void BM_RasterizeAndSweep(benchmark::State& state) {
  // Built before the timed loop, so the trigonometry is not measured.
  const auto pts = Star();
  rasterizer::RasterizerScanlineAA<> ras;
  scanline::ScanlineU8 sl;
  int64_t spans = 0;
  for (auto _ : state) {
    ras.Reset();
    AddStar(ras, pts);
    // Follows the order of RenderScanlinesAA: rewind, size the scanline to the outline's x range,
    // then sweep. Nothing is swept when the rewind returns false.
    if (ras.RewindScanlines()) {
      sl.Reset(ras.MinX(), ras.MaxX());
      while (ras.SweepScanline(sl)) spans += sl.NumSpans();
    }
  }
  benchmark::DoNotOptimize(spans);
  // One item is one polygon edge, so the rate reads as edges per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_RasterizeAndSweep);

void BM_RasterizeAndRender(benchmark::State& state) {
  const auto pts = Star();
  rasterizer::RasterizerScanlineAA<> ras;
  scanline::ScanlineU8 sl;
  CountingPixelFormat pf;
  // Keeps a pointer to pf, which therefore has to be declared first and outlive it.
  renderer::RendererBase<CountingPixelFormat, Rgba> ren(pf);
  Allocator alloc;
  SolidGenerator gen;
  for (auto _ : state) {
    ras.Reset();
    AddStar(ras, pts);
    renderer::scanline::RenderScanlinesAA(ras, sl, ren, alloc, gen);
  }
  benchmark::DoNotOptimize(pf.pixels);
  benchmark::DoNotOptimize(pf.coverage);
  // The total covers all iterations, so dividing by their number gives the pixels of a single
  // frame.
  state.counters["pixels/frame"] = static_cast<double>(pf.pixels) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_RasterizeAndRender);

}  // namespace

BENCHMARK_MAIN();
