// Prepared twiddle tables for registry rows that carry TwiddleSize and
// PrepareTwiddle hooks: one table per (size, direction, row signature), built
// on the first request and shared, read-only, from then on.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "fft/internal/kernels/load_or_store_map.h"
#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/memory/memory.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {

using fftypes::Complex128;
using fftypes::Complex64;

template <typename T>
class preparedTwiddleCache {
 public:
  using AllocFunc = memory::AlignedBuffer<T> (*)(int64_t n);

  // The table for (n, inverse, signature): the stored one on a hit; on a miss
  // alloc(twiddleSize(n)) filled by prepare(n, inverse, table), stored unless
  // another caller stored first (then that one is returned). Empty, storing
  // nothing, when a hook is missing or twiddleSize(n) <= 0. Any thread; a hit
  // takes no lock and allocates nothing.
  std::span<const fftypes::Complex<T>> get(int64_t n, bool inverse, std::string_view signature,
                                           registry::TwiddleSizeFunc twiddleSize,
                                           registry::PrepareTwiddleFunc<T> prepare, AllocFunc alloc);

  // Tables stored so far.
  size_t Size() const { return m_.Size(); }

 private:
  struct Probe {
    int64_t size;
    bool inverse;
    std::string_view signature;
  };
  struct preparedTwiddleKey {
    explicit preparedTwiddleKey(const Probe& p) : size(p.size), inverse(p.inverse), signature(p.signature) {}
    int64_t size;
    bool inverse;
    std::string signature;
  };
  struct Hash {
    size_t operator()(const Probe& p) const {
      return std::hash<std::string_view>{}(p.signature) ^ mixHash((static_cast<uint64_t>(p.size) << 1) | p.inverse);
    }
    size_t operator()(const preparedTwiddleKey& k) const { return (*this)(Probe{k.size, k.inverse, k.signature}); }
  };
  struct Equal {
    bool operator()(const preparedTwiddleKey& k, const Probe& p) const {
      return k.size == p.size && k.inverse == p.inverse && k.signature == p.signature;
    }
  };

  // The prepared table in its aligned allocation, kept for the process.
  using preparedTwiddleEntry = memory::AlignedBuffer<T>;
  LoadOrStoreMap<preparedTwiddleKey, preparedTwiddleEntry, Hash, Equal> m_;
};

extern template class preparedTwiddleCache<float>;
extern template class preparedTwiddleCache<double>;

// The process-wide caches, one per element type.
preparedTwiddleCache<float>& preparedTwiddleCache64();
preparedTwiddleCache<double>& preparedTwiddleCache128();

// The cache's answer for a registry row: its Signature and hooks, with the
// aligned allocator of the element type.
std::span<const Complex64> GetPreparedTwiddle64(const registry::CodeletEntry<float>& entry, int64_t n, bool inverse);
std::span<const Complex128> GetPreparedTwiddle128(const registry::CodeletEntry<double>& entry, int64_t n, bool inverse);

template <typename T>
std::span<const fftypes::Complex<T>> GetPreparedTwiddle(const registry::CodeletEntry<T>& entry, int64_t n, bool inverse) {
  if constexpr (sizeof(T) == 4) {
    return GetPreparedTwiddle64(entry, n, inverse);
  } else {
    return GetPreparedTwiddle128(entry, n, inverse);
  }
}

}  // namespace fft::kernels
