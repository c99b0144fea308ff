/*
 * Checks feature detection on the real processor, and identity decoding and calibration through
 * fake functions. The detection tests share process-wide pointers, so the racing test has to run
 * before anything else calls DetectFeatures, and the forced-record test clears its record again.
 * The fakes are steered by namespace-level variables because CpuidFunc and ClockFunc are plain
 * function pointers, which cannot carry captured state.
 */
#include "fft/internal/cpu/cpu.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "pkg/cpuid/cpuid.h"

namespace fft::cpu {
namespace {

// First in this program: nothing has detected yet.
TEST(Detect, RacingFirstCallersPublishOneRecord) {
  ASSERT_EQ(DetectedRecordForTesting(), nullptr);
  constexpr int threads = 8;
  std::barrier start(threads);
  std::vector<Features> seen(threads);
  std::vector<const Features*> published(threads);
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) {
    pool.emplace_back([&, i] {
      // The barrier releases all eight threads together, so that several may find the pointer
      // still null. Each thread writes only its own vector elements, so the results need no lock.
      start.arrive_and_wait();
      seen[i] = DetectFeatures();
      published[i] = DetectedRecordForTesting();
    });
  }
  for (auto& t : pool) t.join();
  for (int i = 0; i < threads; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(published[i], published[0]);
  }
  EXPECT_EQ(DetectFeatures(), *published[0]);
}

TEST(Detect, FlagsFollowThePlatformQuery) {
  const Features f = DetectFeatures();
  const cpuid::Flags& h = cpuid::Host();
  EXPECT_TRUE(f.HasSSE);
  EXPECT_EQ(f.HasSSE2, h.sse2);
  EXPECT_EQ(f.HasSSE3, h.sse3);
  EXPECT_EQ(f.HasAVX2, h.avx2);
  EXPECT_EQ(f.HasFMA, h.fma);
  EXPECT_EQ(f.HasAVX512, h.avx512f);
  EXPECT_FALSE(f.HasNEON);
  EXPECT_FALSE(f.ForceGeneric);
  EXPECT_EQ(f.Architecture, "amd64");
  EXPECT_EQ(f.CPUVendor.size(), 12u);
}

TEST(Detect, AForcedRecordTakesPrecedence) {
  const Features detected = DetectFeatures();
  Features forced;
  forced.ForceGeneric = true;
  forced.CPUVendor = "forced";
  SetForcedFeaturesForTesting(&forced);
  EXPECT_EQ(DetectFeatures(), forced);
  SetForcedFeaturesForTesting(nullptr);
  EXPECT_EQ(DetectFeatures(), detected);
}

// A fake CPUID: leaf 0 answers `maxLeaf` and "GenuineIntel", leaf 1 `leaf1Eax`.
uint32_t maxLeaf = 0;
uint32_t leaf1Eax = 0;
std::array<uint32_t, 4> fakeCpuid(uint32_t eax, uint32_t) {
  // Results come in EAX, EBX, ECX, EDX order, so the middle four letters of the vendor stand last.
  if (eax == 0) return {maxLeaf, 0x756e6547, 0x6c65746e, 0x49656e69};
  return {leaf1Eax, 0, 0, 0};
}

TEST(Identity, FamilyAndModelDecode) {
  struct Case {
    uint32_t eax, family, model;
  };
  const Case cases[] = {
      {(9u << 16) | (6u << 8) | (14u << 4), 6, 158},    // family 6 takes the extended model
      {(8u << 20) | (1u << 16) | (15u << 8) | (1u << 4), 23, 17},  // family 15: both extensions
      {(9u << 16) | (5u << 8) | (14u << 4), 5, 14},     // family 5 ignores them
  };
  maxLeaf = 1;
  for (const Case& c : cases) {
    leaf1Eax = c.eax;
    const Identity id = detectX86Identity(fakeCpuid);
    EXPECT_EQ(id.vendor, "GenuineIntel");
    EXPECT_EQ(id.family, c.family) << std::hex << c.eax;
    EXPECT_EQ(id.model, c.model) << std::hex << c.eax;
  }
  // With no leaf above 0 the decoder must stop early, although leaf1Eax still holds the last
  // case's value.
  maxLeaf = 0;
  const Identity none = detectX86Identity(fakeCpuid);
  EXPECT_EQ(none.vendor, "");
  EXPECT_EQ(none.family, 0u);
  EXPECT_EQ(none.model, 0u);
}

// A fake clock that advances 1 us per read, and a counter that runs at
// cyclesPerUs / 1000 ticks per ns of that clock.
int64_t clockNow = 0, cyclesPerUs = 0;
int64_t fakeClock() { return clockNow += 1000; }
// Reading the counter does not advance the clock; only fakeClock does.
int64_t fakeCycles() { return clockNow / 1000 * cyclesPerUs; }

TEST(Calibration, Arithmetic) {
  struct Case {
    int64_t cyclesPerUs, want;
  };
  const Case cases[] = {
      {3200, 3},  // 3.2 GHz
      {3001, 3},
      {2500, 2},  // truncates
      {0, 0},     // the counter stands still
      {-5, 0},    // it runs backwards (wraps)
  };
  for (const Case& c : cases) {
    clockNow = 0;
    cyclesPerUs = c.cyclesPerUs;
    // For 3200 the counter gains 10,000 * 3200 = 32,000,000 ticks, but the final clock read adds
    // one more microsecond, so the divisor is 10,001,000 and the result 3. The same extra
    // microsecond would turn an input of 3000 into 2, which is why the table uses 3001.
    EXPECT_EQ(calibrateCycleCounter(fakeClock, fakeCycles), c.want) << c.cyclesPerUs;
  }
  EXPECT_GT(ReadCycleCounter(), 0);
}

}  // namespace
}  // namespace fft::cpu
