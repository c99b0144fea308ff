// The group-index tables of the vector drivers' first stage: where each group
// of radix inputs starts, and the inverse of that map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "fft/internal/math/math.h"

namespace fft::kernels {

// One slot per size, filled once.
struct groupIndexTable {
  std::once_flag once;
  std::unique_ptr<int32_t[]> storage;  // the indices, then their inverse
  std::span<const int32_t> idx;
  std::span<const int32_t> order;
};

// Fills slot from the input permutation p of an n-point transform whose first
// pass reads first + k n/radix for k < radix. Nothing is published for a
// radix below 2, a table of other than n entries, or one with an entry
// outside 0 .. n/radix-1 (it would leave the source); the order is published
// only where every first input belongs to exactly one group.
void buildGroupIndexTable(const math::PermutationTable& p, int64_t n, int64_t radix, groupIndexTable& slot);

// One groupIndexTable per log2 n (sizes up to 65536), each filled by the
// builder on the first request for its size. Any thread.
class GroupIndexSlots {
 public:
  using Builder = void (*)(int64_t n, groupIndexTable& slot);
  static constexpr size_t slotCount = 17;

  explicit constexpr GroupIndexSlots(Builder build) : build_(build) {}

  // n's slot: log2 of its lowest set bit (64 for n = 0).
  static size_t slotOf(int64_t n);

  // The record of n's slot after its one build; n a power of two of at most
  // 65536 that the builder takes (the caller checks).
  const groupIndexTable& built(int64_t n);

 private:
  Builder build_;
  std::array<groupIndexTable, slotCount> slots_{};
};

}  // namespace fft::kernels
