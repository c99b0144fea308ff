/*
 * Checks the scalar codelets against a table that states, for each one, its size, its functions
 * and how it behaves: what it leaves in scratch, where the inverse scales, which twiddle entries
 * it reads and which stage scheme it follows. Parameterized suites run the rows through check
 * templates, once in float and once in double, and two suites take only the rows a filter keeps.
 * Several references written out plainly are compared bit for bit, so a changed order of
 * operations fails even when the accuracy is the same. The remaining tests pin facts of single
 * codelets, and the last one runs the whole table on a small stack while counting allocations.
 */
#include "fft/internal/kernels/generic_codelets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/fft16.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/math/math.h"
#include "pkg/alloccount/alloccount.h"

namespace fft::kernels {
namespace {

using fftypes::CodeletFunc;
using fftypes::CodeletFunc128;
using fftypes::CodeletFunc64;

// What a call leaves in scratch.
enum class Scratch {
  Work,        // out of place untouched; in place the results (an inverse's before its final 1/N)
  WorkScaled,  // out of place untouched; in place exactly the results
  Never,       // never touched
  Always,      // overwritten by every call
};

// Where the inverse applies 1/N.
enum class Placement {
  Parts,      // re and im each multiplied, after the last sum
  Complex,    // a full complex product with (1/N + 0i): an infinite part makes the other NaN
  LastStage,  // on the operands of the last stage, before its sums
};

// Which twiddle entries a codelet reads.
enum class Reads { None, Rotations8, Radix4, Radix4Then2, Radix8Size512, All, FourStep512, FourStep1024 };

// The stage scheme a codelet computes, for the literal reference below.
enum class Family { Radix4, Radix4Then2, Other };

// One row of the table. The member templates below choose by sizeof(T), so T must be float or
// double.
struct Codelet {
  // Also becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  size_t n;
  CodeletFunc64 forward64, inverse64;
  CodeletFunc128 forward128, inverse128;
  Scratch scratch64, scratch128;
  Placement placement;
  Reads reads;
  bool impulseAt1GivesTable;  // src[1] = 1: dst[j] = tw[j], dst[j + N/2] = -tw[j]
  // A row left at Other is not compared with the literal stage scheme.
  Family family = Family::Other;

