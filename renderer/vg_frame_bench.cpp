// One editor-like frame: a canvas of the view's pixel size, cleared, scaled
// from the logical 344 x 296, with 24 dial images of 48 x 48 and 24 caption
// tiles of 48 x 16 drawn with the bilinear filter.
#include <benchmark/benchmark.h>

#include <vector>

#include "renderer/vg.h"

namespace {

std::vector<uint8_t> Opaque(int w, int h, int seed) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) {
    px.insert(px.end(), {static_cast<uint8_t>(i * 3 + seed), static_cast<uint8_t>(i / w + seed),
                         static_cast<uint8_t>(seed * 7), 255});
  }
  return px;
}

void EditorFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::vector<uint8_t> dialBytes = Opaque(48, 48, 1);
  const std::vector<uint8_t> captionBytes = Opaque(48, 16, 2);
  const vg::Image dial = vg::NewImage(dialBytes, 48, 48, 48 * 4);
  const vg::Image caption = vg::NewImage(captionBytes, 48, 16, 48 * 4);

  for (auto _ : state) {
    vg::Context ctx = vg::NewContext(width, height);
    ctx.Clear(vg::Color{32, 32, 36, 255});
    vg::Draw2D& d = ctx.GetDraw2D();
    d.Scale(width / 344.0, height / 296.0);
    if (width != 344) ctx.SetImageFilter(vg::FilterBilinear);
    for (int i = 0; i < 24; ++i) {
      const double x = 8 + (i % 6) * 56;
      const double y = 8 + (i / 6) * 72;
      (void)d.TransformImageSimple(&dial, x, y, x + 48, y + 48);
    }
    for (int i = 0; i < 24; ++i) {
      const double x = 8 + (i % 6) * 56;
      const double y = 56 + (i / 6) * 72;
      (void)d.TransformImageSimple(&caption, x, y, x + 48, y + 16);
    }
    benchmark::DoNotOptimize(ctx.GetImage().Data().data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(EditorFrame)->Args({344, 296})->Args({688, 592})->Args({1376, 1184})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
