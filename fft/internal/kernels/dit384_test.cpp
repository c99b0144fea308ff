// The 384-point transform beyond the contract: the order of its passes and
// its two-factor inverse scaling, its portable path, its load-time tables
// and the aliasing cases it allows.
#include "fft/internal/kernels/dit384.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "fft/internal/asm/amd64/size384_steps.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/radix4_avx2.h"
#include "fft/internal/kernels/tables.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;
template <typename T>
using Vec = std::vector<Complex<T>>;

template <typename T>
struct Pieces;
template <>
struct Pieces<float> {
  static constexpr auto forward = forwardDIT384MixedComplex64;
  static constexpr auto inverse = inverseDIT384MixedComplex64;
  static constexpr auto subForward = forwardRadix4AVX2Complex64;
  static constexpr auto subInverse = inverseRadix4AVX2Complex64;
  static constexpr auto radix3Forward = amd64::avx2::Radix3Butterflies384ForwardComplex64;
  static constexpr auto radix3Inverse = amd64::avx2::Radix3Butterflies384InverseComplex64;
  static constexpr auto twiddle = amd64::avx2::ApplyTwiddle384Complex64;
  static constexpr auto conjTwiddle = amd64::avx2::ApplyConjTwiddle384Complex64;
  static constexpr float third = 0.33333334f;
  static const Vec<float>& fwdTable() { return Tables().dit384Sub128FwdTwiddleC64; }
  static const Vec<float>& invTable() { return Tables().dit384Sub128InvTwiddleC64; }
};
template <>
struct Pieces<double> {
  static constexpr auto forward = forwardDIT384MixedComplex128;
  static constexpr auto inverse = inverseDIT384MixedComplex128;
  static constexpr auto subForward = forwardRadix4AVX2Complex128;
  static constexpr auto subInverse = inverseRadix4AVX2Complex128;
  static constexpr auto radix3Forward = amd64::avx2::Radix3Butterflies384ForwardComplex128;
  static constexpr auto radix3Inverse = amd64::avx2::Radix3Butterflies384InverseComplex128;
  static constexpr auto twiddle = amd64::avx2::ApplyTwiddle384Complex128;
  static constexpr auto conjTwiddle = amd64::avx2::ApplyConjTwiddle384Complex128;
  static constexpr double third = 0.3333333333333333;
  static const Vec<double>& fwdTable() { return Tables().dit384Sub128FwdTwiddleC128; }
  static const Vec<double>& invTable() { return Tables().dit384Sub128InvTwiddleC128; }
};

template <typename T>
Vec<T> run(bool inverse, const Vec<T>& src) {
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(384);
  Vec<T> dst(384), scratch(384);
  EXPECT_TRUE((inverse ? Pieces<T>::inverse : Pieces<T>::forward)(dst, src, tw, scratch));
  return dst;
}

// Forward: radix 3, twiddles, the three 128-point transforms, transpose.
// Inverse: transpose, the three 128-point inverses (1/128 each), conjugate
// twiddles, inverse radix 3, then 1/3 as the element's nearest value.
template <typename T>
void passesInOrder() {
  using P = Pieces<T>;
  const Vec<T> src = ffttest::RandomSignal<T>(384, 50);
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(384);
  Vec<T> work = src, rows(384), want(384), scratch(128);
  P::radix3Forward(work);
  P::twiddle(work, tw);
  for (size_t r = 0; r < 3; ++r) {
    ASSERT_TRUE(P::subForward(std::span(rows).subspan(128 * r, 128), std::span(work).subspan(128 * r, 128),
                              P::fwdTable(), scratch));
  }
  for (size_t k1 = 0; k1 < 128; ++k1) {
    for (size_t k2 = 0; k2 < 3; ++k2) want[3 * k1 + k2] = rows[128 * k2 + k1];
  }
  EXPECT_TRUE(ffttest::BitEqual<T>(run<T>(false, src), want)) << "forward";

  for (size_t k1 = 0; k1 < 128; ++k1) {
    for (size_t k2 = 0; k2 < 3; ++k2) rows[128 * k2 + k1] = src[3 * k1 + k2];
  }
  for (size_t r = 0; r < 3; ++r) {
    ASSERT_TRUE(P::subInverse(std::span(work).subspan(128 * r, 128), std::span(rows).subspan(128 * r, 128),
                              P::invTable(), scratch));
  }
  P::conjTwiddle(work, tw);
  P::radix3Inverse(work);
  for (size_t i = 0; i < 384; ++i) want[i] = {work[i].re * P::third, work[i].im * P::third};
  EXPECT_TRUE(ffttest::BitEqual<T>(run<T>(true, src), want)) << "inverse";
}

TEST(DIT384, PassesRunInOrderAndTheInverseScalesTwice) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  passesInOrder<float>();
  passesInOrder<double>();
}