  template <typename T>
  CodeletFunc<T> forward() const {
    // The two members have different pointer types, so the branch that does not fit T has to be
    // discarded at compile time; a plain conditional would not compile.
    if constexpr (sizeof(T) == 4) {
      return forward64;
    } else {
      return forward128;
    }
  }
  template <typename T>
  CodeletFunc<T> inverse() const {
    if constexpr (sizeof(T) == 4) {
      return inverse64;
    } else {
      return inverse128;
    }
  }
  template <typename T>
  Scratch scratch() const {
    return sizeof(T) == 4 ? scratch64 : scratch128;
  }
};

// Gives the four function names in the order of the struct's fields, for example
// forwardDIT4Radix4Complex64 first and inverseDIT4Radix4Complex128 last. The two orders must stay
// the same, since the table is initialized by position.
#define FFT_FUNCS(Name) \
  forward##Name##Complex64, inverse##Name##Complex64, forward##Name##Complex128, inverse##Name##Complex128

// A row added here joins the contract, impulse, scratch, twiddle and scaling tests, and also the
// precision and stack tests, which walk the array themselves. The 16384-point row is the one whose
// scratch rule differs between the precisions. DIT8Radix8 carries the Radix4Then2 family because
// its results have the same bits as that scheme at 8 points.
const Codelet codelets[] = {
    {"DIT4Radix4", 4, FFT_FUNCS(DIT4Radix4), Scratch::WorkScaled, Scratch::WorkScaled, Placement::Complex, Reads::None,
     false, Family::Radix4},
    {"DIT16Radix4", 16, FFT_FUNCS(DIT16Radix4), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Radix4, false,
     Family::Radix4},
    {"DIT64Radix4", 64, FFT_FUNCS(DIT64Radix4), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Radix4, false,
     Family::Radix4},
    {"DIT256Radix4", 256, FFT_FUNCS(DIT256Radix4), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Radix4, false,
     Family::Radix4},
    {"DIT1024Radix4", 1024, FFT_FUNCS(DIT1024Radix4), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Radix4,
     false, Family::Radix4},
    {"DIT4096Radix4", 4096, FFT_FUNCS(DIT4096Radix4), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Radix4,
     false, Family::Radix4},
    {"DIT16384Radix4", 16384, FFT_FUNCS(DIT16384Radix4), Scratch::WorkScaled, Scratch::Always, Placement::LastStage,
     Reads::Radix4, false, Family::Radix4},
    {"DIT65536Radix4", 65536, FFT_FUNCS(DIT65536Radix4), Scratch::Always, Scratch::Always, Placement::LastStage,
     Reads::Radix4, false, Family::Radix4},
    {"DIT8Radix4", 8, FFT_FUNCS(DIT8Radix4), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Rotations8, true,
     Family::Radix4Then2},
    {"DIT32Radix4Then2", 32, FFT_FUNCS(DIT32Radix4Then2), Scratch::Work, Scratch::Work, Placement::Parts,
     Reads::Radix4Then2, true, Family::Radix4Then2},
    {"DIT128Radix4Then2", 128, FFT_FUNCS(DIT128Radix4Then2), Scratch::Always, Scratch::Always, Placement::Parts,
     Reads::Radix4Then2, true, Family::Radix4Then2},
    {"DIT512Radix4Then2", 512, FFT_FUNCS(DIT512Radix4Then2), Scratch::Work, Scratch::Work, Placement::Parts,
     Reads::Radix4Then2, true, Family::Radix4Then2},
    {"DIT2048Radix4Then2", 2048, FFT_FUNCS(DIT2048Radix4Then2), Scratch::Work, Scratch::Work, Placement::Parts,
     Reads::Radix4Then2, true, Family::Radix4Then2},
    {"DIT8192Radix4Then2", 8192, FFT_FUNCS(DIT8192Radix4Then2), Scratch::Work, Scratch::Work, Placement::Parts,
     Reads::Radix4Then2, true, Family::Radix4Then2},
    {"DIT32768Radix4Then2", 32768, FFT_FUNCS(DIT32768Radix4Then2), Scratch::Always, Scratch::Always, Placement::Parts,
     Reads::Radix4Then2, true, Family::Radix4Then2},
    {"DIT8Radix8", 8, FFT_FUNCS(DIT8Radix8), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Rotations8, true,
     Family::Radix4Then2},
    {"DIT512Radix8", 512, FFT_FUNCS(DIT512Radix8), Scratch::Work, Scratch::Work, Placement::Parts, Reads::Radix8Size512,
     false},
    {"DIT32Radix32", 32, FFT_FUNCS(DIT32Radix32), Scratch::Work, Scratch::Work, Placement::Parts, Reads::All, false},
    {"DIT16Radix16", 16, FFT_FUNCS(DIT16Radix16), Scratch::Never, Scratch::Never, Placement::Parts, Reads::None, false},
    {"DIT512Mixed16x32", 512, FFT_FUNCS(DIT512Mixed16x32), Scratch::Always, Scratch::Always, Placement::Complex,
     Reads::FourStep512, false},
    {"DIT1024Mixed32x32", 1024, FFT_FUNCS(DIT1024Mixed32x32), Scratch::Always, Scratch::Always, Placement::Complex,
     Reads::FourStep1024, false},
};

#undef FFT_FUNCS

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages in
// place of the struct's raw bytes.
void PrintTo(const Codelet& s, std::ostream* os) { *os << s.name; }

template <typename T>
using Vec = std::vector<Complex<T>>;

template <typename T>
ffttest::CodeletCase<T> caseOf(const Codelet& s) {
  return {s.name, static_cast<int64_t>(s.n), s.forward<T>(), s.inverse<T>()};
}

template <typename T>
bool bitEqual(const Vec<T>& a, const Vec<T>& b) {
  return ffttest::BitEqual<T>(a, b);
}

// dst = f(src) out of place, with fresh dst and scratch.
template <typename T>
Vec<T> call(CodeletFunc<T> f, const Vec<T>& src, const Vec<T>& tw) {
  Vec<T> dst(src.size()), scratch(src.size());
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this function
  // has one to return.
  EXPECT_TRUE(f(dst, src, tw, scratch));
  return dst;
}

std::string codeletName(const testing::TestParamInfo<Codelet>& info) { return info.param.name; }

class GenericCodelet : public testing::TestWithParam<Codelet> {
 protected:
  // Runs once per suite, before its first test. The filtered suites below inherit it.
  static void SetUpTestSuite() { Init(); }
};

TEST_P(GenericCodelet, KeepsTheContract) {
  ffttest::CheckContract(caseOf<float>(GetParam()));
  ffttest::CheckContract(caseOf<double>(GetParam()));
}

// Impulses and constants: forward of an impulse at 0 is N ones, inverse N
// values 1/N; forward of N ones is N at 0; inverse of N at 0 is exactly 1.
template <typename T>
void checkImpulses(const Codelet& s) {
  SCOPED_TRACE(sizeof(T) == 4 ? "complex64" : "complex128");
  const size_t n = s.n;
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
  Vec<T> impulse(n, Complex<T>{0, 0});
  impulse[0] = {1, 0};
  const Vec<T> ones(n, Complex<T>{1, 0});
  Vec<T> big(n, Complex<T>{0, 0});
  big[0] = {static_cast<T>(n), 0};
  // Every N in the table is a power of two, so 1/N is exact in both precisions, and so is N x 1/N
  // = 1. This is what lets the loop below ask for equality instead of a tolerance.
  const T inv = static_cast<T>(1.0 / static_cast<double>(n));
  const Vec<T> f1 = call(s.forward<T>(), impulse, tw), i1 = call(s.inverse<T>(), impulse, tw);
  const Vec<T> f2 = call(s.forward<T>(), ones, tw), i2 = call(s.inverse<T>(), big, tw);
  for (size_t k = 0; k < n; ++k) {
    ASSERT_EQ(f1[k].re, 1) << k;
    // Compares by value, so a negative zero passes here.
    ASSERT_EQ(f1[k].im, 0) << k;
    ASSERT_EQ(i1[k].re, inv) << k;
    ASSERT_EQ(i1[k].im, 0) << k;
    ASSERT_EQ(i2[k].re, 1) << k;
    ASSERT_EQ(i2[k].im, 0) << k;
    if (k == 0) {
      ASSERT_EQ(f2[0].re, static_cast<T>(n));
      ASSERT_EQ(f2[0].im, 0);
    } else {
      // The other outputs of a constant input cancel only up to rounding of the twiddle products,
      // so they get a bound that grows with N: about 0.1 for N = 1024.
      ASSERT_LT(std::hypot(f2[k].re, f2[k].im), 1e-4 * static_cast<double>(n)) << k;
    }
  }
}

TEST_P(GenericCodelet, ImpulsesAndConstants) {
  checkImpulses<float>(GetParam());
  checkImpulses<double>(GetParam());
}

// Scratch as the codelet's rule says, in place and out of place.
template <typename T>
void checkScratch(const Codelet& s) {
  SCOPED_TRACE(sizeof(T) == 4 ? "complex64" : "complex128");
  const size_t n = s.n;
  const Scratch rule = s.scratch<T>();
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
  const Vec<T> src = ffttest::RandomSignal<T>(n, 11);
  // A value the transform is not expected to produce, so that a write to scratch shows as a
  // changed bit.
  const Vec<T> fill(n, Complex<T>{-7, 3});
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "inverse" : "forward");
    const auto f = inverse ? s.inverse<T>() : s.forward<T>();
    Vec<T> dst(n), scratch(fill);
    ASSERT_TRUE(f(dst, src, tw, scratch));
    if (rule == Scratch::Always) {
      EXPECT_FALSE(bitEqual(scratch, fill)) << "out of place leaves scratch alone";
    } else {
      EXPECT_TRUE(bitEqual(scratch, fill)) << "out of place writes scratch";
    }
    // The same array is source and destination. The result must have the bits of the out-of-place
    // call, whichever buffers the stages went through.
    Vec<T> buf(src);
    scratch = fill;
    ASSERT_TRUE(f(buf, buf, tw, scratch));
    EXPECT_TRUE(bitEqual(buf, dst));
    if (rule == Scratch::Never) {
      EXPECT_TRUE(bitEqual(scratch, fill)) << "in place writes scratch";
    }
    // A forward transform has no final 1/N, so for it Work and WorkScaled demand the same: scratch
    // equal to the results.
    if (rule == Scratch::WorkScaled || (rule == Scratch::Work && !inverse)) {
      EXPECT_TRUE(bitEqual(scratch, dst)) << "in place: scratch does not hold the results";
    }
    if (rule == Scratch::Work && inverse) {
      // The final pass scales dst only: scratch keeps the unscaled results.
      Vec<T> scaled(scratch);
      const T k = static_cast<T>(1.0 / static_cast<double>(n));
      for (auto& v : scaled) v = {v.re * k, v.im * k};
      EXPECT_TRUE(bitEqual(scaled, dst)) << "in place: scratch does not hold the unscaled results";
    }
    // Only the first elements are compared: dst as the first N elements of a
    // 2N-element src is an in-place call as well.
    if (rule == Scratch::Work || rule == Scratch::WorkScaled) {
      // Kept as the mark of the in-place path. The call below must leave the same bits in scratch,
      // which shows that it took this path although the two spans differ in length.
      const Vec<T> inPlaceScratch = scratch;
      Vec<T> both(src);
      both.resize(2 * n, Complex<T>{5, -5});
      scratch = fill;
      const std::span<Complex<T>> head = std::span<Complex<T>>(both).first(n);
      ASSERT_TRUE(f(head, std::span<const Complex<T>>(both), tw, scratch));
      EXPECT_TRUE(bitEqual(Vec<T>(head.begin(), head.end()), dst)) << "dst the head of a longer src";
      EXPECT_TRUE(bitEqual(scratch, inPlaceScratch)) << "dst the head of a longer src: not run through scratch";
    }
  }
}

