// The library against FFTW 3 in one run: for every registered size (the
// powers of two 4 .. 65536 and 384) and both precisions, the forward
// transform, out of place, on 64-byte aligned buffers, of
//   - the row the lookup picks on this processor,
//   - the row it picks with ForceGeneric set,
//   - FFTW (fftwf / fftw, planned with FFTW_MEASURE; planning is not timed).
// After the run a table gives each time and its ratio to FFTW's.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/math/math.h"
#include "fft/internal/memory/memory.h"
#include "fft/internal/registry/registry.h"

namespace {

using namespace fft;

constexpr int64_t sizes[] = {4, 8, 16, 32, 64, 128, 256, 384, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};

template <typename T>
const char* precisionName() {
  return sizeof(T) == 4 ? "complex64" : "complex128";
}

template <typename T>
void fill(std::span<fftypes::Complex<T>> data) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (auto& c : data) c = {static_cast<T>(u(rng)), static_cast<T>(u(rng))};
}

template <typename T>
void runRow(benchmark::State& state, registry::CodeletEntry<T> row) {
  const int64_t n = row.Size;
  auto src = memory::AllocAligned<T>(n), dst = memory::AllocAligned<T>(n), scratch = memory::AllocAligned<T>(n);
  fill<T>(src.Data);
  memory::AlignedBuffer<T> tw;
  if (row.TwiddleSize != nullptr && row.PrepareTwiddle != nullptr) {
    tw = memory::AllocAligned<T>(row.TwiddleSize(n));
    row.PrepareTwiddle(n, false, tw.Data);
  } else {
    tw = memory::AllocAligned<T>(n);
    const auto plain = math::ComputeTwiddleFactors<T>(n);
    std::copy(plain.begin(), plain.end(), tw.Data.begin());
  }
  for (auto _ : state) {
    if (!row.Forward(dst.Data, src.Data, tw.Data, scratch.Data)) {
      state.SkipWithError("declined");
      break;
    }
    benchmark::DoNotOptimize(dst.Data.data());
    benchmark::ClobberMemory();
  }
}

// The FFTW API of one precision.
template <typename T>
struct Fftw;
template <>
struct Fftw<float> {
  using Plan = fftwf_plan;
  static Plan plan(int n, void* in, void* out) {
    return fftwf_plan_dft_1d(n, static_cast<fftwf_complex*>(in), static_cast<fftwf_complex*>(out), FFTW_FORWARD,
                             FFTW_MEASURE);
  }
  static void execute(Plan p) { fftwf_execute(p); }
  static void destroy(Plan p) { fftwf_destroy_plan(p); }
};
template <>
struct Fftw<double> {
  using Plan = fftw_plan;
  static Plan plan(int n, void* in, void* out) {
    return fftw_plan_dft_1d(n, static_cast<fftw_complex*>(in), static_cast<fftw_complex*>(out), FFTW_FORWARD,
                            FFTW_MEASURE);
  }
  static void execute(Plan p) { fftw_execute(p); }
  static void destroy(Plan p) { fftw_destroy_plan(p); }
};

template <typename T>
void runFftw(benchmark::State& state, int64_t n) {
  auto in = memory::AllocAligned<T>(n), out = memory::AllocAligned<T>(n);
  // Planning with FFTW_MEASURE overwrites both arrays: fill afterwards.
  const auto plan = Fftw<T>::plan(static_cast<int>(n), in.Data.data(), out.Data.data());
  fill<T>(in.Data);
  for (auto _ : state) {
    Fftw<T>::execute(plan);
    benchmark::DoNotOptimize(out.Data.data());
    benchmark::ClobberMemory();
  }
  Fftw<T>::destroy(plan);
}

// One line of the summary: the three rows of a size and precision.
struct Line {
  std::string picked = "-", generic = "-";
  double pickedNs = 0, genericNs = 0, fftwNs = 0;
};
std::map<std::pair<int, int64_t>, Line> lines;                         // (precision bytes, size)
std::map<std::string, std::pair<std::pair<int, int64_t>, int>> roles;  // benchmark name -> line, column

template <typename T>
void registerSize(int64_t n) {
  const auto key = std::make_pair(int(sizeof(T)), n);
  Line& line = lines[key];
  const std::string prefix = std::string(precisionName<T>()) + "/" + std::to_string(n) + "/";
  std::string name = prefix + "fftw";
  roles[name] = {key, 2};
  benchmark::RegisterBenchmark(name.c_str(), [n](benchmark::State& s) {
    runFftw<T>(s, n);
  })->Unit(benchmark::kNanosecond);

  cpu::Features detected = cpu::DetectFeatures();
  cpu::Features generic = detected;
  generic.ForceGeneric = true;
  const registry::CodeletEntry<T>* picks[2] = {registry::Registry<T>().Lookup(n, detected),
                                               registry::Registry<T>().Lookup(n, generic)};
  for (int column = 0; column < 2; ++column) {
    const registry::CodeletEntry<T>* row = picks[column];
    if (row == nullptr || row->Forward == nullptr) continue;
    (column == 0 ? line.picked : line.generic) = row->Signature;
    name = prefix + (column == 0 ? "picked:" : "generic:") + row->Signature;
    roles[name] = {key, column};
    const registry::CodeletEntry<T> copy = *row;
    benchmark::RegisterBenchmark(name.c_str(), [copy](benchmark::State& s) {
      runRow<T>(s, copy);
    })->Unit(benchmark::kNanosecond);
  }
}

// The console report, and each run's time kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const auto it = roles.find(r.benchmark_name());
      if (it == roles.end()) continue;
      Line& line = lines[it->second.first];
      const double ns = r.GetAdjustedRealTime();
      (it->second.second == 0 ? line.pickedNs : it->second.second == 1 ? line.genericNs : line.fftwNs) = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

std::string ratio(double ns, double fftwNs) {
  if (ns <= 0 || fftwNs <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fx", ns / fftwNs);
  return buf;
}

void printSummary() {
  std::printf("\n%-10s %6s  %-28s %10s %7s  %-30s %10s %7s  %10s\n", "precision", "size", "picked row", "ns", "/fftw",
              "generic row", "ns", "/fftw", "fftw ns");
  for (const auto& [key, line] : lines) {
    std::printf("%-10s %6lld  %-28s %10.1f %7s  %-30s %10.1f %7s  %10.1f\n",
                key.first == 4 ? "complex64" : "complex128", static_cast<long long>(key.second), line.picked.c_str(),
                line.pickedNs, ratio(line.pickedNs, line.fftwNs).c_str(), line.generic.c_str(), line.genericNs,
                ratio(line.genericNs, line.fftwNs).c_str(), line.fftwNs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fft::kernels::Init();
  for (int64_t n : sizes) registerSize<float>(n);
  for (int64_t n : sizes) registerSize<double>(n);
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printSummary();
  return 0;
}
