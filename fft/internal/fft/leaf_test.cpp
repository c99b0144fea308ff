/*
 * Drives the recursive step with synthetic codelets that log the pointers and lengths they
 * receive, then compares results with a reference DFT or, bit for bit, with a direct codelet call
 * or a run without a leaf. Most tests pass a hand-built row straight in as the leaf; the tests of
 * leaf choice go through the real registry, where synthetic rows are filed once per process. The
 * call log, the scratch pools and the twiddle caches are global, so the log is cleared before each
 * test, and pool checks compare idle with created buffers instead of fixed counts.
 */
#include "fft/internal/fft/leaf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fft/internal/fft/driver_testing.h"
#include "fft/internal/kernels/prepared_twiddle.h"
#include "fft/internal/fft/stage.h"
#include "pkg/alloccount/alloccount.h"

namespace fft::driver {
namespace {

using namespace testing;
using fftypes::FatalError;

// Start-up runs again before each test, and the log starts empty. A test that counts calls over
// several runs has to clear the log between them itself.
class LeafStep : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPackages();
    ResetCodeletLog();
  }
};

// Lets the templated checks compare a logged twiddle pointer with the address of the cached table
// of their own precision.
template <typename T>
std::span<const Complex<T>> leafTwiddle(int64_t n) {
  if constexpr (sizeof(T) == 4) {
    return leafTwiddle64(n);
  } else {
    return leafTwiddle128(n);
  }
}

// Holds only while no lease is open, so call it after the transforms have returned and outside the
// scope of any lease the test took.
template <typename T>
void expectPoolIdle() {
  EXPECT_EQ(mrScratchPool<T>().Idle(), mrScratchPool<T>().Created()) << "a pool buffer was not handed back";
}

// 768 = 3 x 256: each child gathers its 256 inputs (stride 3) into its work
// area, the codelet transforms them into its part of the caller's work with
// the cached 256-point table, and a radix-3 table stage combines them.
template <typename T>
void checkLeaf768() {
  const registry::CodeletEntry<T> leaf = SyntheticRow<T, 256>("dit256_testdft_avx2");
  const V<T> x = ffttest::RandomSignal<T>(768, 768);
  const auto tw = math::ComputeTwiddleFactors<T>(768);
  const std::vector<int64_t> radices = {3, 256};
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "inverse" : "forward");
    ResetCodeletLog();
    V<T> dst(768), work(768);
    recursiveStep<T>()(dst, x, work, 768, 1, 1, radices, tw, inverse, &leaf);
    // Fatal on a mismatch, because the loop below indexes the log at 0, 1 and 2.
    ASSERT_EQ(codeletCalls, 3);
    for (size_t j = 0; j < 3; ++j) {
      const CodeletCall& c = codeletLog[j];
      // The buffers swap roles one level down: the child writes its result into the caller's work
      // and uses the caller's dst as its own work area. The children start at offsets 0, 256 and
      // 512, and the log is expected in that order.
      EXPECT_EQ(c.src, dst.data() + 256 * j) << "the gather goes to the child's work area";
      EXPECT_EQ(c.dst, work.data() + 256 * j);
      EXPECT_EQ(c.twiddle, leafTwiddle<T>(256).data()) << "768 = 256 * 3: the cached plain table";
      EXPECT_TRUE(c.srcLen == 256 && c.dstLen == 256 && c.twiddleLen == 256 && c.scratchLen == 256);
    }
    EXPECT_LT(ffttest::RelativeRMSError<T>(dst, Unscaled<T>(x, inverse)), ffttest::Tolerance<T>());
    expectPoolIdle<T>();
  }
  EXPECT_FALSE(stageTwiddle<T>(768, 3, 1, 768, false).empty()) << "the top level runs a radix-3 table stage";
}

TEST_F(LeafStep, Size768EndsInALeafCodelet64) { checkLeaf768<float>(); }
TEST_F(LeafStep, Size768EndsInALeafCodelet128) { checkLeaf768<double>(); }

