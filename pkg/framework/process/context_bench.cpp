#include <benchmark/benchmark.h>

#include "pkg/framework/process/context.h"

namespace framework::process {
namespace {

// A block's changes as hosts send them: one sorted run per parameter queue.
void BM_SortParameterChanges(benchmark::State& state) {
  const auto perParam = static_cast<int32_t>(state.range(0));
  auto ctx = NewContext(16384, nullptr);
  for (auto _ : state) {
    ctx->ResetParameterChanges();
    for (uint32_t id = 0; id < 25; ++id) {
      for (int32_t k = 0; k < perParam; ++k) ctx->AddParameterChange(id, 0.5, (k * 8192) / perParam + static_cast<int32_t>(id));
    }
    ctx->SortParameterChanges();
    benchmark::DoNotOptimize(ctx->GetParameterChanges().data());
  }
  state.SetItemsProcessed(state.iterations() * 25 * perParam);
}
BENCHMARK(BM_SortParameterChanges)->Arg(1)->Arg(8)->Arg(64)->Arg(650);

}  // namespace
}  // namespace framework::process

BENCHMARK_MAIN();
