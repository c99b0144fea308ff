/*
 * Turns an input permutation into one start index per radix group plus the inverse of that map,
 * and keeps the result per size. The build runs under the slot's once_flag, so a builder that
 * returns without publishing still counts as done and leaves the slot's spans empty for good.
 */
#include "fft/internal/kernels/group_index_table.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace fft::kernels {

void buildGroupIndexTable(const math::PermutationTable& p, int64_t n, int64_t radix, groupIndexTable& slot) {
  // Before n / radix: a radix of 0 divides by zero, a negative one wraps the count.
  if (radix < 2 || static_cast<int64_t>(p.size()) != n) return;
  const size_t groups = static_cast<size_t>(n / radix);
  auto idx = std::make_unique<int32_t[]>(2 * groups);
  int32_t* order = idx.get() + groups;
  std::fill_n(order, groups, -1);
  for (size_t g = 0; g < groups; ++g) {
    const int64_t first = p[static_cast<size_t>(radix) * g];
    if (first < 0 || first >= static_cast<int64_t>(groups)) return;
    idx[g] = static_cast<int32_t>(first);
    order[first] = static_cast<int32_t>(g);
  }
  slot.idx = std::span<const int32_t>(idx.get(), groups);
  // A repeated start leaves some group at -1: starts 0, 0 give order 1, -1, so only idx is
  // published.
  if (std::find(order, order + groups, -1) == order + groups) slot.order = std::span<const int32_t>(order, groups);
  // Moving the pointer keeps the heap address, so both spans stay valid.
  slot.storage = std::move(idx);
}

size_t GroupIndexSlots::slotOf(int64_t n) { return static_cast<size_t>(std::countr_zero(static_cast<uint64_t>(n))); }

const groupIndexTable& GroupIndexSlots::built(int64_t n) {
  groupIndexTable& slot = slots_[slotOf(n)];
  std::call_once(slot.once, [&] { build_(n, slot); });
  return slot;
}

}  // namespace fft::kernels
