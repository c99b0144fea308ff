// Arguments outside the driver's contract whose sizes, multiplied or added,
// would wrap around: each call must end in the fatal error of a plain short
// span, touching nothing outside the spans it was given.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fft/internal/fft/driver_testing.h"
#include "fft/internal/fft/leaf.h"
#include "fft/internal/fft/stage.h"

namespace fft::driver {
namespace {

using namespace testing;

// In 64 bits the product would wrap to 2, which looks valid for a span of 96 elements.
constexpr int64_t wrapsAt3 = 6148914691236517206;  // 3 x this is 2^64 + 2
constexpr int64_t wrapsAt7 = 2635249153387078803;  // 7 x this is 2^64 + 5
// Twice this is 2^63, one past INT64_MAX; three times this still fits an unsigned 64-bit value but
// not a signed one.
constexpr int64_t quarter = int64_t{1} << 62;

// dst, src (also the stage input), work (also the stage table) and the
// twiddle table of one call, each guarded.
template <typename T>
struct Buffers {
  explicit Buffers(size_t len) : dst(len, 1), src(len, 2), work(len, 3), twiddle(len, 4) {}
  ffttest::GuardedSpan<T> dst, src, work, twiddle;
  // Looks at the guards around the four spans, not at their contents, so a call may write inside
  // its spans before it fails.
  bool intact() const {
    return dst.guardsIntact() && src.guardsIntact() && work.guardsIntact() && twiddle.guardsIntact();
  }
};

template <typename T>
struct Case {
  std::string name;
  size_t len;  // of every buffer
  std::function<void(Buffers<T>&)> call;
  std::string fatal;  // expected prefix; empty when the call returns
};

template <typename T>
std::vector<Case<T>> cases() {
  // A typed null, for the cases that run the driver without a leaf codelet.
  const Leaf<T> none = nullptr;
  const auto step = [](Buffers<T>& b, int64_t n, int64_t stride, int64_t twStep, std::vector<int64_t> radices,
                       Leaf<T> leaf) {
    recursiveStep<T>()(b.dst.span(), b.src.span(), b.work.span(), n, stride, twStep, radices, b.twiddle.span(),
                       false, leaf);
  };
  // Static because the returned cases refer to its address after this function has returned.
  static const registry::CodeletEntry<T> leaf4 = SyntheticRow<T, 4>("dit4_testdft_avx2");
  // A radix of 1 leaves the size unchanged, so a driver that recursed on it would go 25,000 levels
  // deep before reaching the 2. The case expects a refusal of radix 1 instead.
  std::vector<int64_t> ones(25000, 1);
  ones.push_back(2);
  // The leading 3 is larger than the case's n of 2, so each child has 2 / 3 = 0 points and the
  // forty twos behind it must not matter.
  std::vector<int64_t> twos(40, 2);
  twos.insert(twos.begin(), 3);
  // The expected indices are exact, unwrapped values. A length check reports the last element
  // needed: 3 * wrapsAt3 is 2^64 + 2, so the index is 2^64 + 1 = 18446744073709551617, and 3 *
  // 2^62 gives 13835058055282163711. The strided cases report an offset instead: 2 * 2^62 = 2^63
  // for the children. The gather without a leaf names its first bad offset, 1 * 2^62, while the
  // leaf gather names the last of its four, 3 * 2^62.
  return {
      {"tail, 3 x span wraps", 96,
       [](Buffers<T>& b) {
         // Each precision has its own function, and if constexpr discards the call whose span
         // types do not fit T.
         if constexpr (sizeof(T) == 4) {
           mixedRadixStageTail64(b.dst.span(), b.src.span(), b.work.span(), wrapsAt3, 3, false, 0);
         } else {
           mixedRadixStageTail128(b.dst.span(), b.src.span(), b.work.span(), wrapsAt3, 3, false, 0);
         }
       },
       "spectrel: mixed-radix stage dst index 18446744073709551617 out of range (length 96)"},
      {"stage, 3 x span wraps", 96,
       [](Buffers<T>& b) { mixedRadixStage<T>(b.dst.span(), b.src.span(), b.work.span(), 96, wrapsAt3, 3, false); },
       "spectrel: mixed-radix stage dst index 18446744073709551617 out of range"},
      {"stage, 3 x span passes 2^63", 96,
       [](Buffers<T>& b) { mixedRadixStage<T>(b.dst.span(), b.src.span(), b.work.span(), 96, quarter, 3, true); },
       "spectrel: mixed-radix stage dst index 13835058055282163711 out of range"},
      {"wide stage, 7 x span wraps", 96,
       [](Buffers<T>& b) {
         if constexpr (sizeof(T) == 4) {
           mixedRadixWideScalarStageComplex64(b.dst.span(), b.src.span(), b.twiddle.span(), wrapsAt7, 1, 7, false);
         } else {
           mixedRadixWideScalarStageComplex128(b.dst.span(), b.src.span(), b.twiddle.span(), wrapsAt7, 1, 7, false);
         }
       },
       "spectrel: mixed-radix driver dst index 18446744073709551620 out of range"},
      {"children's stride passes 2^63", 8, [=](Buffers<T>& b) { step(b, 4, quarter, 1, {2, 2}, none); },
       "spectrel: mixed-radix driver src index 9223372036854775808 out of range (length 8)"},
      {"children's step passes 2^63", 8, [=](Buffers<T>& b) { step(b, 4, 1, quarter, {2, 2}, none); },
       "spectrel: mixed-radix driver twiddle index 9223372036854775808 out of range (length 8)"},
      {"children's stride passes 2^63, leaf", 8, [=](Buffers<T>& b) { step(b, 4, quarter, 1, {2, 2}, &leaf4); },
       "spectrel: mixed-radix driver src index 9223372036854775808"},
      {"children's step passes 2^63, leaf", 8, [=](Buffers<T>& b) { step(b, 4, 1, quarter, {2, 2}, &leaf4); },
       "spectrel: mixed-radix driver twiddle index 9223372036854775808"},
      {"gather's stride passes 2^63", 8, [=](Buffers<T>& b) { step(b, 4, quarter, 1, {4}, none); },
       "spectrel: mixed-radix driver src index 4611686018427387904 out of range"},
      {"leaf gather's stride passes 2^63", 8, [=](Buffers<T>& b) { step(b, 4, quarter, 1, {4}, &leaf4); },
       "spectrel: mixed-radix leaf src index 13835058055282163712 out of range"},
      {"leaf twiddle step passes 2^63", 8, [=](Buffers<T>& b) { step(b, 4, 1, quarter, {4}, &leaf4); },
       "spectrel: mixed-radix leaf twiddle index 13835058055282163712 out of range"},
      {"25000 radices of 1", 8, [=](Buffers<T>& b) { step(b, 2, 1, 1, ones, none); },
       "spectrel: mixed-radix driver cannot execute radix 1 (scheduler/driver contract violation)"},
      // n < radix: the children have no points and are not run, however many
      // radices follow.
      {"children of no points", 8, [=](Buffers<T>& b) { step(b, 2, 1, 1, twos, none); }, ""},
  };
}

template <typename T>
void runCases() {
  // Runs the table under the detected features and again under the generic record, so both choices
  // of code must end in the same message. The list is built before the loop body runs, so the
  // detected record is read before one is forced.
  for (const cpu::Features& features : {cpu::DetectFeatures(), ForceGenericRecord()}) {
    const ffttest::ScopedFeatures forced(features);
    for (const Case<T>& c : cases<T>()) {
      SCOPED_TRACE(c.name + (features.ForceGeneric ? ", generic record" : ""));
      // Fresh buffers for each case keep an earlier call's writes from influencing the next one.
      Buffers<T> b(c.len);
      // An empty prefix means the call has to return normally; an exception from it would fail the
      // test.
      if (c.fatal.empty()) {
        c.call(b);
      } else {
        ffttest::ExpectFatal([&] { c.call(b); }, c.fatal);
      }
      EXPECT_TRUE(b.intact()) << "written outside the spans";
    }
  }
}

class Bounds : public ::testing::Test {
 protected:
  // GoogleTest calls SetUp before each test of the fixture, so the start-up step runs ahead of
  // every case table.
  void SetUp() override { StartPackages(); }
};

TEST_F(Bounds, WrappingSizesEndInTheShortSpanError) {
  runCases<float>();
  runCases<double>();
}

// The vector stage declines sizes whose reach wraps, as it declines a short span.
TEST_F(Bounds, VectorStageDeclinesWrappingReach) {
  Buffers<float> b(96);
  Buffers<double> d(96);
  // The first span wraps to a small positive product, the second to one beyond the signed range; a
  // decline is a false return, not a fatal error.
  for (const int64_t span : {wrapsAt3, quarter}) {
    EXPECT_FALSE(mixedRadixStageAsm64(b.dst.span(), b.src.span(), b.work.span(), 96, span, 3, false)) << span;
    EXPECT_FALSE(mixedRadixStageAsm128(d.dst.span(), d.src.span(), d.work.span(), 96, span, 3, false)) << span;
  }
  EXPECT_TRUE(b.intact() && d.intact());
}

// A scratch allocation that fails hands the pool object back and passes the
// error on.
template <typename T>
void checkFailedScratch() {
  ScratchPool<T>& pool = mrScratchPool<T>();
  const size_t created = pool.Created();
  // Repetition exposes a leak: if a failure kept its pool object, Created would grow with each of
  // the 100 rounds.
  for (int i = 0; i < 100; ++i) {
    ffttest::ExpectFatal(
        [] {
          // INT64_MAX elements cannot be allocated, so the request fails after the pool has been
          // involved.
          if constexpr (sizeof(T) == 4) {
            (void)getMRScratch64(INT64_MAX);
          } else {
            (void)getMRScratch128(INT64_MAX);
          }
        },
        "spectrel: aligned buffer of ");
  }
  // One new object is allowed, for a pool that had none idle at the start; later rounds must reuse
  // it.
  EXPECT_LE(pool.Created(), created + 1);
  // Equality means no object is still out on loan.
  EXPECT_EQ(pool.Idle(), pool.Created());
}

TEST_F(Bounds, FailedScratchAllocationReturnsThePoolObject) {
  // Each precision has a pool of its own, so both are checked.
  checkFailedScratch<float>();
  checkFailedScratch<double>();
}

}  // namespace
}  // namespace fft::driver
