// The leaf-codelet step of the mixed-radix driver: a radix list may end in a
// size that a registered codelet of level AVX2 or above transforms in one
// call. The step lends the codelet its scratch (and, when the driver's table
// does not fit, its gathered twiddles) from object pools, and plain leaf
// twiddle tables come from a cache, so a leaf allocates nothing in steady
// state.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fft/internal/fft/driver.h"
#include "fft/internal/kernels/load_or_store_map.h"
#include "fft/internal/fft/pool.h"
#include "fft/internal/memory/memory.h"

namespace fft::driver {

// The best usable registry row for n on this processor (DetectFeatures), when
// it is of level AVX2 or above and has both functions; else nullptr. No
// other row of the size is tried.
Leaf<float> mixedRadixCodelet64(int64_t n);
Leaf<double> mixedRadixCodelet128(int64_t n);
// Whether mixedRadixCodelet gives a row for n.
bool mixedRadixCodeletSchedulable64(int64_t n);
bool mixedRadixCodeletSchedulable128(int64_t n);

// The driver step with leaf handling: with a leaf and one radix left, the
// codelet transforms the n inputs (src itself when stride is 1, else gathered
// into work) with the row's prepared twiddles, or the cached n-point table
// when the driver's table is complete, or the driver's table gathered into a
// pool buffer; an inverse result is multiplied by n, cancelling the codelet's
// 1/n. A declining codelet, no leaf, a leaf without both functions or more
// radices left: the scalar step. Every pool buffer is handed back on the way
// out, the scratch first.
void mixedRadixRecursivePingPongComplex64AVX2(std::span<Complex64> dst, std::span<const Complex64> src,
                                              std::span<Complex64> work, int64_t n, int64_t stride, int64_t step,
                                              std::span<const int64_t> radices, std::span<const Complex64> twiddle,
                                              bool inverse, Leaf<float> leaf);
void mixedRadixRecursivePingPongComplex128AVX2(std::span<Complex128> dst, std::span<const Complex128> src,
                                               std::span<Complex128> work, int64_t n, int64_t stride, int64_t step,
                                               std::span<const int64_t> radices, std::span<const Complex128> twiddle,
                                               bool inverse, Leaf<double> leaf);

// A pooled buffer: capacity elements of aligned storage, of which the first
// `length` are lent.
template <typename T>
struct ScratchBuffer {
  memory::AlignedBuffer<T> storage;
  size_t length = 0;
  std::span<Complex<T>> span() { return storage.Data.first(length); }
};
template <typename T>
using ScratchPool = ObjectPool<ScratchBuffer<T>>;
ScratchPool<float>& mrScratchPool64();
ScratchPool<double>& mrScratchPool128();
template <typename T>
ScratchPool<T>& mrScratchPool() {
  if constexpr (sizeof(T) == 4) {
    return mrScratchPool64();
  } else {
    return mrScratchPool128();
  }
}

// A buffer taken from a scratch pool, handed back when the lease ends.
template <typename T>
class ScratchLease {
 public:
  ScratchLease() = default;
  ScratchLease(ScratchPool<T>* pool, ScratchBuffer<T>* buffer) : pool_(pool), buffer_(buffer) {}
  ScratchLease(ScratchLease&& o) noexcept : pool_(o.pool_), buffer_(o.buffer_) { o.buffer_ = nullptr; }
  ScratchLease& operator=(ScratchLease&& o) noexcept {
    if (this != &o) {
      release();
      pool_ = o.pool_;
      buffer_ = o.buffer_;
      o.buffer_ = nullptr;
    }
    return *this;
  }
  ~ScratchLease() { release(); }

  std::span<Complex<T>> span() const { return buffer_ != nullptr ? buffer_->span() : std::span<Complex<T>>(); }
  const ScratchBuffer<T>* buffer() const { return buffer_; }

 private:
  void release() {
    if (buffer_ != nullptr) pool_->Put(buffer_);
    buffer_ = nullptr;
  }
  ScratchPool<T>* pool_ = nullptr;
  ScratchBuffer<T>* buffer_ = nullptr;
};

// A pool buffer of n elements: new storage of n elements when its capacity is
// below n, else the old storage, not cleared. A negative n is fatal.
ScratchLease<float> getMRScratch64(int64_t n);
ScratchLease<double> getMRScratch128(int64_t n);

// The n-point plain twiddle table (ComputeTwiddleFactors), built once per n
// and shared, read-only; empty for n < 1.
std::span<const Complex64> leafTwiddle64(int64_t n);
std::span<const Complex128> leafTwiddle128(int64_t n);

struct SizeHash {
  size_t operator()(int64_t n) const { return kernels::mixHash(static_cast<uint64_t>(n)); }
};
template <typename T>
using LeafTwiddleCache = kernels::LoadOrStoreMap<int64_t, std::vector<Complex<T>>, SizeHash>;
LeafTwiddleCache<float>& leafTwiddleCache64();
LeafTwiddleCache<double>& leafTwiddleCache128();

}  // namespace fft::driver
