/*
 * Checks the driver's results against reference transforms and pins down how a step uses its
 * buffers, tables and error paths. Accuracy tests go through the Transform helper over many radix
 * lists, while the structural ones call the installed step directly with buffers they own. To see
 * the recursion, SpiedDriver replaces the float step with a recorder that forwards to the real
 * one, which works because children are called through the same reference. The recorder keeps its
 * log in globals, which the fixture resets for each test.
 */
#include "fft/internal/fft/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "fft/internal/fft/columns.h"
#include "fft/internal/fft/driver_testing.h"
#include "fft/internal/fft/leaf.h"
#include "fft/internal/kernels/butterflies.h"

namespace fft::driver {
namespace {

using namespace testing;
using fftypes::FatalError;

// StartPackages runs before each test body, so the references hold what Init installs and not the
// scalar defaults.
class Driver : public ::testing::Test {
 protected:
  void SetUp() override { StartPackages(); }
};

int64_t product(const std::vector<int64_t>& radices) {
  // The type of the start value sets the type of the running product, so int64_t{1} keeps it 64
  // bits wide. An empty list gives 1.
  return std::accumulate(radices.begin(), radices.end(), int64_t{1}, std::multiplies<>());
}

// Lists that reach every stage form: butterflies without a table (small
// stages), table stages with the AVX2 kernels and with the vectorised
// multiply, and the wide radices with and without tables.
const std::vector<std::vector<int64_t>> sweep = {
    {2},          {3},          {4},           {5},          {7},         {8},           {11},
    {2, 3},       {3, 2},       {5, 11},       {11, 5},      {7, 3},      {4, 4, 4},     {8, 8},
    {8, 2, 8},    {2, 2, 2, 2, 2, 2, 2},        {3, 3, 3, 3}, {5, 5, 5},   {7, 7, 7},     {11, 11},
    {11, 4, 4},   {7, 4, 4},    {8, 3, 5},     {4, 7, 11},   {3, 4, 5, 7}, {11, 7, 5, 3, 2}, {2, 3, 4, 5, 7, 8, 11},
};

template <typename T>
void checkSweep() {
  for (const auto& radices : sweep) {
    const int64_t n = product(radices);
    // The seed depends on n alone, so runs repeat exactly and lists with the same product, such as
    // {2, 3} and {3, 2}, transform the same signal.
    const V<T> x = ffttest::RandomSignal<T>(static_cast<size_t>(n), 40 + static_cast<uint64_t>(n));
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "n " << n << " first radix " << radices[0] << " of " << radices.size()
                                        << (inverse ? " inverse" : " forward"));
      const V<T> y = Transform<T>(x, radices, inverse);
      // The driver never divides by n, so the reference has to be the unscaled one in both
      // directions.
      EXPECT_LT(ffttest::RelativeRMSError<T>(y, Unscaled<T>(x, inverse)), ffttest::Tolerance<T>());
    }
  }
}

TEST_F(Driver, RadixListsMatchTheReference64) { checkSweep<float>(); }
TEST_F(Driver, RadixListsMatchTheReference128) { checkSweep<double>(); }

// Forced feature records take the stages to their scalar forms: no AVX2 stage
// kernel without FMA (nor the vector multiply), no radix-7 table without AVX2.
TEST_F(Driver, ForcedFeatureRecordsReachTheScalarPaths) {
  cpu::Features noAVX2 = cpu::DetectFeatures();
  noAVX2.HasAVX2 = false;
  for (const cpu::Features& record : {WithoutFMA(), ForceGenericRecord(), noAVX2}) {
    const ffttest::ScopedFeatures forced(record);
    // Between them the lists use 2, 3, 4, 5, 7, 8 and 11, so each stage radix is met under every
    // record.
    for (const std::vector<int64_t>& radices : {std::vector<int64_t>{3, 11, 4}, std::vector<int64_t>{7, 5, 4}, std::vector<int64_t>{5, 8, 2}}) {
      const int64_t n = product(radices);
      const V<float> x = ffttest::RandomSignal<float>(static_cast<size_t>(n), 9);
      for (bool inverse : {false, true}) {
        EXPECT_LT(ffttest::RelativeRMSError<float>(Transform<float>(x, radices, inverse), Unscaled<float>(x, inverse)), 1e-5)
            << n << (inverse ? " inverse" : " forward");
      }
    }
  }
}

TEST_F(Driver, InverseOfForwardIsNTimesTheInput) {
  const std::vector<int64_t> radices = {5, 3, 8};
  const V<double> x = ffttest::RandomSignal<double>(120, 5);
  // Neither pass scales, so the round trip multiplies by n = 5 * 3 * 8 = 120.
  const V<double> back = Transform<double>(Transform<double>(x, radices, false), radices, true);
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(back[i].re, 120 * x[i].re, 1e-11);
    EXPECT_NEAR(back[i].im, 120 * x[i].im, 1e-11);
  }
}

