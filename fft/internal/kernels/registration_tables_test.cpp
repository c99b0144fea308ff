// The eight registration tables as a whole: both registries row for row
// against the full tables (size, signature, level, rank level, priority, kind,
// twiddle hooks, order), the codelet each lookup picks for the common kinds of
// processor (forced feature records: nothing runs), and the lookups on this
// processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {
namespace {

using fftypes::KernelType;
using fftypes::SIMDLevel;

// The name generic has two uses in the tables: as a level it marks a row without SIMD, and as a
// rankLevel it means that no separate rank is set.
constexpr SIMDLevel generic = fftypes::SIMDNone, sse2 = fftypes::SIMDSSE2, sse3 = fftypes::SIMDSSE3,
                    avx2 = fftypes::SIMDAVX2, avx512 = fftypes::SIMDAVX512;
constexpr KernelType core = fftypes::KernelTypeCore, dit = fftypes::KernelTypeDIT;

// Which twiddle hooks a row must carry. Plain rows must have none, Radix8 rows are compared with
// the ladder's own functions, and Radix4 rows only need both hooks present and the right size
// reported.
enum class Hooks { Plain, Radix4, Radix8 };
constexpr Hooks plain = Hooks::Plain, radix4 = Hooks::Radix4, radix8 = Hooks::Radix8;

// A row as the tables give it. A row whose codelets are not on this branch yet
// is marked later: it may be missing, and is checked like the others once it
// is filed.
struct Row {
  int64_t size;
  const char* signature;
  SIMDLevel level;
  KernelType kind;
  int64_t priority;
  // The fields from here on have defaults, so most rows give just five values. A row that sets a
  // rank but has no hooks must still write plain in this place, as the AVX-512 radix-2 rows do.
  Hooks hooks = plain;
  // The level at which the row is sorted when that differs from the level it needs to run; generic
  // stands for no difference. A row therefore cannot be ranked down to generic through this field.
  SIMDLevel rankLevel = generic;
  // No row of either table sets this at present, so every listed row must be filed and
  // checkRegistry also compares the full count.
  bool later = false;
};

// Both registries' rows in registration order: the generic, SSE, AVX2 and
// AVX-512 tables, each in its own order.
const std::vector<Row>& rows64() {
  // The order within one size is part of the expectation, since it settles ties. At 512 points the
  // generic radix-16x32 and split-radix rows both have priority 1, and radix-16x32 must stand
  // first because it is filed first. Order between different sizes has no effect, because
  // expectedOrder picks out one size at a time. The four parts hold 44, 22, 26 and 19 rows.
  static const std::vector<Row> r = {
      // generic
      {4, "dit4_radix4_generic", generic, core, 0},
      {8, "dit8_radix2_generic", generic, dit, 20},
      {8, "dit8_radix8_generic", generic, core, 30},
      {8, "dit8_mixedradix_generic", generic, dit, 25},
      {16, "dit16_radix2_generic", generic, dit, 10},
      {16, "dit16_radix4_generic", generic, dit, 20},
      {16, "dit16_radix16_generic", generic, dit, 30},
      {32, "dit32_radix2_generic", generic, dit, 0},
      {32, "dit32_radix4_then2_generic", generic, dit, 10},
      {32, "dit32_radix32_generic", generic, core, 5},
      {64, "dit64_radix2_generic", generic, dit, 0},
      {64, "dit64_radix4_generic", generic, dit, 20},
      {128, "dit128_radix2_generic", generic, dit, 0},
      {128, "dit128_radix4_then2_generic", generic, dit, 15},
      {256, "dit256_radix2_generic", generic, dit, 10},
      {256, "dit256_radix4_generic", generic, dit, 20},
      {256, "dit256_radix8ladder_generic", generic, dit, 50, radix8},
      {384, "dit384_mixed_generic", generic, dit, 20},
      {512, "dit512_radix2_generic", generic, dit, 10},
      {512, "dit512_radix8_generic", generic, dit, 30},
      {512, "dit512_radix4_then2_generic", generic, dit, 45},
      {512, "dit512_radix16x32_generic", generic, dit, 1},
      {512, "dit512_radix8ladder_generic", generic, dit, 50, radix8},
      {1024, "dit1024_radix4_generic", generic, dit, 30},
      {1024, "dit1024_radix32x32_generic", generic, dit, 1},
      {1024, "dit1024_radix8ladder_generic", generic, dit, 50, radix8},
      {2048, "dit2048_radix4_then2_generic", generic, dit, 20},
      {2048, "dit2048_radix8ladder_generic", generic, dit, 50, radix8},
      {4096, "dit4096_radix4_generic", generic, dit, 30},
      {4096, "dit4096_radix8ladder_generic", generic, dit, 50, radix8},
      {8192, "dit8192_radix4_then2_generic", generic, dit, 35},
      {8192, "dit8192_radix8ladder_generic", generic, dit, 50, radix8},
      {16384, "dit16384_radix4_generic", generic, dit, 30},
      {16384, "dit16384_radix8ladder_generic", generic, dit, 50, radix8},
      {32768, "dit32768_radix4_then2_generic", generic, dit, 20},
      {65536, "dit65536_radix4_generic", generic, dit, 20},
      {256, "dit256_splitradix_generic", generic, dit, 1},
      {512, "dit512_splitradix_generic", generic, dit, 1},
      {1024, "dit1024_splitradix_generic", generic, dit, 1},
      {2048, "dit2048_splitradix_generic", generic, dit, 1},
      {4096, "dit4096_splitradix_generic", generic, dit, 1},
      {8192, "dit8192_splitradix_generic", generic, dit, 1},
      {16384, "dit16384_splitradix_generic", generic, dit, 1},
      {32768, "dit32768_splitradix_generic", generic, dit, 1},
      // SSE2 and SSE3
      {4, "dit4_radix4_sse2", sse2, dit, 5},
      {8, "dit8_radix2_sse3", sse3, dit, 18},
      {8, "dit8_radix8_sse3", sse3, core, 30},
      {16, "dit16_radix16_sse3", sse3, dit, 40},
      {16, "dit16_radix2_sse3", sse3, dit, 17},
      {16, "dit16_radix4_sse3", sse3, dit, 18},
      {32, "dit32_radix2_sse3", sse3, dit, 17},
      {32, "dit32_radix4_then2_sse3", sse3, dit, 19},
      {64, "dit64_radix4_sse3", sse3, dit, 18},
      {64, "dit64_radix2_sse3", sse3, dit, 17},
      {128, "dit128_radix4_then2_sse3", sse3, dit, 17},
      {128, "dit128_radix2_sse3", sse3, dit, 17},
      {256, "dit256_radix4_sse3", sse3, dit, 12},
      {256, "dit256_radix2_sse3", sse3, dit, 10},
      {512, "dit512_radix2_sse3", sse3, dit, 10},
      {512, "dit512_radix4_then2_sse3", sse3, dit, 12},
      {1024, "dit1024_radix4_sse3", sse3, dit, 12},
      {2048, "dit2048_radix4_then2_sse3", sse3, dit, 12},
      {4096, "dit4096_radix4_sse3", sse3, dit, 12},
      {8192, "dit8192_radix4_then2_sse3", sse3, dit, 12},
      {16384, "dit16384_radix4_sse3", sse3, dit, 12},
      {32768, "dit32768_radix4_then2_sse3", sse3, dit, 12},
      // AVX2
      {4, "dit4_radix4_avx2", avx2, dit, 5},
      {8, "dit8_radix2_avx2", avx2, dit, 12},
      {8, "dit8_radix4_avx2", avx2, dit, 10},
      {8, "dit8_radix8_avx2", avx2, core, 11},
      {16, "dit16_radix2_avx2", avx2, dit, 55},
      {16, "dit16_radix16_avx2", avx2, dit, 50},
      {32, "dit32_radix32_avx2", avx2, core, 25},
      {32, "dit32_radix2_avx2", avx2, dit, 30},
      {64, "dit64_radix2_avx2", avx2, dit, 26},
      {384, "dit384_mixed_avx2", avx2, dit, 25},
      {256, "dit256_radix4_avx2", avx2, dit, 90, radix4},
      {256, "dit256_radix8ladder_avx2", avx2, dit, 95, radix8},
      {1024, "dit1024_radix4_avx2", avx2, dit, 90, radix4},
      {1024, "dit1024_radix8ladder_avx2", avx2, dit, 95, radix8},
      {4096, "dit4096_radix4_avx2", avx2, dit, 90, radix4},
      {16384, "dit16384_radix4_avx2", avx2, dit, 90, radix4},
      {128, "dit128_radix4fused_avx2", avx2, dit, 90, radix4},
      {128, "dit128_radix4_avx2", avx2, dit, 80, radix4},
      {512, "dit512_radix4_avx2", avx2, dit, 90, radix4},
      {512, "dit512_radix8ladder_avx2", avx2, dit, 95, radix8},
      {2048, "dit2048_radix4fused_avx2", avx2, dit, 90, radix4},
      {2048, "dit2048_radix4_avx2", avx2, dit, 80, radix4},
      {2048, "dit2048_radix8ladder_avx2", avx2, dit, 95, radix8},
      {8192, "dit8192_radix4_avx2", avx2, dit, 90, radix4},
      {32768, "dit32768_radix4_avx2", avx2, dit, 90, radix4},
      {65536, "dit65536_radix4_avx2", avx2, dit, 90, radix4},
      // AVX-512
      {1024, "dit1024_radix2_avx512", avx512, dit, 10, plain, avx2},
      {4096, "dit4096_radix2_avx512", avx512, dit, 10, plain, avx2},
      {8192, "dit8192_radix2_avx512", avx512, dit, 10, plain, avx2},
      {16384, "dit16384_radix2_avx512", avx512, dit, 10, plain, avx2},
      {8, "dit8_radix8_avx512", avx512, core, 9},
      {16, "dit16_radix16_avx512", avx512, dit, 50},
      {32, "dit32_radix4_then2_avx512", avx512, dit, 22},
      {64, "dit64_radix2_avx512", avx512, dit, 30},
      {64, "dit64_radix4_avx512", avx512, dit, 25},
      {128, "dit128_radix8_then2_avx512", avx512, dit, 30},
      {256, "dit256_radix8_then2_avx512", avx512, dit, 30},
      {256, "dit256_radix8ladder_avx512", avx512, dit, 50, radix8},
      {512, "dit512_radix8ladder_avx512", avx512, dit, 50, radix8},
      {1024, "dit1024_radix8ladder_avx512", avx512, dit, 50, radix8},
      {2048, "dit2048_radix8ladder_avx512", avx512, dit, 50, radix8},
      {4096, "dit4096_radix8ladder_avx512", avx512, dit, 50, radix8},
      {8192, "dit8192_radix8ladder_avx512", avx512, dit, 50, radix8},
      {16384, "dit16384_radix8ladder_avx512", avx512, dit, 50, radix8},
      {32768, "dit32768_radix8ladder_avx512", avx512, dit, 50, radix8},
  };
  return r;
}

const std::vector<Row>& rows128() {
  // The four parts hold 43, 22, 22 and 14 rows. The SIMD parts differ from single precision in
  // more than their names: no AVX-512 row has a rank of its own, no row needs SSE3, and the
  // 4-point AVX-512 row has the negative priority -1, which keeps lookups from returning it.
  static const std::vector<Row> r = {
      // generic: the single-precision table without the 1024-point ladder,
      // 32 and 512 points with priorities 15 and 35
      {4, "dit4_radix4_generic", generic, core, 0},
      {8, "dit8_radix2_generic", generic, dit, 20},
      {8, "dit8_radix8_generic", generic, core, 30},
      {8, "dit8_mixedradix_generic", generic, dit, 25},
      {16, "dit16_radix2_generic", generic, dit, 10},
      {16, "dit16_radix4_generic", generic, dit, 20},
      {16, "dit16_radix16_generic", generic, dit, 30},
      {32, "dit32_radix2_generic", generic, dit, 0},
      {32, "dit32_radix4_then2_generic", generic, dit, 15},
      {32, "dit32_radix32_generic", generic, core, 5},
      {64, "dit64_radix2_generic", generic, dit, 0},
      {64, "dit64_radix4_generic", generic, dit, 20},
      {128, "dit128_radix2_generic", generic, dit, 0},
      {128, "dit128_radix4_then2_generic", generic, dit, 15},
      {256, "dit256_radix2_generic", generic, dit, 10},
      {256, "dit256_radix4_generic", generic, dit, 20},
      {256, "dit256_radix8ladder_generic", generic, dit, 50, radix8},
      {384, "dit384_mixed_generic", generic, dit, 20},
      {512, "dit512_radix2_generic", generic, dit, 10},
      {512, "dit512_radix8_generic", generic, dit, 35},
      {512, "dit512_radix4_then2_generic", generic, dit, 45},
      {512, "dit512_radix16x32_generic", generic, dit, 1},
      {512, "dit512_radix8ladder_generic", generic, dit, 50, radix8},
      {1024, "dit1024_radix4_generic", generic, dit, 30},
      {1024, "dit1024_radix32x32_generic", generic, dit, 1},
      {2048, "dit2048_radix4_then2_generic", generic, dit, 20},
      {2048, "dit2048_radix8ladder_generic", generic, dit, 50, radix8},
      {4096, "dit4096_radix4_generic", generic, dit, 30},
      {4096, "dit4096_radix8ladder_generic", generic, dit, 50, radix8},
      {8192, "dit8192_radix4_then2_generic", generic, dit, 35},
      {8192, "dit8192_radix8ladder_generic", generic, dit, 50, radix8},
      {16384, "dit16384_radix4_generic", generic, dit, 30},
      {16384, "dit16384_radix8ladder_generic", generic, dit, 50, radix8},
      {32768, "dit32768_radix4_then2_generic", generic, dit, 20},
      {65536, "dit65536_radix4_generic", generic, dit, 20},
      {256, "dit256_splitradix_generic", generic, dit, 1},
      {512, "dit512_splitradix_generic", generic, dit, 1},
      {1024, "dit1024_splitradix_generic", generic, dit, 1},
      {2048, "dit2048_splitradix_generic", generic, dit, 1},
      {4096, "dit4096_splitradix_generic", generic, dit, 1},
      {8192, "dit8192_splitradix_generic", generic, dit, 1},
      {16384, "dit16384_splitradix_generic", generic, dit, 1},
      {32768, "dit32768_splitradix_generic", generic, dit, 1},
      // SSE2
      {4, "dit4_radix4_sse2", sse2, dit, 5},
      {8, "dit8_radix2_sse2", sse2, dit, 17},
      {8, "dit8_radix8_sse2", sse2, core, 30},
      {8, "dit8_radix4_sse2", sse2, dit, 18},
      {16, "dit16_radix2_sse2", sse2, dit, 17},
      {16, "dit16_radix4_sse2", sse2, dit, 18},
      {32, "dit32_radix2_sse2", sse2, dit, 17},
      {32, "dit32_radix4_then2_sse2", sse2, dit, 19},
      {64, "dit64_radix2_sse2", sse2, dit, 18},
      {64, "dit64_radix4_sse2", sse2, dit, 19},
      {128, "dit128_radix2_sse2", sse2, dit, 17},
      {128, "dit128_radix4_then2_sse2", sse2, dit, 18},
      {256, "dit256_radix2_sse2", sse2, dit, 12},
      {256, "dit256_radix4_sse2", sse2, dit, 18},
      {512, "dit512_radix2_sse2", sse2, dit, 10},
      {512, "dit512_radix4_then2_sse2", sse2, dit, 12},
      {1024, "dit1024_radix4_sse2", sse2, dit, 12},
      {2048, "dit2048_radix4_then2_sse2", sse2, dit, 12},
      {4096, "dit4096_radix4_sse2", sse2, dit, 12},
      {8192, "dit8192_radix4_then2_sse2", sse2, dit, 12},
      {16384, "dit16384_radix4_sse2", sse2, dit, 12},
      {32768, "dit32768_radix4_then2_sse2", sse2, dit, 12},
      // AVX2
      {384, "dit384_mixed_avx2", avx2, dit, 25},
      {4, "dit4_radix4_avx2", avx2, dit, 5},
      {8, "dit8_radix8_avx2", avx2, core, 35},
      {8, "dit8_radix2_avx2", avx2, dit, 25},
      {8, "dit8_radix4_avx2", avx2, dit, 30},
      {16, "dit16_radix4_avx2", avx2, dit, 90, radix4},
      {32, "dit32_radix4_avx2", avx2, dit, 90, radix4},
      {64, "dit64_radix4_avx2", avx2, dit, 90, radix4},
      {128, "dit128_radix4fused_avx2", avx2, dit, 90, radix4},
      {128, "dit128_radix4_avx2", avx2, dit, 80, radix4},
      {256, "dit256_radix4_avx2", avx2, dit, 90, radix4},
      {512, "dit512_radix4_avx2", avx2, dit, 90, radix4},
      {512, "dit512_radix8ladder_avx2", avx2, dit, 95, radix8},
      {1024, "dit1024_radix4_avx2", avx2, dit, 90, radix4},
      {2048, "dit2048_radix4_avx2", avx2, dit, 90, radix4},
      {2048, "dit2048_radix8ladder_avx2", avx2, dit, 95, radix8},
      {4096, "dit4096_radix4_avx2", avx2, dit, 90, radix4},
      {8192, "dit8192_radix4_avx2", avx2, dit, 90, radix4},
      {16384, "dit16384_radix4_avx2", avx2, dit, 90, radix4},
      {32768, "dit32768_radix4_avx2", avx2, dit, 90, radix4},
      {32768, "dit32768_radix8ladder_avx2", avx2, dit, 95, radix8},
      {65536, "dit65536_radix4_avx2", avx2, dit, 90, radix4},
      // AVX-512
      {4, "dit4_radix4_avx512", avx512, core, -1},
      {8, "dit8_radix8_avx512", avx512, core, 10},
      {16, "dit16_radix4_avx512", avx512, dit, 30},
      {32, "dit32_radix4_then2_avx512", avx512, dit, 22},
      {64, "dit64_radix4_avx512", avx512, dit, 25},
      {128, "dit128_radix4_then2_avx512", avx512, dit, 25},
      {256, "dit256_radix8ladder_avx512", avx512, dit, 50, radix8},
      {512, "dit512_radix8ladder_avx512", avx512, dit, 50, radix8},
      {1024, "dit1024_radix8ladder_avx512", avx512, dit, 50, radix8},
      {2048, "dit2048_radix8ladder_avx512", avx512, dit, 50, radix8},
      {4096, "dit4096_radix8ladder_avx512", avx512, dit, 50, radix8},
      {8192, "dit8192_radix8ladder_avx512", avx512, dit, 50, radix8},
      {16384, "dit16384_radix8ladder_avx512", avx512, dit, 50, radix8},
      {32768, "dit32768_radix8ladder_avx512", avx512, dit, 50, radix8},
  };
  return r;
}

// The level that decides a row's place, not whether a processor can run it. For
// dit1024_radix2_avx512 this gives avx2, so the row is sorted among the AVX2 rows although it
// needs AVX-512. Rows without a separate rank give their own level.
int rankOf(const Row& r) { return r.rankLevel != generic ? r.rankLevel : r.level; }

// A size's rows best first: the registry's order, a stable sort of the table
// order by rank, then priority.
std::vector<const Row*> expectedOrder(const std::vector<Row>& rows, int64_t size) {
  // Holds pointers into the caller's table, so that table must outlive the result. The tables are
  // function statics, which makes this hold for the calls here.
  std::vector<const Row*> order;
  for (const Row& r : rows) {
    if (r.size == size) order.push_back(&r);
  }
  // Rank comes before priority, so a low priority on a high level still wins: at 1024 points in
  // single precision the SSE3 row with 12 stands before the generic ladder with 50. Stability
  // keeps the table order on ties, such as the two generic rows of priority 1 at that size.
  std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) {
    return rankOf(*a) != rankOf(*b) ? rankOf(*a) > rankOf(*b) : a->priority > b->priority;
  });
  return order;
}

