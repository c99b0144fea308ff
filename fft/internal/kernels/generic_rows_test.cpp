// The generic registration tables after Init: every row in its order with
// its fields, and what lookups under ForceGeneric choose from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix2.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/split_radix.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {
namespace {

// Checks the generic kernel tables in both precisions against one expected table. The table lists
// rows in registration order; rowsInOrder drops the rows a precision lacks, sorts the rest by
// descending priority within each size, and compares them entry by entry with the registry
// snapshot, including codelet function pointers for the families in knownFunctions. Two further
// tests pin the best-first order at size 512 and the row that Lookup picks for each size when
// ForceGeneric is set. Each path calls Init before it reads the registry, so each test can run
// alone.
struct Row {
  int64_t size;
  const char* signature;
  // True expects KernelTypeCore, false KernelTypeDIT; the expected Algorithm is KernelDIT either
  // way.
  bool core;
  // The 64 and 128 are complex widths: priority64 is used for T = float, priority128 for T =
  // double. The larger number sorts first, and 0 is a valid priority, so only a negative value
  // means absent.
  int64_t priority64, priority128;  // -1: not registered in that precision
  // Marks rows that share one forward and inverse pair across sizes and must also carry twiddle
  // size and prepare hooks; for the other rows both hooks must be null.
  bool ladder;
};

// The generic table in its registration order; the size-384 row is filed by
// its own Part and may still be missing.
constexpr Row generic[] = {
    {4, "dit4_radix4_generic", true, 0, 0, false},
    {8, "dit8_radix2_generic", false, 20, 20, false},
    {8, "dit8_radix8_generic", true, 30, 30, false},
    {8, "dit8_mixedradix_generic", false, 25, 25, false},
    {16, "dit16_radix2_generic", false, 10, 10, false},
    {16, "dit16_radix4_generic", false, 20, 20, false},
    {16, "dit16_radix16_generic", false, 30, 30, false},
    {32, "dit32_radix2_generic", false, 0, 0, false},
    {32, "dit32_radix4_then2_generic", false, 10, 15, false},
    {32, "dit32_radix32_generic", true, 5, 5, false},
    {64, "dit64_radix2_generic", false, 0, 0, false},
    {64, "dit64_radix4_generic", false, 20, 20, false},
    {128, "dit128_radix2_generic", false, 0, 0, false},
    {128, "dit128_radix4_then2_generic", false, 15, 15, false},
    {256, "dit256_radix2_generic", false, 10, 10, false},
    {256, "dit256_radix4_generic", false, 20, 20, false},
    {256, "dit256_radix8ladder_generic", false, 50, 50, true},
    {384, "dit384_mixed_generic", false, 20, 20, false},
    {512, "dit512_radix2_generic", false, 10, 10, false},
    {512, "dit512_radix8_generic", false, 30, 35, false},
    {512, "dit512_radix4_then2_generic", false, 45, 45, false},
    {512, "dit512_radix16x32_generic", false, 1, 1, false},
    {512, "dit512_radix8ladder_generic", false, 50, 50, true},
    {1024, "dit1024_radix4_generic", false, 30, 30, false},
    {1024, "dit1024_radix32x32_generic", false, 1, 1, false},
    {1024, "dit1024_radix8ladder_generic", false, 50, -1, true},
    {2048, "dit2048_radix4_then2_generic", false, 20, 20, false},
    {2048, "dit2048_radix8ladder_generic", false, 50, 50, true},
    {4096, "dit4096_radix4_generic", false, 30, 30, false},
    {4096, "dit4096_radix8ladder_generic", false, 50, 50, true},
    {8192, "dit8192_radix4_then2_generic", false, 35, 35, false},
    {8192, "dit8192_radix8ladder_generic", false, 50, 50, true},
    {16384, "dit16384_radix4_generic", false, 30, 30, false},
    {16384, "dit16384_radix8ladder_generic", false, 50, 50, true},
    {32768, "dit32768_radix4_then2_generic", false, 20, 20, false},
    {65536, "dit65536_radix4_generic", false, 20, 20, false},
    {256, "dit256_splitradix_generic", false, 1, 1, false},
    {512, "dit512_splitradix_generic", false, 1, 1, false},
    {1024, "dit1024_splitradix_generic", false, 1, 1, false},
    {2048, "dit2048_splitradix_generic", false, 1, 1, false},
    {4096, "dit4096_splitradix_generic", false, 1, 1, false},
    {8192, "dit8192_splitradix_generic", false, 1, 1, false},
    {16384, "dit16384_splitradix_generic", false, 1, 1, false},
    {32768, "dit32768_splitradix_generic", false, 1, 1, false},
};

// The forward and inverse functions of the rows this package's radix-2,
// ladder and split-radix codelets fill.
template <typename T>
std::map<std::string, std::pair<fftypes::CodeletFunc<T>, fftypes::CodeletFunc<T>>> knownFunctions() {
  // Keys are full signatures for the radix-2 rows, but "ladder" and "splitradix" stand for whole
  // families whose rows share one function pair at every size. A row with no key here has its
  // functions checked only for being non-null.
  std::map<std::string, std::pair<fftypes::CodeletFunc<T>, fftypes::CodeletFunc<T>>> m;
  // The branch must be constexpr: the Complex64 and Complex128 functions have different pointer
  // types, so only the branch matching T can compile.
  if constexpr (sizeof(T) == 4) {
    m["dit8_radix2_generic"] = {forwardDIT8Radix2Complex64, inverseDIT8Radix2Complex64};
    m["dit16_radix2_generic"] = {forwardDIT16Radix2Complex64, inverseDIT16Radix2Complex64};
    m["dit32_radix2_generic"] = {forwardDIT32Radix2Complex64, inverseDIT32Radix2Complex64};
    m["dit64_radix2_generic"] = {forwardDIT64Radix2Complex64, inverseDIT64Radix2Complex64};
    m["dit128_radix2_generic"] = {forwardDIT128Radix2Complex64, inverseDIT128Radix2Complex64};
    m["dit256_radix2_generic"] = {forwardDIT256Complex64, inverseDIT256Complex64};
    m["dit512_radix2_generic"] = {forwardDIT512Complex64, inverseDIT512Complex64};
    m["ladder"] = {forwardRadix8Complex64, inverseRadix8Complex64};
    m["splitradix"] = {ForwardSplitRadixComplex64, InverseSplitRadixComplex64};
  } else {
    m["dit8_radix2_generic"] = {forwardDIT8Radix2Complex128, inverseDIT8Radix2Complex128};
    m["dit16_radix2_generic"] = {forwardDIT16Radix2Complex128, inverseDIT16Radix2Complex128};
    m["dit32_radix2_generic"] = {forwardDIT32Radix2Complex128, inverseDIT32Radix2Complex128};
    m["dit64_radix2_generic"] = {forwardDIT64Radix2Complex128, inverseDIT64Radix2Complex128};
    m["dit128_radix2_generic"] = {forwardDIT128Radix2Complex128, inverseDIT128Radix2Complex128};
    m["dit256_radix2_generic"] = {forwardDIT256Complex128, inverseDIT256Complex128};
    m["dit512_radix2_generic"] = {forwardDIT512Complex128, inverseDIT512Complex128};
    m["ladder"] = {forwardRadix8Complex128, inverseRadix8Complex128};
    m["splitradix"] = {ForwardSplitRadixComplex128, InverseSplitRadixComplex128};
  }
  return m;
}

template <typename T>
void rowsInOrder() {
  Init();
  const bool single = sizeof(T) == 4;
  const auto& snapshot = registry::Registry<T>().snapshot();
  // Evaluated per precision, so the size-384 row may be present in one and absent in the other.
  // The contains test must come first because at() throws on a missing size. SIMD entries alone at
  // 384 do not count as the generic row.
  const bool with384 = snapshot.contains(384) &&
                       std::any_of(snapshot.at(384)->begin(), snapshot.at(384)->end(),
                                   [](const auto& e) { return e.SIMDLevel == fftypes::SIMDNone; });
  // Per size, the expected generic rows: priority first, ties in table order.
  std::map<int64_t, std::vector<const Row*>> want;
  size_t count = 0;
  for (const Row& r : generic) {
    const int64_t p = single ? r.priority64 : r.priority128;
    // For example, the size-1024 ladder row has priority128 -1, so it is expected for float and
    // left out for double.
    if (p < 0 || (r.size == 384 && !with384)) continue;
    want[r.size].push_back(&r);
    ++count;
  }
  // Guards the table itself: it has 44 rows, 43 without size 384, and double has one fewer for the
  // missing size-1024 ladder row. Adding or removing a row means changing these constants too.
  EXPECT_EQ(count, (single ? 43u : 42u) + (with384 ? 1u : 0u));
  for (auto& [size, rows] : want) {
    // The sort must be stable, since equal priorities keep table order: at size 512 the radix16x32
    // and splitradix rows both have priority 1, and radix16x32 stays ahead. At size 32 for float,
    // priorities 0, 10, 5 become 10, 5, 0, which puts radix4_then2 first, then radix32, then
    // radix2.
    std::stable_sort(rows.begin(), rows.end(), [single](const Row* a, const Row* b) {
      return (single ? a->priority64 : a->priority128) > (single ? b->priority64 : b->priority128);
    });
  }
  const auto known = knownFunctions<T>();
  size_t seen = 0;
  for (const auto& [size, entries] : snapshot) {
    std::vector<const registry::CodeletEntry<T>*> got;
    for (const auto& e : *entries) {
      // Keeps only plain generic entries. An entry with SIMDNone that is ranked below generic, or
      // ranked at some SIMD level, is left out of the comparison. Snapshot order is preserved,
      // because that order is what is being tested.
      if (e.SIMDLevel == fftypes::SIMDNone && !e.RankBelowGeneric && e.RankLevel == fftypes::SIMDNone) got.push_back(&e);
    }
    // For a size with no expected rows, operator[] inserts an empty list, so an unexpected generic
    // entry at that size fails the size check below.
    const auto& rows = want[size];
    // Must be fatal, because the loop below indexes got by the length of rows. It also catches
    // rows registered twice by the repeated Init calls. A failure leaves only this instantiation
    // of rowsInOrder.
    ASSERT_EQ(got.size(), rows.size()) << "size " << size;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = *rows[i];
      const auto& e = *got[i];
      SCOPED_TRACE(r.signature);
      EXPECT_EQ(e.Signature, r.signature);
      EXPECT_EQ(e.Size, r.size);
      EXPECT_EQ(e.Priority, single ? r.priority64 : r.priority128);
      EXPECT_EQ(e.KernelType, r.core ? fftypes::KernelTypeCore : fftypes::KernelTypeDIT);
      EXPECT_EQ(e.Algorithm, fftypes::KernelDIT);
      EXPECT_NE(e.Forward, nullptr);
      EXPECT_NE(e.Inverse, nullptr);
      const std::string sig = r.signature;
      std::string key = sig;
      if (r.ladder) key = "ladder";
      // Split-radix signatures include the size, as in dit256_splitradix_generic, so they are
      // mapped to the shared family key before the lookup.
      if (sig.find("splitradix") != std::string::npos) key = "splitradix";
      if (known.contains(key)) {
        EXPECT_EQ(e.Forward, known.at(key).first);
        EXPECT_EQ(e.Inverse, known.at(key).second);
      }
      if (r.ladder) {
        EXPECT_EQ(e.TwiddleSize, twiddleSizeRadix8);
        if constexpr (sizeof(T) == 4) {
          EXPECT_EQ(e.PrepareTwiddle, prepareTwiddleRadix8Complex64);
        } else {
          EXPECT_EQ(e.PrepareTwiddle, prepareTwiddleRadix8Complex128);
        }
      } else {
        EXPECT_EQ(e.TwiddleSize, nullptr);
        EXPECT_EQ(e.PrepareTwiddle, nullptr);
      }
      ++seen;
    }
  }
  // The loop above visits only sizes found in the snapshot, so this total is what catches an
  // expected size that is missing from it altogether.
  EXPECT_EQ(seen, count);
}

