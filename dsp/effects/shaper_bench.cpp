// Stereo blocks through a polynomial with all 24 harmonics on: the scalar
// reference loop against each instruction-set kernel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsp/effects/chebyshev.h"
#include "dsp/effects/shaper.h"

namespace {

using dsp::effects::ShaperFunc;

std::vector<double> allHarmonics() {
  std::vector<double> weights(dsp::effects::maxChebyshevPowerTerms, 0);
  // Index 0 keeps weight 0, and the rest alternate in sign while shrinking: 1, -1/2, 1/3, -1/4. No
  // weight from index 1 on is zero.
  for (size_t k = 1; k < weights.size(); ++k) weights[k] = (k % 2 ? 1.0 : -1.0) / k;
  std::vector<double> c(weights.size());
  // The call returns true on failure, and the program then aborts, so no timing is taken on
  // unusable coefficients.
  if (dsp::effects::ChebyshevPowerCoefficients(c, weights)) std::abort();
  return c;
}

// The loop exactly as a processor would write it: per sample, per step.
void referenceLoop(const double* c, size_t terms, double volume, const float* in, float* out,
                   size_t n) {
  for (size_t k = 0; k < n; ++k) {
    const double x = in[k];
    double y = c[terms - 1];
    // The body runs for i from terms - 2 down to 0. With one term it does not run, and y stays
    // c[0].
    for (size_t i = terms - 1; i-- > 0;) y = y * x + c[i];
    out[k] = static_cast<float>(y * volume);
  }
}

// Coefficients and signals are built before the timed loop, so only the shaping calls are
// measured. The inputs are separate from the outputs, so each iteration shapes the same samples.
void stereoBlock(benchmark::State& state, ShaperFunc shape) {
  const size_t n = static_cast<size_t>(state.range(0));
  const std::vector<double> c = allHarmonics();
  std::vector<float> in[2] = {std::vector<float>(n), std::vector<float>(n)};
  std::vector<float> out[2] = {std::vector<float>(n), std::vector<float>(n)};
  for (size_t k = 0; k < n; ++k) {
    in[0][k] = static_cast<float>(std::sin(0.05 * k));
    in[1][k] = static_cast<float>(std::cos(0.031 * k));
  }
  for (auto _ : state) {
    for (int ch = 0; ch < 2; ++ch) {
      shape(c.data(), c.size(), 1.0, in[ch].data(), out[ch].data(), n);
      // Passing the pointer out and then clobbering memory makes the stored samples count as
      // observed. Without both, the compiler could drop the stores of a loop it can see through.
      benchmark::DoNotOptimize(out[ch].data());
    }
    benchmark::ClobberMemory();
  }
  // Items are samples over both channels: n = 512 counts 1024 per iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(n));
}

int registerAll() {
  benchmark::RegisterBenchmark("Shape/reference", stereoBlock, referenceLoop)
      ->Arg(32)->Arg(512)->Arg(4096);
  // This list depends on the machine, so the set of benchmark names does too.
  for (const dsp::effects::ShaperKernel& k : dsp::effects::AvailableShaperKernels()) {
    benchmark::RegisterBenchmark((std::string("Shape/") + k.name).c_str(), stereoBlock, k.shape)
        ->Arg(32)->Arg(512)->Arg(4096);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Registration has to come before the run call, which only sees benchmarks already registered.
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