// Compares one registry with its table in both directions. Sizes and rows that no table has are
// reported, listed rows that are absent are reported, and the rows found are compared place by
// place. The registry must have been filled by Init beforehand, as this function does not call it.
template <typename T>
void checkRegistry(const std::vector<Row>& rows, size_t total) {
  // The total is passed in separately from the table, so a line lost or doubled while editing the
  // table is noticed here and not mistaken for an error in the registry.
  ASSERT_EQ(rows.size(), total) << "the expected table itself";
  const auto& snap = registry::Registry<T>().snapshot();
  // Serves as a sorted set of the table's sizes, and the bool carries no information. Looping over
  // it, and not over the snapshot, also visits the sizes that the registry lacks.
  std::map<int64_t, bool> sizes;
  for (const Row& r : rows) sizes[r.size] = true;
  size_t filed = 0;
  for (const auto& [size, entries] : snap) {
    EXPECT_TRUE(sizes.contains(size)) << "rows under size " << size << ", which no table has";
    // Rows under unknown sizes are counted as well, so the comparison with expectedFiled after the
    // loop fails for them too.
    filed += entries->size();
  }
  size_t expectedFiled = 0;
  for (const auto& [size, unused] : sizes) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    const auto it = snap.find(size);
    // Stands in for a size that is absent from the registry, so that each of its rows is reported
    // as not filed by the ordinary path. It must live as long as entries, which may refer to it.
    const std::vector<registry::CodeletEntry<T>> none;
    const auto& entries = it == snap.end() ? none : *it->second;
    // The expected rows that are filed, in the order they must stand.
    std::vector<const Row*> want;
    for (const Row* r : expectedOrder(rows, size)) {
      const bool present = std::any_of(entries.begin(), entries.end(),
                                       [&](const auto& e) { return e.Signature == r->signature; });
      // An absent row is reported once here and then left out of want. The comparison by place
      // below then works on the rows that are there, instead of failing for every row after the
      // gap.
      EXPECT_TRUE(present || r->later) << r->signature << " is not filed";
      if (present) want.push_back(r);
    }
    expectedFiled += want.size();
    // Makes entries[i] valid for each i below, which is why it is fatal. It also catches a row
    // filed twice: the signature would be found, but entries would be one longer than want.
    ASSERT_EQ(entries.size(), want.size()) << "a row no table has is filed";
    for (size_t i = 0; i < want.size(); ++i) {
      const Row& r = *want[i];
      const registry::CodeletEntry<T>& e = entries[i];
      SCOPED_TRACE(r.signature);
      // Fatal because the field checks would otherwise compare two different rows and bury the
      // real cause, a wrong order, under a series of mismatches. It leaves the whole function, so
      // larger sizes are not checked after it.
      ASSERT_EQ(e.Signature, r.signature) << "at place " << i;
      EXPECT_EQ(e.Size, r.size);
      EXPECT_EQ(e.SIMDLevel, r.level);
      EXPECT_EQ(e.RankLevel, r.rankLevel);
      EXPECT_FALSE(e.RankBelowGeneric);
      EXPECT_EQ(e.Priority, r.priority);
      EXPECT_EQ(e.KernelType, r.kind);
      EXPECT_EQ(e.Algorithm, fftypes::KernelDIT);
      // Only the presence of the codelets is checked, as the tables name no functions. A wrong
      // function under a right signature would not show up here.
      EXPECT_NE(e.Forward, nullptr);
      EXPECT_NE(e.Inverse, nullptr);
      switch (r.hooks) {
        case Hooks::Plain:
          EXPECT_EQ(e.TwiddleSize, nullptr);
          EXPECT_EQ(e.PrepareTwiddle, nullptr);
          break;
        case Hooks::Radix8:
          // The size hook is one function for both precisions, while the prepare hook has a
          // version for each.
          EXPECT_EQ(e.TwiddleSize, twiddleSizeRadix8);
          // The branch is settled at compile time: a four-byte T is single precision. Only the
          // comparison for the right precision is compiled, so the hook is never compared with a
          // function written for the other sample type.
          if constexpr (sizeof(T) == 4) {
            EXPECT_EQ(e.PrepareTwiddle, prepareTwiddleRadix8Complex64);
          } else {
            EXPECT_EQ(e.PrepareTwiddle, prepareTwiddleRadix8Complex128);
          }
          break;
        case Hooks::Radix4:
          // Fatal because the hook is called two lines below. The radix-4 hooks are checked by
          // behaviour and not by name: the reported size must be the transform size plus 4, so 260
          // for 256 points.
          ASSERT_NE(e.TwiddleSize, nullptr);
          EXPECT_NE(e.PrepareTwiddle, nullptr);
          EXPECT_EQ(e.TwiddleSize(r.size), r.size + 4);
          break;
      }
    }
  }
  // Each size has been compared by now. This sum adds the view from the registry's side, since
  // filed also includes sizes that no table lists.
  EXPECT_EQ(filed, expectedFiled);
  // While a row is marked later, the registry may hold fewer rows than the table and the full
  // count cannot be demanded. With no row marked, the registry must hold exactly the total.
  const bool complete = std::none_of(rows.begin(), rows.end(), [](const Row& r) { return r.later; });
  if (complete) {
    EXPECT_EQ(filed, total);
  }
}

