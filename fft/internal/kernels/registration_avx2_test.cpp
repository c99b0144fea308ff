/*
 * Checks which AVX2 rows Init files in the single- and double-precision registries and which of
 * them a lookup then picks. Tables of expected rows are compared field by field with the filed
 * entries, found by size and signature, and each entry's own pair of functions then goes through
 * the codelet contract check. The remaining tests pin the stored order of the 8-point rows and the
 * row chosen per size under a forced feature record. The fixture fills the registries before a
 * test body runs, so the helpers can assume they are populated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {
namespace {

using fftypes::SIMDAVX2;

class AVX2Registration : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so with all four tests in one process Init runs
  // four times. The exact name lists in the 8-point order test hold only if a repeated Init adds
  // no second copy of a row.
  void SetUp() override { Init(); }
};

// The fixed-size rows of the AVX2 tables, in table order within each size.
template <typename T>
struct FixedRow {
  int64_t size;
  const char* signature;
  fftypes::KernelType kind;
  int64_t priority;
  fftypes::CodeletFunc<T> forward, inverse;
  // The vector codelets take exactly N source elements; generic ones at least N.
  ffttest::SpanRule rule = ffttest::SpanRule::ExactSource;
};

const std::vector<FixedRow<float>> fixed64 = {
    {4, "dit4_radix4_avx2", fftypes::KernelTypeDIT, 5, amd64::ForwardAVX2Size4Radix4Complex64,
     amd64::InverseAVX2Size4Radix4Complex64},
    {8, "dit8_radix2_avx2", fftypes::KernelTypeDIT, 12, amd64::ForwardAVX2Size8Radix2Complex64,
     amd64::InverseAVX2Size8Radix2Complex64},
    {8, "dit8_radix4_avx2", fftypes::KernelTypeDIT, 10, amd64::ForwardAVX2Size8Radix4Complex64,
     amd64::InverseAVX2Size8Radix4Complex64},
    {8, "dit8_radix8_avx2", fftypes::KernelTypeCore, 11, amd64::ForwardAVX2Size8Radix8Complex64,
     amd64::InverseAVX2Size8Radix8Complex64},
    {16, "dit16_radix2_avx2", fftypes::KernelTypeDIT, 55, amd64::ForwardAVX2Size16Radix2Complex64,
     amd64::InverseAVX2Size16Radix2Complex64},
    {16, "dit16_radix16_avx2", fftypes::KernelTypeDIT, 50, amd64::ForwardAVX2Size16Radix16Complex64,
     amd64::InverseAVX2Size16Radix16Complex64},
    {32, "dit32_radix32_avx2", fftypes::KernelTypeCore, 25, amd64::ForwardAVX2Size32Radix32Complex64,
     amd64::InverseAVX2Size32Radix32Complex64},
    {32, "dit32_radix2_avx2", fftypes::KernelTypeDIT, 30, amd64::ForwardAVX2Size32Radix2Complex64,
     amd64::InverseAVX2Size32Radix2Complex64},
    {64, "dit64_radix2_avx2", fftypes::KernelTypeDIT, 26, amd64::ForwardAVX2Size64Radix2Complex64,
     amd64::InverseAVX2Size64Radix2Complex64},
};

// The 4-point row names the portable codelets that the generic table also files as
// dit4_radix4_generic, so one function pair stands at two levels. That is why it alone overrides
// the span rule with AtLeastN.
const std::vector<FixedRow<double>> fixed128 = {
    {4, "dit4_radix4_avx2", fftypes::KernelTypeDIT, 5, forwardDIT4Radix4Complex128, inverseDIT4Radix4Complex128,
     ffttest::SpanRule::AtLeastN},
    {8, "dit8_radix8_avx2", fftypes::KernelTypeCore, 35, amd64::ForwardAVX2Size8Radix8Complex128,
     amd64::InverseAVX2Size8Radix8Complex128},
    {8, "dit8_radix2_avx2", fftypes::KernelTypeDIT, 25, amd64::ForwardAVX2Size8Radix2Complex128,
     amd64::InverseAVX2Size8Radix2Complex128},
    {8, "dit8_radix4_avx2", fftypes::KernelTypeDIT, 30, amd64::ForwardAVX2Size8Radix4Complex128,
     amd64::InverseAVX2Size8Radix4Complex128},
};

// Finds an entry by exact size and signature, whatever its level or priority, and gives null when
// either is not filed. The size has to be given too, because entries are grouped by size. The
// result points at the stored entry and is not a copy.
template <typename T>
const registry::CodeletEntry<T>* filed(int64_t size, const std::string& signature) {
  const auto& snap = registry::Registry<T>().snapshot();
  const auto it = snap.find(size);
  if (it == snap.end()) return nullptr;
  for (const auto& e : *it->second) {
    if (e.Signature == signature) return &e;
  }
  return nullptr;
}

template <typename T>
void checkFixedRows(const std::vector<FixedRow<T>>& rows) {
  for (const FixedRow<T>& r : rows) {
    SCOPED_TRACE(r.signature);
    const registry::CodeletEntry<T>* e = filed<T>(r.size, r.signature);
    // A fatal assertion leaves only this helper: the remaining rows of this table are skipped,
    // while the caller still goes on to its next table.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Forward, r.forward);
    EXPECT_EQ(e->Inverse, r.inverse);
    EXPECT_EQ(e->Algorithm, fftypes::KernelDIT);
    EXPECT_EQ(e->SIMDLevel, SIMDAVX2);
    EXPECT_EQ(e->Priority, r.priority);
    EXPECT_EQ(e->KernelType, r.kind);
    // SIMDNone means that no separate rank was set, so the row ranks as its own level, AVX2.
    EXPECT_EQ(e->RankLevel, fftypes::SIMDNone);
    EXPECT_FALSE(e->RankBelowGeneric);
    // Null for both twiddle hooks means the codelet reads the plain twiddle table.
    EXPECT_EQ(e->TwiddleSize, nullptr);
    EXPECT_EQ(e->PrepareTwiddle, nullptr);
    // Through the row: the codelet contract with an exact source length.
    ffttest::CodeletCase<T> c{r.signature, r.size, e->Forward, e->Inverse, SIMDAVX2, r.rule};
    ffttest::CheckContract(c);
  }
}

TEST_F(AVX2Registration, FixedSizeRowsAreFiledAsTheTableSays) {
  checkFixedRows(fixed64);
  checkFixedRows(fixed128);
}

// Rows of one size that tie in rank and priority keep the table's order, so
// the filed order of equal rows is the table's.
TEST_F(AVX2Registration, EightPointRowsStandInPriorityOrder) {
  // Collects the 8-point AVX2 signatures in stored order, passing over the rows of other levels
  // that share the list.
  const auto order = [](const auto& reg) {
    std::vector<std::string> names;
    for (const auto& e : *reg.snapshot().at(8)) {
      if (e.SIMDLevel == SIMDAVX2) names.push_back(e.Signature);
    }
    return names;
  };
  // Higher priority stands first: 12, 11, 10. The table lists radix-4 before radix-8, so table
  // order alone would not give this result.
  EXPECT_EQ(order(registry::Registry64()),
            (std::vector<std::string>{"dit8_radix2_avx2", "dit8_radix8_avx2", "dit8_radix4_avx2"}));
  // Here the priorities are 35, 30 and 25, which puts radix-2 last, although it leads in single
  // precision.
  EXPECT_EQ(order(registry::Registry128()),
            (std::vector<std::string>{"dit8_radix8_avx2", "dit8_radix4_avx2", "dit8_radix2_avx2"}));
}

struct Choice {
  int64_t size;
  const char* single;
  const char* dbl;
};

// The lookup's choice on a processor with AVX2 and FMA but no AVX-512.
const Choice avx2Column[] = {
    {4, "dit4_radix4_avx2", "dit4_radix4_avx2"},
    {8, "dit8_radix2_avx2", "dit8_radix8_avx2"},
    {16, "dit16_radix2_avx2", "dit16_radix4_avx2"},
    {32, "dit32_radix2_avx2", "dit32_radix4_avx2"},
    {64, "dit64_radix2_avx2", "dit64_radix4_avx2"},
    {128, "dit128_radix4fused_avx2", "dit128_radix4fused_avx2"},
    {256, "dit256_radix8ladder_avx2", "dit256_radix4_avx2"},
    {384, "dit384_mixed_avx2", "dit384_mixed_avx2"},
    {512, "dit512_radix8ladder_avx2", "dit512_radix8ladder_avx2"},
    {1024, "dit1024_radix8ladder_avx2", "dit1024_radix4_avx2"},
    {2048, "dit2048_radix8ladder_avx2", "dit2048_radix8ladder_avx2"},
    {4096, "dit4096_radix4_avx2", "dit4096_radix4_avx2"},
    {8192, "dit8192_radix4_avx2", "dit8192_radix4_avx2"},
    {16384, "dit16384_radix4_avx2", "dit16384_radix4_avx2"},
    {32768, "dit32768_radix4_avx2", "dit32768_radix8ladder_avx2"},
    {65536, "dit65536_radix4_avx2", "dit65536_radix4_avx2"},
};

template <typename T>
void checkChoice(int64_t size, const char* want) {
  SCOPED_TRACE(testing::Message() << size << (sizeof(T) == 4 ? " single" : " double"));
  // The features are read at the time of the call, so the record forced by the calling test
  // decides which rows qualify.
  const registry::CodeletEntry<T>* e = registry::Registry<T>().Lookup(size, cpu::DetectFeatures());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Signature, want);
  EXPECT_EQ(e->SIMDLevel, SIMDAVX2);
}

// Every row of the column, as far as the tables file it: the AVX2 rows of
// the drivers and the 384-point codelets come from their own tables.
TEST_F(AVX2Registration, LookupGivesTheAVX2Column) {
  const ffttest::ScopedFeatures forced(ffttest::FeatureRecord(true, true, true, false));
  for (const Choice& c : avx2Column) {
    // A signature that is not filed is passed over here without failing; the unconditional checks
    // below cover the rows that have to exist.
    if (filed<float>(c.size, c.single) != nullptr) checkChoice<float>(c.size, c.single);
    if (filed<double>(c.size, c.dbl) != nullptr) checkChoice<double>(c.size, c.dbl);
  }
  // The fixed-size rows of these tables are always there.
  for (const Choice& c : avx2Column) {
    // Sizes 4 to 64 all have single-precision rows in fixed64, so no filter is needed. In double
    // precision only sizes 4 and 8 do, hence the two separate calls.
    if (c.size <= 64) checkChoice<float>(c.size, c.single);
  }
  checkChoice<double>(4, "dit4_radix4_avx2");
  checkChoice<double>(8, "dit8_radix8_avx2");
}

// AVX2 without FMA does not qualify: no AVX2 row is returned.
TEST_F(AVX2Registration, AVX2WithoutFMAGetsNoAVX2Row) {
  // Only the third flag differs from the record of the previous test. The object is named so that
  // it lasts until the end of the test rather than the end of the statement.
  const ffttest::ScopedFeatures forced(ffttest::FeatureRecord(true, true, false, false));
  for (const Choice& c : avx2Column) {
    const auto* s = registry::Registry64().Lookup(c.size, cpu::DetectFeatures());
    const auto* d = registry::Registry128().Lookup(c.size, cpu::DetectFeatures());
    // No row at all is an acceptable answer; only a row of level AVX2 fails.
    if (s != nullptr) {
      EXPECT_NE(s->SIMDLevel, SIMDAVX2) << c.size << " " << s->Signature;
    }
    if (d != nullptr) {
      EXPECT_NE(d->SIMDLevel, SIMDAVX2) << c.size << " " << d->Signature;
    }
  }
}

}  // namespace
}  // namespace fft::kernels
