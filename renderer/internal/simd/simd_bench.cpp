// Fill and blend throughput of each kernel table this CPU can run, in
// pixels per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "renderer/internal/simd/simd.h"

namespace vg::simd {
namespace {

constexpr int kPixels = 1024;

struct Data {
  std::vector<uint8_t> dst, src, covers;
  // The 3 spare bytes let span() start at byte 1 and still hold 1024 whole pixels: it ends at byte
  // 4097 of 4099.
  Data() : dst(4 * kPixels + 3), src(4 * kPixels), covers(kPixels) {
    // A fixed seed gives each table the same bytes to work on.
    std::mt19937 rng(1);
    for (auto& v : dst) v = static_cast<uint8_t>(rng());
    for (auto& v : src) v = static_cast<uint8_t>(rng());
    for (auto& v : covers) v = static_cast<uint8_t>(rng());
  }
  // One byte in, so the loads are unaligned.
  Bytes span() { return Bytes(dst.data() + 1, 4 * kPixels); }
};

template <typename Run>
void Measure(benchmark::State& state, Run run, int pixels = kPixels) {
  // Built once, outside the timed loop. Iterations share it, so dst carries the result of one run
  // into the next.
  Data d;
  for (auto _ : state) {
    run(d);
    // These two calls make the compiler treat the written pixels as used; without them it could
    // drop the work being timed.
    benchmark::DoNotOptimize(d.dst.data());
    benchmark::ClobberMemory();
  }
  // kIsRate divides the value by the measured time: 1000 iterations of 1024 pixels count as
  // 1,024,000 pixels.
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixels,
                                                  benchmark::Counter::kIsRate);
}

void Register(const implementation& t) {
  const std::string n(t.name);
  // The lambda runs later, from RunSpecifiedBenchmarks, so it holds its own copy of the table.
  benchmark::RegisterBenchmark(("fill/" + n).c_str(), [t](benchmark::State& s) {
    Measure(s, [&](Data& d) { t.fillRGBA(d.span(), 10, 20, 30, 255, kPixels); });
  });
  benchmark::RegisterBenchmark(("solid_span/" + n).c_str(), [t](benchmark::State& s) {
    // Alpha 200 keeps every covered pixel on the blending path; with 255, full covers would turn
    // into plain stores.
    Measure(s, [&](Data& d) { t.blendSolidHspanRGBA(d.span(), d.covers, 10, 20, 30, 200, false); });
  });
  benchmark::RegisterBenchmark(("hline/" + n).c_str(), [t](benchmark::State& s) {
    // Alpha 200 with cover 100 gives an effective alpha of 78, so the line is neither skipped nor
    // filled.
    Measure(s, [&](Data& d) { t.blendHlineRGBA(d.span(), 10, 20, 30, 200, 100, kPixels, false); });
  });
  benchmark::RegisterBenchmark(("color_span_straight/" + n).c_str(), [t](benchmark::State& s) {
    Measure(s, [&](Data& d) {
      t.blendColorHspanRGBA(d.span(), d.src, OptionalCovers(d.covers), kPixels, false);
    });
  });
  benchmark::RegisterBenchmark(("color_span_premul/" + n).c_str(), [t](benchmark::State& s) {
    Measure(s, [&](Data& d) {
      t.blendColorHspanRGBA(d.span(), d.src, OptionalCovers(d.covers), kPixels, true);
    });
  });
  benchmark::RegisterBenchmark(("premultiply/" + n).c_str(), [t](benchmark::State& s) {
    Measure(s, [&](Data& d) { t.premultiplyRGBA(d.span(), kPixels); });
  });
  benchmark::RegisterBenchmark(("comp_src_over/" + n).c_str(), [t](benchmark::State& s) {
    Measure(s, [&](Data& d) {
      t.compSrcOverHspanRGBA(d.span(), std::nullopt, 10, 20, 30, 200, kPixels);
    });
  });
}

// The cost of reaching a kernel for an 8-pixel span: through the public
// dispatcher, and through the chosen table's slot directly.
void ShortSpans() {
  constexpr int n = 8;
  benchmark::RegisterBenchmark("dispatch/fill/8", [](benchmark::State& s) {
    auto run = [](Data& d) { FillRGBA(d.span(), 10, 20, 30, 255, n); };
    Measure(s, run, n);
  });
  benchmark::RegisterBenchmark("direct/fill/8", [](benchmark::State& s) {
    // The slot is read once, before the loop, so this times the bare call without FillRGBA's
    // checks, clamp and table lookup.
    auto run = [kernel = currentImplementation().fillRGBA](Data& d) {
      // No dispatcher clamps here, so the span is cut to the 8 pixels asked for.
      kernel(d.span().first(4 * n), 10, 20, 30, 255, n);
    };
    Measure(s, run, n);
  });
  benchmark::RegisterBenchmark("dispatch/color_span_premul/8", [](benchmark::State& s) {
    auto run = [](Data& d) { BlendColorHspanRGBA(d.span(), d.src, std::nullopt, n, true); };
    Measure(s, run, n);
  });
  benchmark::RegisterBenchmark("direct/color_span_premul/8", [](benchmark::State& s) {
    auto run = [kernel = currentImplementation().blendColorHspanRGBA](Data& d) {
      kernel(d.span().first(4 * n), d.src, std::nullopt, n, true);
    };
    Measure(s, run, n);
  });
}

}  // namespace
}  // namespace vg::simd

int main(int argc, char** argv) {
  using namespace vg::simd;
  const Features f = DetectFeatures();
  Register(genericImplementation);
  // These are separate tests, not a choice, so a CPU with all the flags measures all the tables.
  // Running a table without its flag could end in an illegal instruction.
  if (f.HasSSE2) Register(sse2Implementation);
  if (f.HasSSSE3 && f.HasSSE41) Register(sse41Implementation);
  if (f.HasAVX2) Register(avx2Implementation);
  // All registration has to come before RunSpecifiedBenchmarks, which runs what is registered by
  // then.
  ShortSpans();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
