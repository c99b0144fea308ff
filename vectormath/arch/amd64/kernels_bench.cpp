// A few vector-math operations over 1024-element blocks at every level this
// processor runs, taken from the registry by capping its lookup.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "vectormath/arch/amd64/avx2/avx2.h"
#include "vectormath/arch/amd64/sse2/sse2.h"
#include "vectormath/arch/generic/generic.h"
#include "vectormath/internal/registry/registry.h"

namespace {

using vectormath::registry::OpEntry;
namespace cpu = vectormath::cpu;

// A multiple of 8, so the double loops (2 or 4 lanes) and the float loops (4 or 8 lanes) of the
// vector levels leave no scalar rest to time.
constexpr size_t n = 1024;

struct blocks {
  // Written with parentheses because braces would make a one-element vector holding 1024.
  std::vector<double> a = std::vector<double>(n), b = std::vector<double>(n),
                      c = std::vector<double>(n), dst = std::vector<double>(n);
  std::vector<float> f[7];
  vectormath::registry::DitherField field{};
  blocks() {
    for (size_t i = 0; i < n; ++i) {
      a[i] = 0.001 * static_cast<double>(i) - 0.3;
      b[i] = 1.0 / (1.0 + static_cast<double>(i));
      c[i] = static_cast<double>(i % 7);
    }
    for (auto& v : f) v.assign(n, 0.5f);
    // The unsigned product wraps modulo 2^32, giving the same starting words for each run.
    for (uint32_t i = 0; i < 64; ++i) field[i] = i * 2654435761u;
  }
};

void run(benchmark::State& state, OpEntry e, int which) {
  // Built before the timed loop, so filling the arrays is not measured.
  blocks k;
  int64_t pos = 0;
  for (auto _ : state) {
    switch (which) {
      case 0:
        e.AddBlock(k.dst, k.a, k.b);
        break;
      case 1:
        e.MulAddBlock(k.dst, k.a, k.b, k.c);
        break;
      case 2:
        e.Magnitude(k.dst, k.a, k.b);
        break;
      case 3:
        // The sum is only returned, never stored, so without this the call's result would count as
        // unused.
        benchmark::DoNotOptimize(e.Sum(k.a));
        break;
      case 4:
        benchmark::DoNotOptimize(e.MaxAbs(k.a));
        break;
      case 5:
        // Position and field carry over between iterations. 1024 steps of 4 make 4096, a multiple
        // of 64, so pos is back at 0 after each call.
        pos = e.GenerateTPDF(k.dst, 1e-10, k.field, pos);
        break;
      case 6:
        e.RotateDecayAccumulateF32(k.f[0], k.f[1], k.f[2], k.f[3], k.f[4], k.f[5], k.f[6]);
        break;
    }
    // Together with the clobber below, this makes the writes to dst count as observed.
    benchmark::DoNotOptimize(k.dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

int registerAll() {
  vectormath::arch::amd64::avx2::Init();
  vectormath::arch::amd64::sse2::Init();
  vectormath::arch::generic::Init();
  // The order must match the case numbers in run, since the index is passed on as which.
  const char* names[] = {"AddBlock",
                         "MulAddBlock",
                         "Magnitude",
                         "Sum",
                         "MaxAbs",
                         "GenerateTPDF",
                         "RotateDecayAccumulateF32"};
  for (int which = 0; which < 7; ++which) {
    for (cpu::SIMDLevel level : {cpu::SIMDGeneric, cpu::SIMDSSE2, cpu::SIMDAVX2}) {
      if (!cpu::HostSupports(level)) continue;
      // The cap has to be alive while Best runs. It ends with the loop body, before the next level
      // sets its own.
      vectormath::registry::ScopedMaxLevelForTesting cap(level);
      const std::optional<OpEntry> e = vectormath::registry::Global.Best();
      if (!e) continue;
      benchmark::RegisterBenchmark((std::string(names[which]) + "/" + std::string(e->Name)).c_str(),
                                   run, *e, which);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows from argv, so whatever is left is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
