// The group-index tables of the vector drivers' first stage: where each group
// of radix inputs starts, and the inverse of that map.
#pragma once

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
// pass reads first + k n/radix for k < radix. A table with an entry outside
// 0 .. n/radix-1 would leave the source and is never published; the order is
// published only where every first input belongs to exactly one group.
void buildGroupIndexTable(const math::PermutationTable& p, int64_t n, int64_t radix, groupIndexTable& slot);

}  // namespace fft::kernels