TEST(RegistrationTables, RegistriesHoldTheTablesRowForRow) {
  Init();
  // The totals are the sums of the table parts: 44 + 22 + 26 + 19 = 111 for single and 43 + 22 +
  // 22 + 14 = 101 for double precision. Adding or removing a row means changing the number here as
  // well.
  checkRegistry<float>(rows64(), 111);
  checkRegistry<double>(rows128(), 101);
}

using ffttest::FeatureRecord;

// The order fixes the positions in Choice::pick and in the names array of the test below. Columns
// is the number of kinds and sizes both.
enum Column { SSE2Only, SSE3NoAVX2, AVX2FMA, AVX512, ForceGeneric, Columns };

// The processors of the resulting-choices table, as feature records.
cpu::Features record(Column c) {
  // Each kind adds to the one before it: SSE3, then AVX2 together with FMA, then AVX-512. The
  // default branch covers ForceGeneric and leaves all instruction sets on, so a generic pick can
  // only be the effect of the forcing flag.
  switch (c) {
    case SSE2Only:
      return FeatureRecord(false, false, false, false);
    case SSE3NoAVX2:
      return FeatureRecord(true, false, false, false);
    case AVX2FMA:
      return FeatureRecord(true, true, true, false);
    case AVX512:
      return FeatureRecord(true, true, true, true);
    default:
      return FeatureRecord(true, true, true, true, true);
  }
}