TEST_P(GenericCodelet, ScratchRules) {
  checkScratch<float>(GetParam());
  checkScratch<double>(GetParam());
}

// The twiddle entries a codelet reads, from its stage rule.
std::set<size_t> readEntries(const Codelet& s) {
  const size_t n = s.n;
  std::set<size_t> r;
  switch (s.reads) {
    case Reads::None:
      break;
    case Reads::Rotations8:
      // These are N/8, N/4 and 3N/8 for N = 8. Entry 0 is not listed, since the 8-point codelets
      // add that term without a product.
      r = {1, 2, 3};
      break;
    case Reads::Radix4:  // the last stage reads j, 2j, 3j; earlier stages multiples of these
      // For n = 16 this gives 0, 1, 2, 3, 4, 6 and 9. Entry 0 belongs to the set because the j = 0
      // butterflies are multiplied too.
      for (size_t j = 0; j < n / 4; ++j) r.insert({j, 2 * j, 3 * j});
      break;
    case Reads::Radix4Then2:  // the combine reads j < N/2; the span-N/2 stage 2j, 4j, 6j
      for (size_t j = 0; j < n / 2; ++j) r.insert(j);
      // For n = 128 the combine covers 0 to 63 and this line adds 66, 72, 78, 84 and 90, the
      // values of 6j that lie beyond it.
      for (size_t j = 0; j < n / 8; ++j) r.insert({2 * j, 4 * j, 6 * j});
      break;
    case Reads::Radix8Size512:
      r = {64, 128, 192};
      // The last stage reads p j up to 7 x 63 = 441. The span-64 stage before it reads p j 8 with
      // j < 8, which is already among these.
      for (size_t j = 0; j < 64; ++j) {
        for (size_t p = 1; p < 8; ++p) r.insert(p * j);
      }
      break;
    case Reads::All:
      for (size_t k = 0; k < n; ++k) r.insert(k);
      break;
    case Reads::FourStep512:
      // Factors of the step that combines two 16-point blocks into 32 points, where one step of
      // the 32-point root is 512/32 = 16 entries. k = 0 is left out because that step adds without
      // a factor.
      for (size_t k = 1; k < 16; ++k) r.insert(16 * k);
      for (size_t a = 0; a < 16; ++a) {
        // Factors between the two passes, up to 15 x 31 = 465. The products with a = 0 or b = 0
        // bring in entry 0, which is read as well.
        for (size_t b = 0; b < 32; ++b) r.insert(a * b);
      }
      break;
    case Reads::FourStep1024:
      // The same combine inside a 1024-entry table: one step is 1024/32 = 32 entries.
      for (size_t k = 1; k < 16; ++k) r.insert(32 * k);
      for (size_t a = 0; a < 32; ++a) {
        for (size_t b = 0; b < 32; ++b) r.insert(a * b);
      }
      break;
  }
  return r;
}

template <typename T>
bool hasNaN(const Vec<T>& v) {
  for (const auto& c : v) {
    if (std::isnan(c.re) || std::isnan(c.im)) return true;
  }
  return false;
}

// NaN in every entry the rule says is unread changes no bit; for the small
// sizes, NaN in any one entry the rule says is read shows in the result.
template <typename T>
void checkTwiddleReads(const Codelet& s) {
  SCOPED_TRACE(sizeof(T) == 4 ? "complex64" : "complex128");
  const size_t n = s.n;
  const std::set<size_t> read = readEntries(s);
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
  const Vec<T> src = ffttest::RandomSignal<T>(n, 5);
  const T nan = std::numeric_limits<T>::quiet_NaN();
  // First direction of the proof: the entries outside the set become NaN, and the results must not
  // change by a bit.
  Vec<T> poisoned(tw);
  for (size_t k = 0; k < n; ++k) {
    if (!read.count(k)) poisoned[k] = {nan, nan};
  }
  for (bool inverse : {false, true}) {
    const auto f = inverse ? s.inverse<T>() : s.forward<T>();
    EXPECT_TRUE(bitEqual(call(f, src, poisoned), call(f, src, tw))) << (inverse ? "inverse" : "forward");
    // The second direction costs one transform per listed entry and direction, so it is kept to
    // the small sizes.
    if (n > 128) continue;
    for (size_t k : read) {
      Vec<T> one(tw);
      // NaN survives the products and sums that follow, so an entry that takes part in the
      // transform must leave a NaN somewhere in the output. If none appears, the rule lists an
      // entry the codelet does not read.
      one[k] = {nan, nan};
      EXPECT_TRUE(hasNaN(call(f, src, one))) << "entry " << k << (inverse ? " inverse" : " forward");
    }
  }
}

TEST_P(GenericCodelet, ReadsOnlyItsTwiddleEntries) {
  checkTwiddleReads<float>(GetParam());
  checkTwiddleReads<double>(GetParam());
}

// Where the inverse's 1/N lands decides what an overflowing sum gives: a
// constant input whose sum overflows only in the last stage's additions.
template <typename T>
void checkPlacement(const Codelet& s) {
  SCOPED_TRACE(sizeof(T) == 4 ? "complex64" : "complex128");
  const size_t n = s.n;
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
  // All N inputs together sum to max / 0.75, about 1.33 max, which overflows. Half of them give
  // 0.67 max and a quarter 0.33 max, which still fit, so the overflow happens in the last stage
  // whether it is radix 2 or radix 4.
  const T m = static_cast<T>(std::numeric_limits<T>::max() / (0.75 * static_cast<double>(n)));
  const Vec<T> src(n, Complex<T>{m, 0});
  const Vec<T> dst = call(s.inverse<T>(), src, tw);
  switch (s.placement) {
    case Placement::Parts:
      // The sum is already infinite when it is scaled. Each part is multiplied on its own, so the
      // imaginary part stays 0.
      EXPECT_EQ(dst[0].re, std::numeric_limits<T>::infinity());
      EXPECT_EQ(dst[0].im, 0);
      break;
    case Placement::Complex:
      EXPECT_EQ(dst[0].re, std::numeric_limits<T>::infinity());
      // The full product with (1/N + 0i) forms infinity x 0 for the imaginary part, which is NaN.
      EXPECT_TRUE(std::isnan(dst[0].im));
      break;
    case Placement::LastStage:
      // Scaled first, the four operands of the last radix-4 stage are m/4 each, and their sum is m
      // again with no overflow and no rounding.
      EXPECT_EQ(dst[0].re, m);
      EXPECT_EQ(dst[0].im, 0);
      break;
  }
}

