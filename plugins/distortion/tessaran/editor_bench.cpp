// Repaint cost of the editor at content scales 1, 2 and 4, against the 32 ms
// timer that drives it: "budget" is the share of one 32 ms tick that a
// repaint takes (1 = the whole tick).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "plugins/distortion/tessaran/artwork.h"
#include "plugins/distortion/tessaran/editor.h"

namespace {

void repaint(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const auto edition = static_cast<tessaran::waveshaperClass>(state.range(1));
  if (tessaran::artReady()) {
    state.SkipWithError("embedded art is broken");
    return;
  }
  tessaran::dialSnapshot frames{};
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<uint8_t>(i * 64 / 23);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    vg::Context ctx = tessaran::dialCanvas(edition, frames, tessaran::editorWidth * scale,
                                           tessaran::editorHeight * scale);
    benchmark::DoNotOptimize(ctx.GetImage().Data().data());
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double tick = std::chrono::duration<double>(tessaran::tickInterval).count();
  state.counters["budget"] = elapsed.count() / static_cast<double>(state.iterations()) / tick;
  state.SetLabel("scale " + std::to_string(scale));
}

BENCHMARK(repaint)
    ->ArgsProduct({{1, 2, 4}, {0, 2}})
    ->ArgNames({"scale", "edition"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