// The leaf alone: the inverse codelet's 1/n is cancelled by multiplying its
// n outputs by n, part by part; the forward result is the codelet's own.
template <typename T>
void checkInverseScaling() {
  const registry::CodeletEntry<T> leaf = SyntheticRow<T, 256>("dit256_testdft_avx2");
  const V<T> x = ffttest::RandomSignal<T>(768, 21);
  const auto tw = math::ComputeTwiddleFactors<T>(768);
  const std::vector<int64_t> radices = {256};
  V<T> gathered(256);
  // The same gather the step performs for stride 3, done by hand; the last element read is x[765].
  for (size_t i = 0; i < 256; ++i) gathered[i] = x[3 * i];
  const auto plain = math::ComputeTwiddleFactors<T>(256);
  for (bool inverse : {false, true}) {
    V<T> want(256), scratch(256);
    // Calling the codelet directly gives the exact bits the step must reproduce, so the check
    // below needs no tolerance.
    ASSERT_TRUE((inverse ? leaf.Inverse : leaf.Forward)(want, gathered, plain, scratch));
    if (inverse) {
      // 256 is a power of two, so barring overflow and underflow this product is exact and adds no
      // rounding of its own.
      for (auto& v : want) v = {v.re * T(256), v.im * T(256)};
    }
    V<T> dst(256), work(256);
    // Stride 3 picks the inputs gathered above. Step 3 over 768 entries makes the driver's table
    // complete for 256 points, so the codelet gets the plain 256-point factors, as in the direct
    // call.
    recursiveStep<T>()(dst, x, work, 256, 3, 3, radices, tw, inverse, &leaf);
    EXPECT_TRUE(ffttest::BitEqual<T>(dst, want)) << (inverse ? "inverse" : "forward");
  }
}

TEST_F(LeafStep, InverseOneOverNIsCancelled64) { checkInverseScaling<float>(); }
TEST_F(LeafStep, InverseOneOverNIsCancelled128) { checkInverseScaling<double>(); }

// Stride 1 hands the codelet src itself; work stays untouched.
TEST_F(LeafStep, StrideOneReadsSourceInPlace) {
  const registry::CodeletEntry<float> leaf = SyntheticRow<float, 256>("dit256_testdft_avx2");
  const V<float> x = ffttest::RandomSignal<float>(256, 2);
  const auto tw = math::ComputeTwiddleFactors<float>(256);
  const std::vector<int64_t> radices = {256};
  // The filler makes any write to work visible, since a gather would replace it with signal
  // values.
  V<float> dst(256), work(256, {3, 3});
  recursiveStep<float>()(dst, x, work, 256, 1, 1, radices, tw, false, &leaf);
  ASSERT_EQ(codeletCalls, 1);
  EXPECT_EQ(codeletLog[0].src, x.data());
  EXPECT_TRUE(std::all_of(work.begin(), work.end(), [](Complex64 v) { return v == Complex64{3, 3}; }));
  EXPECT_LT(ffttest::RelativeRMSError<float>(dst, Unscaled<float>(x, false)), 1e-5);
}

// A driver table that is not the complete one of its transform (one entry
// longer) is gathered into a pool buffer: entry i = twiddle[i * step].
TEST_F(LeafStep, IncompleteTableIsGatheredIntoAPoolBuffer) {
  const registry::CodeletEntry<double> leaf = SyntheticRow<double, 256>("dit256_testdft_avx2");
  const V<double> x = ffttest::RandomSignal<double>(768, 8);
  auto tw = math::ComputeTwiddleFactors<double>(768);
  // The table now has 769 entries, which is not 256 * 3, so the cached table is passed over. The
  // gather stops at index 255 * 3 = 765; reading the NaN at index 768 would spoil the result and
  // fail the error check.
  tw.push_back({std::nan(""), std::nan("")});
  const std::vector<int64_t> radices = {3, 256};
  V<double> dst(768), work(768);
  recursiveStep<double>()(dst, x, work, 768, 1, 1, radices, tw, true, &leaf);
  ASSERT_EQ(codeletCalls, 3);
  for (const CodeletCall& c : codeletLog) {
    // Neither the cached table nor the driver's own may appear. The buffers of the three calls are
    // not compared with each other, since the pool may lend the same one again.
    EXPECT_NE(c.twiddle, leafTwiddle128(256).data());
    EXPECT_NE(c.twiddle, tw.data());
    EXPECT_EQ(c.twiddleLen, 256u);
  }
  EXPECT_LT(ffttest::RelativeRMSError<double>(dst, Unscaled<double>(x, true)), 1e-13);
  expectPoolIdle<double>();
  // The gathered twiddles are still on lease when the scratch is taken, so one pool object cannot
  // serve both.
  EXPECT_GE(mrScratchPool128().Created(), 2u) << "scratch and gathered twiddles at once";
}

// Rows with twiddle hooks get the cached table prepared for their direction.
int64_t preparedSize(int64_t n) { return n == 256 ? n + 4 : 0; }
// Fills the first n of the n + 4 entries and does not write the last four. The inverse table is
// conjugated here because a Prepared FixedDFT uses the factors as they stand.
void prepareConjugated(int64_t n, bool inverse, std::span<Complex64> dst) {
  const auto plain = math::ComputeTwiddleFactors<float>(n);
  for (int64_t i = 0; i < n; ++i) dst[static_cast<size_t>(i)] = inverse ? math::Conj(plain[static_cast<size_t>(i)]) : plain[static_cast<size_t>(i)];
}