// The expected pick of one size, indexed by Column. Precision is not a field here, unlike the
// table in the SSE test; it follows from which of the two arrays the entry is in.
struct Choice {
  int64_t size;
  const char* pick[Columns];
};

// The choice of every size after all eight tables, per column.
const Choice choices64[] = {
    {4, {"dit4_radix4_sse2", "dit4_radix4_sse2", "dit4_radix4_avx2", "dit4_radix4_avx2", "dit4_radix4_generic"}},
    {8, {"dit8_radix8_generic", "dit8_radix8_sse3", "dit8_radix2_avx2", "dit8_radix8_avx512", "dit8_radix8_generic"}},
    {16,
     {"dit16_radix16_generic", "dit16_radix16_sse3", "dit16_radix2_avx2", "dit16_radix16_avx512",
      "dit16_radix16_generic"}},
    {32,
     {"dit32_radix4_then2_generic", "dit32_radix4_then2_sse3", "dit32_radix2_avx2", "dit32_radix4_then2_avx512",
      "dit32_radix4_then2_generic"}},
    {64,
     {"dit64_radix4_generic", "dit64_radix4_sse3", "dit64_radix2_avx2", "dit64_radix2_avx512",
      "dit64_radix4_generic"}},
    {128,
     {"dit128_radix4_then2_generic", "dit128_radix4_then2_sse3", "dit128_radix4fused_avx2",
      "dit128_radix8_then2_avx512", "dit128_radix4_then2_generic"}},
    {256,
     {"dit256_radix8ladder_generic", "dit256_radix4_sse3", "dit256_radix8ladder_avx2", "dit256_radix8ladder_avx512",
      "dit256_radix8ladder_generic"}},
    {384,
     {"dit384_mixed_generic", "dit384_mixed_generic", "dit384_mixed_avx2", "dit384_mixed_avx2",
      "dit384_mixed_generic"}},
    {512,
     {"dit512_radix8ladder_generic", "dit512_radix4_then2_sse3", "dit512_radix8ladder_avx2",
      "dit512_radix8ladder_avx512", "dit512_radix8ladder_generic"}},
    {1024,
     {"dit1024_radix8ladder_generic", "dit1024_radix4_sse3", "dit1024_radix8ladder_avx2",
      "dit1024_radix8ladder_avx512", "dit1024_radix8ladder_generic"}},
    {2048,
     {"dit2048_radix8ladder_generic", "dit2048_radix4_then2_sse3", "dit2048_radix8ladder_avx2",
      "dit2048_radix8ladder_avx512", "dit2048_radix8ladder_generic"}},
    {4096,
     {"dit4096_radix8ladder_generic", "dit4096_radix4_sse3", "dit4096_radix4_avx2", "dit4096_radix8ladder_avx512",
      "dit4096_radix8ladder_generic"}},
    {8192,
     {"dit8192_radix8ladder_generic", "dit8192_radix4_then2_sse3", "dit8192_radix4_avx2",
      "dit8192_radix8ladder_avx512", "dit8192_radix8ladder_generic"}},
    {16384,
     {"dit16384_radix8ladder_generic", "dit16384_radix4_sse3", "dit16384_radix4_avx2",
      "dit16384_radix8ladder_avx512", "dit16384_radix8ladder_generic"}},
    {32768,
     {"dit32768_radix4_then2_generic", "dit32768_radix4_then2_sse3", "dit32768_radix4_avx2",
      "dit32768_radix8ladder_avx512", "dit32768_radix4_then2_generic"}},
    {65536,
     {"dit65536_radix4_generic", "dit65536_radix4_generic", "dit65536_radix4_avx2", "dit65536_radix4_avx2",
      "dit65536_radix4_generic"}},
};