TEST_P(GenericCodelet, InverseScalingPlace) {
  checkPlacement<float>(GetParam());
  checkPlacement<double>(GetParam());
}

// The radix-4-then-2 members give the table's own entries for an impulse at
// src[1]: the odd half's transform is all ones.
template <typename T>
void checkImpulseAt1(const Codelet& s) {
  SCOPED_TRACE(sizeof(T) == 4 ? "complex64" : "complex128");
  const size_t n = s.n, h = n / 2;
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
  Vec<T> src(n, Complex<T>{0, 0});
  src[1] = {1, 0};
  const Vec<T> f = call(s.forward<T>(), src, tw), i = call(s.inverse<T>(), src, tw);
  const T k = static_cast<T>(1.0 / static_cast<double>(n));
  // The even half is all zeros, so the combine gives 0 + w and 0 - w with w = tw[j]. For n = 8 and
  // j = 2 the forward has tw[2] at 2 and -tw[2] at 6, and the inverse has the conjugate of tw[2],
  // divided by 8, at 2. Equality is exact because each factor only meets 1 and 0.
  for (size_t j = 0; j < h; ++j) {
    ASSERT_EQ(f[j].re, tw[j].re) << j;
    ASSERT_EQ(f[j].im, tw[j].im) << j;
    ASSERT_EQ(f[j + h].re, -tw[j].re) << j;
    ASSERT_EQ(f[j + h].im, -tw[j].im) << j;
    ASSERT_EQ(i[j].re, tw[j].re * k) << j;
    ASSERT_EQ(i[j].im, -tw[j].im * k) << j;
    ASSERT_EQ(i[j + h].re, -tw[j].re * k) << j;
    ASSERT_EQ(i[j + h].im, tw[j].im * k) << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Generic, GenericCodelet, testing::ValuesIn(codelets), codeletName);

// The filter is a plain function pointer, so the lambdas passed to it must not capture anything.
// The result is a copy, and rows keep their table order.
std::vector<Codelet> codeletsWhere(bool (*keep)(const Codelet&)) {
  std::vector<Codelet> out;
  for (const Codelet& s : codelets) {
    if (keep(s)) out.push_back(s);
  }
  return out;
}

// An own fixture class makes an own suite, so its tests run only on the rows given to it below and
// not on the whole table.
class Radix4Then2Codelet : public GenericCodelet {};

TEST_P(Radix4Then2Codelet, ImpulseAtOneGivesTableEntries) {
  checkImpulseAt1<float>(GetParam());
  checkImpulseAt1<double>(GetParam());
}

// The radix-4 and radix-4-then-2 schemes written out plainly: a fresh array
// per stage, every product formed (the 8- and 32-point members leave the
// j = 0 butterflies of their combine and of their span-16 stage unmultiplied,
// which gives the same bits on inputs without zeros).
template <typename T>
Vec<T> literalScheme(const Codelet& s, const Vec<T>& src, const Vec<T>& tw, bool inverse) {
  const size_t n = s.n;
  const bool then2 = s.family == Family::Radix4Then2;
  const auto w = [&](size_t k) { return inverse ? math::Conj(tw[k]) : tw[k]; };
  const auto bf = [&](Complex<T> a0, Complex<T> a1, Complex<T> a2, Complex<T> a3) {
    return inverse ? butterfly4<T, true>(a0, a1, a2, a3) : butterfly4<T, false>(a0, a1, a2, a3);
  };
  // The gather decides which input each butterfly sees. For the then-2 sizes the combine at the
  // end relies on it to bring the even inputs to the first half and the odd ones to the second.
  const math::PermutationTable order = math::ComputePermutationIndices(static_cast<int64_t>(n), 4);
  Vec<T> cur(n);
  // The first stage has span 4 and only factors of 1, so it takes its four inputs straight from
  // the gather without a product.
  for (size_t b = 0; b < n; b += 4) {
    const auto y = bf(src[order[b]], src[order[b + 1]], src[order[b + 2]], src[order[b + 3]]);
    for (size_t p = 0; p < 4; ++p) cur[b + p] = y[p];
  }
  const T scale = static_cast<T>(1.0 / static_cast<double>(n));
  // For n = 256 the spans are 16, 64 and 256. For n = 512 they are the same three, run on each
  // half, and the radix-2 combine follows. For 4 and 8 points the loop does not run at all.
  for (size_t m = 16; m <= (then2 ? n / 2 : n); m *= 4) {
    Vec<T> next(n);
    // A stage of span m uses every stride-th entry of the full table. With n = 64 and m = 16 the
    // stride is 4, so j = 1 takes entries 4, 8 and 12.
    const size_t q = m / 4, stride = n / m;
    for (size_t b = 0; b < n; b += m) {
      for (size_t j = 0; j < q; ++j) {
        Complex<T> a[4] = {cur[b + j], cur[b + j + q], cur[b + j + 2 * q], cur[b + j + 3 * q]};
        for (size_t p = 1; p < 4; ++p) a[p] = math::Mul(w(p * j * stride), a[p]);
        // Only at the full span, after the twiddle products and before the sums. As 1/N is a power
        // of two, the place of the scaling changes the bits only where a value overflows or
        // underflows.
        if (inverse && s.placement == Placement::LastStage && m == n) {
          for (auto& v : a) v = {v.re * scale, v.im * scale};
        }
        const auto y = bf(a[0], a[1], a[2], a[3]);
        for (size_t p = 0; p < 4; ++p) next[b + j + p * q] = y[p];
      }
    }
    cur = next;
  }
  if (then2) {
    Vec<T> next(n);
    // Both halves are finished transforms of n/2 points. Output j is their sum and output j + n/2
    // their difference, with the odd half first turned by w(j).
    for (size_t j = 0; j < n / 2; ++j) {
      const Complex<T> t = math::Mul(w(j), cur[j + n / 2]);
      next[j] = {cur[j].re + t.re, cur[j].im + t.im};
      next[j + n / 2] = {cur[j].re - t.re, cur[j].im - t.im};
    }
    cur = next;
  }
  if (inverse && s.placement == Placement::Parts) {
    for (auto& v : cur) v = {v.re * scale, v.im * scale};
  }
  if (inverse && s.placement == Placement::Complex) {
    // On ordinary values this equals scaling the parts, but it also forms products with 0, which
    // can change the sign of a zero and turns an infinite part into a NaN in the other.
    for (auto& v : cur) v = math::Mul(v, Complex<T>{scale, 0});
  }
  return cur;
}

template <typename T>
void checkLiteralScheme(const Codelet& s) {
  SCOPED_TRACE(sizeof(T) == 4 ? "complex64" : "complex128");
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(s.n));
  const Vec<T> src = ffttest::RandomSignal<T>(s.n, 23);
  for (bool inverse : {false, true}) {
    const Vec<T> want = literalScheme(s, src, tw, inverse);
    const auto f = inverse ? s.inverse<T>() : s.forward<T>();
    EXPECT_TRUE(bitEqual(call(f, src, tw), want)) << (inverse ? "inverse" : "forward");
    // In place a codelet may send its stages through other buffers than out of place, so the bits
    // are compared with the scheme a second time.
    Vec<T> buf(src), scratch(s.n);
    ASSERT_TRUE(f(buf, buf, tw, scratch));
    EXPECT_TRUE(bitEqual(buf, want)) << (inverse ? "inverse" : "forward") << " in place";
  }
}

