/*
 * Keeps codelets in immutable snapshots, one sorted row array per transform size. Register builds
 * a changed copy under the lock and publishes it through an atomic pointer, so Lookup and Has read
 * without locking.
 */
#include "fft/internal/registry/registry.h"

namespace fft::registry {

bool CPUSupports(const cpu::Features& f, fftypes::SIMDLevel level) {
  switch (level) {
    case fftypes::SIMDNone:
      return true;
    case fftypes::SIMDSSE2:
      return f.HasSSE2;
    case fftypes::SIMDSSE3:
      return f.HasSSE3;
    case fftypes::SIMDAVX2:
      return f.HasAVX2 && f.HasFMA;
    case fftypes::SIMDAVX512:
      return f.HasAVX512;
    case fftypes::SIMDNEON:
      return f.HasNEON;
  }
  // Reached only by a value outside the cases above, which counts as unsupported.
  return false;
}

template <typename T>
CodeletRegistry<T>::CodeletRegistry() {
  // Starts with an empty snapshot, so readers never load a null pointer.
  published_.push_back(std::make_unique<const Snapshot>());
  codelets_.store(published_.back().get(), std::memory_order_release);
}

template <typename T>
void CodeletRegistry<T>::Register(const Entry& entry) {
  std::lock_guard lock(mu_);
  // Relaxed is enough: later stores to the pointer happen under this same lock.
  const Snapshot& current = *codelets_.load(std::memory_order_relaxed);
  // Copies the map but shares the row arrays; only the array for entry.Size is rebuilt, since
  // readers may be using the published one.
  auto next = std::make_unique<Snapshot>(current);
  auto rows = std::make_shared<std::vector<Entry>>();
  if (auto it = current.find(entry.Size); it != current.end()) {
    rows->reserve(it->second->size() + 1);
    *rows = *it->second;
  }
  rows->push_back(entry);
  // The array is sorted already: the new row moves forward past strictly
  // worse rows only, so equal rows keep their registration order.
  for (size_t i = rows->size() - 1; i > 0; --i) {
    Entry& a = (*rows)[i];
    Entry& b = (*rows)[i - 1];
    const bool better = rank(a) > rank(b) || (rank(a) == rank(b) && a.Priority > b.Priority);
    if (!better) break;
    std::swap(a, b);
  }
  (*next)[entry.Size] = std::move(rows);
  // Ownership comes first: if push_back throws, the old snapshot stays published.
  published_.push_back(std::move(next));
  // Pairs with the acquire load in snapshot(), so a reader that sees the new pointer also sees its
  // finished rows.
  codelets_.store(published_.back().get(), std::memory_order_release);
}

template <typename T>
const typename CodeletRegistry<T>::Entry* CodeletRegistry<T>::Lookup(int64_t size, const cpu::Features& features) const {
  const Snapshot& s = snapshot();
  const auto it = s.find(size);
  if (it == s.end()) return nullptr;
  // Rows are sorted best first, so the first usable one is the answer.
  for (const Entry& e : *it->second) {
    if (e.Priority < 0) continue;
    if (features.ForceGeneric) {
      if (e.SIMDLevel == fftypes::SIMDNone) return &e;
      continue;
    }
    if (CPUSupports(features, e.SIMDLevel)) return &e;
  }
  return nullptr;
}

template <typename T>
bool CodeletRegistry<T>::Has(int64_t size) const {
  return snapshot().contains(size);
}

template class CodeletRegistry<float>;
template class CodeletRegistry<double>;

CodeletRegistry<float>& Registry64() {
  static CodeletRegistry<float> r;
  return r;
}

CodeletRegistry<double>& Registry128() {
  static CodeletRegistry<double> r;
  return r;
}

void Init() {
  // Local statics are created on first use; calling them here fixes the order.
  Registry64();
  Registry128();
}

}  // namespace fft::registry