// Rank outweighs priority in these picks. With SSE2 only, 1024 points take dit1024_radix4_sse2
// with priority 12 over the generic radix-4 row with 30. The forced generic pick at that size is
// radix-4, and not the ladder as in single precision, because the double table has no generic
// 1024-point ladder.
const Choice choices128[] = {
    {4, {"dit4_radix4_sse2", "dit4_radix4_sse2", "dit4_radix4_avx2", "dit4_radix4_avx2", "dit4_radix4_generic"}},
    {8, {"dit8_radix8_sse2", "dit8_radix8_sse2", "dit8_radix8_avx2", "dit8_radix8_avx512", "dit8_radix8_generic"}},
    {16,
     {"dit16_radix4_sse2", "dit16_radix4_sse2", "dit16_radix4_avx2", "dit16_radix4_avx512", "dit16_radix16_generic"}},
    {32,
     {"dit32_radix4_then2_sse2", "dit32_radix4_then2_sse2", "dit32_radix4_avx2", "dit32_radix4_then2_avx512",
      "dit32_radix4_then2_generic"}},
    {64,
     {"dit64_radix4_sse2", "dit64_radix4_sse2", "dit64_radix4_avx2", "dit64_radix4_avx512", "dit64_radix4_generic"}},
    {128,
     {"dit128_radix4_then2_sse2", "dit128_radix4_then2_sse2", "dit128_radix4fused_avx2",
      "dit128_radix4_then2_avx512", "dit128_radix4_then2_generic"}},
    {256,
     {"dit256_radix4_sse2", "dit256_radix4_sse2", "dit256_radix4_avx2", "dit256_radix8ladder_avx512",
      "dit256_radix8ladder_generic"}},
    {384,
     {"dit384_mixed_generic", "dit384_mixed_generic", "dit384_mixed_avx2", "dit384_mixed_avx2",
      "dit384_mixed_generic"}},
    {512,
     {"dit512_radix4_then2_sse2", "dit512_radix4_then2_sse2", "dit512_radix8ladder_avx2",
      "dit512_radix8ladder_avx512", "dit512_radix8ladder_generic"}},
    {1024,
     {"dit1024_radix4_sse2", "dit1024_radix4_sse2", "dit1024_radix4_avx2", "dit1024_radix8ladder_avx512",
      "dit1024_radix4_generic"}},
    {2048,
     {"dit2048_radix4_then2_sse2", "dit2048_radix4_then2_sse2", "dit2048_radix8ladder_avx2",
      "dit2048_radix8ladder_avx512", "dit2048_radix8ladder_generic"}},
    {4096,
     {"dit4096_radix4_sse2", "dit4096_radix4_sse2", "dit4096_radix4_avx2", "dit4096_radix8ladder_avx512",
      "dit4096_radix8ladder_generic"}},
    {8192,
     {"dit8192_radix4_then2_sse2", "dit8192_radix4_then2_sse2", "dit8192_radix4_avx2", "dit8192_radix8ladder_avx512",
      "dit8192_radix8ladder_generic"}},
    {16384,
     {"dit16384_radix4_sse2", "dit16384_radix4_sse2", "dit16384_radix4_avx2", "dit16384_radix8ladder_avx512",
      "dit16384_radix8ladder_generic"}},
    {32768,
     {"dit32768_radix4_then2_sse2", "dit32768_radix4_then2_sse2", "dit32768_radix8ladder_avx2",
      "dit32768_radix8ladder_avx512", "dit32768_radix4_then2_generic"}},
    {65536,
     {"dit65536_radix4_generic", "dit65536_radix4_generic", "dit65536_radix4_avx2", "dit65536_radix4_avx2",
      "dit65536_radix4_generic"}},
};

