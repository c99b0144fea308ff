// Registrations and lookups from several threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "dsp/filter/biquad/internal/arch/registry/registry.h"

namespace dsp::filter::biquad::arch::registry {
namespace {

TEST(OpRegistryRace, RegisterWhileLookingUp) {
  OpRegistry r;
  // Filed before any thread starts, so readers can dereference Best and expect at least one entry
  // from their first pass.
  r.Register(OpEntry{.Name = "base", .SIMDLevel = vectormath::cpu::SIMDGeneric, .Priority = 0});
  constexpr int writers = 3;
  constexpr int perWriter = 200;
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    // w is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&r, w] {
      for (int i = 0; i < perWriter; ++i) {
        // The priorities are distinct and above the base: writer 0 files 1 to 200, writer 1 files
        // 201 to 400, writer 2 files 401 to 600.
        r.Register(OpEntry{.Name = "w",
                           .SIMDLevel = vectormath::cpu::SIMDGeneric,
                           .Priority = w * perWriter + i + 1});
      }
    });
  }
  for (int reader = 0; reader < 3; ++reader) {
    threads.emplace_back([&r] {
      int64_t seen = 0;
      for (int i = 0; i < 300; ++i) {
        // Registrations only add: the best priority never goes down.
        const int64_t p = r.Best()->Priority;
        EXPECT_GE(p, seen);
        seen = p;
        EXPECT_GE(r.Entries().size(), 1u);
        EXPECT_FALSE(r.Sorted());
      }
    });
  }
  // The exact totals hold only after joining: 601 entries, best priority 600.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(r.Entries().size(), size_t{1 + writers * perWriter});
  EXPECT_EQ(r.Best()->Priority, writers * perWriter);
}

}  // namespace
}  // namespace dsp::filter::biquad::arch::registry
