/*
 * Checks the SSE2 and SSE3 rows of both codelet registries against tables written out here, then
 * checks which row a lookup picks and that runnable rows transform correctly. Init fills the
 * registries and must come before any snapshot or lookup, so the tests or their helpers call it
 * first. The expected tables serve twice: checkFiled compares metadata and order, and the
 * parameterised suites run each row's contract. The lookup tests turn a set of processor features,
 * forced or detected, into a column of choices(). Only the contract, adapter and transform tests
 * execute codelets and so depend on the processor's instruction sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/tables.h"
#include "fft/internal/math/math.h"
#include "fft/internal/registry/registry.h"
#include "pkg/alloccount/alloccount.h"

namespace fft::kernels {
namespace {

using ffttest::ScratchUse;
using fftypes::CodeletFunc;
using fftypes::KernelType;
using fftypes::SIMDLevel;
using registry::CodeletEntry;

constexpr SIMDLevel sse2 = fftypes::SIMDSSE2;
constexpr SIMDLevel sse3 = fftypes::SIMDSSE3;
constexpr KernelType dit = fftypes::KernelTypeDIT;
constexpr KernelType core = fftypes::KernelTypeCore;
constexpr ScratchUse inPlaceOnly = ScratchUse::InPlaceOnly;
constexpr ScratchUse never = ScratchUse::Never;
constexpr ScratchUse any = ScratchUse::Unspecified;

// One SSE row as the tests demand it. T is the real type behind the complex samples: float rows
// belong to the complex64 codelets, double rows to the complex128 ones. The position of a row in
// its table matters as well as its fields, because it breaks ties between rows of equal level and
// priority.
template <typename T>
struct Expected {
  int64_t size;
  const char* signature;
  SIMDLevel level;
  KernelType kind;
  int64_t priority;
  CodeletFunc<T> forward;  // null: the library's 32768-point adapter
  // Null exactly where forward is null. checkFiled relies on that pairing, since it tests only
  // forward before it compares both pointers.
  CodeletFunc<T> inverse;
  // Scratch use is given per direction because the two directions of one row can differ. The
  // double 8-point radix-4 row, for example, has InPlaceOnly for its forward codelet and
  // Unspecified for its inverse.
  ScratchUse forwardScratch;
  ScratchUse inverseScratch;

  // GoogleTest uses this operator to print a parameter, so a failing case shows its signature
  // instead of a dump of the struct's bytes. It is a friend so that argument-dependent lookup
  // finds it for every T.
  friend std::ostream& operator<<(std::ostream& os, const Expected& e) { return os << e.signature; }
};

// The SSE rows of each registry in the order they are filed.
const std::vector<Expected<float>>& rows64() {
  using namespace amd64;
  // Built once on the first call and never changed, so the row pointers that checkFiled collects
  // stay valid. Rows of one size must keep their filing order. At 128 points both rows are SSE3
  // with priority 17, so only their order here says that dit128_radix4_then2_sse3 stands before
  // dit128_radix2_sse3, and a lookup takes the first.
  static const std::vector<Expected<float>> r = {
      {4, "dit4_radix4_sse2", sse2, dit, 5, ForwardSSE2Size4Radix4Complex64, InverseSSE2Size4Radix4Complex64, never,
       never},
      {8, "dit8_radix2_sse3", sse3, dit, 18, ForwardSSE3Size8Radix2Complex64, InverseSSE3Size8Radix2Complex64,
       inPlaceOnly, inPlaceOnly},
      {8, "dit8_radix8_sse3", sse3, core, 30, ForwardSSE3Size8Radix8Complex64, InverseSSE3Size8Radix8Complex64,
       inPlaceOnly, inPlaceOnly},
      {16, "dit16_radix16_sse3", sse3, dit, 40, ForwardSSE3Size16Radix16Complex64, InverseSSE3Size16Radix16Complex64,
       never, never},
      {16, "dit16_radix2_sse3", sse3, dit, 17, ForwardSSE3Size16Radix2Complex64, InverseSSE3Size16Radix2Complex64,
       inPlaceOnly, inPlaceOnly},
      {16, "dit16_radix4_sse3", sse3, dit, 18, ForwardSSE3Size16Radix4Complex64, InverseSSE3Size16Radix4Complex64,
       inPlaceOnly, inPlaceOnly},
      {32, "dit32_radix2_sse3", sse3, dit, 17, ForwardSSE3Size32Radix2Complex64, InverseSSE3Size32Radix2Complex64,
       inPlaceOnly, inPlaceOnly},
      {32, "dit32_radix4_then2_sse3", sse3, dit, 19, ForwardSSE3Size32Radix4Then2Complex64,
       InverseSSE3Size32Radix4Then2Complex64, inPlaceOnly, inPlaceOnly},
      {64, "dit64_radix4_sse3", sse3, dit, 18, ForwardSSE3Size64Radix4Complex64, InverseSSE3Size64Radix4Complex64,
       inPlaceOnly, inPlaceOnly},
      {64, "dit64_radix2_sse3", sse3, dit, 17, ForwardSSE3Size64Radix2Complex64, InverseSSE3Size64Radix2Complex64,
       inPlaceOnly, inPlaceOnly},
      {128, "dit128_radix4_then2_sse3", sse3, dit, 17, ForwardSSE3Size128Radix4Then2Complex64,
       InverseSSE3Size128Radix4Then2Complex64, inPlaceOnly, inPlaceOnly},
      {128, "dit128_radix2_sse3", sse3, dit, 17, ForwardSSE3Size128Radix2Complex64, InverseSSE3Size128Radix2Complex64,
       inPlaceOnly, inPlaceOnly},
      {256, "dit256_radix4_sse3", sse3, dit, 12, ForwardSSE3Size256Radix4Complex64, InverseSSE3Size256Radix4Complex64,
       inPlaceOnly, inPlaceOnly},
      {256, "dit256_radix2_sse3", sse3, dit, 10, ForwardSSE3Size256Radix2Complex64, InverseSSE3Size256Radix2Complex64,
       inPlaceOnly, inPlaceOnly},
      {512, "dit512_radix2_sse3", sse3, dit, 10, ForwardSSE3Size512Radix2Complex64, InverseSSE3Size512Radix2Complex64,
       inPlaceOnly, inPlaceOnly},
      {512, "dit512_radix4_then2_sse3", sse3, dit, 12, ForwardSSE3Size512Radix4Then2Complex64,
       InverseSSE3Size512Radix4Then2Complex64, inPlaceOnly, inPlaceOnly},
      {1024, "dit1024_radix4_sse3", sse3, dit, 12, ForwardSSE3Size1024Radix4Complex64,
       InverseSSE3Size1024Radix4Complex64, inPlaceOnly, inPlaceOnly},
      {2048, "dit2048_radix4_then2_sse3", sse3, dit, 12, ForwardSSE3Size2048Radix4Then2Complex64,
       InverseSSE3Size2048Radix4Then2Complex64, inPlaceOnly, inPlaceOnly},
      {4096, "dit4096_radix4_sse3", sse3, dit, 12, ForwardSSE3Size4096Radix4Complex64,
       InverseSSE3Size4096Radix4Complex64, inPlaceOnly, inPlaceOnly},
      {8192, "dit8192_radix4_then2_sse3", sse3, dit, 12, ForwardSSE3Size8192Radix4Then2Complex64,
       InverseSSE3Size8192Radix4Then2Complex64, inPlaceOnly, inPlaceOnly},
      {16384, "dit16384_radix4_sse3", sse3, dit, 12, ForwardSSE3Size16384Radix4Complex64,
       InverseSSE3Size16384Radix4Complex64, inPlaceOnly, inPlaceOnly},
      {32768, "dit32768_radix4_then2_sse3", sse3, dit, 12, nullptr, nullptr, inPlaceOnly, inPlaceOnly},
  };
  return r;
}

const std::vector<Expected<double>>& rows128() {
  using namespace amd64;
  // The double-precision rows are all SSE2, so on a processor without SSE3 they are still
  // candidates, unlike all but the 4-point row of the single-precision table. Within one size the
  // order here need not be the final order: the 8-point rows are listed with priorities 17, 30, 18
  // and stand in the registry as radix-8, radix-4, radix-2.
  static const std::vector<Expected<double>> r = {
      {4, "dit4_radix4_sse2", sse2, dit, 5, ForwardSSE2Size4Radix4Complex128, InverseSSE2Size4Radix4Complex128, never,
       never},
      {8, "dit8_radix2_sse2", sse2, dit, 17, ForwardSSE2Size8Radix2Complex128, InverseSSE2Size8Radix2Complex128, never,
       any},
      {8, "dit8_radix8_sse2", sse2, core, 30, ForwardSSE2Size8Radix8Complex128, InverseSSE2Size8Radix8Complex128, never,
       any},
      {8, "dit8_radix4_sse2", sse2, dit, 18, ForwardSSE2Size8Radix4Complex128, InverseSSE2Size8Radix4Complex128,
       inPlaceOnly, any},
      {16, "dit16_radix2_sse2", sse2, dit, 17, ForwardSSE2Size16Radix2Complex128, InverseSSE2Size16Radix2Complex128,
       inPlaceOnly, inPlaceOnly},
      {16, "dit16_radix4_sse2", sse2, dit, 18, ForwardSSE2Size16Radix4Complex128, InverseSSE2Size16Radix4Complex128,
       inPlaceOnly, inPlaceOnly},
      {32, "dit32_radix2_sse2", sse2, dit, 17, ForwardSSE2Size32Radix2Complex128, InverseSSE2Size32Radix2Complex128,
       inPlaceOnly, inPlaceOnly},
      {32, "dit32_radix4_then2_sse2", sse2, dit, 19, ForwardSSE2Size32Radix4Then2Complex128,
       InverseSSE2Size32Radix4Then2Complex128, inPlaceOnly, inPlaceOnly},
      {64, "dit64_radix2_sse2", sse2, dit, 18, ForwardSSE2Size64Radix2Complex128, InverseSSE2Size64Radix2Complex128,
       inPlaceOnly, inPlaceOnly},
      {64, "dit64_radix4_sse2", sse2, dit, 19, ForwardSSE2Size64Radix4Complex128, InverseSSE2Size64Radix4Complex128,
       inPlaceOnly, inPlaceOnly},
      {128, "dit128_radix2_sse2", sse2, dit, 17, ForwardSSE2Size128Radix2Complex128, InverseSSE2Size128Radix2Complex128,
       inPlaceOnly, inPlaceOnly},
      {128, "dit128_radix4_then2_sse2", sse2, dit, 18, ForwardSSE2Size128Radix4Then2Complex128,
       InverseSSE2Size128Radix4Then2Complex128, inPlaceOnly, inPlaceOnly},
      {256, "dit256_radix2_sse2", sse2, dit, 12, ForwardSSE2Size256Radix2Complex128, InverseSSE2Size256Radix2Complex128,
       inPlaceOnly, inPlaceOnly},
      {256, "dit256_radix4_sse2", sse2, dit, 18, ForwardSSE2Size256Radix4Complex128, InverseSSE2Size256Radix4Complex128,
       inPlaceOnly, inPlaceOnly},
      {512, "dit512_radix2_sse2", sse2, dit, 10, ForwardSSE2Size512Radix2Complex128, InverseSSE2Size512Radix2Complex128,
       inPlaceOnly, inPlaceOnly},
      {512, "dit512_radix4_then2_sse2", sse2, dit, 12, ForwardSSE2Size512Radix4Then2Complex128,
       InverseSSE2Size512Radix4Then2Complex128, inPlaceOnly, inPlaceOnly},
      {1024, "dit1024_radix4_sse2", sse2, dit, 12, ForwardSSE2Size1024Radix4Complex128,
       InverseSSE2Size1024Radix4Complex128, inPlaceOnly, inPlaceOnly},
      {2048, "dit2048_radix4_then2_sse2", sse2, dit, 12, ForwardSSE2Size2048Radix4Then2Complex128,
       InverseSSE2Size2048Radix4Then2Complex128, inPlaceOnly, inPlaceOnly},
      {4096, "dit4096_radix4_sse2", sse2, dit, 12, ForwardSSE2Size4096Radix4Complex128,
       InverseSSE2Size4096Radix4Complex128, inPlaceOnly, inPlaceOnly},
      {8192, "dit8192_radix4_then2_sse2", sse2, dit, 12, ForwardSSE2Size8192Radix4Then2Complex128,
       InverseSSE2Size8192Radix4Then2Complex128, inPlaceOnly, inPlaceOnly},
      {16384, "dit16384_radix4_sse2", sse2, dit, 12, ForwardSSE2Size16384Radix4Complex128,
       InverseSSE2Size16384Radix4Complex128, inPlaceOnly, inPlaceOnly},
      {32768, "dit32768_radix4_then2_sse2", sse2, dit, 12, nullptr, nullptr, inPlaceOnly, inPlaceOnly},
  };
  return r;
}

// Accepts both levels for either precision. An SSE3 row that turned up in the double registry
// would therefore be collected by checkFiled and reported, although rows128 lists none.
bool isSSE(SIMDLevel level) { return level == sse2 || level == sse3; }

// The registered row of this signature and size; fails the test when there
// is not exactly one.
template <typename T>
const CodeletEntry<T>* registered(int64_t size, std::string_view signature) {
  // Init runs again on every call, so a repeated call must not file the rows a second time. The
  // duplicate count below would show it if it did.
  Init();
  const auto& snap = registry::Registry<T>().snapshot();
  const auto it = snap.find(size);
  // An absent size gives null without recording a failure, and so does an absent signature further
  // down. The caller decides what null means: checkFiled, checkRowContract and checkAdapter assert
  // on it, while checkChoice takes it as a row that is not filed.
  if (it == snap.end()) return nullptr;
  const CodeletEntry<T>* found = nullptr;
  int count = 0;
  // The scan goes on after a match so that it can count duplicates. If there are several, the last
  // one is returned and the expectation below fails.
  for (const auto& e : *it->second) {
    if (e.Signature == signature) {
      found = &e;
      ++count;
    }
  }
  EXPECT_LE(count, 1) << signature << " filed twice";
  return found;
}

// Works in two passes. The first walks the registry and compares the sequence of SSE signatures
// per size, which finds extra, missing and misplaced rows. The second walks the table and compares
// the fields of each row, finding it by signature and not by position.
template <typename T>
void checkFiled(const std::vector<Expected<T>>& want) {
  Init();
  const auto& snap = registry::Registry<T>().snapshot();
  size_t sseRows = 0;
  // The walk covers every registered size, also those without an SSE row such as 384 and 65536,
  // where both lists come out empty and compare equal. A table size that the registry lacks
  // altogether is not visited here and is caught by the sum after the loop.
  for (const auto& [size, rows] : snap) {
    // Among one size's rows the SSE ones stand by rank, then priority, then
    // filing order.
    std::vector<const Expected<T>*> order;
    for (const auto& w : want) {
      if (w.size == size) order.push_back(&w);
    }
    // The sort must be stable, or rows of equal level and priority would lose their filing order.
    // Comparing levels is enough for the rank because the second pass requires RankLevel to be
    // SIMDNone on these rows. For 16 points in single precision the priorities 40, 17, 18 become
    // the order radix-16, radix-4, radix-2.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) {
      return a->level != b->level ? a->level > b->level : a->priority > b->priority;
    });
    // Both lists hold std::string so that EXPECT_EQ compares text and prints the signatures.
    // Comparing the table's char pointers would compare addresses.
    std::vector<std::string> got, expected;
    for (const auto& e : *rows) {
      if (isSSE(e.SIMDLevel)) got.push_back(e.Signature);
    }
    for (auto* w : order) expected.push_back(w->signature);
    EXPECT_EQ(got, expected) << "size " << size;
    sseRows += got.size();
  }
  // Closes the gap left by the walk over registered sizes: if a whole size were missing from the
  // registry, no comparison above would fail, but the sum would fall short of the table's 22 rows.
  EXPECT_EQ(sseRows, want.size());
  for (const auto& w : want) {
    SCOPED_TRACE(w.signature);
    const CodeletEntry<T>* e = registered<T>(w.size, w.signature);
    // A fatal assertion leaves checkFiled, so the fields of later rows stay unchecked after a
    // missing one. The assertion has to be fatal because the lines below dereference e.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->SIMDLevel, w.level);
    EXPECT_EQ(e->KernelType, w.kind);
    EXPECT_EQ(e->Priority, w.priority);
    EXPECT_EQ(e->Algorithm, fftypes::KernelDIT);
    // SIMDNone here means that the row has no separate rank and stands at its own level. A
    // different value would move the row among the other levels and break the order worked out
    // above.
    EXPECT_EQ(e->RankLevel, fftypes::SIMDNone);
    EXPECT_FALSE(e->RankBelowGeneric);
    // SSE rows carry no twiddle hooks. Their codelets are called with the table from
    // ComputeTwiddleFactors as it is, as checkAdapter does.
    EXPECT_EQ(e->TwiddleSize, nullptr);
    EXPECT_EQ(e->PrepareTwiddle, nullptr);
    ASSERT_NE(e->Forward, nullptr);
    ASSERT_NE(e->Inverse, nullptr);
    // The 32768-point rows are registered through adapters that the table cannot name, so their
    // pointers are only required to be non-null here. checkAdapter covers them by comparing
    // results.
    if (w.forward != nullptr) {
      EXPECT_EQ(e->Forward, w.forward);
      EXPECT_EQ(e->Inverse, w.inverse);
    }
  }
}

TEST(SSERegistration, RowsStandAsFiled) {
  // A fatal failure inside checkFiled ends only that call, so the double registry is still checked
  // when the single one fails.
  checkFiled(rows64());
  checkFiled(rows128());
}

// Builds the contract case from the registered entry, not from the table's function pointers. What
// runs is therefore what a caller would get from the registry, and the 32768-point rows, whose
// table pointers are null, are exercised through their adapters.
template <typename T>
void checkRowContract(const Expected<T>& w) {
  const CodeletEntry<T>* e = registered<T>(w.size, w.signature);
  ASSERT_NE(e, nullptr) << w.signature;
  ffttest::CodeletCase<T> c;
  c.name = e->Signature;
  c.size = e->Size;
  c.forward = e->Forward;
  c.inverse = e->Inverse;
  c.level = e->SIMDLevel;
  c.rule = ffttest::SpanRule::ExactSource;
  // The scratch rules come from the table because they are the demand being tested. Name, size,
  // codelets and level come from the entry.
  c.forwardScratch = w.forwardScratch;
  c.inverseScratch = w.inverseScratch;
  ffttest::CheckContract(c);
}

// A GoogleTest fixture has one parameter type, and Expected<float> and Expected<double> are
// different types, so each precision needs its own fixture and its own instantiation.
class SSERows64 : public testing::TestWithParam<Expected<float>> {};
class SSERows128 : public testing::TestWithParam<Expected<double>> {};
TEST_P(SSERows64, KeepTheContract) { checkRowContract(GetParam()); }
TEST_P(SSERows128, KeepTheContract) { checkRowContract(GetParam()); }

// Supplies the last part of each test name, for example
// Filed/SSERows64.KeepTheContract/dit4_radix4_sse2. GoogleTest accepts only letters, digits and
// underscores there and requires the names to be unique within a suite, so a new signature has to
// keep to both rules.
template <typename T>
std::string rowName(const testing::TestParamInfo<Expected<T>>& info) {
  return info.param.signature;
}
INSTANTIATE_TEST_SUITE_P(Filed, SSERows64, testing::ValuesIn(rows64()), rowName<float>);
INSTANTIATE_TEST_SUITE_P(Filed, SSERows128, testing::ValuesIn(rows128()), rowName<double>);

// The adapters pass the library's split order and the spans unchanged.
template <typename T, typename Member>
void checkAdapter(const char* signature, Member forwardMember, Member inverseMember) {
  constexpr int64_t n = 32768;
  // The registered codelet takes four arguments, while the library function passed as a member
  // takes the order table as a fifth. The test calls both with the same inputs and expects the
  // same output, which shows that the adapter supplies this very table.
  const CodeletEntry<T>* e = registered<T>(n, signature);
  ASSERT_NE(e, nullptr);
  const auto src = ffttest::RandomSignal<T>(n, 3);
  const auto tw = math::ComputeTwiddleFactors<T>(n);
  const math::PermutationTable& order = Tables().bitrevSize32768Radix4Then2;
  for (bool inverse : {false, true}) {
    // The outputs are created anew for each direction, so a result left over from the forward pass
    // cannot pass for the inverse one. Both calls of a pass share the scratch buffer, so the
    // second starts with whatever the first left there.
    std::vector<fftypes::Complex<T>> a(n), b(n), scratch(n);
    ASSERT_TRUE((inverse ? e->Inverse : e->Forward)(a, src, tw, scratch));
    ASSERT_TRUE((inverse ? inverseMember : forwardMember)(b, src, tw, scratch, order));
    // The comparison is bit for bit and not within a tolerance. The same code with the same order
    // and input gives the same rounding, so a single differing bit means that the adapter passed
    // something else.
    EXPECT_TRUE(ffttest::BitEqual<T>(a, b)) << inverse;
  }
}

TEST(SSEAdapters, PassTheLibrarySplitOrder) {
  // Without SSE3 the single-precision call would hit an illegal instruction, so that half is left
  // out and the test still goes on. The double-precision codelets need only SSE2, which every
  // amd64 processor has, and run unguarded.
  if (ffttest::CanRun(sse3)) {
    checkAdapter<float>("dit32768_radix4_then2_sse3", amd64::ForwardSSE3Size32768Radix4Then2Complex64,
                        amd64::InverseSSE3Size32768Radix4Then2Complex64);
  }
  checkAdapter<double>("dit32768_radix4_then2_sse2", amd64::ForwardSSE2Size32768Radix4Then2Complex128,
                       amd64::InverseSSE2Size32768Radix4Then2Complex128);
}

// A fixed-size codelet allocates nothing, its first call included; the child
// process of the death test starts cold, so its calls are the first ones.
template <typename T>
bool adapterRunsWithoutAllocating(const char* signature) {
  constexpr size_t n = 32768;
  const CodeletEntry<T>* e = registered<T>(n, signature);
  // A missing row counts as a failure: false travels through the child's exit code to the parent.
  if (e == nullptr) return false;
  const auto src = ffttest::RandomSignal<T>(n, 4);
  const auto tw = math::ComputeTwiddleFactors<T>(n);
  std::vector<fftypes::Complex<T>> dst(n), scratch(n);
  // The count is taken after the lookup, the signal, the twiddles and the buffers have made their
  // allocations, so only the two codelet calls fall between the two readings. If the forward call
  // returns false, the inverse is not run and the result is false whatever the count says.
  const long before = alloccount::Count();
  const bool ok = e->Forward(dst, src, tw, scratch) && e->Inverse(dst, src, tw, scratch);
  return ok && alloccount::Count() == before;
}

TEST(SSEAdapters, FirstCallsAllocateNothing) {
  // The threadsafe style starts the test binary afresh for the child. A plain fork would copy a
  // process in which earlier tests may already have called these codelets, and an allocation made
  // only on the first call would go unnoticed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code is the only thing the parent learns, so both results are folded into it. Without
  // SSE3 the single-precision half counts as passed. std::_Exit ends the child at once, without
  // running static destructors or exit handlers.
  EXPECT_EXIT(
      {
        Init();
        const bool single = !ffttest::CanRun(sse3) || adapterRunsWithoutAllocating<float>("dit32768_radix4_then2_sse3");
        const bool dbl = adapterRunsWithoutAllocating<double>("dit32768_radix4_then2_sse2");
        std::_Exit(single && dbl ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The lookup columns: which row a processor of each kind gets.
enum Column { SSE2Only, SSE3, AVX2FMA, AVX512, ForceGeneric, Columns };
// Indexed by Column, so the texts must stay in the order of the enumerators. Columns itself is not
// a kind of processor but their number, and it sizes this array and Choice::rows.
constexpr const char* columnNames[Columns] = {"SSE2 only", "SSE3, no AVX2", "AVX2 and FMA", "AVX-512", "ForceGeneric"};

// The expected pick for one size in one precision, one signature per Column. The flag single
// decides whether checkColumn asks the float or the double registry.
struct Choice {
  int64_t size;
  bool single;
  const char* rows[Columns];
};

// Sixteen sizes, first for single and then for double precision. Neighbouring columns often repeat
// a row because a lookup falls back to the best lower level: 384 points have no SSE row, so both
// SSE columns name the generic one. For 8 points in single precision the SSE2 column is generic
// too, since both SSE rows of that size need SSE3.
const std::vector<Choice>& choices() {
  static const std::vector<Choice> c = {
      {4,
       true,
       {"dit4_radix4_sse2", "dit4_radix4_sse2", "dit4_radix4_avx2", "dit4_radix4_avx2", "dit4_radix4_generic"}},
      {8,
       true,
       {"dit8_radix8_generic", "dit8_radix8_sse3", "dit8_radix2_avx2", "dit8_radix8_avx512", "dit8_radix8_generic"}},
      {16,
       true,
       {"dit16_radix16_generic", "dit16_radix16_sse3", "dit16_radix2_avx2", "dit16_radix16_avx512",
        "dit16_radix16_generic"}},
      {32,
       true,
       {"dit32_radix4_then2_generic", "dit32_radix4_then2_sse3", "dit32_radix2_avx2", "dit32_radix4_then2_avx512",
        "dit32_radix4_then2_generic"}},
      {64,
       true,
       {"dit64_radix4_generic", "dit64_radix4_sse3", "dit64_radix2_avx2", "dit64_radix2_avx512",
        "dit64_radix4_generic"}},
      {128,
       true,
       {"dit128_radix4_then2_generic", "dit128_radix4_then2_sse3", "dit128_radix4fused_avx2",
        "dit128_radix8_then2_avx512", "dit128_radix4_then2_generic"}},
      {256,
       true,
       {"dit256_radix8ladder_generic", "dit256_radix4_sse3", "dit256_radix8ladder_avx2", "dit256_radix8ladder_avx512",
        "dit256_radix8ladder_generic"}},
      {384,
       true,
       {"dit384_mixed_generic", "dit384_mixed_generic", "dit384_mixed_avx2", "dit384_mixed_avx2",
        "dit384_mixed_generic"}},
      {512,
       true,
       {"dit512_radix8ladder_generic", "dit512_radix4_then2_sse3", "dit512_radix8ladder_avx2",
        "dit512_radix8ladder_avx512", "dit512_radix8ladder_generic"}},
      {1024,
       true,
       {"dit1024_radix8ladder_generic", "dit1024_radix4_sse3", "dit1024_radix8ladder_avx2",
        "dit1024_radix8ladder_avx512", "dit1024_radix8ladder_generic"}},
      {2048,
       true,
       {"dit2048_radix8ladder_generic", "dit2048_radix4_then2_sse3", "dit2048_radix8ladder_avx2",
        "dit2048_radix8ladder_avx512", "dit2048_radix8ladder_generic"}},
      {4096,
       true,
       {"dit4096_radix8ladder_generic", "dit4096_radix4_sse3", "dit4096_radix4_avx2", "dit4096_radix8ladder_avx512",
        "dit4096_radix8ladder_generic"}},
      {8192,
       true,
       {"dit8192_radix8ladder_generic", "dit8192_radix4_then2_sse3", "dit8192_radix4_avx2",
        "dit8192_radix8ladder_avx512", "dit8192_radix8ladder_generic"}},
      {16384,
       true,
       {"dit16384_radix8ladder_generic", "dit16384_radix4_sse3", "dit16384_radix4_avx2", "dit16384_radix8ladder_avx512",
        "dit16384_radix8ladder_generic"}},
      {32768,
       true,
       {"dit32768_radix4_then2_generic", "dit32768_radix4_then2_sse3", "dit32768_radix4_avx2",
        "dit32768_radix8ladder_avx512", "dit32768_radix4_then2_generic"}},
      {65536,
       true,
       {"dit65536_radix4_generic", "dit65536_radix4_generic", "dit65536_radix4_avx2", "dit65536_radix4_avx2",
        "dit65536_radix4_generic"}},
      {4,
       false,
       {"dit4_radix4_sse2", "dit4_radix4_sse2", "dit4_radix4_avx2", "dit4_radix4_avx2", "dit4_radix4_generic"}},
      {8,
       false,
       {"dit8_radix8_sse2", "dit8_radix8_sse2", "dit8_radix8_avx2", "dit8_radix8_avx512", "dit8_radix8_generic"}},
      {16,
       false,
       {"dit16_radix4_sse2", "dit16_radix4_sse2", "dit16_radix4_avx2", "dit16_radix4_avx512", "dit16_radix16_generic"}},
      {32,
       false,
       {"dit32_radix4_then2_sse2", "dit32_radix4_then2_sse2", "dit32_radix4_avx2", "dit32_radix4_then2_avx512",
        "dit32_radix4_then2_generic"}},
      {64,
       false,
       {"dit64_radix4_sse2", "dit64_radix4_sse2", "dit64_radix4_avx2", "dit64_radix4_avx512", "dit64_radix4_generic"}},
      {128,
       false,
       {"dit128_radix4_then2_sse2", "dit128_radix4_then2_sse2", "dit128_radix4fused_avx2", "dit128_radix4_then2_avx512",
        "dit128_radix4_then2_generic"}},
      {256,
       false,
       {"dit256_radix4_sse2", "dit256_radix4_sse2", "dit256_radix4_avx2", "dit256_radix8ladder_avx512",
        "dit256_radix8ladder_generic"}},
      {384,
       false,
       {"dit384_mixed_generic", "dit384_mixed_generic", "dit384_mixed_avx2", "dit384_mixed_avx2",
        "dit384_mixed_generic"}},
      {512,
       false,
       {"dit512_radix4_then2_sse2", "dit512_radix4_then2_sse2", "dit512_radix8ladder_avx2",
        "dit512_radix8ladder_avx512", "dit512_radix8ladder_generic"}},
      {1024,
       false,
       {"dit1024_radix4_sse2", "dit1024_radix4_sse2", "dit1024_radix4_avx2", "dit1024_radix8ladder_avx512",
        "dit1024_radix4_generic"}},
      {2048,
       false,
       {"dit2048_radix4_then2_sse2", "dit2048_radix4_then2_sse2", "dit2048_radix8ladder_avx2",
        "dit2048_radix8ladder_avx512", "dit2048_radix8ladder_generic"}},
      {4096,
       false,
       {"dit4096_radix4_sse2", "dit4096_radix4_sse2", "dit4096_radix4_avx2", "dit4096_radix8ladder_avx512",
        "dit4096_radix8ladder_generic"}},
      {8192,
       false,
       {"dit8192_radix4_then2_sse2", "dit8192_radix4_then2_sse2", "dit8192_radix4_avx2", "dit8192_radix8ladder_avx512",
        "dit8192_radix8ladder_generic"}},
      {16384,
       false,
       {"dit16384_radix4_sse2", "dit16384_radix4_sse2", "dit16384_radix4_avx2", "dit16384_radix8ladder_avx512",
        "dit16384_radix8ladder_generic"}},
      {32768,
       false,
       {"dit32768_radix4_then2_sse2", "dit32768_radix4_then2_sse2", "dit32768_radix8ladder_avx2",
        "dit32768_radix8ladder_avx512", "dit32768_radix4_then2_generic"}},
      {65536,
       false,
       {"dit65536_radix4_generic", "dit65536_radix4_generic", "dit65536_radix4_avx2", "dit65536_radix4_avx2",
        "dit65536_radix4_generic"}},
  };
  return c;
}

// The level a signature names ("dit8_radix8_sse3" is sse3).
int levelOf(std::string_view signature) {
  // Takes the text after the last underscore, so dit128_radix4_then2_sse3 gives sse3 although the
  // name has several parts. Without an underscore, rfind returns npos, adding one wraps it to
  // zero, and the whole signature is compared.
  const std::string_view suffix = signature.substr(signature.rfind('_') + 1);
  for (int l = fftypes::SIMDNone; l <= fftypes::SIMDAVX512; ++l) {
    if (fftypes::String(static_cast<SIMDLevel>(l)) == suffix) return l;
  }
  ADD_FAILURE() << "no level in " << signature;
  return -1;
}

// A lookup returns the table's row once that row is filed. Until then it may
// return nothing or a row of lower rank, but never one that would still win
// when the table's row arrives.
template <typename T>
void checkChoice(int64_t size, const char* want, bool forceGeneric) {
  // Asks DetectFeatures on each call instead of taking the features as an argument. The same check
  // therefore serves the forced tests, where an override is in force, and the detected ones, where
  // the real processor answers.
  const cpu::Features features = cpu::DetectFeatures();
  const CodeletEntry<T>* got = registry::Registry<T>().Lookup(size, features);
  // The placeholder lets a null result fail as an ordinary text mismatch below, without
  // dereferencing the pointer.
  const std::string gotName = got != nullptr ? got->Signature : "(none)";
  if (registered<T>(size, want) != nullptr) {
    EXPECT_EQ(gotName, want) << "size " << size;
  } else if (got != nullptr) {
    // Equal rank is allowed, because priority may still put the awaited row first. While
    // dit8_radix8_sse3 is not filed, for instance, a generic or SSE3 row is accepted, but an AVX2
    // row would fail since it would go on winning afterwards.
    EXPECT_LE(registry::rank(*got), levelOf(want)) << "size " << size << ": " << gotName << " would outrank " << want;
    if (forceGeneric) {
      EXPECT_EQ(got->SIMDLevel, fftypes::SIMDNone) << gotName;
    }
  }
}

// Checks both precisions for one column. The two traces add the column and the precision to a
// failure message, which itself gives only the size and the signatures.
void checkColumn(Column col) {
  SCOPED_TRACE(columnNames[col]);
  for (const Choice& c : choices()) {
    SCOPED_TRACE(c.single ? "complex64" : "complex128");
    if (c.single) {
      checkChoice<float>(c.size, c.rows[col], col == ForceGeneric);
    } else {
      checkChoice<double>(c.size, c.rows[col], col == ForceGeneric);
    }
  }
}

TEST(ForcedProcessor, LookupsFollowTheirColumn) {
  Init();
  struct Kind {
    cpu::Features features;
    Column column;
  };
  // The arguments of FeatureRecord stand for SSE3, AVX2, FMA, AVX-512 and, optionally, the forced
  // generic choice. The last record switches everything on, so a generic pick there can only come
  // from the forcing. No codelet is called, so the AVX-512 kind can be checked on any machine.
  const Kind kinds[] = {
      {ffttest::FeatureRecord(false, false, false, false), SSE2Only},
      {ffttest::FeatureRecord(true, false, false, false), SSE3},
      {ffttest::FeatureRecord(true, true, false, false), SSE3},  // AVX2 without FMA gets the SSE3 rows
      {ffttest::FeatureRecord(true, true, true, false), AVX2FMA},
      {ffttest::FeatureRecord(true, true, true, true), AVX512},
      {ffttest::FeatureRecord(true, true, true, true, true), ForceGeneric},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(testing::Message() << "avx2 " << k.features.HasAVX2 << " fma " << k.features.HasFMA);
    // The override has to live until checkColumn returns, because checkChoice queries the features
    // again for every size. Its scope is one iteration, so each kind starts without the previous
    // one's record.
    const ffttest::ScopedFeatures forced(k.features);
    checkColumn(k.column);
  }
}

// On the processor that runs the test (under an emulator too): its own column.
TEST(DetectedProcessor, LookupsFollowItsColumn) {
  Init();
  const cpu::Features f = cpu::DetectFeatures();
  // The tests go from the strongest kind downwards and the first match wins. AVX-512 alone does
  // not select its column, because that column names AVX2 rows for 4, 384 and 65536 points.
  Column col = SSE2Only;
  if (registry::CPUSupports(f, fftypes::SIMDAVX512) && registry::CPUSupports(f, fftypes::SIMDAVX2)) {
    col = AVX512;
  } else if (registry::CPUSupports(f, fftypes::SIMDAVX2)) {
    col = AVX2FMA;
  } else if (f.HasSSE3) {
    col = SSE3;
  }
  checkColumn(col);
}

// Run under an emulated processor, the test names the model in
// FFT_EMULATED_CPU; detection must read the emulated identification.
TEST(DetectedProcessor, ReadsTheEmulatedModel) {
  const char* model = std::getenv("FFT_EMULATED_CPU");
  if (model == nullptr) GTEST_SKIP() << "not under an emulator";
  const cpu::Features f = cpu::DetectFeatures();
  const std::string m = model;
  struct Want {
    const char* model;
    bool sse3, avx2, fma, avx512;
  };
  // Each model removes one step of the ladder: the first lacks SSE3 (pni is its flag name in
  // QEMU), the second has SSE3 but no AVX2, and the third has AVX2 with FMA taken away. The whole
  // text of the variable is compared, including the part after the comma.
  const Want wants[] = {
      {"qemu64,-pni", false, false, false, false},
      {"Nehalem", true, false, false, false},
      {"Haswell,-fma", true, true, false, false},
  };
  const auto w = std::find_if(std::begin(wants), std::end(wants), [&](const Want& x) { return m == x.model; });
  // An unlisted model fails instead of being skipped, so a misspelt name in the emulator setup
  // cannot pass unnoticed. The assertion must be fatal because w is dereferenced below.
  ASSERT_NE(w, std::end(wants)) << "unknown model " << m;
  EXPECT_TRUE(f.HasSSE2);
  EXPECT_EQ(f.HasSSE3, w->sse3);
  EXPECT_EQ(f.HasAVX2, w->avx2);
  EXPECT_EQ(f.HasFMA, w->fma);
  EXPECT_EQ(f.HasAVX512, w->avx512);
}

// Every row the processor can run transforms, in both directions: reaching
// a row's code on a processor the registry allows must not fault. Cheap
// checks, so that they run under an emulator too: the forward transform of
// x[1] = 1 is the twiddle table itself, and the inverse undoes the forward.
template <typename T>
void runEveryRunnableRow() {
  Init();
  const cpu::Features f = cpu::DetectFeatures();
  for (auto c : ffttest::CasesFromRegistry(registry::Registry<T>())) {
    // A row above the processor's level is passed over, since calling it could raise an illegal
    // instruction. Whether a row runs is thus decided by the registry's own rule, which is what
    // this test puts to the proof.
    if (!registry::CPUSupports(f, c.level)) continue;
    SCOPED_TRACE(testing::Message() << c);
    const size_t n = static_cast<size_t>(c.size);
    std::vector<fftypes::Complex<T>> shifted(n);
    // With a single one at index 1, bin k of the transform is the k-th twiddle factor: bin 0 is 1,
    // bin 1 is tw[1], and so on. A codelet that writes its bins in the wrong order is found
    // without computing a reference transform.
    shifted[1] = {1, 0};
    const auto spectrum = ffttest::Run(c, false, std::span<const fftypes::Complex<T>>(shifted));
    const auto tw = math::ComputeTwiddleFactors<T>(c.size);
    std::vector<ffttest::Exact> want(n);
    for (size_t k = 0; k < n; ++k) want[k] = {tw[k].re, tw[k].im};
    EXPECT_LT(ffttest::RelativeRMSError<T>(spectrum, want), ffttest::Tolerance<T>()) << "forward";
    // A row without an inverse has had its only check by now, and the loop goes on with the next
    // row.
    if (c.inverse == nullptr) continue;
    const auto src = ffttest::RandomSignal<T>(n, 9);
    const auto spectrumOfSrc = ffttest::Run(c, false, std::span<const fftypes::Complex<T>>(src));
    // The round trip is compared with the source itself, so the inverse must include the division
    // by n. Without it the result would be n times too large and far outside the tolerance.
    const auto back = ffttest::Run(c, true, std::span<const fftypes::Complex<T>>(spectrumOfSrc));
    for (size_t k = 0; k < n; ++k) want[k] = {src[k].re, src[k].im};
    EXPECT_LT(ffttest::RelativeRMSError<T>(back, want), ffttest::Tolerance<T>()) << "inverse of forward";
  }
}

TEST(DetectedProcessor, EveryRunnableRowTransforms) {
  // Both precisions run in one test. The error checks inside are not fatal, so one inaccurate row
  // does not keep the others from being tried.
  runEveryRunnableRow<float>();
  runEveryRunnableRow<double>();
}

}  // namespace
}  // namespace fft::kernels