// A processor record without AVX2, or with AVX2 but no FMA, takes the
// portable path: accurate both ways, and apart from the vector path only in
// the last bits.
template <typename T>
void portable() {
  const Vec<T> src = ffttest::RandomSignal<T>(384, 51);
  const Vec<T> vectorForward = ffttest::CanRun(fftypes::SIMDAVX2) ? run<T>(false, src) : Vec<T>();
  cpu::Features noAVX2 = cpu::DetectFeatures(), noFMA = noAVX2;
  noAVX2.HasAVX2 = false;
  noAVX2.HasFMA = false;
  noFMA.HasFMA = false;
  for (const cpu::Features& f : {noAVX2, noFMA}) {
    const ffttest::ScopedFeatures forced(f);
    const Vec<T> fwd = run<T>(false, src);
    EXPECT_LT(ffttest::RelativeRMSError<T>(fwd, ffttest::Reference<T>(src, false)), ffttest::Tolerance<T>());
    const Vec<T> back = run<T>(true, fwd);
    std::vector<ffttest::Exact> want(384);
    for (size_t i = 0; i < 384; ++i) want[i] = {src[i].re, src[i].im};
    EXPECT_LT(ffttest::RelativeRMSError<T>(back, want), ffttest::Tolerance<T>());
    if (!vectorForward.empty()) {
      EXPECT_FALSE(ffttest::BitEqual<T>(fwd, vectorForward)) << "the vector path ran";
    }
  }
}

TEST(DIT384, PortablePathWithoutAVX2OrFMA) {
  portable<float>();
  portable<double>();
}

// The four load-time tables are the prepared 128-point radix-4 tables: 12
// factors for span 16, 48 for span 64, 64 for the radix-2 stage, 8 zeros.
template <typename T>
void loadTimeTables() {
  for (bool inverse : {false, true}) {
    const Vec<T>& t = inverse ? Pieces<T>::invTable() : Pieces<T>::fwdTable();
    ASSERT_EQ(t.size(), 132u);
    Vec<T> prepared(132);
    if constexpr (std::is_same_v<T, float>) {
      prepareTwiddleRadix4AVX2(128, inverse, prepared);
    } else {
      prepareTwiddleRadix4AVX2Complex128(128, inverse, prepared);
    }
    EXPECT_TRUE(ffttest::BitEqual<T>(t, prepared));
    const auto w = [&](int64_t e) {
      const double a = (static_cast<double>(e) * ((inverse ? 2.0 : -2.0) * std::numbers::pi)) / 128.0;
      return Complex<T>{static_cast<T>(std::cos(a)), static_cast<T>(std::sin(a))};
    };
    EXPECT_EQ(t[1], w(8));             // span 16, row 1, column 1
    EXPECT_EQ(t[4 + 3], w(48));        // span 16, row 2, column 3
    EXPECT_EQ(t[12 + 16 + 5], w(20));  // span 64, row 2, column 5
    EXPECT_EQ(t[60 + 63], w(63));      // radix 2, column 63
    for (size_t i = 124; i < 132; ++i) EXPECT_EQ(t[i], (Complex<T>{0, 0})) << i;
  }
}

TEST(DIT384, LoadTimeTablesHoldThePreparedSubTables) {
  loadTimeTables<float>();
  loadTimeTables<double>();
}

// An impulse gives 384 ones; the inverse of 384 ones is an impulse. The
// forward may run with src as its scratch: the copy is skipped.
template <typename T>
void impulsesAndAliasing() {
  Vec<T> impulse(384, Complex<T>{0, 0});
  impulse[0] = {1, 0};
  const Vec<T> ones(384, Complex<T>{1, 0});
  const double tolerance = ffttest::Tolerance<T>();
  const Vec<T> f = run<T>(false, impulse);
  const Vec<T> b = run<T>(true, ones);
  for (size_t i = 0; i < 384; ++i) {
    EXPECT_NEAR(f[i].re, 1, tolerance);
    EXPECT_NEAR(f[i].im, 0, tolerance);
    EXPECT_NEAR(b[i].re, i == 0 ? 1 : 0, tolerance);
    EXPECT_NEAR(b[i].im, 0, tolerance);
  }
  const Vec<T> src = ffttest::RandomSignal<T>(384, 52);
  const Vec<T> tw = math::ComputeTwiddleFactors<T>(384);
  Vec<T> shared = src, dst(384);
  ASSERT_TRUE(Pieces<T>::forward(dst, shared, tw, shared));
  EXPECT_TRUE(ffttest::BitEqual<T>(dst, run<T>(false, src)));
}

TEST(DIT384, ImpulsesAndSourceAsScratch) {
  impulsesAndAliasing<float>();
  impulsesAndAliasing<double>();
}

}  // namespace
}  // namespace fft::kernels
