// The codelet contract over the radix-2 codelets, the radix-8 ladder, the
// split-radix and the Stockham transforms, at every size they are filed
// under; then what the radix-2 members state beyond it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/codelet_cases_test.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix2.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/split_radix.h"
#include "fft/internal/kernels/stockham.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {
namespace {

using ffttest::CodeletCase;
using ffttest::SpanRule;
using testcases::contractCases;
using testcases::ladderCase;
using testcases::radix2Cases;
using testcases::splitRadixCase;
using fftypes::Complex;
template <typename T>
using V = std::vector<Complex<T>>;

class Contract64 : public testing::TestWithParam<CodeletCase<float>> {};
class Contract128 : public testing::TestWithParam<CodeletCase<double>> {};

TEST_P(Contract64, Holds) {
  Init();
  ffttest::CheckContract(GetParam());
}
TEST_P(Contract128, Holds) {
  Init();
  ffttest::CheckContract(GetParam());
}

template <typename T>
std::string caseName(const testing::TestParamInfo<CodeletCase<T>>& info) {
  return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Codelets, Contract64, testing::ValuesIn(contractCases<float>()), caseName<float>);
INSTANTIATE_TEST_SUITE_P(Codelets, Contract128, testing::ValuesIn(contractCases<double>()), caseName<double>);

// How each radix-2 member differs from the plain stage sequence.
struct Radix2Form {
  size_t n;
  int plainStages;      // stages 2 .. plainStages skip the j = 0 multiplication
  bool scaleLastStage;  // 1/N on the operands of the last stage
  bool sameFirst;       // in place by the first element alone (else same span)
  bool scaleBeforeCopy;
};
constexpr Radix2Form radix2Forms[] = {
    {8, 3, false, true, false},    {16, 4, true, false, false},  {32, 5, false, true, false},
    {64, 6, false, false, true},   {128, 1, false, false, false}, {256, 4, false, false, false},
    {512, 1, false, false, false},
};

template <typename T>
bool bitEqual(const V<T>& a, const V<T>& b) {
  return ffttest::BitEqual<T>(a, b);
}

// The radix-2 stage sequence in the stated order, looped: gather fused with
// stage 1, then stages of span 4 .. N. stage3 receives the values after the
// third stage.
template <typename T>
V<T> statedOrder(const V<T>& x, const V<T>& tw, bool inverse, const Radix2Form& f, V<T>* stage3 = nullptr) {
  const size_t n = f.n;
  const auto p = math::ComputePermutationIndices(static_cast<int64_t>(n), 2);
  const T scale = T(1) / static_cast<T>(n);
  V<T> a(n);
  for (size_t i = 0; i < n; i += 2) {
    const Complex<T> u = x[static_cast<size_t>(p[i])], v = x[static_cast<size_t>(p[i + 1])];
    a[i] = {u.re + v.re, u.im + v.im};
    a[i + 1] = {u.re - v.re, u.im - v.im};
  }
  int stage = 1;
  for (size_t m = 4; m <= n; m *= 2) {
    ++stage;
    V<T> b(n);
    const size_t h = m / 2;
    for (size_t g = 0; g < n; g += m) {
      for (size_t j = 0; j < h; ++j) {
        Complex<T> w = tw[j * (n / m)];
        if (inverse) w.im = -w.im;
        Complex<T> u = a[g + j];
        Complex<T> t = (j == 0 && stage <= f.plainStages) ? a[g + j + h] : math::Mul(w, a[g + j + h]);
        if (inverse && f.scaleLastStage && m == n) {
          u = {u.re * scale, u.im * scale};
          t = {t.re * scale, t.im * scale};
        }
        b[g + j] = {u.re + t.re, u.im + t.im};
        b[g + j + h] = {u.re - t.re, u.im - t.im};
      }
    }
    a = b;
    if (stage == 3 && stage3 != nullptr) *stage3 = a;
  }
  if (inverse && !f.scaleLastStage) {
    for (auto& v : a) v = {v.re * scale, v.im * scale};
  }
  return a;
}

template <typename T>
void radix2MatchesTheStatedOrder() {
  const auto cases = radix2Cases<T>();
  for (size_t k = 0; k < cases.size(); ++k) {
    const Radix2Form& f = radix2Forms[k];
    const auto x = ffttest::RandomSignal<T>(f.n, 11 + f.n);
    const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(f.n));
    for (bool inverse : {false, true}) {
      EXPECT_TRUE(bitEqual<T>(ffttest::Run(cases[k], inverse, std::span<const Complex<T>>(x)),
                              statedOrder<T>(x, tw, inverse, f)))
          << cases[k] << (inverse ? " inverse" : " forward");
    }
  }
}