class StageSchemeCodelet : public GenericCodelet {};

// Whatever buffers a member keeps its stages in, the bits are those of the
// plain scheme.
TEST_P(StageSchemeCodelet, BitsOfThePlainScheme) {
  checkLiteralScheme<float>(GetParam());
  checkLiteralScheme<double>(GetParam());
}

// Takes both the Radix4 and the Radix4Then2 rows, and with them DIT8Radix8.
INSTANTIATE_TEST_SUITE_P(Generic, StageSchemeCodelet,
                         testing::ValuesIn(codeletsWhere([](const Codelet& s) { return s.family != Family::Other; })),
                         codeletName);
INSTANTIATE_TEST_SUITE_P(Generic, Radix4Then2Codelet,
                         testing::ValuesIn(codeletsWhere([](const Codelet& s) { return s.impulseAt1GivesTable; })),
                         codeletName);

// ---------------------------------------------------------------------------
// Identities and edge cases of single codelets.

class GenericCodeletFacts : public testing::Test {
 protected:
  static void SetUpTestSuite() { Init(); }
};

template <typename T>
void checkRadix8EqualsMixed() {
  // The radix-8 and the radix-4-then-2 codelet at 8 points carry out the same arithmetic, so they
  // must agree in every bit and not just closely. A change to the order of operations in one of
  // them has to be made in the other.
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(8);
  for (uint64_t seed = 0; seed < 20; ++seed) {
    const Vec<T> src = ffttest::RandomSignal<T>(8, seed);
    if constexpr (sizeof(T) == 4) {
      ASSERT_TRUE(bitEqual(call<T>(forwardDIT8Radix8Complex64, src, tw), call<T>(forwardDIT8Radix4Complex64, src, tw)));
      ASSERT_TRUE(bitEqual(call<T>(inverseDIT8Radix8Complex64, src, tw), call<T>(inverseDIT8Radix4Complex64, src, tw)));
    } else {
      ASSERT_TRUE(
          bitEqual(call<T>(forwardDIT8Radix8Complex128, src, tw), call<T>(forwardDIT8Radix4Complex128, src, tw)));
      ASSERT_TRUE(
          bitEqual(call<T>(inverseDIT8Radix8Complex128, src, tw), call<T>(inverseDIT8Radix4Complex128, src, tw)));
    }
  }
}

TEST_F(GenericCodeletFacts, Radix8And8PointMixedRadixAgreeBitForBit) {
  checkRadix8EqualsMixed<float>();
  checkRadix8EqualsMixed<double>();
}

template <typename T>
void checkInfiniteImpulses(CodeletFunc<T> inverse4, CodeletFunc<T> inverse16) {
  const T inf = std::numeric_limits<T>::infinity();
  Vec<T> src4(4, Complex<T>{0, 0}), src16(16, Complex<T>{0, 0});
  // The infinity is operand 0 of the first butterfly, which no stage multiplies, so it reaches all
  // outputs as infinity + 0i before scaling. The 4-point inverse then scales with a full complex
  // product and gets NaN from infinity x 0, while the 16-point one scales the parts and keeps the
  // 0.
  src4[0] = src16[0] = {inf, 0};
  const Vec<T> d4 = call(inverse4, src4, math::ComputeTwiddleFactors<T>(4));
  const Vec<T> d16 = call(inverse16, src16, math::ComputeTwiddleFactors<T>(16));
  for (const auto& v : d4) {
    EXPECT_EQ(v.re, inf);
    EXPECT_TRUE(std::isnan(v.im));
  }
  for (const auto& v : d16) {
    EXPECT_EQ(v.re, inf);
    EXPECT_EQ(v.im, 0);
  }
}

TEST_F(GenericCodeletFacts, InfiniteImpulseThroughTheSmallRadix4Inverses) {
  checkInfiniteImpulses<float>(inverseDIT4Radix4Complex64, inverseDIT16Radix4Complex64);
  checkInfiniteImpulses<double>(inverseDIT4Radix4Complex128, inverseDIT16Radix4Complex128);
}

// Quarter (or half) g of `got` is the unscaled transform of src[parts n + g].
template <typename T>
void expectSubTransforms(const Vec<T>& got, const Vec<T>& src, size_t parts, bool inverse) {
  const size_t m = src.size() / parts;
  for (size_t g = 0; g < parts; ++g) {
    Vec<T> sub(m);
    // With parts = 4, part 1 is the transform of src[1], src[5], src[9] and so on.
    for (size_t i = 0; i < m; ++i) sub[i] = src[parts * i + g];
    std::vector<ffttest::Exact> want = ffttest::Reference<T>(sub, inverse);
    if (inverse) {
      // Undoes the 1/m of a scaled inverse, because the values in scratch have not been scaled
      // yet.
      for (auto& v : want) v = {v.re * m, v.im * m};
    }
    const Vec<T> part(got.begin() + static_cast<ptrdiff_t>(g * m), got.begin() + static_cast<ptrdiff_t>((g + 1) * m));
    EXPECT_LT(ffttest::RelativeRMSError<T>(part, want), ffttest::Tolerance<T>()) << "part " << g;
  }
}

template <typename T>
void checkScratchHoldsSubTransforms(CodeletFunc<T> forward, CodeletFunc<T> inverse, size_t n, size_t parts) {
  SCOPED_TRACE(testing::Message() << n << (sizeof(T) == 4 ? " complex64" : " complex128"));
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
  const Vec<T> src = ffttest::RandomSignal<T>(n, 3);
  for (bool inv : {false, true}) {
    // Out of place, these codelets run their last stage from scratch into dst, so scratch still
    // shows the stage before it. The inverse scales in or after that last stage, so its
    // sub-transforms are found unscaled.
    Vec<T> dst(n), scratch(n);
    ASSERT_TRUE((inv ? inverse : forward)(dst, src, tw, scratch));
    expectSubTransforms(scratch, src, parts, inv);
  }
}

