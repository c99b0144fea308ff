// The library against FFTW 3 in one run: for every registered size (the
// powers of two 4 .. 65536 and 384) and both precisions, the forward
// transform, out of place, on 64-byte aligned buffers, of
//   - the row the lookup picks on this processor,
//   - on a processor with AVX-512, the row it picks at the AVX2 level (the
//     detected record with HasAVX512 false, forced while that row runs),
//   - the row it picks with ForceGeneric set,
//   - FFTW (fftwf / fftw, planned with FFTW_MEASURE; planning is not timed).
// After the run a table gives each time and its ratio to FFTW's; with
// --benchmark_repetitions the table takes each median.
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

// The AVX2-level record, and the record the AVX2 column runs under.
cpu::Features avx2Level() {
  cpu::Features f = cpu::DetectFeatures();
  f.HasAVX512 = false;
  return f;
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

// One line of the summary: the rows of a size and precision.
enum Column { pickedColumn, genericColumn, fftwColumn, avx2Column };
struct Line {
  std::string picked = "-", generic = "-", avx2 = "-";
  double ns[4] = {0, 0, 0, 0};
  bool median[4] = {false, false, false, false};
};
std::map<std::pair<int, int64_t>, Line> lines;                            // (precision bytes, size)
std::map<std::string, std::pair<std::pair<int, int64_t>, Column>> roles;  // benchmark name -> line, column

template <typename T>
void registerSize(int64_t n) {
  const auto key = std::make_pair(int(sizeof(T)), n);
  Line& line = lines[key];
  const std::string prefix = std::string(precisionName<T>()) + "/" + std::to_string(n) + "/";
  std::string name = prefix + "fftw";
  roles[name] = {key, fftwColumn};
  benchmark::RegisterBenchmark(name.c_str(), [n](benchmark::State& s) {
    runFftw<T>(s, n);
  })->Unit(benchmark::kNanosecond);

  const cpu::Features detected = cpu::DetectFeatures();
  cpu::Features generic = detected;
  generic.ForceGeneric = true;
  const registry::CodeletEntry<T>* row = registry::Registry<T>().Lookup(n, detected);
  if (row != nullptr && row->Forward != nullptr) {
    line.picked = row->Signature;
    name = prefix + "picked:" + row->Signature;
    roles[name] = {key, pickedColumn};
    benchmark::RegisterBenchmark(name.c_str(), [copy = *row](benchmark::State& s) {
      runRow<T>(s, copy);
    })->Unit(benchmark::kNanosecond);
  }
  if (detected.HasAVX512 && registry::CPUSupports(detected, fftypes::SIMDAVX2)) {
    row = registry::Registry<T>().Lookup(n, avx2Level());
    if (row != nullptr && row->Forward != nullptr) {
      line.avx2 = row->Signature;
      name = prefix + "avx2:" + row->Signature;
      roles[name] = {key, avx2Column};
      benchmark::RegisterBenchmark(name.c_str(), [copy = *row](benchmark::State& s) {
        // Composite rows may look rows up while they run: they see the AVX2 level too.
        const cpu::Features level = avx2Level();
        cpu::SetForcedFeaturesForTesting(&level);
        runRow<T>(s, copy);
        cpu::SetForcedFeaturesForTesting(nullptr);
      })->Unit(benchmark::kNanosecond);
    }
  }
  row = registry::Registry<T>().Lookup(n, generic);
  if (row != nullptr && row->Forward != nullptr) {
    line.generic = row->Signature;
    name = prefix + "generic:" + row->Signature;
    roles[name] = {key, genericColumn};
    benchmark::RegisterBenchmark(name.c_str(), [copy = *row](benchmark::State& s) {
      runRow<T>(s, copy);
    })->Unit(benchmark::kNanosecond);
  }
}

// The console report, and each run's time kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // A median, when there is one, stands for the column; else the last run.
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type != Run::RT_Iteration && !median) continue;
      const auto it = roles.find(r.run_name.str());
      if (it == roles.end()) continue;
      Line& line = lines[it->second.first];
      const Column c = it->second.second;
      if (line.median[c] && !median) continue;
      line.ns[c] = r.GetAdjustedRealTime();
      line.median[c] = median;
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

void printSummary(bool avx2) {
  std::printf("\n%-10s %6s  %-28s %10s %7s  ", "precision", "size", "picked row", "ns", "/fftw");
  if (avx2) std::printf("%-28s %10s %7s  ", "avx2 row", "ns", "/fftw");
  std::printf("%-30s %10s %7s  %10s\n", "generic row", "ns", "/fftw", "fftw ns");
  for (const auto& [key, line] : lines) {
    // A size the filter left out has no times.
    if (line.ns[pickedColumn] <= 0 && line.ns[avx2Column] <= 0 && line.ns[genericColumn] <= 0 &&
        line.ns[fftwColumn] <= 0) {
      continue;
    }
    const double fftw = line.ns[fftwColumn];
    std::printf("%-10s %6lld  %-28s %10.1f %7s  ", key.first == 4 ? "complex64" : "complex128",
                static_cast<long long>(key.second), line.picked.c_str(), line.ns[pickedColumn],
                ratio(line.ns[pickedColumn], fftw).c_str());
    if (avx2) {
      std::printf("%-28s %10.1f %7s  ", line.avx2.c_str(), line.ns[avx2Column],
                  ratio(line.ns[avx2Column], fftw).c_str());
    }
    std::printf("%-30s %10.1f %7s  %10.1f\n", line.generic.c_str(), line.ns[genericColumn],
                ratio(line.ns[genericColumn], fftw).c_str(), fftw);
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
  printSummary(cpu::DetectFeatures().HasAVX512);
  return 0;
}