TEST(GenericRows, EveryRowInItsOrderWithItsFields) {
  rowsInOrder<float>();
  rowsInOrder<double>();
}

TEST(GenericRows, Size512OrderBestFirst) {
  Init();
  std::vector<std::string> got;
  ASSERT_TRUE(registry::Registry64().snapshot().contains(512));
  for (const auto& e : *registry::Registry64().snapshot().at(512)) {
    // Filters on SIMDLevel alone, not on the rank fields as rowsInOrder does, so every SIMDNone
    // entry at this size has to appear in the list below.
    if (e.SIMDLevel == fftypes::SIMDNone) got.push_back(e.Signature);
  }
  // Spelled out by hand, independent of the table and its sort. The float priorities behind it are
  // 50, 45, 30, 10, 1, 1, with the last two in registration order.
  EXPECT_EQ(got, (std::vector<std::string>{"dit512_radix8ladder_generic", "dit512_radix4_then2_generic",
                                           "dit512_radix8_generic", "dit512_radix2_generic",
                                           "dit512_radix16x32_generic", "dit512_splitradix_generic"}));
}

// With ForceGeneric, on this processor and on one that has every feature.
TEST(GenericRows, ForceGenericLookups) {
  Init();
  struct Choice {
    int64_t size;
    const char* single;
    const char* dbl;
  };
  // Each choice is the highest-priority row of its size in the table. The precisions differ only
  // at 1024, where double has no ladder row and falls to radix4 with priority 30.
  const Choice choices[] = {
      {4, "dit4_radix4_generic", "dit4_radix4_generic"},
      {8, "dit8_radix8_generic", "dit8_radix8_generic"},
      {16, "dit16_radix16_generic", "dit16_radix16_generic"},
      {32, "dit32_radix4_then2_generic", "dit32_radix4_then2_generic"},
      {64, "dit64_radix4_generic", "dit64_radix4_generic"},
      {128, "dit128_radix4_then2_generic", "dit128_radix4_then2_generic"},
      {256, "dit256_radix8ladder_generic", "dit256_radix8ladder_generic"},
      {384, "dit384_mixed_generic", "dit384_mixed_generic"},
      {512, "dit512_radix8ladder_generic", "dit512_radix8ladder_generic"},
      {1024, "dit1024_radix8ladder_generic", "dit1024_radix4_generic"},
      {2048, "dit2048_radix8ladder_generic", "dit2048_radix8ladder_generic"},
      {4096, "dit4096_radix8ladder_generic", "dit4096_radix8ladder_generic"},
      {8192, "dit8192_radix8ladder_generic", "dit8192_radix8ladder_generic"},
      {16384, "dit16384_radix8ladder_generic", "dit16384_radix8ladder_generic"},
      {32768, "dit32768_radix4_then2_generic", "dit32768_radix4_then2_generic"},
      {65536, "dit65536_radix4_generic", "dit65536_radix4_generic"},
  };
  cpu::Features here = cpu::DetectFeatures();
  here.ForceGeneric = true;
  // Copied after ForceGeneric is set, so the flag carries over; the SIMD flags are then switched
  // on to show that they do not change the choice.
  cpu::Features everything = here;
  everything.HasSSE2 = everything.HasSSE3 = everything.HasSSSE3 = everything.HasSSE41 = true;
  everything.HasAVX = everything.HasAVX2 = everything.HasFMA = everything.HasAVX512 = true;
  for (const cpu::Features* f : {&here, &everything}) {
    const ffttest::ScopedFeatures scoped(*f);
    // Read only after the scoped override is in place, so the lookups use what DetectFeatures
    // reports under it. The override lasts for one pass of the outer loop.
    const cpu::Features forced = cpu::DetectFeatures();
    for (const Choice& c : choices) {
      const auto* a = registry::Registry64().Lookup(c.size, forced);
      const auto* b = registry::Registry128().Lookup(c.size, forced);
      // Skips both precisions when the float row is absent; once the float row exists, the double
      // row must exist as well.
      if (c.size == 384 && a == nullptr) continue;  // the size-384 row may not be filed yet
      ASSERT_NE(a, nullptr) << c.size;
      ASSERT_NE(b, nullptr) << c.size;
      EXPECT_EQ(a->Signature, c.single);
      EXPECT_EQ(b->Signature, c.dbl);
      EXPECT_EQ(a->SIMDLevel, fftypes::SIMDNone);
    }
    // Size 6144 has no row in the table, so a lookup must return null rather than fall back to a
    // neighbouring size.
    EXPECT_EQ(registry::Registry64().Lookup(2048 * 3, forced), nullptr);
  }
}

}  // namespace
}  // namespace fft::kernels
