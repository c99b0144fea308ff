/*
 * Serves prepared twiddle tables from two process-wide caches, one per element type, building a
 * table on the first request for its key. The registry-row functions pass a row's signature and
 * hooks to get, which looks up, sizes, allocates, fills and then stores.
 */
#include "fft/internal/kernels/prepared_twiddle.h"

namespace fft::kernels {

template <typename T>
std::span<const fftypes::Complex<T>> preparedTwiddleCache<T>::get(int64_t n, bool inverse, std::string_view signature,
                                                                  registry::TwiddleSizeFunc twiddleSize,
                                                                  registry::PrepareTwiddleFunc<T> prepare, AllocFunc alloc) {
  if (twiddleSize == nullptr || prepare == nullptr) return {};
  const Probe probe{n, inverse, signature};
  if (const memory::AlignedBuffer<T>* hit = m_.Load(probe)) return hit->Data;
  const int64_t size = twiddleSize(n);
  if (size <= 0) return {};
  // The table is built with no lock held, so two threads may both build the same key, and prepare
  // may itself call get on this cache.
  memory::AlignedBuffer<T> table = alloc(size);
  prepare(n, inverse, table.Data);
  // The key copies the signature, so the caller's view need not outlive the call. If another table
  // was stored meanwhile, this one is dropped and the stored one returned.
  return m_.LoadOrStore(probe, std::move(table)).Data;
}

template class preparedTwiddleCache<float>;
template class preparedTwiddleCache<double>;

preparedTwiddleCache<float>& preparedTwiddleCache64() {
  static preparedTwiddleCache<float> cache;
  return cache;
}
preparedTwiddleCache<double>& preparedTwiddleCache128() {
  static preparedTwiddleCache<double> cache;
  return cache;
}

std::span<const Complex64> GetPreparedTwiddle64(const registry::CodeletEntry<float>& e, int64_t n, bool inverse) {
  return preparedTwiddleCache64().get(n, inverse, e.Signature, e.TwiddleSize, e.PrepareTwiddle,
                                      memory::AllocAlignedComplex64);
}
std::span<const Complex128> GetPreparedTwiddle128(const registry::CodeletEntry<double>& e, int64_t n, bool inverse) {
  return preparedTwiddleCache128().get(n, inverse, e.Signature, e.TwiddleSize, e.PrepareTwiddle,
                                       memory::AllocAlignedComplex128);
}

}  // namespace fft::kernels