TEST_F(Driver, InitInstallsTheLeafCodeletStep) {
  // The references start at other functions, so equality here shows that Init's stores took place.
  EXPECT_EQ(recursiveStep64.load(), mixedRadixRecursivePingPongComplex64AVX2);
  EXPECT_EQ(recursiveStep128.load(), mixedRadixRecursivePingPongComplex128AVX2);
  EXPECT_EQ(leafCodelet64.load(), mixedRadixCodelet64);
  EXPECT_EQ(leafCodelet128.load(), mixedRadixCodelet128);
  EXPECT_EQ(codeletSchedulable64.load(), mixedRadixCodeletSchedulable64);
  EXPECT_EQ(codeletSchedulable128.load(), mixedRadixCodeletSchedulable128);
}

// Records every level's spans and, for the deepest levels, whether their work
// area changed, then runs the installed step.
struct StepRecord {
  const void* dst;
  const void* src;
  const void* work;
  int64_t n, stride, step;
  // 1 marks a level that gathers its inputs and has no children.
  size_t radicesLeft;
  bool workChanged;
};
// A Step is a plain function pointer and cannot capture anything, so the recorder's state has to
// be global. A level is entered before its children, so the caller's own call is steps[0].
std::vector<StepRecord> steps;
Step<float> realStep64 = nullptr;

void spyStep(std::span<Complex64> dst, std::span<const Complex64> src, std::span<Complex64> work, int64_t n,
             int64_t stride, int64_t step, std::span<const int64_t> radices, std::span<const Complex64> twiddle,
             bool inverse, Leaf<float> leaf) {
  // An index is kept, not a reference: the nested calls push more records and may move the
  // vector's storage.
  const size_t at = steps.size();
  steps.push_back({dst.data(), src.data(), work.data(), n, stride, step, radices.size(), false});
  // Copies the part of work that this level may use, cut to the span when work is shorter than n,
  // so that the spy itself never reads outside it.
  const V<float> before(work.begin(), work.begin() + std::min<int64_t>(n, static_cast<int64_t>(work.size())));
  realStep64(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
  // Not reached when the real step throws; workChanged then stays false.
  steps[at].workChanged = !ffttest::BitEqual<float>(before, std::span(work).first(before.size()));
}

class SpiedDriver : public Driver {
 protected:
  void SetUp() override {
    Driver::SetUp();
    // The real step must be saved before the spy is stored, or spyStep would call itself.
    realStep64 = recursiveStep64.load();
    recursiveStep64.store(spyStep);
    steps.clear();
  }
  // Init stores its functions once per process, so it would not undo the spy. Left in place,
  // spyStep would be saved as the real step by the next SetUp and recurse without end.
  void TearDown() override { recursiveStep64.store(realStep64); }
};

TEST_F(SpiedDriver, SixPointsUseWorkForTheChildrenAndLeaveDstAlone) {
  const V<float> x = ffttest::RandomSignal<float>(6, 6);
  const auto tw = math::ComputeTwiddleFactors<float>(6);
  V<float> dst(6), work(6);
  const std::vector<int64_t> radices = {2, 3};
  // Radix 2 makes two children of 6 / 2 = 3 points, so three calls are expected in total.
  recursiveStep<float>()(dst, x, work, 6, 1, 1, radices, tw, false, nullptr);

  // Fatal to the test, since the loop below indexes the records.
  ASSERT_EQ(steps.size(), 3u);
  for (int j = 0; j < 2; ++j) {
    const StepRecord& c = steps[static_cast<size_t>(1 + j)];
    // Child j writes the j-th block of three in work and gets the matching block of dst as its
    // work area, the two buffers exchanged.
    EXPECT_EQ(c.dst, work.data() + 3 * j);
    EXPECT_EQ(c.src, x.data() + j);
    EXPECT_EQ(c.work, dst.data() + 3 * j);
    EXPECT_EQ(c.n, 3);
    // The child takes every second input, and its 3-point factors are every second entry of the
    // 6-point table, so stride and step both grow from 1 to 2.
    EXPECT_EQ(c.stride, 2);
    EXPECT_EQ(c.step, 2);
    EXPECT_EQ(c.radicesLeft, 1u);
    EXPECT_FALSE(c.workChanged) << "child " << j << " used the caller's dst as a work area";
  }
  // Child j: the 3-point butterfly of x_j, x_(j+2), x_(j+4), each twiddled
  // by twiddle[0]; then the radix-2 stage from work into dst.
  for (int j = 0; j < 2; ++j) {
    const auto y = kernels::butterfly3<float, false>(math::Mul(tw[0], x[j]), math::Mul(tw[0], x[j + 2]),
                                                     math::Mul(tw[0], x[j + 4]));
    EXPECT_TRUE(ffttest::BitEqual<float>(std::span(work).subspan(3 * j, 3), y)) << "child " << j;
  }
  for (int k = 0; k < 3; ++k) {
    // Output k + 3 has the factor tw[k] * tw[3], and tw[3] = -1, so one product serves two
    // outputs: dst[1] = work[1] + tw[1] work[4] and dst[4] is the difference.
    const Complex64 a0 = work[k], a1 = math::Mul(tw[k], work[3 + k]);
    const Complex64 want[2] = {kernels::bfly::add(a0, a1), kernels::bfly::sub(a0, a1)};
    EXPECT_TRUE(dst[k] == want[0] && dst[k + 3] == want[1]) << k;
  }
  // The checks above use the library's own butterflies; this one compares with the separate
  // reference, so an error shared by both sides would show.
  EXPECT_LT(ffttest::RelativeRMSError<float>(dst, ffttest::Reference<float>(x, false)), 1e-6);
}

TEST_F(SpiedDriver, RadixSixFailsAfterItsChildrenRan) {
  const V<float> x = ffttest::RandomSignal<float>(12, 12);
  const auto tw = math::ComputeTwiddleFactors<float>(12);
  V<float> dst(12), work(12);
  const std::vector<int64_t> radices = {6, 2};
  try {
    recursiveStep<float>()(dst, x, work, 12, 1, 1, radices, tw, false, nullptr);
    // Reached when nothing was thrown; without it the test would pass silently.
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "spectrel: mixed-radix driver cannot execute radix 6 (scheduler/driver contract violation)");
  }
  // The caller's call plus six children of 12 / 6 = 2 points, so the radix was refused after the
  // recursion and not before it.
  ASSERT_EQ(steps.size(), 7u);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].n, 2);
}

