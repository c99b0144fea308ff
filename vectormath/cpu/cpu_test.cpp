/*
 * Pins the numeric values and texts of the levels, then checks Supports against hand-built flags,
 * so those rows give the same result on any machine. The last test ties HostSupports to the real
 * processor's flags.
 */
#include "vectormath/cpu/cpu.h"

#include <gtest/gtest.h>

namespace vectormath::cpu {
namespace {

TEST(SIMDLevel, ValuesAndText) {
  EXPECT_EQ(SIMDGeneric, 0);
  EXPECT_EQ(SIMDSSE2, 1);
  EXPECT_EQ(SIMDAVX2, 3);
  // The level is compared with an int64_t cap in the registry, so it has to be signed and 64 bits
  // wide.
  static_assert(sizeof(SIMDLevel) == 8 && static_cast<SIMDLevel>(-1) < 0);
  EXPECT_EQ(String(SIMDGeneric), "generic");
  EXPECT_EQ(String(SIMDSSE2), "sse2");
  EXPECT_EQ(String(SIMDAVX2), "avx2");
  // 2 lies in the gap between SSE2 (1) and AVX2 (3).
  EXPECT_EQ(String(static_cast<SIMDLevel>(2)), "unknown");
  EXPECT_EQ(String(static_cast<SIMDLevel>(-1)), "unknown");
}

cpuid::Flags flagsWith(bool sse2, bool avx2) {
  cpuid::Flags f;
  f.maxLeaf = 7;
  f.sse2 = sse2;
  f.avx2 = avx2;
  return f;
}

TEST(Supports, LevelsAgainstFlags) {
  struct row {
    SIMDLevel level;
    cpuid::Flags flags;
    bool want;
  };
  // Values 2, 4 and -1 fail even with both flags set: levels are matched exactly, not by order.
  const row rows[] = {
      {SIMDGeneric, cpuid::Flags{}, true},
      {SIMDSSE2, cpuid::Flags{}, false},
      {SIMDSSE2, flagsWith(true, false), true},
      {SIMDAVX2, flagsWith(true, false), false},
      {SIMDAVX2, flagsWith(true, true), true},
      {static_cast<SIMDLevel>(2), flagsWith(true, true), false},
      {static_cast<SIMDLevel>(4), flagsWith(true, true), false},
      {static_cast<SIMDLevel>(-1), flagsWith(true, true), false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(Supports(r.level, r.flags), r.want) << String(r.level) << " " << r.level;
  }
}

// The registries' processor test reads the project's one feature reader.
TEST(HostSupports, FollowsTheHostFlags) {
  const cpuid::Flags& host = cpuid::Host();
  for (SIMDLevel level : {SIMDGeneric, SIMDSSE2, SIMDAVX2}) {
    EXPECT_EQ(HostSupports(level), Supports(level, host)) << String(level);
  }
  EXPECT_TRUE(HostSupports(SIMDSSE2));  // every x86-64 processor
}

}  // namespace
}  // namespace vectormath::cpu