// Looks for a signature under one size only, so a row filed under the wrong size counts as not
// filed. An unknown size gives false without a failure.
template <typename T>
bool filed(int64_t size, const char* signature) {
  const auto& snap = registry::Registry<T>().snapshot();
  const auto it = snap.find(size);
  if (it == snap.end()) return false;
  return std::any_of(it->second->begin(), it->second->end(), [&](const auto& e) { return e.Signature == signature; });
}

// The lookup under a record; a pick whose row is not filed yet is left out
// (when it is filed, no row ranked above it can be taken instead, since those
// are the same rows the full tables skip).
template <typename T>
void checkColumn(const Choice (&choices)[16], Column column, const cpu::Features& f, const char* name) {
  // The parameter is a reference to an array of exactly 16 choices, so a table with a size too
  // many or too few does not compile.
  for (const Choice& c : choices) {
    const char* want = c.pick[column];
    // Skipping does not hide a missing row: the row-for-row test reports it. Here it only avoids a
    // second failure from the same cause.
    if (!filed<T>(c.size, want)) continue;
    // The features are passed straight to the lookup, so nothing global is overridden and a column
    // can be checked whatever machine the test runs on.
    const auto* e = registry::Registry<T>().Lookup(c.size, f);
    // Some row must come back, as the pick itself is known to be filed. The assertion is fatal
    // because e is dereferenced next, and it ends the check of this column.
    ASSERT_NE(e, nullptr) << name << " size " << c.size;
    EXPECT_EQ(e->Signature, want) << name << " size " << c.size << (sizeof(T) == 4 ? " single" : " double");
  }
}

