/*
 * Tests the registry on its own and then filled by the real kernels. A local registry shows that
 * entries are stored as given, while the process-wide one is filled through the Init functions and
 * checked for order, levels and priorities. Lookups are then repeated under level caps to see the
 * choice fall back.
 */
#include "dsp/filter/biquad/internal/arch/registry/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dsp/filter/biquad/internal/arch/amd64/avx2/avx2.h"
#include "dsp/filter/biquad/internal/arch/amd64/sse2/sse2.h"
#include "dsp/filter/biquad/internal/arch/generic/generic.h"

namespace dsp::filter::biquad::arch::registry {
namespace {

namespace cpu = vectormath::cpu;

std::vector<std::string> names(const std::vector<OpEntry>& entries) {
  std::vector<std::string> out;
  for (const OpEntry& e : entries) out.emplace_back(e.Name);
  return out;
}

TEST(OpRegistry, RegisterAppendsWhateverItIsGiven) {
  OpRegistry r;
  EXPECT_FALSE(r.Best().has_value());
  r.Register(OpEntry{.Name = "x", .SIMDLevel = cpu::SIMDGeneric, .Priority = 1});
  // This entry has the highest priority but a level of -4. It is stored, yet Best passes it over
  // for one with priority 1.
  r.Register(OpEntry{.Name = "x", .SIMDLevel = static_cast<cpu::SIMDLevel>(-4), .Priority = 50});
  r.Register(OpEntry{.Name = "y", .SIMDLevel = cpu::SIMDGeneric, .Priority = 1});
  EXPECT_EQ(names(r.Entries()), (std::vector<std::string>{"x", "x", "y"}));
  EXPECT_FALSE(r.Sorted());
  EXPECT_EQ(r.Best()->Priority, 1);
  EXPECT_EQ(r.Best()->SIMDLevel, cpu::SIMDGeneric);
  // x and y tie on level and priority and both have a null kernel, so these checks hold whichever
  // one wins.
  EXPECT_EQ(r.Best()->ProcessBlock, nullptr);
}

// The module's load-time steps in their order; each entry filed once.
TEST(Global, LoadTimeRegistrations) {
  amd64::avx2::Init();
  amd64::sse2::Init();
  generic::Init();
  // The repeated call must add nothing; a second avx2 entry would break the name list below.
  amd64::avx2::Init();
  const std::vector<OpEntry> entries = Global.Entries();
  ASSERT_EQ(names(entries), (std::vector<std::string>{"avx2", "sse2", "generic"}));
  EXPECT_FALSE(Global.Sorted());
  EXPECT_EQ(entries[0].SIMDLevel, cpu::SIMDAVX2);
  EXPECT_EQ(entries[1].SIMDLevel, cpu::SIMDSSE2);
  EXPECT_EQ(entries[2].SIMDLevel, cpu::SIMDGeneric);
  EXPECT_EQ(entries[0].Priority, 20);
  EXPECT_EQ(entries[1].Priority, 10);
  EXPECT_EQ(entries[2].Priority, 0);
  for (const OpEntry& e : entries) EXPECT_NE(e.ProcessBlock, nullptr) << e.Name;
  EXPECT_NE(entries[0].ProcessBlock, entries[1].ProcessBlock);
  // The two kernels share an unroll count of 2 but must remain separate functions.
  EXPECT_NE(entries[1].ProcessBlock, entries[2].ProcessBlock);

  const std::string host = cpu::HostSupports(cpu::SIMDAVX2) ? "avx2" : "sse2";
  EXPECT_EQ(Global.Best()->Name, host);
  {
    ScopedMaxLevelForTesting cap(cpu::SIMDGeneric);
    EXPECT_EQ(Global.Best()->Name, "generic");
  }
  {
    // Level 2 lies between SSE2 (1) and AVX2 (3), so the best entry not above it is sse2.
    ScopedMaxLevelForTesting cap(static_cast<cpu::SIMDLevel>(2));
    EXPECT_EQ(Global.Best()->Name, "sse2");
  }
  // Both caps ended with their scopes, so the lookup follows the processor again.
  EXPECT_EQ(Global.Best()->Name, host);
}

}  // namespace
}  // namespace dsp::filter::biquad::arch::registry
