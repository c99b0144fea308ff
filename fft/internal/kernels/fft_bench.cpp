// Every registry row's forward transform: ns per call and 5 N log2 N / t
// (the "mflops" counter, in millions per second), out of place, 64-byte
// aligned. Rows this processor cannot run are left out. Beside them, composite
// sizes through the mixed-radix driver, ending in a leaf codelet where the
// processor has one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/fft/driver.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/math/math.h"
#include "fft/internal/memory/memory.h"
#include "fft/internal/registry/registry.h"

namespace {

using namespace fft;

// The buffers and the twiddle table are made once before the loop, so the time covers the forward
// call alone. A row that returns false ends its run as an error instead of giving a time.
template <typename T>
void runRow(benchmark::State& state, registry::CodeletEntry<T> row) {
  const int64_t n = row.Size;
  auto src = memory::AllocAligned<T>(n), dst = memory::AllocAligned<T>(n), scratch = memory::AllocAligned<T>(n);
  for (int64_t i = 0; i < n; ++i) src.Data[static_cast<size_t>(i)] = {static_cast<T>(std::sin(0.1 * i)), static_cast<T>(std::cos(0.3 * i))};
  std::vector<fftypes::Complex<T>> plain;
  memory::AlignedBuffer<T> prepared;
  std::span<const fftypes::Complex<T>> tw;
  // A row with its own table layout says how many elements to allocate, which need not be n, and
  // fills them itself. The others get the plain table of n entries. tw only views the data, so
  // both owners live outside the branches.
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
  // For n = 1024 this is 5 x 1024 x 10 = 51200 operations, so a call of 1000 ns shows as 51200
  // mflops. It is the nominal count, whatever a codelet really executes.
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
      // The lambda keeps its own copy of the row, because it runs after this loop and its snapshot
      // are gone.
      benchmark::RegisterBenchmark(name.c_str(), [row](benchmark::State& s) { runRow<T>(s, row); });
    }
  }
}

// The radix list of n: its odd radices, then radix 4 (and a 2 or 8 to end
// an odd power of two), or a leaf codelet's size for the largest power of two
// that has one.
template <typename T>
std::vector<int64_t> radixList(int64_t n, driver::Leaf<T>& leaf) {
  std::vector<int64_t> radices;
  // What is left of n after this loop must be a power of two. Any prime factor but 2, 3, 5, 7 and
  // 11 would make the halving below go wrong.
  for (int64_t r : {11, 7, 5, 3}) {
    while (n % r == 0) {
      radices.push_back(r);
      n /= r;
    }
  }
  leaf = nullptr;
  const driver::LeafFunc<T> leafOf = driver::leafCodelet<T>();
  // The largest size is tried first. If no size down to the minimum has a codelet, leaf ends as
  // null and the whole power of two goes to the small radices.
  for (int64_t p = n; p >= driver::mixedRadixCodeletMinSize; p /= 2) {
    if ((leaf = leafOf(p)) != nullptr) break;
  }
  const int64_t pow2 = leaf != nullptr ? n / leaf->Size : n;
  // A remainder of 32 gives 4 then 8, and 256 gives 4, 4, 4, 4. Radix 2 is reached only when the
  // remainder is 2.
  for (int64_t m = pow2; m > 1;) {
    const int64_t r = m % 4 == 0 && m != 8 ? 4 : m == 8 ? 8 : 2;
    radices.push_back(r);
    m /= r;
  }
  if (leaf != nullptr) radices.push_back(leaf->Size);
  return radices;
}

template <typename T>
void runComposite(benchmark::State& state, int64_t n, std::vector<int64_t> radices, driver::Leaf<T> leaf) {
  auto src = memory::AllocAligned<T>(n), dst = memory::AllocAligned<T>(n), work = memory::AllocAligned<T>(n);
  for (int64_t i = 0; i < n; ++i) src.Data[static_cast<size_t>(i)] = {static_cast<T>(std::sin(0.1 * i)), static_cast<T>(std::cos(0.3 * i))};
  const std::vector<fftypes::Complex<T>> tw = math::ComputeTwiddleFactors<T>(n);
  for (auto _ : state) {
    driver::recursiveStep<T>()(dst.Data, src.Data, work.Data, n, 1, 1, radices, tw, false, leaf);
    benchmark::DoNotOptimize(dst.Data.data());
    benchmark::ClobberMemory();
  }
  const double flops = 5.0 * static_cast<double>(n) * std::log2(static_cast<double>(n));
  state.counters["mflops"] = benchmark::Counter(flops * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

template <typename T>
void registerComposites(const char* precision) {
  for (int64_t n : {768, 960, 1280, 1792, 2816}) {
    driver::Leaf<T> leaf = nullptr;
    const std::vector<int64_t> radices = radixList<T>(n, leaf);
    std::string name = std::string(precision) + "/mixedradix" + std::to_string(n) + "_";
    // For 768 without a leaf the name ends in 768_3x4x4x4x4. With a 256-point leaf it ends in
    // 768_3x256_ and the leaf's signature.
    for (size_t i = 0; i < radices.size(); ++i) {
      if (i > 0) name += 'x';
      name += std::to_string(radices[i]);
    }
    if (leaf != nullptr) name += "_" + leaf->Signature;
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { runComposite<T>(s, n, radices, leaf); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Both Init calls come before registration, which already walks the registry's rows and asks the
  // driver for leaf codelets.
  fft::kernels::Init();
  fft::driver::Init();
  registerRows<float>("complex64");
  registerRows<double>("complex128");
  registerComposites<float>("complex64");
  registerComposites<double>("complex128");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
