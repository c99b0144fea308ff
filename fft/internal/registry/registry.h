// Every codelet the library offers, per element type, filed by transform size
// and ordered best first; lookups pick the best one the processor can run.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/fftypes/fftypes.h"

namespace fft::registry {

// Elements of the prepared twiddle table a row's codelets expect for size n.
using TwiddleSizeFunc = int64_t (*)(int64_t n);
// Fills dst (exactly TwiddleSize(n) elements) with the table the row's
// Forward (inverse false) or Inverse (inverse true) codelet expects.
template <typename T>
using PrepareTwiddleFunc = void (*)(int64_t n, bool inverse, std::span<fftypes::Complex<T>> dst);

template <typename T>
struct CodeletEntry {
  int64_t Size = 0;
  fftypes::CodeletFunc<T> Forward = nullptr;
  fftypes::CodeletFunc<T> Inverse = nullptr;
  fftypes::KernelStrategy Algorithm = fftypes::KernelDIT;
  fftypes::SIMDLevel SIMDLevel = fftypes::SIMDNone;
  std::string Signature;  // "dit16_radix4_generic"
  int64_t Priority = 0;   // higher first within a rank; negative disables the row
  fftypes::KernelType KernelType = fftypes::KernelTypeDIT;
  fftypes::SIMDLevel RankLevel = fftypes::SIMDNone;  // when not zero, ranked as this level
  bool RankBelowGeneric = false;                     // ranks below every generic row
  TwiddleSizeFunc TwiddleSize = nullptr;
  PrepareTwiddleFunc<T> PrepareTwiddle = nullptr;
};

// -1 below generic, else RankLevel when set, else SIMDLevel.
template <typename T>
int rank(const CodeletEntry<T>& e) {
  if (e.RankBelowGeneric) return -1;
  return e.RankLevel != fftypes::SIMDNone ? e.RankLevel : e.SIMDLevel;
}

// Whether a processor with `features` runs codelets of `level` (AVX2 needs FMA too).
bool CPUSupports(const cpu::Features& features, fftypes::SIMDLevel level);

template <typename T>
class CodeletRegistry {
 public:
  using Entry = CodeletEntry<T>;
  using Snapshot = std::map<int64_t, std::shared_ptr<const std::vector<Entry>>>;

  CodeletRegistry();
  CodeletRegistry(const CodeletRegistry&) = delete;
  CodeletRegistry& operator=(const CodeletRegistry&) = delete;

  // Files a copy of `entry` under entry.Size; nothing is validated.
  void Register(const Entry& entry);

  // The best usable entry for `size`, or nullptr. The entry stays valid for
  // the registry's lifetime. Lock-free, no allocation.
  const Entry* Lookup(int64_t size, const cpu::Features& features) const;

  // Whether any row is filed under `size` (usable or not).
  bool Has(int64_t size) const;

  // The published map; never changes once published.
  const Snapshot& snapshot() const { return *codelets_.load(std::memory_order_acquire); }

 private:
  std::mutex mu_;
  std::atomic<const Snapshot*> codelets_;
  // Every snapshot ever published; superseded ones stay readable.
  std::vector<std::unique_ptr<const Snapshot>> published_;
};

extern template class CodeletRegistry<float>;
extern template class CodeletRegistry<double>;

// The library's two registries, created by Init (Registry64 first).
CodeletRegistry<float>& Registry64();
CodeletRegistry<double>& Registry128();

template <typename T>
CodeletRegistry<T>& Registry() {
  if constexpr (sizeof(T) == 4) {
    return Registry64();
  } else {
    return Registry128();
  }
}

// Load-time step: the two empty registries.
void Init();

}  // namespace fft::registry