TEST(Radix2, EveryMemberKeepsTheStatedOrderBitForBit) {
  Init();
  radix2MatchesTheStatedOrder<float>();
  radix2MatchesTheStatedOrder<double>();
}

// An impulse at src[1] gives the table's own entries: 1, w1, ..., -1, -w1, ...
template <typename T>
void impulseAtOne() {
  for (const auto& c : radix2Cases<T>()) {
    const size_t n = static_cast<size_t>(c.size);
    V<T> x(n, Complex<T>{0, 0});
    x[1] = {1, 0};
    const auto tw = math::ComputeTwiddleFactors<T>(c.size);
    for (bool inverse : {false, true}) {
      const auto y = ffttest::Run(c, inverse, std::span<const Complex<T>>(x));
      const T s = inverse ? T(1) / static_cast<T>(n) : T(1);
      for (size_t k = 0; k < n / 2; ++k) {
        const Complex<T> w = k == 0 ? Complex<T>{1, 0} : tw[k];
        const T im = inverse ? -w.im : w.im;
        EXPECT_EQ(y[k].re, w.re * s) << c << " " << k;
        EXPECT_EQ(y[k].im, im * s) << c << " " << k;
        EXPECT_EQ(y[k + n / 2].re, -w.re * s) << c << " " << k + n / 2;
        EXPECT_EQ(y[k + n / 2].im, -im * s) << c << " " << k + n / 2;
      }
    }
  }
}

TEST(Radix2, ImpulseAtOneGivesTheTwiddleTable) {
  Init();
  impulseAtOne<float>();
  impulseAtOne<double>();
}

// Entries N/2 .. N-1 are never read, and entry 0 only by the members whose
// late stages multiply their first butterflies by it.
template <typename T>
void unreadTwiddles() {
  const auto cases = radix2Cases<T>();
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (size_t k = 0; k < cases.size(); ++k) {
    const auto& c = cases[k];
    const size_t n = static_cast<size_t>(c.size);
    const bool readsEntry0 = radix2Forms[k].plainStages < static_cast<int>(std::countr_zero(n));
    const auto x = ffttest::RandomSignal<T>(n, 5);
    const auto tw = math::ComputeTwiddleFactors<T>(c.size);
    V<T> upper(tw), zero(tw);
    for (size_t i = n / 2; i < n; ++i) upper[i] = {nan, nan};
    zero[0] = {nan, nan};
    for (bool inverse : {false, true}) {
      const auto f = inverse ? c.inverse : c.forward;
      V<T> want(n), got(n), scratch(n);
      ASSERT_TRUE(f(want, x, tw, scratch));
      ASSERT_TRUE(f(got, x, upper, scratch));
      EXPECT_TRUE(bitEqual<T>(got, want)) << c << ": read an entry from N/2 on";
      ASSERT_TRUE(f(got, x, zero, scratch));
      if (readsEntry0) {
        EXPECT_TRUE(std::isnan(got[0].re)) << c << ": entry 0 was not multiplied";
      } else {
        EXPECT_TRUE(bitEqual<T>(got, want)) << c << ": read entry 0";
      }
    }
  }
}

TEST(Radix2, UnreadTwiddleEntriesMayBeNaN) {
  Init();
  unreadTwiddles<float>();
  unreadTwiddles<double>();
}

template <typename T>
void fillBytes(V<T>& v, unsigned char b) {
  std::memset(static_cast<void*>(v.data()), b, v.size() * sizeof(Complex<T>));
}
template <typename T>
bool allBytes(const V<T>& v, unsigned char b) {
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  for (size_t i = 0; i < v.size() * sizeof(Complex<T>); ++i) {
    if (p[i] != b) return false;
  }
  return true;
}

