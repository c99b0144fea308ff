/*
 * Runs the last level of a mixed-radix transform as one call of a registered codelet and sends the
 * other levels to the scalar step. The float and double entry points forward to shared templates,
 * where the leaf step settles its input, then its twiddles, then a scratch buffer, calls the
 * codelet and undoes the inverse scaling. A codelet that returns false costs nothing but time,
 * because the scalar step then does the same level from src. Scratch pools and plain twiddle
 * caches are process-wide, one of each per precision, so transforms of the same precision share
 * them.
 */
#include "fft/internal/fft/leaf.h"

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/fft/check.h"
#include "fft/internal/fft/complex_ops.h"
#include "fft/internal/kernels/prepared_twiddle.h"
#include "fft/internal/fft/stage.h"
#include "fft/internal/math/math.h"
#include "fft/internal/registry/registry.h"

namespace fft::driver {

namespace {

template <typename T>
LeafTwiddleCache<T>& twiddleCache() {
  if constexpr (sizeof(T) == 4) {
    return leafTwiddleCache64();
  } else {
    return leafTwiddleCache128();
  }
}

template <typename T>
Leaf<T> codelet(int64_t n) {
  const registry::CodeletEntry<T>* e = registry::Registry<T>().Lookup(n, cpu::DetectFeatures());
  // Both directions are required because a row is chosen by size alone; leafStep picks the
  // function later, from its inverse flag.
  if (e == nullptr || e->SIMDLevel < fftypes::SIMDAVX2 || e->Forward == nullptr || e->Inverse == nullptr) return nullptr;
  return e;
}

template <typename T>
ScratchLease<T> scratch(int64_t n) {
  if (n < 0) fftypes::Fatal("spectrel: mixed-radix scratch of negative size " + std::to_string(n));
  ScratchPool<T>& p = mrScratchPool<T>();
  ScratchBuffer<T>* b = p.Get();
  // The lease hands the object back if the allocation below throws.
  ScratchLease<T> lease(&p, b);
  // Storage grows but does not shrink: a buffer of 16 asked for 4096 gets new storage, and a later
  // request for 8 lends the first 8 of those 4096. Old contents are not carried over.
  if (b->storage.Data.size() < static_cast<size_t>(n)) b->storage = memory::AllocAligned<T>(n);
  // Set after the allocation, so a throw leaves the old length with the old storage.
  b->length = static_cast<size_t>(n);
  return lease;
}

template <typename T>
std::span<const Complex<T>> plainTwiddle(int64_t n) {
  if (n < 1) return {};
  LeafTwiddleCache<T>& c = twiddleCache<T>();
  // Looking up first matters: the argument of LoadOrStore computes all n factors before the call,
  // hit or not.
  if (const std::vector<Complex<T>>* hit = c.Load(n)) return *hit;
  return c.LoadOrStore(n, math::ComputeTwiddleFactors<T>(n));
}

template <typename T>
void leafStep(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<Complex<T>> work, int64_t n,
              int64_t stride, int64_t step, std::span<const int64_t> radices, std::span<const Complex<T>> twiddle,
              bool inverse, Leaf<T> leaf) {
  const fftypes::CodeletFunc<T> f = leaf == nullptr ? nullptr : inverse ? leaf->Inverse : leaf->Forward;
  if (f == nullptr || radices.size() != 1) {
    // The leaf is passed on although this level cannot use it, so that deeper levels with one
    // radix left still can.
    recursiveStepScalar<T>(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
    return;
  }
  std::span<const Complex<T>> input;
  if (stride == 1) {
    detail::checkLength("mixed-radix leaf src", n, src.size());
    input = src.first(static_cast<size_t>(std::max<int64_t>(n, 0)));
  } else {
    detail::checkLength("mixed-radix leaf work", n, work.size());
    detail::checkStrided("mixed-radix leaf src", n, stride, src.size());
    // For stride 3 this sets work[1] = src[3] and work[2] = src[6]. The codelet has no stride
    // parameter, so its input must be contiguous.
    for (int64_t i = 0; i < n; ++i) work[static_cast<size_t>(i)] = src[static_cast<size_t>(i * stride)];
    input = work.first(static_cast<size_t>(std::max<int64_t>(n, 0)));
  }
  ScratchLease<T> gathered;  // handed back after the scratch
  std::span<const Complex<T>> tw = kernels::GetPreparedTwiddle<T>(*leaf, n, inverse);
  if (tw.empty()) {
    // With n = 256, step = 3 and a 768-entry table, 256 * 3 = 768, and every third 768-point
    // factor is a 256-point factor, so the shared table can stand in. A 769-entry table is
    // gathered instead.
    if (leafTwiddleUsable(n, step, static_cast<int64_t>(twiddle.size()))) {
      tw = plainTwiddle<T>(n);
    } else {
      detail::checkStrided("mixed-radix leaf twiddle", n, step, twiddle.size());
      gathered = scratch<T>(n);
      const std::span<Complex<T>> g = gathered.span();
      for (int64_t i = 0; i < n; ++i) g[static_cast<size_t>(i)] = twiddle[static_cast<size_t>(i * step)];
      tw = g;
    }
  }
  const ScratchLease<T> buffer = scratch<T>(n);
  detail::checkLength("mixed-radix leaf dst", n, dst.size());
  const std::span<Complex<T>> out = dst.first(static_cast<size_t>(std::max<int64_t>(n, 0)));
  if (f(out, input, tw, buffer.span())) {
    // Combining stages expect unscaled children: with 1/256 left in each 256-point child, a
    // 768-point inverse would come out 256 times too small.
    if (inverse) ScaleInPlace<T>(out, static_cast<T>(n));
    return;
  }
  // src was only read, so the scalar step starts from the original inputs. Leases taken above stay
  // out until it returns or throws.
  recursiveStepScalar<T>(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
}

}  // namespace

Leaf<float> mixedRadixCodelet64(int64_t n) { return codelet<float>(n); }
Leaf<double> mixedRadixCodelet128(int64_t n) { return codelet<double>(n); }
bool mixedRadixCodeletSchedulable64(int64_t n) { return codelet<float>(n) != nullptr; }
bool mixedRadixCodeletSchedulable128(int64_t n) { return codelet<double>(n) != nullptr; }

void mixedRadixRecursivePingPongComplex64AVX2(std::span<Complex64> dst, std::span<const Complex64> src,
                                              std::span<Complex64> work, int64_t n, int64_t stride, int64_t step,
                                              std::span<const int64_t> radices, std::span<const Complex64> twiddle,
                                              bool inverse, Leaf<float> leaf) {
  leafStep<float>(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
}
void mixedRadixRecursivePingPongComplex128AVX2(std::span<Complex128> dst, std::span<const Complex128> src,
                                               std::span<Complex128> work, int64_t n, int64_t stride, int64_t step,
                                               std::span<const int64_t> radices, std::span<const Complex128> twiddle,
                                               bool inverse, Leaf<double> leaf) {
  leafStep<double>(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
}

// Built on the first call; the language makes that initialisation safe when several threads arrive
// together.
ScratchPool<float>& mrScratchPool64() {
  static ScratchPool<float> p;
  return p;
}
ScratchPool<double>& mrScratchPool128() {
  static ScratchPool<double> p;
  return p;
}
ScratchLease<float> getMRScratch64(int64_t n) { return scratch<float>(n); }
ScratchLease<double> getMRScratch128(int64_t n) { return scratch<double>(n); }

std::span<const Complex64> leafTwiddle64(int64_t n) { return plainTwiddle<float>(n); }
std::span<const Complex128> leafTwiddle128(int64_t n) { return plainTwiddle<double>(n); }

// Spans returned by plainTwiddle point into these tables, so a stored table must stay in place
// while any caller may still hold one.
LeafTwiddleCache<float>& leafTwiddleCache64() {
  static LeafTwiddleCache<float> c;
  return c;
}
LeafTwiddleCache<double>& leafTwiddleCache128() {
  static LeafTwiddleCache<double> c;
  return c;
}

}  // namespace fft::driver
