/*
 * Checks how raw CPUID and XCR0 values become feature flags, first with made-up registers, then on
 * the machine running the tests. The first test feeds Decode directly, so its result does not
 * depend on the processor; the second compares the cached Host flags with fresh reads.
 */
#include "pkg/cpuid/cpuid.h"

#include <gtest/gtest.h>

namespace cpuid {
namespace {

constexpr uint32_t kSSE2 = 1u << 26;
constexpr uint32_t kFMA = 1u << 12, kOSXSAVE = 1u << 27, kAVX = 1u << 28;
constexpr uint32_t kAVX2 = 1u << 5, kAVX512F = 1u << 16;

TEST(Decode, WideRegistersNeedTheOperatingSystemState) {
  const Registers leaf1{0, 0, kFMA | kOSXSAVE | kAVX, kSSE2};
  const Registers leaf7{0, kAVX2 | kAVX512F, 0, 0};
  struct Case {
    uint32_t maxLeaf;
    Registers leaf1;
    uint64_t xcr0;
    bool avx, avx2, avx512f;
  };
  // 0xE7 holds both masks in full. 0x07 & 0xE6 leaves 0x06, so AVX-512F drops out; 0x03 & 0x06
  // leaves 0x02, so AVX goes too: a mask must match completely.
  const Case cases[] = {
      {7, leaf1, 0xE7, true, true, true},
      {7, leaf1, 0x07, true, true, false},  // no opmask or ZMM state
      {7, leaf1, 0x03, false, false, false},
      {6, leaf1, 0xE7, true, false, false},  // leaf 7 not reported
      {7, {0, 0, kFMA | kAVX, kSSE2}, 0xE7, false, false, false},  // no OSXSAVE: XCR0 unread
  };
  for (const Case& c : cases) {
    const Flags f = Decode(c.maxLeaf, c.leaf1, leaf7, c.xcr0);
    EXPECT_EQ(f.avx, c.avx) << c.maxLeaf << " " << c.xcr0;
    EXPECT_EQ(f.avx2, c.avx2) << c.maxLeaf << " " << c.xcr0;
    EXPECT_EQ(f.avx512f, c.avx512f) << c.maxLeaf << " " << c.xcr0;
    EXPECT_TRUE(f.sse2);
    EXPECT_TRUE(f.fma);  // the processor's bit alone
  }
  // With a highest leaf of 0, the leaf 1 bits are ignored too.
  EXPECT_FALSE(Decode(0, leaf1, leaf7, 0xE7).sse2);
}

TEST(Host, AgreesWithTheRawRegisters) {
  const Flags& f = Host();
  EXPECT_EQ(&f, &Host());
  EXPECT_TRUE(f.sse2);  // every x86-64 processor
  EXPECT_EQ(f.maxLeaf, Query(0).eax);
  EXPECT_EQ(f.osxsave ? ReadXCR0() : 0, f.xcr0);
  const Registers beyond = Query(f.maxLeaf + 1);
  EXPECT_EQ(beyond.eax | beyond.ebx | beyond.ecx | beyond.edx, 0u);
}

}  // namespace
}  // namespace cpuid
