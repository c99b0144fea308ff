// Every AVX-512 registry row through the codelet harness twice: on its
// emulated twin (the same kernel and wrapper logic on the portable
// intrinsics, on any processor) and as filed (on AVX-512 hardware only), the
// twins once more on spans at their element's least alignment. Then the
// wrappers' own refusals in front of the radix-2 and ladder drivers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/emulated/avx512_codelets.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/avx512_radix2.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix8_avx512.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/math/math.h"
#include "fft/internal/registry/registry.h"
#include "pkg/alloccount/alloccount.h"

namespace fft::amd64::emulated {
namespace {

using fftypes::CodeletFunc;
using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;
using ffttest::ScratchUse;
using ffttest::SpanRule;

// The library's wrappers in front of the emulated drivers.
template <bool Inverse>
bool ladder64(std::span<Complex64> dst, std::span<const Complex64> src, std::span<const Complex64> tw,
              std::span<Complex64> scratch) {
  return kernels::radix8AVX512(Radix8AVX512Complex64, Inverse, dst, src, tw, scratch);
}
template <bool Inverse>
bool ladder128(std::span<Complex128> dst, std::span<const Complex128> src, std::span<const Complex128> tw,
               std::span<Complex128> scratch) {
  return kernels::radix8AVX512(Radix8AVX512Complex128, Inverse, dst, src, tw, scratch);
}
template <kernels::Radix2Driver Driver>
bool radix2(std::span<Complex64> dst, std::span<const Complex64> src, std::span<const Complex64> tw,
            std::span<Complex64> scratch) {
  return kernels::avx512Radix2(Driver, dst, src, tw, scratch);
}

// A filed function pair and its emulated twin with the harness's rules.
template <typename T>
struct Twin {
  CodeletFunc<T> filedForward, filedInverse;
  CodeletFunc<T> forward, inverse;
  SpanRule rule;
  ScratchUse scratch;
};

const std::vector<Twin<float>>& twins64() {
  constexpr SpanRule exact = SpanRule::ExactSource, generic = SpanRule::SizeGeneric;
  constexpr ScratchUse never = ScratchUse::Never, inPlace = ScratchUse::InPlaceOnly;
  static const std::vector<Twin<float>> t = {
#define FIXED(name, scratch)                                                                               \
  {amd64::Forward##name##Complex64, amd64::Inverse##name##Complex64, Forward##name##Complex64, Inverse##name##Complex64, \
   exact, scratch}
      FIXED(AVX512Size8Radix8, never),
      FIXED(AVX512Size16Radix16, never),
      FIXED(AVX512Size32Radix4Then2, never),
      FIXED(AVX512Size64Radix2, never),
      FIXED(AVX512Size64Radix4, never),
      FIXED(AVX512Size128Radix8Then2, never),
      FIXED(AVX512Size256Radix8Then2, inPlace),
#undef FIXED
      {kernels::forwardRadix8AVX512Complex64, kernels::inverseRadix8AVX512Complex64, ladder64<false>, ladder64<true>,
       generic, inPlace},
      {kernels::forwardAVX512Radix2Complex64, kernels::inverseAVX512Radix2Complex64, radix2<ForwardAVX512Complex64>,
       radix2<InverseAVX512Complex64>, generic, inPlace},
  };
  return t;
}

const std::vector<Twin<double>>& twins128() {
  constexpr SpanRule exact = SpanRule::ExactSource, generic = SpanRule::SizeGeneric;
  constexpr ScratchUse never = ScratchUse::Never, inPlace = ScratchUse::InPlaceOnly;
  static const std::vector<Twin<double>> t = {
#define FIXED(name, scratch)                                                                    \
  {amd64::Forward##name##Complex128, amd64::Inverse##name##Complex128, Forward##name##Complex128, \
   Inverse##name##Complex128, exact, scratch}
      FIXED(AVX512Size4Radix4, never),
      FIXED(AVX512Size8Radix8, never),
      FIXED(AVX512Size16Radix4, never),
      FIXED(AVX512Size32Radix4Then2, never),
      FIXED(AVX512Size64Radix4, never),
      FIXED(AVX512Size128Radix4Then2, inPlace),
#undef FIXED
      {kernels::forwardRadix8AVX512Complex128, kernels::inverseRadix8AVX512Complex128, ladder128<false>,
       ladder128<true>, generic, inPlace},
  };
  return t;
}

template <typename T>
const std::vector<Twin<T>>& twins() {
  if constexpr (sizeof(T) == 4) {
    return twins64();
  } else {
    return twins128();
  }
}

// The AVX-512 rows of a registry with their twins.
template <typename T>
struct RowCase {
  registry::CodeletEntry<T> row;
  const Twin<T>* twin;
  friend std::ostream& operator<<(std::ostream& os, const RowCase& c) { return os << c.row.Signature; }
};

template <typename T>
std::vector<RowCase<T>> avx512Rows() {
  kernels::Init();
  std::vector<RowCase<T>> rows;
  for (const auto& [size, entries] : registry::Registry<T>().snapshot()) {
    for (const auto& e : *entries) {
      if (e.SIMDLevel != fftypes::SIMDAVX512) continue;
      const Twin<T>* twin = nullptr;
      for (const Twin<T>& t : twins<T>()) {
        if (t.filedForward == e.Forward) twin = &t;
      }
      rows.push_back({e, twin});
    }
  }
  return rows;
}

template <typename T>
ffttest::CodeletCase<T> caseOf(const RowCase<T>& c, bool filed) {
  ffttest::CodeletCase<T> k{c.row.Signature,
                            c.row.Size,
                            filed ? c.row.Forward : c.twin->forward,
                            filed ? c.row.Inverse : c.twin->inverse,
                            filed ? fftypes::SIMDAVX512 : fftypes::SIMDNone,
                            c.twin->rule,
                            c.row.TwiddleSize,
                            c.row.PrepareTwiddle};
  k.forwardScratch = k.inverseScratch = c.twin->scratch;
  return k;
}

template <typename T>
class AVX512Row : public testing::TestWithParam<RowCase<T>> {
 protected:
  void SetUp() override {
    ASSERT_NE(this->GetParam().twin, nullptr) << this->GetParam().row.Signature << ": no emulated twin";
    EXPECT_EQ(this->GetParam().row.Inverse, this->GetParam().twin->filedInverse);
  }
};
using AVX512Row64 = AVX512Row<float>;
using AVX512Row128 = AVX512Row<double>;

TEST_P(AVX512Row64, EmulatedTwinKeepsTheContract) { ffttest::CheckContract(caseOf(GetParam(), false)); }
TEST_P(AVX512Row64, FiledRowKeepsTheContract) { ffttest::CheckContract(caseOf(GetParam(), true)); }
TEST_P(AVX512Row128, EmulatedTwinKeepsTheContract) { ffttest::CheckContract(caseOf(GetParam(), false)); }
TEST_P(AVX512Row128, FiledRowKeepsTheContract) { ffttest::CheckContract(caseOf(GetParam(), true)); }
// Spans at the least alignment of their element; the filed rows take the
// same check with every other row (kernels/element_alignment_test.cpp).
TEST_P(AVX512Row64, EmulatedTwinTakesTheLeastElementAlignment) {
  ffttest::CheckElementAlignment(caseOf(GetParam(), false));
}
TEST_P(AVX512Row128, EmulatedTwinTakesTheLeastElementAlignment) {
  ffttest::CheckElementAlignment(caseOf(GetParam(), false));
}

const auto rowName = [](const auto& info) { return info.param.row.Signature; };
INSTANTIATE_TEST_SUITE_P(Registry64, AVX512Row64, testing::ValuesIn(avx512Rows<float>()), rowName);
INSTANTIATE_TEST_SUITE_P(Registry128, AVX512Row128, testing::ValuesIn(avx512Rows<double>()), rowName);

// Every AVX-512 row, on its emulated twin and where the processor runs it as
// filed, both directions, out of place and in place, on a thread with a
// 256 KiB stack: once warm, no call allocates.
template <typename T>
struct RowRun {
  CodeletFunc<T> f;
  std::vector<Complex<T>> src, dst, scratch, twiddle;
};

template <typename T>
void addRuns(std::vector<RowRun<T>>& runs) {
  for (const RowCase<T>& c : avx512Rows<T>()) {
    for (bool filed : {false, true}) {
      if (filed && !ffttest::CanRun(fftypes::SIMDAVX512)) continue;
      const ffttest::CodeletCase<T> k = caseOf(c, filed);
      const size_t n = static_cast<size_t>(k.size);
      for (bool inverse : {false, true}) {
        runs.push_back({inverse ? k.inverse : k.forward, ffttest::RandomSignal<T>(n, 2), std::vector<Complex<T>>(n),
                        std::vector<Complex<T>>(n), ffttest::TwiddleFor(k, inverse)});
      }
    }
  }
}

template <typename T>
bool runAll(std::vector<RowRun<T>>& runs) {
  bool ok = true;
  for (RowRun<T>& r : runs) {
    ok = r.f(r.dst, r.src, r.twiddle, r.scratch) && ok;
    ok = r.f(r.src, r.src, r.twiddle, r.scratch) && ok;
  }
  return ok;
}

TEST(AVX512Resources, SmallStackAndNoAllocationOnceWarm) {
  std::vector<RowRun<float>> single;
  std::vector<RowRun<double>> dbl;
  addRuns(single);
  addRuns(dbl);
  // Warm: the ladders build each size's group indices on their first call.
  ASSERT_TRUE(runAll(single) && runAll(dbl));
  bool ok = false;
  long allocations = -1;
  ASSERT_NO_FATAL_FAILURE(ffttest::RunOnStack(256 * 1024, [&] {
    const long before = alloccount::Count();
    ok = runAll(single) && runAll(dbl);
    allocations = alloccount::Count() - before;
  }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(allocations, 0);
}

// A driver that only counts its calls.
int driverCalls = 0;
bool countingDriver(std::span<Complex64>, std::span<const Complex64>, std::span<const Complex64>,
                    std::span<Complex64>, std::span<const int64_t>) {
  ++driverCalls;
  return true;
}

// The tables the radix-2 codelets pass: the bit reversals of their four sizes.
TEST(AVX512Radix2Wrapper, PassesTheBitReversalOfTheFourSizes) {
  kernels::Init();
  for (int64_t n : {1024, 4096, 8192, 16384}) {
    const auto t = kernels::avx512CodeletBitrev(n);
    const auto want = math::ComputeBitReversalIndices(n);
    EXPECT_TRUE(std::equal(t.begin(), t.end(), want.begin(), want.end())) << n;
  }
  for (int64_t n : {0, 1, 16, 32, 512, 2048, 32768}) EXPECT_TRUE(kernels::avx512CodeletBitrev(n).empty()) << n;
}

// Sizes without a table, a short twiddle table or one inside dst or scratch:
// false before the driver is called.
TEST(AVX512Radix2Wrapper, RefusesBeforeTheDriver) {
  kernels::Init();
  struct Case {
    const char* what;
    size_t n, twiddle;
    bool twiddleInDst, twiddleInScratch;
  };
  const Case cases[] = {
      {"2048 points", 2048, 2048, false, false},        {"32 points", 32, 32, false, false},
      {"a short twiddle table", 1024, 512, false, false}, {"twiddle in dst", 1024, 1024, true, false},
      {"twiddle in scratch", 1024, 1024, false, true},
  };
  for (const Case& c : cases) {
    std::vector<Complex64> src(c.n), dst(c.n + c.twiddle), scratch(c.n + c.twiddle), tw(c.twiddle);
    std::span<const Complex64> twiddle = tw;
    if (c.twiddleInDst) twiddle = std::span<const Complex64>(dst).subspan(c.n / 2, c.twiddle);
    if (c.twiddleInScratch) twiddle = std::span<const Complex64>(scratch).subspan(c.n - 1, c.twiddle);
    driverCalls = 0;
    EXPECT_FALSE(kernels::avx512Radix2(countingDriver, std::span(dst).first(c.n), src, twiddle,
                                       std::span(scratch).first(c.n)))
        << c.what;
    EXPECT_EQ(driverCalls, 0) << c.what;
  }
  std::vector<Complex64> x(1024), y(1024), s(1024), tw(1024);
  EXPECT_TRUE(kernels::avx512Radix2(countingDriver, y, x, tw, s));
  EXPECT_EQ(driverCalls, 1);
}

// The ladder codelets' own sizes and tables, on the emulated drivers: the
// complex64 pair refuses 32 points, the complex128 pair takes them; neither
// takes 96 or 131072 points, nor a prepared table inside dst or scratch.
TEST(AVX512LadderWrapper, SizesAndTablesItRefuses) {
  kernels::Init();
  const auto call64 = [](size_t n, size_t twiddleAt) {
    std::vector<Complex64> src = ffttest::RandomSignal<float>(n, 1), dst(2 * n + 16), scratch(n);
    std::vector<Complex64> tw(n + 8);
    kernels::prepareTwiddleRadix8Complex64(static_cast<int64_t>(n), false, tw);
    std::span<const Complex64> twiddle = tw;
    if (twiddleAt > 0) {
      std::copy(tw.begin(), tw.end(), dst.begin() + static_cast<std::ptrdiff_t>(twiddleAt));
      twiddle = std::span<const Complex64>(dst).subspan(twiddleAt, n + 8);
    }
    return ladder64<false>(std::span(dst).first(n), src, twiddle, scratch);
  };
  EXPECT_FALSE(call64(32, 0));
  EXPECT_TRUE(call64(64, 0));
  EXPECT_FALSE(call64(96, 0));
  EXPECT_FALSE(call64(131072, 0));
  EXPECT_FALSE(call64(256, 200));  // the table begins inside dst
  EXPECT_TRUE(call64(256, 256));   // right after it
  std::vector<Complex128> src = ffttest::RandomSignal<double>(32, 2), dst(32), scratch(32), tw(40);
  kernels::prepareTwiddleRadix8Complex128(32, false, tw);
  EXPECT_TRUE(ladder128<false>(dst, src, tw, scratch));
  EXPECT_FALSE(ladder128<false>(dst, src, std::span<const Complex128>(tw).first(39), scratch));
}

}  // namespace
}  // namespace fft::amd64::emulated