TEST_F(GenericCodeletFacts, ScratchHoldsTheSubTransformsOfTheStagesBeforeTheLast) {
  checkScratchHoldsSubTransforms<float>(forwardDIT65536Radix4Complex64, inverseDIT65536Radix4Complex64, 65536, 4);
  checkScratchHoldsSubTransforms<double>(forwardDIT65536Radix4Complex128, inverseDIT65536Radix4Complex128, 65536, 4);
  checkScratchHoldsSubTransforms<float>(forwardDIT32768Radix4Then2Complex64, inverseDIT32768Radix4Then2Complex64, 32768,
                                        2);
  checkScratchHoldsSubTransforms<double>(forwardDIT32768Radix4Then2Complex128, inverseDIT32768Radix4Then2Complex128,
                                         32768, 2);
  checkScratchHoldsSubTransforms<float>(forwardDIT128Radix4Then2Complex64, inverseDIT128Radix4Then2Complex64, 128, 2);
  checkScratchHoldsSubTransforms<double>(forwardDIT128Radix4Then2Complex128, inverseDIT128Radix4Then2Complex128, 128,
                                         2);
  // Out of place the double-precision 16384-point member's partner is
  // scratch, which ends with the span-4096 stage.
  checkScratchHoldsSubTransforms<double>(forwardDIT16384Radix4Complex128, inverseDIT16384Radix4Complex128, 16384, 4);
}

// In place, the double-precision 16384-point member uses dst as its partner
// from the second stage on: scratch ends with the scaled results.
TEST_F(GenericCodeletFacts, DoublePrecision16384InPlaceEndsInScratch) {
  const Vec<double> tw = math::ComputeTwiddleFactors<double>(16384);
  const Vec<double> src = ffttest::RandomSignal<double>(16384, 9);
  // The inverse at this size scales the operands of its last stage, so no scaling pass over dst
  // follows. That is why scratch can equal the results in both directions.
  for (auto f : {forwardDIT16384Radix4Complex128, inverseDIT16384Radix4Complex128}) {
    const Vec<double> want = call<double>(f, src, tw);
    Vec<double> buf(src), scratch(16384);
    ASSERT_TRUE(f(buf, buf, tw, scratch));
    EXPECT_TRUE(bitEqual(buf, want));
    EXPECT_TRUE(bitEqual(scratch, want));
  }
}

template <typename T>
void checkFourStep1024(CodeletFunc<T> forward, CodeletFunc<T> inverse,
                       void (*stage1)(std::span<Complex<T>>, std::span<const Complex<T>>,
                                      std::span<const Complex<T>>)) {
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(1024);
  const Vec<T> src = ffttest::RandomSignal<T>(1024, 21);
  // The forward leaves its first pass in scratch.
  Vec<T> dst(1024), scratch(1024), pass1(1024);
  ASSERT_TRUE(forward(dst, src, tw, scratch));
  // The first pass is also callable by itself. Running it on the same input must give the bits the
  // whole forward left in scratch.
  stage1(pass1, src, tw);
  EXPECT_TRUE(bitEqual(scratch, pass1));
  // The inverse ends with the results in scratch, and dst may be scratch.
  Vec<T> inv(1024), s2(1024);
  ASSERT_TRUE(inverse(inv, src, tw, s2));
  EXPECT_TRUE(bitEqual(s2, inv));
  Vec<T> shared(1024);
  // One buffer serves as dst and as scratch, which works since the results end in scratch anyway.
  // The forward is not tried this way: its scratch ends with the first pass and so cannot hold the
  // results too.
  ASSERT_TRUE(inverse(shared, src, tw, shared));
  EXPECT_TRUE(bitEqual(shared, inv));
}

TEST_F(GenericCodeletFacts, FourStep1024PassesAndSharedScratch) {
  checkFourStep1024<float>(forwardDIT1024Mixed32x32Complex64, inverseDIT1024Mixed32x32Complex64,
                           stage1ForwardDIT1024Radix32x32Complex64);
  checkFourStep1024<double>(forwardDIT1024Mixed32x32Complex128, inverseDIT1024Mixed32x32Complex128,
                            stage1ForwardDIT1024Radix32x32Complex128);
}

// Entry 0 is multiplied where the four-step codelets' factor index is 0:
// a table whose entry 0 is 2 doubles every first-pass value of n1 = 0 or
// k = 0, but the combines' k = 0 steps add without a factor.
TEST_F(GenericCodeletFacts, FourStepMultipliesByEntryZero) {
  Vec<double> tw = math::ComputeTwiddleFactors<double>(1024);
  tw[0] = {2, 0};
  Vec<double> src(1024, Complex<double>{0, 0});
  src[0] = {1, 0};
  Vec<double> dst(1024), scratch(1024);
  ASSERT_TRUE(forwardDIT1024Mixed32x32Complex128(dst, src, tw, scratch));
  // Column 0 gives ones; each is doubled (k2 = 0 or n1 = 0); row k2 holds one
  // nonzero value, at n1 = 0, which the second pass spreads unmultiplied.
  for (const auto& v : dst) {
    // A codelet that took the factor as 1 without reading entry 0 would give 1 here.
    ASSERT_EQ(v.re, 2);
    ASSERT_EQ(v.im, 0);
  }
  // The 512-point codelet follows the same rule, checked here in single precision.
  Vec<float> tw512 = math::ComputeTwiddleFactors<float>(512);
  tw512[0] = {2, 0};
  Vec<float> src512(512, Complex<float>{0, 0});
  src512[0] = {1, 0};
  Vec<float> d512(512), s512(512);
  ASSERT_TRUE(forwardDIT512Mixed16x32Complex64(d512, src512, tw512, s512));
  for (const auto& v : d512) {
    ASSERT_EQ(v.re, 2);
    ASSERT_EQ(v.im, 0);
  }
}

template <typename T>
void checkBlocks() {
  // x[1] = 1 is the ninth input in bit-reversed order.
  Values16<T> v{};
  // Index 1 is 0001 in four bits and 1000 reversed, which is slot 8. The transform of this impulse
  // is the root itself, exp(-2 pi i k / 16), or its conjugate for the inverse.
  v[8] = {1, 0};
  const Values16<T> f = fft16<T, false>(v), i = fft16<T, true>(v);
  for (size_t k = 0; k < 16; ++k) {
    const double a = -2 * 3.14159265358979323846 * static_cast<double>(k) / 16;
    EXPECT_NEAR(f[k].re, std::cos(a), 1e-7);
    EXPECT_NEAR(f[k].im, std::sin(a), 1e-7);
    EXPECT_NEAR(i[k].re, std::cos(a), 1e-7);
    EXPECT_NEAR(i[k].im, -std::sin(a), 1e-7);
  }
  // Forward, reordered, then inverse: 16 x up to rounding.
  const auto x = ffttest::RandomSignal<T>(16, 4);
  const auto rev = frame::bitReversedOrder<16>();
  Values16<T> in, back;
  // The block expects bit-reversed input but returns natural order, so a reorder is needed before
  // each of the two calls. The same table serves both times, since reversing the bits twice gives
  // the index back.
  for (size_t j = 0; j < 16; ++j) in[j] = x[rev[j]];
  const Values16<T> y = fft16<T, false>(in);
  for (size_t j = 0; j < 16; ++j) back[j] = y[rev[j]];
  const Values16<T> z = fft16<T, true>(back);
  for (size_t j = 0; j < 16; ++j) {
    // Neither direction scales, so the round trip multiplies the input by 16.
    EXPECT_NEAR(z[j].re, 16 * x[j].re, 1e-4);
    EXPECT_NEAR(z[j].im, 16 * x[j].im, 1e-4);
  }
}