TEST(RegistrationTables, LookupsPickTheTablesChoices) {
  Init();
  const char* names[Columns] = {"SSE2 only", "SSE3, no AVX2", "AVX2 and FMA", "AVX-512", "ForceGeneric"};
  // The loop runs over the integers below Columns because an enum has no increment, hence the
  // casts.
  for (int c = 0; c < Columns; ++c) {
    const cpu::Features f = record(static_cast<Column>(c));
    checkColumn<float>(choices64, static_cast<Column>(c), f, names[c]);
    checkColumn<double>(choices128, static_cast<Column>(c), f, names[c]);
  }
  // AVX2 without FMA gets what a processor with SSE3 but no AVX2 gets.
  const cpu::Features noFMA = FeatureRecord(true, true, false, false);
  // FMA is part of what the AVX2 rows require. At 1024 points in single precision this record must
  // get dit1024_radix4_sse3 although HasAVX2 is set, and not the AVX2 ladder.
  checkColumn<float>(choices64, SSE3NoAVX2, noFMA, "AVX2 without FMA");
  checkColumn<double>(choices128, SSE3NoAVX2, noFMA, "AVX2 without FMA");
}

// On AVX2 with FMA but no AVX-512 the 1024-point single-precision rows stand
// with the AVX-512 ladder first and the AVX-512 radix-2 row among the AVX2
// rows, and neither is taken.
TEST(RegistrationTables, AVX512RowsAreRankedButNotTakenWithoutAVX512) {
  Init();
  std::vector<std::string> order;
  // Reads the stored order, which does not depend on a processor. The at call throws if there is
  // no 1024-point entry, and the exception fails the test.
  for (const auto& e : *registry::Registry64().snapshot().at(1024)) order.push_back(e.Signature);
  // Follows from rank and priority: the AVX-512 ladder is alone in the top rank, then come the
  // rows ranked AVX2 with priorities 95, 90 and 10, then the SSE3 row. The radix-2 row is third in
  // its group only because its rankLevel is avx2; by its own level it would stand second overall.
  const std::vector<std::string> head = {"dit1024_radix8ladder_avx512", "dit1024_radix8ladder_avx2",
                                         "dit1024_radix4_avx2", "dit1024_radix2_avx512", "dit1024_radix4_sse3"};
  // Has to be fatal, because the next line forms begin() + 5 and would run past the end of a
  // shorter list.
  ASSERT_GE(order.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5), head);
  // All remaining rows are generic ones. Their own order is left to the row-for-row test.
  for (size_t i = head.size(); i < order.size(); ++i) EXPECT_NE(order[i].find("_generic"), std::string::npos);
  // The first row in the order needs AVX-512, so the lookup passes over it and takes the second.
  // Rank decides the order, but the row's own level decides whether it may be taken.
  EXPECT_EQ(registry::Registry64().Lookup(1024, record(AVX2FMA))->Signature, "dit1024_radix8ladder_avx2");
  // The double-precision 4-point AVX-512 row is filed but never returned.
  EXPECT_EQ(registry::Registry128().Lookup(4, record(AVX512))->Signature, "dit4_radix4_avx2");
  cpu::Features only512;
  // With AVX-512 as the only flag set, the SSE2 and AVX2 rows are out of reach and the AVX-512 row
  // is the only SIMD candidate. The generic row must still be returned, so the negative priority
  // excludes the row and does not merely place it behind others.
  only512.HasAVX512 = true;
  EXPECT_EQ(registry::Registry128().Lookup(4, only512)->Signature, "dit4_radix4_generic");
}

