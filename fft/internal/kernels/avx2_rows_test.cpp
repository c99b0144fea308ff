// The registry rows of the AVX2 radix-4 and ladder codelets and of the
// 384-point transform, and the lookups they decide.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "fft/internal/kernels/codelet_cases_test.h"
#include "fft/internal/kernels/dit384.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix4_avx2.h"
#include "fft/internal/kernels/radix8_avx2.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {
namespace {

// Selects the function set that expectRow compares an entry with. Radix4 and Fused differ only in
// their forward and inverse functions and share the twiddle functions.
enum Kind { Mixed, Radix4, Fused, Ladder };

// One expected registry entry. Rows of one size must stand next to each other in a table:
// rowsStand collects a group until the size changes, and lookups takes the first row of a group as
// the winner.
struct Row {
  int64_t size;
  const char* signature;
  int64_t priority;
  Kind kind;
};

// Per size in the order a lookup walks them (best first).
const Row rows64[] = {
    {128, "dit128_radix4fused_avx2", 90, Fused},   {128, "dit128_radix4_avx2", 80, Radix4},
    {256, "dit256_radix8ladder_avx2", 95, Ladder}, {256, "dit256_radix4_avx2", 90, Radix4},
    {384, "dit384_mixed_avx2", 25, Mixed},         {512, "dit512_radix8ladder_avx2", 95, Ladder},
    {512, "dit512_radix4_avx2", 90, Radix4},       {1024, "dit1024_radix8ladder_avx2", 95, Ladder},
    {1024, "dit1024_radix4_avx2", 90, Radix4},     {2048, "dit2048_radix8ladder_avx2", 95, Ladder},
    {2048, "dit2048_radix4fused_avx2", 90, Fused}, {2048, "dit2048_radix4_avx2", 80, Radix4},
    {4096, "dit4096_radix4_avx2", 90, Radix4},     {8192, "dit8192_radix4_avx2", 90, Radix4},
    {16384, "dit16384_radix4_avx2", 90, Radix4},   {32768, "dit32768_radix4_avx2", 90, Radix4},
    {65536, "dit65536_radix4_avx2", 90, Radix4},
};
// The double table is not a copy of the float one: it starts at 16 points instead of 128, and it
// has ladder rows only at 512, 2048 and 32768.
const Row rows128[] = {
    {16, "dit16_radix4_avx2", 90, Radix4},           {32, "dit32_radix4_avx2", 90, Radix4},
    {64, "dit64_radix4_avx2", 90, Radix4},           {128, "dit128_radix4fused_avx2", 90, Fused},
    {128, "dit128_radix4_avx2", 80, Radix4},         {256, "dit256_radix4_avx2", 90, Radix4},
    {384, "dit384_mixed_avx2", 25, Mixed},           {512, "dit512_radix8ladder_avx2", 95, Ladder},
    {512, "dit512_radix4_avx2", 90, Radix4},         {1024, "dit1024_radix4_avx2", 90, Radix4},
    {2048, "dit2048_radix8ladder_avx2", 95, Ladder}, {2048, "dit2048_radix4_avx2", 90, Radix4},
    {4096, "dit4096_radix4_avx2", 90, Radix4},       {8192, "dit8192_radix4_avx2", 90, Radix4},
    {16384, "dit16384_radix4_avx2", 90, Radix4},     {32768, "dit32768_radix8ladder_avx2", 95, Ladder},
    {32768, "dit32768_radix4_avx2", 90, Radix4},     {65536, "dit65536_radix4_avx2", 90, Radix4},
};

using testcases::pick;

// Checks the entry's fields with EXPECT rather than ASSERT, so one run reports all mismatches of a
// row. The expected function pointers are worked out from the row's kind and the element type,
// then compared by address.
template <typename T>
void expectRow(const registry::CodeletEntry<T>& e, const Row& r) {
  // The same expectations run for each row, so the trace names the row that a failure belongs to.
  SCOPED_TRACE(r.signature);
  EXPECT_EQ(e.SIMDLevel, fftypes::SIMDAVX2);
  EXPECT_EQ(e.Priority, r.priority);
  EXPECT_EQ(e.KernelType, fftypes::KernelTypeDIT);
  EXPECT_EQ(e.Algorithm, fftypes::KernelDIT);
  EXPECT_EQ(e.RankLevel, fftypes::SIMDNone);
  EXPECT_FALSE(e.RankBelowGeneric);
  // All four start as null, and the Mixed case sets only the first two. A 384-point row therefore
  // passes only if it registers no twiddle functions of its own.
  fftypes::CodeletFunc<T> forward = nullptr, inverse = nullptr;
  registry::TwiddleSizeFunc size = nullptr;
  registry::PrepareTwiddleFunc<T> prepare = nullptr;
  switch (r.kind) {
    case Mixed:
      forward = FFT_PICK(T, forwardDIT384Mixed);
      inverse = FFT_PICK(T, inverseDIT384Mixed);
      break;
    case Radix4:
    case Fused:
      forward = r.kind == Fused ? FFT_PICK(T, forwardRadix4AVX2Fused) : FFT_PICK(T, forwardRadix4AVX2);
      inverse = r.kind == Fused ? FFT_PICK(T, inverseRadix4AVX2Fused) : FFT_PICK(T, inverseRadix4AVX2);
      size = pick<T>(twiddleSizeRadix4AVX2, twiddleSizeRadix4AVX2Complex128);
      prepare = pick<T>(prepareTwiddleRadix4AVX2, prepareTwiddleRadix4AVX2Complex128);
      break;
    case Ladder:
      forward = FFT_PICK(T, forwardRadix8AVX2);
      inverse = FFT_PICK(T, inverseRadix8AVX2);
      // One size function serves both element types here, unlike the radix-4 kinds, which have one
      // for each.
      size = twiddleSizeRadix8;
      prepare = FFT_PICK(T, prepareTwiddleRadix8);
      break;
  }
  EXPECT_EQ(e.Forward, forward);
  EXPECT_EQ(e.Inverse, inverse);
  EXPECT_EQ(e.TwiddleSize, size);
  EXPECT_EQ(e.PrepareTwiddle, prepare);
}

// Each row once, with its fields, and in its place among the AVX2 rows of
// its size.
template <typename T, size_t N>
void rowsStand(const Row (&want)[N]) {
  // Each helper calls Init itself, so the tests do not depend on which of them runs first. It runs
  // several times in one process as a result.
  Init();
  const auto& snapshot = registry::Registry<T>().snapshot();
  // The header has no increment because the inner loop advances i over a whole size group. In
  // rows64 the first pass takes the two 128-point rows and leaves i at 2, the first 256-point row.
  for (size_t i = 0; i < N;) {
    const int64_t size = want[i].size;
    std::vector<const registry::CodeletEntry<T>*> avx2;
    // The filter keeps the registry's order and drops entries with another suffix, such as the
    // generic row at 384 points, so k counts AVX2 rows alone.
    for (const auto& e : *snapshot.at(size)) {
      if (e.Signature.ends_with("_avx2")) avx2.push_back(&e);
    }
    size_t k = 0;
    for (; i < N && want[i].size == size; ++i, ++k) {
      // This has to stop the test: the next lines index avx2[k], which would be out of bounds when
      // a row is missing.
      ASSERT_LT(k, avx2.size()) << want[i].signature << " missing";
      EXPECT_EQ(avx2[k]->Signature, want[i].signature);
      expectRow(*avx2[k], want[i]);
    }
    // After the group k equals the number of rows expected, so a longer vector means the registry
    // holds an AVX2 row that the table does not list.
    EXPECT_EQ(k, avx2.size()) << "more AVX2 rows of size " << size;
  }
}

TEST(AVX2DriverRows, RowsStandInOrder) {
  // The table names count the bits of a complex element: 64 is two floats, 128 is two doubles.
  rowsStand<float>(rows64);
  rowsStand<double>(rows128);
}

cpu::Features avx2Machine() { return ffttest::FeatureRecord(true, true, true, false); }

// On a processor with AVX2 and FMA (no AVX-512) the best row of each size is
// the first AVX2 row above.
template <typename T, size_t N>
void lookups(const Row (&want)[N]) {
  Init();
  const cpu::Features f = avx2Machine();
  for (size_t i = 0; i < N; ++i) {
    // Only the first row of a size group can win a lookup. At 128 points in rows64 the fused row
    // (priority 90) is checked and the plain row (80) is skipped.
    if (i > 0 && want[i - 1].size == want[i].size) continue;
    const auto* e = registry::Registry<T>().Lookup(want[i].size, f);
    ASSERT_NE(e, nullptr) << want[i].size;
    EXPECT_EQ(e->Signature, want[i].signature);
  }
}

TEST(AVX2DriverRows, LookupsOnAnAVX2Processor) {
  lookups<float>(rows64);
  lookups<double>(rows128);
}

// The 384-point rows: the AVX2 row, then the generic one at priority 20 with
// the same functions; without AVX2 and FMA, or with ForceGeneric, a lookup
// gets the generic one.
template <typename T>
void rows384() {
  Init();
  const auto& at384 = *registry::Registry<T>().snapshot().at(384);
  // Exactly two rows are required before at384[1] is touched. This also fails if a row for another
  // level is added at this size.
  ASSERT_EQ(at384.size(), 2u);
  const auto& generic = at384[1];
  EXPECT_EQ(at384[0].Signature, "dit384_mixed_avx2");
  EXPECT_EQ(generic.Signature, "dit384_mixed_generic");
  EXPECT_EQ(generic.SIMDLevel, fftypes::SIMDNone);
  EXPECT_EQ(generic.Priority, 20);
  EXPECT_EQ(generic.KernelType, fftypes::KernelTypeDIT);
  EXPECT_EQ(generic.Algorithm, fftypes::KernelDIT);
  EXPECT_EQ(generic.Forward, FFT_PICK(T, forwardDIT384Mixed));
  EXPECT_EQ(generic.Inverse, FFT_PICK(T, inverseDIT384Mixed));
  EXPECT_EQ(generic.TwiddleSize, nullptr);
  EXPECT_EQ(generic.PrepareTwiddle, nullptr);
  // Three machines that must miss the AVX2 row for different reasons: the first lacks only FMA,
  // the second starts empty and gains only SSE2, and the third has the full feature set but forces
  // generic code.
  cpu::Features noFMA = avx2Machine(), sse2 = {}, forced = avx2Machine();
  noFMA.HasFMA = false;
  sse2.HasSSE2 = true;
  forced.ForceGeneric = true;
  for (const cpu::Features& f : {noFMA, sse2, forced}) {
    const auto* e = registry::Registry<T>().Lookup(384, f);
    ASSERT_NE(e, nullptr);
    // Priority 25 would beat 20 if both rows were eligible, so this result shows that the AVX2 row
    // was excluded, not outranked.
    EXPECT_EQ(e->Signature, "dit384_mixed_generic");
  }
}

TEST(AVX2DriverRows, Size384RowsAtBothLevels) {
  rows384<float>();
  rows384<double>();
}

}  // namespace
}  // namespace fft::kernels
