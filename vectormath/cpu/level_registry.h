// A registry of kernel entries, one per instruction-set level, kept in
// registration order; a lookup asks the processor. Entry is a struct with
// SIMDLevel and Priority fields (the vector-math operations, the biquad
// kernels). Every instance of one Entry type shares the testing cap below.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "vectormath/cpu/cpu.h"

namespace vectormath::cpu {

template <class Entry>
class LevelRegistry {
 public:
  // Appends a copy of `entry`; checks nothing (empty operations and repeated
  // names are accepted) and clears the sorted flag.
  void Register(Entry entry) {
    std::unique_lock lock(mu);
    entries.push_back(entry);
    sorted = false;
  }

  // The entries in registration order.
  std::vector<Entry> Entries() const {
    std::shared_lock lock(mu);
    return entries;
  }

  // Cleared by every registration; lookups scan and never reorder the entries.
  bool Sorted() const {
    std::shared_lock lock(mu);
    return sorted;
  }

  // The entry of highest Priority whose level this processor runs (the first
  // registered of equals), or none.
  std::optional<Entry> Best() const {
    std::shared_lock lock(mu);
    const Entry* best = nullptr;
    for (const Entry& e : entries) {
      if (!usable(e.SIMDLevel)) continue;
      if (best == nullptr || e.Priority > best->Priority) best = &e;
    }
    if (best == nullptr) return std::nullopt;
    return *best;
  }

  // Test only: while one of these lives, lookups treat the processor as
  // offering no level above `max` (levels it lacks stay out of reach), so that
  // a test can reach every level this machine runs. Not for concurrent use with
  // lookups on other threads that must see the real processor.
  class ScopedMaxLevelForTesting {
   public:
    explicit ScopedMaxLevelForTesting(SIMDLevel max) : previous(maxLevelForTesting.exchange(max)) {}
    ~ScopedMaxLevelForTesting() { maxLevelForTesting.store(previous); }
    ScopedMaxLevelForTesting(const ScopedMaxLevelForTesting&) = delete;
    ScopedMaxLevelForTesting& operator=(const ScopedMaxLevelForTesting&) = delete;

   private:
    int64_t previous;
  };

 private:
  static bool usable(SIMDLevel level) {
    return level <= maxLevelForTesting.load(std::memory_order_relaxed) && HostSupports(level);
  }

  // The highest level lookups may pick; lowered only by tests.
  static constinit inline std::atomic<int64_t> maxLevelForTesting{INT64_MAX};

  mutable std::shared_mutex mu;
  std::vector<Entry> entries;
  bool sorted = false;
};

// Test only: for each level this processor runs, lowest first, the entry a
// lookup capped at that level picks, where that entry is of the level itself.
template <class Entry>
std::vector<Entry> EntryPerLevelForTesting(const LevelRegistry<Entry>& r) {
  std::vector<Entry> out;
  for (SIMDLevel level : {SIMDGeneric, SIMDSSE2, SIMDAVX2}) {
    if (!HostSupports(level)) continue;
    typename LevelRegistry<Entry>::ScopedMaxLevelForTesting cap(level);
    const std::optional<Entry> e = r.Best();
    if (e && e->SIMDLevel == level) out.push_back(*e);
  }
  return out;
}

}  // namespace vectormath::cpu
