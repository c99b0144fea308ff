#include "vectormath/internal/registry/registry.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "vectormath/internal/registry/failure.h"

namespace vectormath::registry {

constinit OpRegistry Global;

namespace {

// The highest level lookups may pick; lowered only by tests.
constinit std::atomic<int64_t> maxLevelForTesting{INT64_MAX};

bool usable(cpu::SIMDLevel level) {
  return level <= maxLevelForTesting.load(std::memory_order_relaxed) && cpu::HostSupports(level);
}

}  // namespace

void Fatal(const char* message) { throw FatalError(message); }

void OpRegistry::Register(OpEntry entry) {
  std::unique_lock lock(mu);
  entries.push_back(entry);
  sorted = false;
}

std::vector<OpEntry> OpRegistry::Entries() const {
  std::shared_lock lock(mu);
  return entries;
}

bool OpRegistry::Sorted() const {
  std::shared_lock lock(mu);
  return sorted;
}

std::optional<OpEntry> OpRegistry::Best() const {
  std::shared_lock lock(mu);
  const OpEntry* best = nullptr;
  for (const OpEntry& e : entries) {
    if (!usable(e.SIMDLevel)) continue;
    if (best == nullptr || e.Priority > best->Priority) best = &e;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

ScopedMaxLevelForTesting::ScopedMaxLevelForTesting(cpu::SIMDLevel max)
    : previous(maxLevelForTesting.exchange(max)) {}

ScopedMaxLevelForTesting::~ScopedMaxLevelForTesting() { maxLevelForTesting.store(previous); }

}  // namespace vectormath::registry
