/*
 * Tests the codelet registry with rows told apart by their names, so that row order and lookup
 * choices read as plain strings. Most tests fill a local registry and query it with hand-made CPU
 * features, which keeps the results independent of the machine that runs them. One test looks rows
 * up from several threads while the main thread registers, and the last one compares the
 * package-wide registries by address.
 */
#include "fft/internal/registry/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace fft::registry {
namespace {

using fftypes::SIMDAVX2;
using fftypes::SIMDAVX512;
using fftypes::SIMDLevel;
using fftypes::SIMDNone;
using fftypes::SIMDSSE2;
using fftypes::SIMDSSE3;
using Entry = CodeletEntry<float>;

// Only these four fields are set; tests that need RankLevel or RankBelowGeneric change the
// returned row before registering it.
Entry row(int64_t size, const char* name, SIMDLevel level, int64_t priority = 0) {
  Entry e;
  e.Size = size;
  e.Signature = name;
  e.SIMDLevel = level;
  e.Priority = priority;
  return e;
}

cpu::Features everything() {
  cpu::Features f;
  f.HasSSE2 = f.HasSSE3 = f.HasSSSE3 = f.HasSSE41 = true;
  f.HasAVX = f.HasAVX2 = f.HasFMA = f.HasAVX512 = true;
  return f;
}

std::vector<std::string> order(const CodeletRegistry<float>& r, int64_t size) {
  std::vector<std::string> names;
  for (const Entry& e : *r.snapshot().at(size)) names.push_back(e.Signature);
  return names;
}

// A null result becomes "none", so hits and misses go through the same string comparison.
const char* found(const Entry* e) { return e ? e->Signature.c_str() : "none"; }

TEST(Registry, OrdersByRankThenPriorityThenRegistration) {
  CodeletRegistry<float> r;
  r.Register(row(16, "g0", SIMDNone));
  r.Register(row(16, "avx2", SIMDAVX2));
  r.Register(row(16, "g1", SIMDNone));      // equal to g0: after it
  r.Register(row(16, "g2", SIMDNone, 5));   // higher priority, same rank: first of the generic rows
  r.Register(row(16, "sse2", SIMDSSE2, 9)); // higher priority, lower rank than avx2
  // Needs AVX-512 to run but ranks as AVX2, so it ties with avx2 and stands after it because it
  // was registered later.
  Entry ranked = row(16, "avx512-as-avx2", SIMDAVX512);
  ranked.RankLevel = SIMDAVX2;
  r.Register(ranked);
  // Priority counts only within a rank: even 100 does not lift this row over the generic ones once
  // RankBelowGeneric is set.
  Entry below = row(16, "below", SIMDSSE3, 100);
  below.RankBelowGeneric = true;
  r.Register(below);
  EXPECT_EQ(order(r, 16), (std::vector<std::string>{"avx2", "avx512-as-avx2", "sse2", "g2", "g0", "g1", "below"}));
  EXPECT_TRUE(r.Has(16));
  EXPECT_FALSE(r.Has(32));

  cpu::Features f = everything();
  EXPECT_STREQ(found(r.Lookup(16, f)), "avx2");
  EXPECT_STREQ(found(r.Lookup(32, f)), "none");
  f.HasFMA = false;  // AVX2 without FMA never gets an AVX2 row
  EXPECT_STREQ(found(r.Lookup(16, f)), "avx512-as-avx2");  // tested by its own level
  f.HasAVX512 = false;
  EXPECT_STREQ(found(r.Lookup(16, f)), "sse2");
  // HasSSE3 is still set, yet "below" is not chosen, because g2 stands ahead of it.
  f.HasSSE2 = false;
  EXPECT_STREQ(found(r.Lookup(16, f)), "g2");
  f = everything();
  f.ForceGeneric = true;
  EXPECT_STREQ(found(r.Lookup(16, f)), "g2");
}

TEST(Registry, NegativePriorityAndForceGenericWithoutAGenericRow) {
  CodeletRegistry<float> r;
  // A row with a negative priority is passed over even when it is the only one of its size.
  r.Register(row(8, "disabled", SIMDNone, -1));
  EXPECT_STREQ(found(r.Lookup(8, everything())), "none");
  r.Register(row(8, "sse3", SIMDSSE3));
  cpu::Features f = everything();
  EXPECT_STREQ(found(r.Lookup(8, f)), "sse3");
  // ForceGeneric does not fall back to a SIMD row: the only generic row is disabled, so nothing is
  // found.
  f.ForceGeneric = true;
  EXPECT_STREQ(found(r.Lookup(8, f)), "none");
  // A returned entry stays valid after later registrations.
  f.ForceGeneric = false;
  const Entry* e = r.Lookup(8, f);
  // Many rows of the same size make the stored list grow, which would show if the pointer led into
  // storage that moves.
  for (int i = 0; i < 50; ++i) r.Register(row(8, "more", SIMDNone));
  EXPECT_EQ(e->Signature, "sse3");
}

TEST(Registry, CPUSupportsLevels) {
  cpu::Features none;
  // SSE alone unlocks no level above 0, and the values past the named levels are refused too.
  none.HasSSE = true;
  for (int level = 0; level < 8; ++level) {
    EXPECT_EQ(CPUSupports(none, static_cast<SIMDLevel>(level)), level == 0) << level;
  }
  cpu::Features f = everything();
  for (int level = 0; level < 5; ++level) EXPECT_TRUE(CPUSupports(f, static_cast<SIMDLevel>(level)));
  EXPECT_FALSE(CPUSupports(f, fftypes::SIMDNEON));
  EXPECT_FALSE(CPUSupports(f, static_cast<SIMDLevel>(6)));
}

TEST(Registry, LookupsDuringRegistrationSeeWholeSnapshots) {
  CodeletRegistry<float> r;
  constexpr int rows = 400;
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  std::atomic<int> torn{0};
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      const cpu::Features f = everything();
      while (!done.load(std::memory_order_acquire)) {
        // Rows arrive with rising priority, so each snapshot's first row is
        // the latest one and the array below it stays sorted.
        if (const Entry* e = r.Lookup(64, f)) {
          // This snapshot is read after the lookup and may already be newer, so the row e and the
          // list are checked separately.
          const auto& all = *r.snapshot().at(64);
          for (size_t i = 1; i < all.size(); ++i) {
            if (all[i - 1].Priority < all[i].Priority) torn.fetch_add(1);
          }
          if (e->Priority < 0) torn.fetch_add(1);
        }
      }
    });
  }
  for (int i = 0; i < rows; ++i) r.Register(row(64, "r", SIMDNone, i));
  done.store(true, std::memory_order_release);
  // The readers are joined before torn is read, so no late increment is missed.
  for (auto& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(r.snapshot().at(64)->size(), static_cast<size_t>(rows));
  EXPECT_EQ(r.Lookup(64, everything())->Priority, rows - 1);
}

TEST(Registry, PackageRegistriesExist) {
  Init();
  // Comparing addresses shows that both names reach the same object, not two equal ones.
  EXPECT_EQ(&Registry64(), &Registry<float>());
  EXPECT_EQ(&Registry128(), &Registry<double>());
}

}  // namespace
}  // namespace fft::registry