TEST_F(LeafStep, PreparedTwiddlesComeFromTheCache) {
  registry::CodeletEntry<float> leaf = SyntheticRow<float, 256>("dit256_testprepared_avx2");
  // These variants decline any table that is not 260 entries long, so a plain 256-point table
  // cannot pass unnoticed.
  leaf.Forward = FixedDFT<float, 256, false, true>;
  leaf.Inverse = FixedDFT<float, 256, true, true>;
  leaf.TwiddleSize = preparedSize;
  leaf.PrepareTwiddle = prepareConjugated;
  const V<float> x = ffttest::RandomSignal<float>(768, 13);
  const auto tw = math::ComputeTwiddleFactors<float>(768);
  const std::vector<int64_t> radices = {3, 256};
  for (bool inverse : {false, true}) {
    ResetCodeletLog();
    V<float> dst(768), work(768);
    recursiveStep<float>()(dst, x, work, 768, 1, 1, radices, tw, inverse, &leaf);
    ASSERT_EQ(codeletCalls, 3);
    // The step looked up the same row, size and direction, so an equal address shows that the
    // table is kept and not prepared anew on each call.
    EXPECT_EQ(codeletLog[0].twiddle, kernels::GetPreparedTwiddle64(leaf, 256, inverse).data());
    EXPECT_EQ(codeletLog[0].twiddleLen, 260u);
    EXPECT_LT(ffttest::RelativeRMSError<float>(dst, Unscaled<float>(x, inverse)), 1e-5);
  }
}

// A declining leaf leaves the level to the scalar step: a butterfly stage for
// a radix size, the driver's fatal error for any other size; the pool
// buffers are handed back either way.
TEST_F(LeafStep, DecliningCodeletFallsBackToTheScalarStage) {
  registry::CodeletEntry<float> leaf = SyntheticRow<float, 8>("dit8_testdecline_avx2");
  // One function serves both directions; it logs the call and returns false, so the result can
  // only come from the scalar step.
  leaf.Forward = leaf.Inverse = Declines<float>;
  const V<float> x = ffttest::RandomSignal<float>(24, 4);
  const auto tw = math::ComputeTwiddleFactors<float>(24);
  V<float> dst(24), work(24);
  const std::vector<int64_t> radices = {3, 8};
  recursiveStep<float>()(dst, x, work, 24, 1, 1, radices, tw, false, &leaf);
  // One call per 8-point child: each is offered to the codelet once and not retried.
  EXPECT_EQ(codeletCalls, 3);
  EXPECT_LT(ffttest::RelativeRMSError<float>(dst, Unscaled<float>(x, false)), 1e-5);
  expectPoolIdle<float>();

  const V<float> y = ffttest::RandomSignal<float>(48, 4);
  const auto tw48 = math::ComputeTwiddleFactors<float>(48);
  V<float> dst48(48), work48(48);
  const std::vector<int64_t> sixteen = {3, 16};
  // 48 = 3 x 16. The codelet declines the 16-point child, and the scalar step has no butterfly for
  // 16, so the error is thrown while the leaf step still holds its scratch lease.
  try {
    recursiveStep<float>()(dst48, y, work48, 48, 1, 1, sixteen, tw48, false, &leaf);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "spectrel: mixed-radix driver cannot execute radix 16 (scheduler/driver contract violation)");
  }
  // Here the buffers come back through stack unwinding, not through a normal return.
  expectPoolIdle<float>();
}

// A leaf with more than one radix left, or without the direction's function,
// leaves the level to the scalar step.
TEST_F(LeafStep, OtherLevelsRunTheScalarStep) {
  // 12 = 4 x 3. The top level has two radices left and makes no codelet call. Each of the four
  // 3-point children has one left and calls the codelet, which declines because its source does
  // not hold 256 elements.
  registry::CodeletEntry<double> leaf = SyntheticRow<double, 256>("dit256_testdft_avx2");
  const V<double> x = ffttest::RandomSignal<double>(12, 4);
  const std::vector<int64_t> radices = {4, 3};
  EXPECT_TRUE(ffttest::BitEqual<double>(Transform<double>(x, radices, false, &leaf), Transform<double>(x, radices, false)));
  EXPECT_EQ(codeletCalls, 4) << "the 3-point children offer the codelet their level, which it declines";

  // The sizes would suit this row, but an inverse run finds no function to call, so the count must
  // be 0 and not 3.
  registry::CodeletEntry<double> forwardOnly = SyntheticRow<double, 8>("dit8_testdft_avx2");
  forwardOnly.Inverse = nullptr;
  // Drops the four calls counted above, so that the zero below belongs to this row.
  ResetCodeletLog();
  const V<double> y = ffttest::RandomSignal<double>(24, 4);
  const std::vector<int64_t> eights = {3, 8};
  EXPECT_TRUE(ffttest::BitEqual<double>(Transform<double>(y, eights, true, &forwardOnly), Transform<double>(y, eights, true)));
  EXPECT_EQ(codeletCalls, 0);
}