TEST_F(Driver, OnePointCopiesWhateverTheRadices) {
  // The second input and the 7s in dst are markers: a step that handled more than one point would
  // alter dst[1].
  const V<double> x = {{1.5, -2.5}, {9, 9}};
  for (const std::vector<int64_t>& radices : {std::vector<int64_t>{}, std::vector<int64_t>{7}, std::vector<int64_t>{6, 5}}) {
    V<double> dst(3, {7, 7}), work(1);
    // The twiddle table is empty, so reading it would be fatal. Radix 6 in the last list is not
    // executable either, yet a single point never gets as far as that test.
    recursiveStep<double>()(dst, x, work, 1, 1, 1, radices, {}, false, nullptr);
    EXPECT_TRUE(dst[0] == x[0] && dst[1] == (Complex128{7, 7}));
  }
}

// One radix R with n = R: the inputs are gathered into dst and transformed in
// place there, every twiddle being twiddle[0]; work is not touched.
template <int R>
void checkSingleRadix() {
  const V<float> x = ffttest::RandomSignal<float>(R, R);
  const auto tw = math::ComputeTwiddleFactors<float>(R);
  // work holds a known value so that a write to it shows in the last check.
  V<float> dst(R), work(R, {5, 5});
  const std::vector<int64_t> radices = {R};
  // Runs the inverse, hence the conjugated factor and the true template argument in the expected
  // value below.
  recursiveStep<float>()(dst, x, work, R, 1, 1, radices, tw, true, nullptr);
  std::array<Complex64, R> a;
  a[0] = x[0];
  for (int j = 1; j < R; ++j) a[j] = math::Mul(math::Conj(tw[0]), x[j]);
  detail::butterflyInPlace<float, R, true>(a);
  EXPECT_TRUE(ffttest::BitEqual<float>(dst, a)) << R;
  EXPECT_TRUE(std::all_of(work.begin(), work.end(), [](Complex64 v) { return v == Complex64{5, 5}; }));
}

TEST_F(Driver, SingleRadixTransformsInPlaceInDst) {
  // The list covers each radix the driver has a stage for.
  checkSingleRadix<2>();
  checkSingleRadix<3>();
  checkSingleRadix<4>();
  checkSingleRadix<5>();
  checkSingleRadix<7>();
  checkSingleRadix<8>();
  checkSingleRadix<11>();
}

