// Time from dlopen of the bundle to its first instance: what a host's scan
// or session load pays per module. The module unloads at dlclose, so every
// iteration pays the whole start-up again (the tear-down is not timed).
#include <benchmark/benchmark.h>

#include "tools/vst3host/module.h"

namespace {

void BM_LoadToFirstInstance(benchmark::State& state) {
  for (auto _ : state) {
    auto module = vst3host::Module::Load(ZELMOR_BUNDLE_DIR);
    if (!module) {
      state.SkipWithError(module.error().Message().c_str());
      return;
    }
    auto classes = (*module)->Classes();
    if (!classes || classes->empty()) {
      state.SkipWithError("no classes");
      return;
    }
    auto inst = vst3host::Instance::Create(**module, classes->front().cid);
    if (!inst) {
      state.SkipWithError(inst.error().Message().c_str());
      return;
    }
    state.PauseTiming();
    inst->reset();
    module->reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadToFirstInstance)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