TEST_F(GenericCodeletFacts, SixteenPointBlocks) {
  checkBlocks<float>();
  checkBlocks<double>();
  // The named forms are the template's.
  Values16<float> v{};
  v[3] = {0.5f, -2};
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(fft16Complex64(v), (fft16<float, false>(v)));
  EXPECT_EQ(fft16Complex64Inverse(v), (fft16<float, true>(v)));
}

// The 16-point blocks in their stated order: four radix-2 stages over the
// slots, factor 1 no operation, -i and +i an exchange of parts, every other
// factor the full product b w with the literal constants.
template <typename T>
Values16<T> statedBlock(Values16<T> s, bool inverse) {
  const bool single = sizeof(T) == 4;
  // The constants are repeated here and not taken from the header, so a changed digit there shows
  // up as a difference in bits.
  const T c = single ? T(0.70710677f) : T(0.7071067811865476);
  const T C = single ? T(0.9238795f) : T(0.9238795325112867);
  const T S = single ? T(0.38268343f) : T(0.3826834323650898);
  // exp(-2 pi i e / 16), e = 0..7; entries 0 and 4 are never multiplied.
  const Complex<T> w[8] = {{1, 0}, {C, -S}, {c, -c}, {S, -C}, {0, -1}, {-S, -C}, {-c, -c}, {-C, -S}};
  for (size_t m = 2; m <= 16; m *= 2) {
    // Every butterfly reads from this copy and writes to s, so the order of the butterflies within
    // a stage cannot influence the result.
    const Values16<T> prev = s;
    const size_t h = m / 2;
    for (size_t g = 0; g < 16; g += m) {
      for (size_t j = 0; j < h; ++j) {
        const Complex<T> a = prev[g + j], b = prev[g + j + h];
        // The stage's factor as a power of the 16th root: 0 and 4 for m = 4; 0, 2, 4 and 6 for m =
        // 8; 0 to 7 for m = 16.
        const size_t e = j * (16 / m);
        Complex<T> t = b;
        if (e == 4) {
          // Multiplying by -i maps (re, im) to (im, -re), and by +i to (-im, re). The exchange has
          // no rounding and forms no products with 0, so it can differ in bits from a full
          // product.
          t = inverse ? Complex<T>{-b.im, b.re} : Complex<T>{b.im, -b.re};
        } else if (e != 0) {
          const Complex<T> f = inverse ? Complex<T>{w[e].re, -w[e].im} : w[e];
          t = {b.re * f.re - b.im * f.im, b.re * f.im + b.im * f.re};
        }
        s[g + j] = {a.re + t.re, a.im + t.im};
        s[g + j + h] = {a.re - t.re, a.im - t.im};
      }
    }
  }
  return s;
}

// Radix-8 butterfly of the 512-point codelet: two radix-4 halves, then the
// rotations w1..w3 as full products.
template <typename T>
Values8<T> statedRadix8(const Values8<T>& b, const Complex<T> (&w)[3], bool inverse) {
  const auto mul = [](Complex<T> a, Complex<T> v) {
    return Complex<T>{a.re * v.re - a.im * v.im, a.re * v.im + a.im * v.re};
  };
  // The even-numbered inputs form one 4-point transform and the odd-numbered ones the other. The
  // loop at the end joins them by sums and differences.
  Values4<T> e = inverse ? butterfly4<T, true>(b[0], b[2], b[4], b[6]) : butterfly4<T, false>(b[0], b[2], b[4], b[6]);
  Values4<T> o = inverse ? butterfly4<T, true>(b[1], b[3], b[5], b[7]) : butterfly4<T, false>(b[1], b[3], b[5], b[7]);
  // The quarter turn at k = 2 is a full product with the table's entry as well, unlike the
  // exchange of parts in the 16-point block.
  for (size_t k = 1; k < 4; ++k) o[k] = mul(w[k - 1], o[k]);
  Values8<T> y;
  for (size_t k = 0; k < 4; ++k) {
    y[k] = {e[k].re + o[k].re, e[k].im + o[k].im};
    y[k + 4] = {e[k].re - o[k].re, e[k].im - o[k].im};
  }
  return y;
}

template <typename T>
Vec<T> statedRadix8Size512(const Vec<T>& src, const Vec<T>& tw, bool inverse) {
  const auto f = [&](size_t k) { return inverse ? math::Conj(tw[k]) : tw[k]; };
  // The rotations inside each 8-point butterfly are the same table entries in all three stages,
  // conjugated for the inverse.
  const Complex<T> w[3] = {f(64), f(128), f(192)};
  // The base-8 digit-reversed order matches the three radix-8 stages, 8 x 8 x 8 = 512.
  const math::PermutationTable br = math::ComputePermutationIndices(512, 8);
  Vec<T> a(512), b(512), out(512);
  for (size_t base = 0; base < 512; base += 8) {
    Values8<T> x;
    for (size_t p = 0; p < 8; ++p) x[p] = src[static_cast<size_t>(br[base + p])];
    const Values8<T> y = statedRadix8<T>(x, w, inverse);
    for (size_t k = 0; k < 8; ++k) a[base + k] = y[k];
  }
  const auto stage = [&](const Vec<T>& in, Vec<T>& to, size_t m) {
    const size_t q = m / 8;
    for (size_t base = 0; base < 512; base += m) {
      for (size_t j = 0; j < q; ++j) {
        Values8<T> x;
        x[0] = in[base + j];
        // For m = 64 the factors step by 8 entries, and for m = 512 by 1. Operand 0 takes no
        // product, while j = 0 still multiplies the others by entry 0.
        for (size_t p = 1; p < 8; ++p) x[p] = math::Mul(f(p * j * (512 / m)), in[base + j + p * q]);
        const Values8<T> y = statedRadix8<T>(x, w, inverse);
        for (size_t k = 0; k < 8; ++k) to[base + j + k * q] = y[k];
      }
    }
  };
  stage(a, b, 64);
  stage(b, out, 512);
  if (inverse) {
    // The constant is exactly 1/512, applied to each part after the last stage.
    for (auto& v : out) v = {v.re * T(0.001953125), v.im * T(0.001953125)};
  }
  return out;
}