// This processor: an AVX-512 row only where it has AVX-512, and then the
// AVX-512 column wherever it also has AVX2 and FMA.
TEST(RegistrationTables, LookupsOnThisProcessor) {
  Init();
  const cpu::Features f = cpu::DetectFeatures();
  // A generic lambda, because the two registries have different types. It goes through every
  // registered size and accepts a null lookup, since it only forbids picks at the AVX-512 level.
  const auto none = [&](const auto& r) {
    for (const auto& [size, entries] : r.snapshot()) {
      const auto* e = r.Lookup(size, f);
      if (e != nullptr) {
        EXPECT_NE(e->SIMDLevel, fftypes::SIMDAVX512) << e->Signature;
      }
    }
  };
  // Without AVX-512 this is the entire check. The other columns are covered by the forced records,
  // so nothing more is compared and the test returns as passed.
  if (!f.HasAVX512) {
    none(registry::Registry64());
    none(registry::Registry128());
    return;
  }
  // The AVX-512 column names AVX2 rows at 4, 384 and 65536 points, so it applies only where these
  // can be taken too. Another combination is skipped visibly and not counted as passed.
  if (!(f.HasAVX2 && f.HasFMA && f.HasSSE3)) GTEST_SKIP() << "AVX-512 without AVX2, FMA or SSE3: no column to compare";
  // Uses the detected features and not a constructed record, so this also shows that real
  // detection leads to the same picks as the forced AVX-512 record.
  checkColumn<float>(choices64, AVX512, f, "this processor");
  checkColumn<double>(choices128, AVX512, f, "this processor");
}

}  // namespace
}  // namespace fft::kernels