// A wide radix whose stage table is not available (a table one entry longer
// than n * step, or too few twiddle products) runs the wide scalar stage.
TEST_F(Driver, WideRadicesWithoutATable) {
  for (const std::vector<int64_t>& radices :
       {std::vector<int64_t>{8, 4, 4}, std::vector<int64_t>{7, 4, 4}, std::vector<int64_t>{11, 2, 4}, std::vector<int64_t>{8, 8}}) {
    const int64_t n = product(radices);
    const V<double> x = ffttest::RandomSignal<double>(static_cast<size_t>(n), 3);
    auto tw = math::ComputeTwiddleFactors<double>(n);
    // NaN spreads through arithmetic and makes EXPECT_LT false, so reading this entry would fail
    // the error checks. The extra entry also makes the length differ from n * step.
    tw.push_back({std::nan(""), std::nan("")});  // never read
    for (bool inverse : {false, true}) {
      V<double> dst(static_cast<size_t>(n)), work(static_cast<size_t>(n));
      recursiveStep<double>()(dst, x, work, n, 1, 1, radices, tw, inverse, nullptr);
      EXPECT_LT(ffttest::RelativeRMSError<double>(dst, Unscaled<double>(x, inverse)), 1e-13) << n;
      // Transform's result is copied into the reference's element type because RelativeRMSError
      // expects its second argument in that form.
      EXPECT_LT(ffttest::RelativeRMSError<double>(dst, [&] {
        V<double> withTable = Transform<double>(x, radices, inverse);
        std::vector<ffttest::Exact> e(withTable.size());
        for (size_t i = 0; i < e.size(); ++i) e[i] = {withTable[i].re, withTable[i].im};
        return e;
      }()), 1e-14) << "wide stage against the table-driven one, n " << n;
    }
  }
}

TEST_F(Driver, WideStageRejectsOtherRadices) {
  V<float> buf(10);
  const auto tw = math::ComputeTwiddleFactors<float>(10);
  // The buffers are long enough for 5 * 2 = 10 elements, so the radix is the one possible cause.
  // Radix 5 is fine for the driver but not for this stage.
  EXPECT_THROW(mixedRadixWideScalarStageComplex64(buf, buf, tw, 2, 1, 5, false), FatalError);
  try {
    // Empty spans and no columns would pass the length checks, so this shows that the radix is
    // tested first.
    mixedRadixWideScalarStageComplex128({}, {}, {}, 0, 1, 6, false);
    ADD_FAILURE();
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "spectrel: mixed-radix driver cannot execute radix 6 (scheduler/driver contract violation)");
  }
}

// Spans too short for the call, an empty radix list and a radix of 0 are
// fatal before the access; nothing outside the spans is touched.
TEST_F(Driver, ContractViolationsAreFatal) {
  const V<float> x = ffttest::RandomSignal<float>(12, 1);
  const auto tw = math::ComputeTwiddleFactors<float>(12);
  const std::vector<int64_t> radices = {4, 3};
  V<float> dst(12), work(12);
  const auto run = [&](std::span<Complex64> d, std::span<const Complex64> s, std::span<Complex64> w,
                       std::span<const Complex64> t, std::span<const int64_t> r) {
    // n stays 12 while the spans vary, so each call below breaks the contract in one argument.
    recursiveStep<float>()(d, s, w, 12, 1, 1, r, t, false, nullptr);
  };
  EXPECT_THROW(run(std::span(dst).first(11), x, work, tw, radices), FatalError);
  // Child 3 reads x[3], x[7] and x[11], and the last of these is missing.
  EXPECT_THROW(run(dst, std::span(x).first(11), work, tw, radices), FatalError);
  // Child 3 writes work[9..11], one element past the shortened span.
  EXPECT_THROW(run(dst, x, std::span(work).first(11), tw, radices), FatalError);
  // Radix 4 over 3 columns uses factors up to 3 * 2 = 6, so six entries are one too few.
  EXPECT_THROW(run(dst, x, work, std::span(tw).first(6), radices), FatalError);
  EXPECT_THROW(run(dst, x, work, tw, {}), FatalError);
  // The radix must be refused before n / radix is computed, since dividing by 0 is undefined.
  const std::vector<int64_t> zero = {0, 12};
  EXPECT_THROW(run(dst, x, work, tw, zero), FatalError);
  V<float> one(1);
  // The one-point copy ignores the radices but still checks that src[0] exists.
  EXPECT_THROW(recursiveStep<float>()(one, {}, one, 1, 1, 1, radices, tw, false, nullptr), FatalError);
  try {
    run(dst, std::span(x).first(11), work, tw, radices);
  } catch (const FatalError& e) {
    // rfind with position 0 can match only at the start, so this tests the prefix. That the call
    // throws is already asserted above.
    EXPECT_EQ(std::string(e.what()).rfind("spectrel: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace fft::driver
