/*
 * Checks the twiddled stage bit for bit against columns computed one at a time in scalar code. The
 * tests cover which stages get a table, what the tables hold, the split between AVX2 kernel and
 * scalar tail, the scalar path that twiddles input in place, and the refusals and fatal errors.
 * Some tests force a reduced processor feature record to reach the scalar path on any machine,
 * while those that need a kernel skip themselves when it cannot run.
 */
#include "fft/internal/fft/stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fft/internal/asm/amd64/mixedradix_stage.h"
#include "fft/internal/fft/columns.h"
#include "fft/internal/fft/complex_ops.h"
#include "fft/internal/fft/driver_testing.h"

namespace fft::driver {
namespace {

using namespace testing;
using fftypes::FatalError;

class Stage : public ::testing::Test {
 protected:
  void SetUp() override { StartPackages(); }
};

bool avx2FMA() { return ffttest::CanRun(fftypes::SIMDAVX2); }

// The cases sit around the limit of 64 products, n - n / radix: 128 with radix 2 gives 64 and
// passes, 126 gives 63 and fails. 77 with radix 6 has 65 products and fails on the radix alone,
// and the last row shows that radix 0 is refused without a division.
TEST_F(Stage, VectorizableNeedsSixtyFourProducts) {
  const bool avx2 = cpu::DetectFeatures().HasAVX2;
  const struct {
    int64_t n, radix;
    bool want;
  } cases[] = {{128, 2, true}, {126, 2, false}, {72, 8, false}, {80, 8, true},   {96, 3, true},
               {77, 7, avx2},  {77, 6, false},  {70, 7, false}, {66, 11, false}, {77, 11, true},
               {80, 5, true},  {85, 4, true},   {84, 4, false}, {0, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(mixedRadixStageVectorizable(c.n, c.radix), c.want) << c.n << ", " << c.radix;
  // Radix 7 is the one radix whose answer depends on the processor, so turning AVX2 off changes it
  // while radix 11 at the same n stays accepted.
  cpu::Features noAVX2 = cpu::DetectFeatures();
  noAVX2.HasAVX2 = false;
  const ffttest::ScopedFeatures forced(noAVX2);
  EXPECT_FALSE(mixedRadixStageVectorizable(77, 7));
  EXPECT_TRUE(mixedRadixStageVectorizable(77, 11));
}

// With n = 128 and radix 8 the span is 16, so row j starts at element 16 * j.
TEST_F(Stage, TablesHoldEachTwiddleBesideItsValue) {
  const auto factors = math::ComputeTwiddleFactors<float>(128);
  const std::span<const Complex64> fwd = stageTwiddle64(128, 8, 1, 128, false);
  const std::span<const Complex64> inv = stageTwiddle64(128, 8, 1, 128, true);
  ASSERT_EQ(fwd.size(), 128u);
  ASSERT_EQ(inv.size(), 128u);
  for (int k = 0; k < 16; ++k) {
    // The signbit test is needed because -0 compares equal to +0.
    EXPECT_TRUE(fwd[k].re == 1 && fwd[k].im == 0 && !std::signbit(fwd[k].im)) << "row 0 is 1 + 0i";
  }
  // Row 3, column 5 holds twiddle 3 * 5 = 15.
  EXPECT_TRUE(fwd[3 * 16 + 5] == factors[15]);
  for (int j = 1; j < 8; ++j) {
    for (int k = 0; k < 16; ++k) {
      const size_t at = static_cast<size_t>(j * 16 + k);
      EXPECT_TRUE(fwd[at] == factors[static_cast<size_t>(j * k)]);
      EXPECT_TRUE(inv[at].re == fwd[at].re && inv[at].im == -fwd[at].im);
    }
  }
  // One table per key, whatever the step; none for a table of another length.
  EXPECT_EQ(stageTwiddle64(128, 8, 1, 128, false).data(), fwd.data());
  // 128 * 3 = 384, so the length is consistent and the cached table is found again, at the same
  // address.
  EXPECT_EQ(stageTwiddle64(128, 8, 3, 384, false).data(), fwd.data());
  // The refusals in turn: a length that is not n * step, a step of 0 even though 0 = 128 * 0, only
  // 63 products, and a radix without a table.
  EXPECT_TRUE(stageTwiddle64(128, 8, 1, 129, false).empty());
  EXPECT_TRUE(stageTwiddle64(128, 8, 0, 0, false).empty());
  EXPECT_TRUE(stageTwiddle128(126, 2, 1, 126, false).empty());
  EXPECT_TRUE(stageTwiddle128(128, 6, 1, 128, false).empty());
}

// The scalar column of a radix 3, 5, 7 or 11 stage: unfused products with the
// table, then the radix's butterfly.
template <typename T, int R>
void scalarColumn(V<T>& dst, const V<T>& in, const V<T>& table, int64_t span, bool inverse, int64_t k) {
  // The column is gathered whole before anything is written, and only the elements k + q * span of
  // dst change, so a caller can fill chosen columns and leave the others.
  std::array<Complex<T>, R> a;
  for (int j = 0; j < R; ++j) {
    const size_t at = static_cast<size_t>(k + j * span);
    a[static_cast<size_t>(j)] = j == 0 ? in[at] : math::Mul(in[at], table[at]);
  }
  if (inverse) {
    detail::butterflyInPlace<T, R, true>(a);
  } else {
    detail::butterflyInPlace<T, R, false>(a);
  }
  for (int q = 0; q < R; ++q) dst[static_cast<size_t>(k + q * span)] = a[static_cast<size_t>(q)];
}

template <typename T>
using Kernel = void (*)(std::span<Complex<T>>, std::span<const Complex<T>>, std::span<const Complex<T>>, int64_t, bool);

// Columns below the last whole vector come from the kernel, the rest from
// the scalar tail; input is left unchanged.
template <typename T, int R>
void checkSplit(int64_t span, Kernel<T> kernel, int64_t kernelColumns) {
  // n must give at least 64 products, or stageTwiddle returns an empty table and the assertion
  // below ends the check. The smallest case used, radix 7 with span 11, has 77 - 11 = 66.
  const int64_t n = R * span;
  const V<T> in = ffttest::RandomSignal<T>(static_cast<size_t>(n), 31);
  for (bool inverse : {false, true}) {
    const std::span<const Complex<T>> table = stageTwiddle<T>(n, R, 1, n, inverse);
    ASSERT_FALSE(table.empty());
    const V<T> tab(table.begin(), table.end());
    V<T> kernelOut(static_cast<size_t>(n)), tailOut(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
    // The kernel is called directly to supply the expected bits of its own columns; whatever it
    // leaves in the later columns is not compared.
    kernel(kernelOut, in, tab, span, inverse);
    for (int64_t k = kernelColumns; k < span; ++k) scalarColumn<T, R>(tailOut, in, tab, span, inverse, k);
    V<T> input = in;
    mixedRadixStage<T>(dst, input, table, n, span, R, inverse);
    // An unchanged input also shows which path ran, as the scalar path would have multiplied rows
    // 1 and up in place.
    EXPECT_TRUE(ffttest::BitEqual<T>(input, in)) << "the kernel path leaves input alone";
    for (int64_t k = 0; k < span; ++k) {
      const V<T>& want = k < kernelColumns ? kernelOut : tailOut;
      for (int q = 0; q < R; ++q) {
        const size_t at = static_cast<size_t>(k + q * span);
        EXPECT_TRUE(ffttest::BitEqual<T>(std::span(&dst[at], 1), std::span(&want[at], 1))) << "column " << k << " row " << q;
      }
    }
  }
}

TEST_F(Stage, KernelColumnsThenScalarTail) {
  if (!avx2FMA()) GTEST_SKIP() << "no AVX2 with FMA";
  // Each span leaves columns over: 33 is eight vectors of 4 and one column, 21 is ten vectors of 2
  // and one, 7 is one vector of 4 and three, 11 is five vectors of 2 and one.
  checkSplit<float, 3>(33, amd64::MixedRadixStage3Complex64AVX2, 32);
  checkSplit<double, 5>(21, amd64::MixedRadixStage5Complex128AVX2, 20);
  checkSplit<float, 11>(7, amd64::MixedRadixStage11Complex64AVX2, 4);
  checkSplit<double, 7>(11, amd64::MixedRadixStage7Complex128AVX2, 10);
}

// The scalar path: rows 1 .. R-1 of input multiplied by the table in place
// with the element-wise product (fused in whole vectors when the processor
// allows), then the butterflies.
template <typename T, int R>
void checkScalarPath(int64_t span) {
  const int64_t n = R * span;
  const V<T> in = ffttest::RandomSignal<T>(static_cast<size_t>(n), 77);
  // Random values stand in for twiddles because the stage takes whatever table it is given, which
  // also allows sizes too small for stageTwiddle. Row 0 is random too, so a stage that multiplied
  // row 0 would fail.
  const V<T> tab = ffttest::RandomSignal<T>(static_cast<size_t>(n), 78);
  V<T> twiddled = in;
  // The expected values use the same element-wise product over the same range as the stage, so
  // fused and unfused elements fall in the same places and the bits can match.
  ComplexMulArrayInPlace<T>(std::span(twiddled).subspan(static_cast<size_t>(span)), std::span<const Complex<T>>(tab).subspan(static_cast<size_t>(span)));
  V<T> want(static_cast<size_t>(n));
  for (int64_t k = 0; k < span; ++k) {
    std::array<Complex<T>, R> a;
    for (int j = 0; j < R; ++j) a[static_cast<size_t>(j)] = twiddled[static_cast<size_t>(k + j * span)];
    detail::butterflyInPlace<T, R, false>(a);
    for (int q = 0; q < R; ++q) want[static_cast<size_t>(k + q * span)] = a[static_cast<size_t>(q)];
  }
  V<T> input = in, dst(static_cast<size_t>(n));
  mixedRadixStage<T>(dst, input, tab, n, span, R, false);
  EXPECT_TRUE(ffttest::BitEqual<T>(dst, want)) << "radix " << R << " span " << span;
  EXPECT_TRUE(ffttest::BitEqual<T>(input, twiddled)) << "input holds the twiddled values";
}

TEST_F(Stage, ScalarPathTwiddlesInputInPlace) {
  // Radices 2, 4 and 8 have no kernel, so these take the scalar path on any processor.
  checkScalarPath<float, 2>(64);
  checkScalarPath<double, 4>(20);
  checkScalarPath<float, 8>(10);
  checkScalarPath<float, 3>(3);  // span below 4: no kernel
  checkScalarPath<double, 11>(1);
  // The span of 3 is refused before the empty spans are examined.
  EXPECT_FALSE(mixedRadixStageAsm64({}, {}, {}, 9, 3, 3, false));
  {
    // Radices 5 and 7 with these spans would otherwise go to a kernel where the processor has one.
    const ffttest::ScopedFeatures noFMA(WithoutFMA());
    checkScalarPath<float, 5>(16);
    checkScalarPath<double, 7>(8);
  }
}

// Without FMA the stage and its multiply are scalar throughout: the
// products are unfused everywhere.
TEST_F(Stage, WithoutFMAEveryProductIsUnfused) {
  const ffttest::ScopedFeatures noFMA(WithoutFMA());
  const int64_t span = 33, n = 99;
  const V<float> in = ffttest::RandomSignal<float>(99, 5);
  const std::span<const Complex64> table = stageTwiddle64(n, 3, 1, n, false);
  V<float> want(99);
  for (int64_t k = 0; k < span; ++k) scalarColumn<float, 3>(want, in, V<float>(table.begin(), table.end()), span, false, k);
  V<float> input = in, dst(99);
  // A refusal leaves dst and input alone, so the next call starts from the original signal.
  EXPECT_FALSE(mixedRadixStageAsm64(dst, input, table, n, span, 3, false));
  mixedRadixStageComplex64(dst, input, table, n, span, 3, false);
  EXPECT_TRUE(ffttest::BitEqual<float>(dst, want));
}

TEST_F(Stage, AsmStageDeclinesShortSpans) {
  if (!avx2FMA()) GTEST_SKIP() << "no AVX2 with FMA";
  const V<double> full = ffttest::RandomSignal<double>(40, 1);
  V<double> dst(40, {9, 9});
  const std::span<const Complex128> s(full);
  // 5 * 8 = 40 elements are needed; dst, input and table are each made one short in turn.
  EXPECT_FALSE(mixedRadixStageAsm128(std::span(dst).first(39), s, s, 40, 8, 5, false));
  EXPECT_FALSE(mixedRadixStageAsm128(dst, s.first(39), s, 40, 8, 5, false));
  EXPECT_FALSE(mixedRadixStageAsm128(dst, s, s.first(39), 40, 8, 5, false));
  EXPECT_FALSE(mixedRadixStageAsm128(dst, s, s, 40, 8, 4, false)) << "no kernel for radix 4";
  // n = 35 fits in 39 elements, but five rows of 8 reach 40.
  EXPECT_FALSE(mixedRadixStageAsm128(std::span(dst).first(39), s.first(39), s.first(39), 35, 8, 5, false))
      << "spans that hold n but not radix * span";
  EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](Complex128 v) { return v == Complex128{9, 9}; }));
  // The same arguments at full length are accepted, so the refusals above came from the lengths
  // and the radix.
  EXPECT_TRUE(mixedRadixStageAsm128(dst, s, s, 40, 8, 5, false));
}

TEST_F(Stage, TailComputesOnlyItsColumns) {
  const V<float> in = ffttest::RandomSignal<float>(30, 2), tab = ffttest::RandomSignal<float>(30, 3);
  V<float> dst(30, {4, 4}), want(30, {4, 4});
  // Starts at column 4 of 6, so only columns 4 and 5 may change; the remaining elements must keep
  // their fill of 4.
  mixedRadixStageTail64(dst, in, tab, 6, 5, true, 4);
  for (int64_t k = 4; k < 6; ++k) scalarColumn<float, 5>(want, in, tab, 6, true, k);
  EXPECT_TRUE(ffttest::BitEqual<float>(dst, want));
  V<float> untouched(30, {4, 4});
  mixedRadixStageTail64(untouched, in, tab, 6, 4, true, 0);
  EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](Complex64 v) { return v == Complex64{4, 4}; }));
}

TEST_F(Stage, UnexpectedRadixIsFatal) {
  V<float> buf(60);
  const V<float> tab(60);
  try {
    mixedRadixStageComplex64(buf, buf, tab, 60, 10, 6, false);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "spectrel: mixed-radix stage reached an unvectorizable radix");
  }
  // A known radix with dst one element short: the AVX2 stage declines it and the length check that
  // follows makes it fatal.
  EXPECT_THROW(mixedRadixStageComplex64(std::span(buf).first(59), buf, tab, 60, 12, 5, false), FatalError);
}

}  // namespace
}  // namespace fft::driver