TEST_F(LeafStep, ScratchBuffersGrowOnlyWhenTooSmall) {
  // The pool may lend another object each time, so statements about storage are made only when the
  // buffer seen first comes back.
  const ScratchBuffer<float>* object = nullptr;
  const Complex64* storage = nullptr;
  {
    // Each lease lives in its own block, so its buffer is back in the pool before the next
    // request.
    const ScratchLease<float> a = getMRScratch64(16);
    object = a.buffer();
    EXPECT_EQ(a.span().size(), 16u);
  }
  {
    const ScratchLease<float> b = getMRScratch64(4096);
    if (b.buffer() == object) {
      EXPECT_GE(b.buffer()->storage.Data.size(), 4096u);
      storage = b.span().data();
    }
    EXPECT_EQ(b.span().size(), 4096u);
  }
  {
    const ScratchLease<float> c = getMRScratch64(8);
    EXPECT_EQ(c.span().size(), 8u);
    if (c.buffer() == object) {
      EXPECT_EQ(c.span().data(), storage) << "large enough: the same storage";
    }
  }
  // The size is tested before a buffer is taken from the pool, so the throw leaves nothing on
  // lease.
  EXPECT_THROW(getMRScratch64(-1), FatalError);
  expectPoolIdle<float>();
}

// After one run has filled the caches and pools, transforms allocate nothing.
TEST_F(LeafStep, SteadyStateAllocatesNothing) {
  const registry::CodeletEntry<float> leaf = SyntheticRow<float, 256>("dit256_testdft_avx2");
  const V<float> x = ffttest::RandomSignal<float>(768, 1);
  auto tw = math::ComputeTwiddleFactors<float>(768);
  // One entry too long, which forces the gather into a pool buffer; the exact table takes the
  // cached path. Together with the list without a leaf, runAll covers three routes in both
  // directions.
  auto longer = tw;
  longer.push_back({0, 0});
  V<float> dst(768), work(768);
  const std::vector<int64_t> leafList = {3, 256}, plainList = {3, 4, 4, 4, 4};
  const auto runAll = [&] {
    for (bool inverse : {false, true}) {
      recursiveStep<float>()(dst, x, work, 768, 1, 1, leafList, tw, inverse, &leaf);
      recursiveStep<float>()(dst, x, work, 768, 1, 1, leafList, longer, inverse, &leaf);
      recursiveStep<float>()(dst, x, work, 768, 1, 1, plainList, tw, inverse, nullptr);
    }
  };
  runAll();
  // The log itself must not allocate during the measured run. One runAll makes 3 children x 2
  // tables x 2 directions = 12 codelet calls, well within the 64 reserved.
  codeletLog.reserve(codeletLog.size() + 64);
  const long before = alloccount::Count();
  runAll();
  EXPECT_EQ(alloccount::Count(), before);
}

// Which rows may serve as leaves. Synthetic rows at sizes no real codelet
// uses, filed in the real registry once.
constexpr int64_t leafSize = 9001, sse3Best = 9002, noInverse = 9003, avx512Row = 9004;

// The registry outlives each test, and several tests need these rows; the static initialiser files
// them on the first call only.
void fileSyntheticRows() {
  static const bool filed = [] {
    auto& r = registry::Registry64();
    r.Register(SyntheticRow<float, leafSize>("dit9001_testdft_avx2"));
    registry::CodeletEntry<float> sse3 = SyntheticRow<float, sse3Best>("dit9002_testdft_sse3");
    sse3.SIMDLevel = fftypes::SIMDSSE3;
    // The rank puts this row ahead of the AVX2 row of the same size, while the SIMDLevel that the
    // leaf choice tests stays SSE3. Lookup therefore returns a row that is refused, with a usable
    // one behind it.
    sse3.RankLevel = fftypes::SIMDAVX512;
    r.Register(sse3);
    r.Register(SyntheticRow<float, sse3Best>("dit9002_testdft_avx2"));
    registry::CodeletEntry<float> half = SyntheticRow<float, noInverse>("dit9003_testdft_avx2");
    // Forward alone is not enough to be chosen, even for a forward transform.
    half.Inverse = nullptr;
    r.Register(half);
    registry::CodeletEntry<float> wide = SyntheticRow<float, avx512Row>("dit9004_testdft_avx512");
    wide.SIMDLevel = fftypes::SIMDAVX512;
    r.Register(wide);
    return true;
  }();
  (void)filed;
}

