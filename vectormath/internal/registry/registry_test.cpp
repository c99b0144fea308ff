/*
 * Checks the registry in two ways. Local registries with made-up entries show that registration
 * accepts anything and how a lookup chooses; the shared Global is then filled by the Init
 * functions and its entries, function slots and lookups are checked. Global keeps its entries for
 * the rest of the process, while the testing cap is shared by every OpRegistry and lasts only as
 * long as its scope.
 */
#include "vectormath/internal/registry/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vectormath/arch/amd64/avx2/avx2.h"
#include "vectormath/arch/amd64/sse2/sse2.h"
#include "vectormath/arch/generic/generic.h"

namespace vectormath::registry {
namespace {

std::vector<std::string> names(const std::vector<OpEntry>& entries) {
  std::vector<std::string> out;
  for (const OpEntry& e : entries) out.emplace_back(e.Name);
  return out;
}

TEST(OpRegistry, RegisterAppendsWhateverItIsGiven) {
  OpRegistry r;
  EXPECT_TRUE(r.Entries().empty());
  EXPECT_FALSE(r.Sorted());
  EXPECT_FALSE(r.Best().has_value());
  r.Register(OpEntry{.Name = "b", .SIMDLevel = cpu::SIMDGeneric, .Priority = 5});
  r.Register(OpEntry{.Name = "a", .SIMDLevel = cpu::SIMDGeneric, .Priority = 7});
  // Repeats a name and has the highest priority, so it would win if Best did not test the level
  // first.
  r.Register(OpEntry{.Name = "b", .SIMDLevel = static_cast<cpu::SIMDLevel>(99), .Priority = 100});
  EXPECT_EQ(names(r.Entries()), (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_FALSE(r.Sorted());
  // The unknown level is out of reach; the order of the entries is kept.
  ASSERT_TRUE(r.Best().has_value());
  // Of the two usable entries, priority 7 beats 5; 100 is skipped.
  EXPECT_EQ(r.Best()->Name, "a");
  EXPECT_EQ(names(r.Entries()), (std::vector<std::string>{"b", "a", "b"}));
}

TEST(OpRegistry, BestAmongEqualsIsTheFirstRegistered) {
  OpRegistry r;
  r.Register(OpEntry{.Name = "first", .SIMDLevel = cpu::SIMDSSE2, .Priority = 10});
  r.Register(OpEntry{.Name = "second", .SIMDLevel = cpu::SIMDGeneric, .Priority = 10});
  // Best replaces its choice only on a strictly greater priority, so 10 against 10 keeps the
  // earlier entry, whatever the levels.
  EXPECT_EQ(r.Best()->Name, "first");
}

// The module's load-time steps, in their order: every entry is filed whatever
// the processor, and a lookup takes the best one the processor runs.
TEST(Global, LoadTimeRegistrations) {
  // The order of these calls fixes the order of the entries, which the indexes below rely on.
  arch::amd64::avx2::Init();
  arch::amd64::sse2::Init();
  arch::generic::Init();
  arch::generic::Init();  // once only
  // A copy taken under the lock, so later registrations would not change it.
  const std::vector<OpEntry> entries = Global.Entries();
  ASSERT_EQ(names(entries), (std::vector<std::string>{"avx2", "sse2", "generic"}));
  EXPECT_FALSE(Global.Sorted());
  const cpu::SIMDLevel levels[] = {cpu::SIMDAVX2, cpu::SIMDSSE2, cpu::SIMDGeneric};
  const int64_t priorities[] = {20, 10, 0};
  for (size_t i = 0; i < 3; ++i) {
    const OpEntry& e = entries[i];
    EXPECT_EQ(e.SIMDLevel, levels[i]) << e.Name;
    EXPECT_EQ(e.Priority, priorities[i]) << e.Name;
    const bool sse2 = e.Name == "sse2";
    // The function pointers have different types; casting them to const void* lets one loop test
    // them all. AddScaledBlockInPlace is left out because it may be empty.
    const void* slots[] = {
        reinterpret_cast<const void*>(e.AddBlock),
        reinterpret_cast<const void*>(e.AddBlockInPlace),
        reinterpret_cast<const void*>(e.MulBlock),
        reinterpret_cast<const void*>(e.MulBlockInPlace),
        reinterpret_cast<const void*>(e.ScaleBlock),
        reinterpret_cast<const void*>(e.ScaleBlockInPlace),
        reinterpret_cast<const void*>(e.AddMulBlock),
        reinterpret_cast<const void*>(e.MulAddBlock),
        reinterpret_cast<const void*>(e.MaxAbs),
        reinterpret_cast<const void*>(e.Sum),
        reinterpret_cast<const void*>(e.DotProduct),
        reinterpret_cast<const void*>(e.Magnitude),
        reinterpret_cast<const void*>(e.Power),
        reinterpret_cast<const void*>(e.GenerateTPDF),
        reinterpret_cast<const void*>(e.AddDitherTPDF),
        reinterpret_cast<const void*>(e.RotateDecayComplexF32),
        reinterpret_cast<const void*>(e.RotateDecayAccumulateF32),
    };
    for (const void* slot : slots) EXPECT_NE(slot, nullptr) << e.Name;
    // Empty in the sse2 entry and set in the other two, so a caller must test this slot before
    // using it.
    EXPECT_EQ(e.AddScaledBlockInPlace == nullptr, sse2) << e.Name;
  }
  EXPECT_EQ(entries[0].AddBlock, &arch::amd64::avx2::AddBlock);
  EXPECT_EQ(entries[1].AddBlock, &arch::amd64::sse2::AddBlock);
  EXPECT_EQ(entries[2].AddBlock, &arch::generic::AddBlock);

  // SSE2 is part of x86-64, so it is the lowest answer an uncapped lookup can give here.
  const std::string host = cpu::HostSupports(cpu::SIMDAVX2) ? "avx2" : "sse2";
  EXPECT_EQ(Global.Best()->Name, host);
  {
    ScopedMaxLevelForTesting cap(cpu::SIMDSSE2);
    // The cap of 1 rules out AVX2 (3); of the rest, priority 10 beats 0.
    EXPECT_EQ(Global.Best()->Name, "sse2");
    {
      ScopedMaxLevelForTesting inner(cpu::SIMDGeneric);
      EXPECT_EQ(Global.Best()->Name, "generic");
    }
    // The inner scope put back the cap it had saved, SSE2, not the unlimited default; caps
    // therefore have to end in reverse order of creation.
    EXPECT_EQ(Global.Best()->Name, "sse2");
  }
  {
    // A cap above the processor reaches no further than the processor.
    ScopedMaxLevelForTesting cap(static_cast<cpu::SIMDLevel>(1000));
    EXPECT_EQ(Global.Best()->Name, host);
  }
  EXPECT_EQ(Global.Best()->Name, host);
  EXPECT_EQ(names(Global.Entries()), (std::vector<std::string>{"avx2", "sse2", "generic"}));
}

}  // namespace
}  // namespace vectormath::registry