// What each member leaves in scratch: in place, out of place, and with dst
// starting at src's first element but shorter than src.
template <typename T>
void scratchRules() {
  const auto cases = radix2Cases<T>();
  for (size_t k = 0; k < cases.size(); ++k) {
    const auto& c = cases[k];
    const Radix2Form& form = radix2Forms[k];
    const size_t n = form.n;
    const T scale = T(1) / static_cast<T>(n);
    const auto x = ffttest::RandomSignal<T>(n, 9);
    const auto tw = math::ComputeTwiddleFactors<T>(c.size);
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(testing::Message() << c << (inverse ? " inverse" : " forward"));
      const auto f = inverse ? c.inverse : c.forward;
      const auto want = ffttest::Run(c, inverse, std::span<const Complex<T>>(x));
      V<T> stage3;
      statedOrder<T>(x, tw, inverse, form, &stage3);

      // Out of place: only the 16-point members write scratch (stage 3).
      V<T> dst(n), scratch(n);
      fillBytes(scratch, 0x6B);
      const V<T> srcCopy(x);
      ASSERT_TRUE(f(dst, x, tw, scratch));
      EXPECT_TRUE(bitEqual<T>(x, srcCopy)) << "src written";
      if (n == 16) {
        EXPECT_TRUE(bitEqual<T>(scratch, stage3)) << "scratch is not the stage-3 output";
      } else {
        EXPECT_TRUE(allBytes(scratch, 0x6B)) << "scratch written out of place";
      }

      // In place: scratch holds the result, scaled only by the members that
      // scale before the copy-back.
      V<T> buf(x);
      fillBytes(scratch, 0x6B);
      ASSERT_TRUE(f(buf, buf, tw, scratch));
      if (n == 16) {
        EXPECT_TRUE(bitEqual<T>(scratch, stage3));
      } else if (!inverse || form.scaleBeforeCopy) {
        EXPECT_TRUE(bitEqual<T>(scratch, want));
      } else {
        V<T> scaled(scratch);
        for (auto& v : scaled) v = {v.re * scale, v.im * scale};
        EXPECT_TRUE(bitEqual<T>(scaled, want)) << "scratch does not hold the unscaled result";
      }

      // dst = the first n elements of a 2n-element src (unrolled members only:
      // they read every input before they store).
      if (n <= 64) {
        V<T> both(2 * n);
        std::copy(x.begin(), x.end(), both.begin());
        for (size_t i = n; i < 2 * n; ++i) both[i] = {7, 7};
        fillBytes(scratch, 0x6B);
        const std::span<Complex<T>> head = std::span<Complex<T>>(both).first(n);
        ASSERT_TRUE(f(head, std::span<const Complex<T>>(both), tw, scratch));
        EXPECT_TRUE(bitEqual<T>(V<T>(head.begin(), head.end()), want));
        if (form.sameFirst) {
          EXPECT_FALSE(allBytes(scratch, 0x6B)) << "a same-first call must run through scratch";
        } else if (n != 16) {
          EXPECT_TRUE(allBytes(scratch, 0x6B)) << "spans of different length are not the same span";
        }
      }
    }
  }
}

TEST(Radix2, ScratchRules) {
  Init();
  scratchRules<float>();
  scratchRules<double>();
}

// An inverse of the constant c = max / (3N/4): the unscaled bin 0 (N c)
// overflows, so a final pass leaves infinity there, while scaling on the way
// (the operands of the last stage, or the inputs) gives exactly c.
template <typename T>
void overflowByScalingPlace() {
  struct Row {
    CodeletCase<T> c;
    bool finite;
  };
  std::vector<Row> rows;
  for (const auto& c : radix2Cases<T>()) rows.push_back({c, c.size == 16});
  for (int64_t n : {256, 512, 2048}) rows.push_back({ladderCase<T>(n), true});
  for (int64_t n : {256, 4096}) rows.push_back({splitRadixCase<T>(n), false});
  for (const auto& r : rows) {
    const size_t n = static_cast<size_t>(r.c.size);
    const T c = std::numeric_limits<T>::max() / (T(0.75) * static_cast<T>(n));
    const V<T> x(n, Complex<T>{c, 0});
    const auto y = ffttest::Run(r.c, true, std::span<const Complex<T>>(x));
    if (r.finite) {
      EXPECT_EQ(y[0].re, c) << r.c;
    } else {
      EXPECT_TRUE(std::isinf(y[0].re)) << r.c << ": " << y[0].re;
    }
  }
}

TEST(InverseScaling, OverflowDependsOnWhereOneOverNIsApplied) {
  Init();
  overflowByScalingPlace<float>();
  overflowByScalingPlace<double>();
}

}  // namespace
}  // namespace fft::kernels