template <typename T>
Vec<T> statedDirect32(const Vec<T>& src, const Vec<T>& tw, bool inverse) {
  Vec<T> out(32);
  for (size_t k = 0; k < 32; ++k) {
    Complex<T> sum{0, 0};
    for (size_t j = 0; j < 32; ++j) {
      // The powers repeat after 32, so the mask takes the product modulo 32: k = 5 and j = 10 give
      // 50, which is entry 18.
      Complex<T> w = tw[(k * j) & 31];
      if (inverse) w.im = -w.im;
      const Complex<T> x = src[j];
      const T re = x.re * w.re - x.im * w.im, im = x.re * w.im + x.im * w.re;
      // Floating-point sums depend on their order, so the terms are added strictly by rising j,
      // starting from zero.
      sum = {sum.re + re, sum.im + im};
    }
    out[k] = inverse ? Complex<T>{sum.re * T(0.03125), sum.im * T(0.03125)} : sum;
  }
  return out;
}

template <typename T>
void checkStatedOrders(CodeletFunc<T> f512, CodeletFunc<T> i512, CodeletFunc<T> f32, CodeletFunc<T> i32) {
  SCOPED_TRACE(sizeof(T) == 4 ? "complex64" : "complex128");
  for (uint64_t seed = 0; seed < 4; ++seed) {
    const Vec<T> x = ffttest::RandomSignal<T>(16, 60 + seed);
    Values16<T> v;
    // The random values go in without a bit-reversed reorder. Both sides get the same slots, and
    // only their equality counts here, not the meaning of the output.
    for (size_t j = 0; j < 16; ++j) v[j] = x[j];
    for (bool inverse : {false, true}) {
      const Values16<T> got = inverse ? fft16<T, true>(v) : fft16<T, false>(v);
      const Values16<T> want = statedBlock<T>(v, inverse);
      EXPECT_TRUE(bitEqual<T>(Vec<T>(got.begin(), got.end()), Vec<T>(want.begin(), want.end())))
          << "16-point block" << (inverse ? " inverse" : " forward");
    }
  }
  const Vec<T> tw512 = math::ComputeTwiddleFactors<T>(512), tw32 = math::ComputeTwiddleFactors<T>(32);
  const Vec<T> x512 = ffttest::RandomSignal<T>(512, 61), x32 = ffttest::RandomSignal<T>(32, 62);
  for (bool inverse : {false, true}) {
    EXPECT_TRUE(bitEqual(call(inverse ? i512 : f512, x512, tw512), statedRadix8Size512<T>(x512, tw512, inverse)))
        << "radix-8 512" << (inverse ? " inverse" : " forward");
    EXPECT_TRUE(bitEqual(call(inverse ? i32 : f32, x32, tw32), statedDirect32<T>(x32, tw32, inverse)))
        << "direct 32" << (inverse ? " inverse" : " forward");
  }
}

TEST_F(GenericCodeletFacts, BlocksRadix8AndDirectKeepTheStatedOrder) {
  checkStatedOrders<float>(forwardDIT512Radix8Complex64, inverseDIT512Radix8Complex64, forwardDIT32Radix32Complex64,
                           inverseDIT32Radix32Complex64);
  checkStatedOrders<double>(forwardDIT512Radix8Complex128, inverseDIT512Radix8Complex128,
                            forwardDIT32Radix32Complex128, inverseDIT32Radix32Complex128);
}

// The two precisions agree within single-precision rounding.
TEST_F(GenericCodeletFacts, PrecisionsAgree) {
  for (const Codelet& s : codelets) {
    const Vec<double> src = ffttest::RandomSignal<double>(s.n, 17);
    Vec<float> src32(s.n);
    for (size_t i = 0; i < s.n; ++i) src32[i] = {static_cast<float>(src[i].re), static_cast<float>(src[i].im)};
    // The double input is made from the rounded float values, so both precisions transform exactly
    // the same numbers and only their arithmetic and tables differ.
    Vec<double> src64(s.n);
    for (size_t i = 0; i < s.n; ++i) src64[i] = {src32[i].re, src32[i].im};
    const Vec<float> a = call<float>(s.forward64, src32, math::ComputeTwiddleFactors<float>(static_cast<int64_t>(s.n)));
    const Vec<double> b =
        call<double>(s.forward128, src64, math::ComputeTwiddleFactors<double>(static_cast<int64_t>(s.n)));
    std::vector<ffttest::Exact> want(s.n);
    for (size_t i = 0; i < s.n; ++i) want[i] = {b[i].re, b[i].im};
    EXPECT_LT(ffttest::RelativeRMSError<float>(a, want), 1e-5) << s.name;
  }
}

// ---------------------------------------------------------------------------
// Resources: every codelet, both directions and precisions, runs on a thread
// whose stack is 256 KiB, and no call allocates.

struct Buffers {
  Vec<float> src64, dst64, scratch64, tw64;
  Vec<double> src128, dst128, scratch128, tw128;
};

// Every codelet on its buffers; the calls that declined.
int runAll(std::vector<Buffers>& buffers) {
  // The declined calls are counted and reported by the caller, so that nothing but codelets runs
  // between the two allocation counts.
  int declined = 0;
  for (size_t i = 0; i < std::size(codelets); ++i) {
    const Codelet& s = codelets[i];
    Buffers& b = buffers[i];
    for (auto f : {s.forward64, s.inverse64}) declined += !f(b.dst64, b.src64, b.tw64, b.scratch64);
    for (auto f : {s.forward128, s.inverse128}) declined += !f(b.dst128, b.src128, b.tw128, b.scratch128);
    // In place too: the work buffer is then scratch.
    for (auto f : {s.forward64, s.inverse64}) declined += !f(b.dst64, b.dst64, b.tw64, b.scratch64);
    for (auto f : {s.forward128, s.inverse128}) declined += !f(b.dst128, b.dst128, b.tw128, b.scratch128);
  }
  return declined;
}

TEST_F(GenericCodeletFacts, RunOnA256KiBStackWithoutAllocating) {
  // All buffers and tables are allocated before the thread starts, so none of them enters the
  // count.
  std::vector<Buffers> buffers;
  for (const Codelet& s : codelets) {
    const auto n = static_cast<int64_t>(s.n);
    buffers.push_back({ffttest::RandomSignal<float>(s.n, 1), Vec<float>(s.n), Vec<float>(s.n),
                       math::ComputeTwiddleFactors<float>(n), ffttest::RandomSignal<double>(s.n, 1), Vec<double>(s.n),
                       Vec<double>(s.n), math::ComputeTwiddleFactors<double>(n)});
  }
  int declined = 0;
  // If the body below never ran, this value would stay and fail the check for 0.
  long allocations = -1;
  // A codelet that kept 65536 double-precision values in a local array would need 1 MiB and
  // overrun this stack.
  ASSERT_NO_FATAL_FAILURE(ffttest::RunOnStack(256 * 1024, [&] {
    const long before = alloccount::Count();
    declined = runAll(buffers);
    allocations = alloccount::Count() - before;
  }));
  EXPECT_EQ(declined, 0);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace fft::kernels
