// Every registry row's forward transform: ns per call and 5 N log2 N / t
// (the "mflops" counter, in millions per second), out of place, 64-byte
// aligned. Rows this processor cannot run are left out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/math/math.h"
#include "fft/internal/memory/memory.h"
#include "fft/internal/registry/registry.h"

namespace {

using namespace fft;

template <typename T>
void runRow(benchmark::State& state, registry::CodeletEntry<T> row) {
  const int64_t n = row.Size;
  auto src = memory::AllocAligned<T>(n), dst = memory::AllocAligned<T>(n), scratch = memory::AllocAligned<T>(n);
  for (int64_t i = 0; i < n; ++i) src.Data[static_cast<size_t>(i)] = {static_cast<T>(std::sin(0.1 * i)), static_cast<T>(std::cos(0.3 * i))};
  std::vector<fftypes::Complex<T>> plain;
  memory::AlignedBuffer<T> prepared;
  std::span<const fftypes::Complex<T>> tw;
  if (row.TwiddleSize != nullptr && row.PrepareTwiddle != nullptr) {
    prepared = memory::AllocAligned<T>(row.TwiddleSize(n));
    row.PrepareTwiddle(n, false, prepared.Data);
    tw = prepared.Data;
  } else {
    plain = math::ComputeTwiddleFactors<T>(n);
    tw = plain;
  }
  for (auto _ : state) {
    if (!row.Forward(dst.Data, src.Data, tw, scratch.Data)) {
      state.SkipWithError("declined");
      break;
    }
    benchmark::DoNotOptimize(dst.Data.data());
    benchmark::ClobberMemory();
  }
  const double flops = 5.0 * static_cast<double>(n) * std::log2(static_cast<double>(n));
  state.counters["mflops"] = benchmark::Counter(flops * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

template <typename T>
void registerRows(const char* precision) {
  const cpu::Features f = cpu::DetectFeatures();
  for (const auto& [size, rows] : registry::Registry<T>().snapshot()) {
    for (const auto& row : *rows) {
      if (!registry::CPUSupports(f, row.SIMDLevel) || row.Forward == nullptr) continue;
      const std::string name = std::string(precision) + "/" + row.Signature;
      benchmark::RegisterBenchmark(name.c_str(), [row](benchmark::State& s) { runRow<T>(s, row); });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  fft::kernels::Init();
  registerRows<float>("complex64");
  registerRows<double>("complex128");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