TEST_F(LeafStep, LeafCodeletChoice) {
  fileSyntheticRows();
  const cpu::Features f = cpu::DetectFeatures();
  const bool avx2 = registry::CPUSupports(f, fftypes::SIMDAVX2);
  // Asks through the driver's function slots and not by calling mixedRadixCodelet64, so the
  // functions installed there are tested as well.
  const LeafFunc<float> choose = leafCodelet64.load();
  const SchedulableFunc schedulable = codeletSchedulable64.load();
  // What is expected depends on the processor: without AVX2 support the row must not be offered.
  // Fatal on a mismatch, because the next check dereferences the result.
  ASSERT_EQ(choose(leafSize) != nullptr, avx2);
  if (avx2) {
    EXPECT_EQ(choose(leafSize)->Signature, "dit9001_testdft_avx2");
  }
  EXPECT_EQ(schedulable(leafSize), avx2);
  EXPECT_EQ(choose(sse3Best), nullptr) << "the best row is an SSE3 one: no other row is tried";
  EXPECT_EQ(choose(noInverse), nullptr);
  EXPECT_EQ(choose(avx512Row) != nullptr, f.HasAVX512);
  EXPECT_EQ(choose(123456), nullptr);
  EXPECT_FALSE(schedulable(123456));
  {
    // The features are read again on each choice, so replacing the record for this block takes
    // effect without installing the slots anew.
    const ffttest::ScopedFeatures generic(ForceGenericRecord());
    EXPECT_EQ(choose(leafSize), nullptr);
    EXPECT_EQ(choose(avx512Row), nullptr);
    EXPECT_FALSE(schedulable(leafSize));
  }
  {
    // Lacking FMA alone is enough to rule out an AVX2 row.
    const ffttest::ScopedFeatures noFMA(WithoutFMA());
    EXPECT_EQ(choose(leafSize), nullptr);
  }
  EXPECT_EQ(mixedRadixCodelet128(leafSize), nullptr) << "the rows are single precision";
}

// Every registered row that may serve as a leaf, inside short radix lists.
template <typename T>
void checkRegisteredLeaves() {
  // Filing first keeps the snapshot the same whichever test runs first. The synthetic sizes start
  // at 9001 and fall to the 4096 limit below.
  fileSyntheticRows();
  int checked = 0;
  for (const auto& [size, rows] : registry::Registry<T>().snapshot()) {
    if (size > 4096) continue;
    // Asks for the row the driver would choose, so at most one row per size is run; sizes without
    // a usable leaf are passed over.
    const Leaf<T> leaf = leafCodelet<T>()(size);
    if (leaf == nullptr) continue;
    // For a 256-point leaf these heads give 768, 2560 and 1792 points, with one or two stages
    // above the leaf.
    for (const std::vector<int64_t>& head : {std::vector<int64_t>{3}, std::vector<int64_t>{2, 5}, std::vector<int64_t>{7}}) {
      std::vector<int64_t> radices = head;
      // The codelet is used only when one radix is left, so its size has to close the list.
      radices.push_back(size);
      int64_t n = size;
      for (int64_t r : head) n *= r;
      // Seeded with the leaf size, so a failing size gets the same signal on the next run.
      const V<T> x = ffttest::RandomSignal<T>(static_cast<size_t>(n), static_cast<uint64_t>(size));
      for (bool inverse : {false, true}) {
        EXPECT_LT(ffttest::RelativeRMSError<T>(Transform<T>(x, radices, inverse, leaf), Unscaled<T>(x, inverse)),
                  ffttest::Tolerance<T>())
            << leaf->Signature << " after " << head.size() << " radices" << (inverse ? " inverse" : " forward");
      }
    }
    ++checked;
  }
  // Skips instead of passing, so that a processor without usable rows does not look like a
  // successful check.
  if (checked == 0) GTEST_SKIP() << "no registered row of level AVX2 or above up to 4096 points on this processor";
}

TEST_F(LeafStep, RegisteredLeafRows64) { checkRegisteredLeaves<float>(); }
TEST_F(LeafStep, RegisteredLeafRows128) { checkRegisteredLeaves<double>(); }

}  // namespace
}  // namespace fft::driver
