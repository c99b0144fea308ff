/*
 * Checks the butterflies in two independent ways, for both element types and directions. One test
 * compares them with a reference transform within a tolerance and with inputs whose results are
 * known, such as impulses and constant vectors; the other recomputes them step by step and demands
 * identical bits, so a change of rounding order fails. Both reach the templates through apply, and
 * a last test covers the constants and some named forms. The tables must be filled by
 * initButterflyTables before anything runs.
 */
#include "fft/internal/kernels/butterflies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/init.h"

namespace fft::kernels {
namespace {

template <typename T>
using V = std::vector<Complex<T>>;

// Every butterfly as one call over a vector of R values.
template <typename T>
V<T> apply(int radix, bool inverse, V<T> a) {
  // The default case is radix 11, so another unlisted radix would be run as 11 and read past the
  // end of a shorter vector. Callers pass only the radices named in this file.
  switch (radix) {
    case 3: {
      const auto y = inverse ? butterfly3<T, true>(a[0], a[1], a[2]) : butterfly3<T, false>(a[0], a[1], a[2]);
      return {y.begin(), y.end()};
    }
    case 4: {
      const auto y = inverse ? butterfly4<T, true>(a[0], a[1], a[2], a[3]) : butterfly4<T, false>(a[0], a[1], a[2], a[3]);
      return {y.begin(), y.end()};
    }
    case 5: {
      const auto y = inverse ? butterfly5<T, true>(a[0], a[1], a[2], a[3], a[4])
                             : butterfly5<T, false>(a[0], a[1], a[2], a[3], a[4]);
      return {y.begin(), y.end()};
    }
    case 7: {
      std::array<Complex<T>, 7> x;
      std::copy(a.begin(), a.end(), x.begin());
      // The odd butterfly overwrites its argument, so it works on the local array x and the
      // results are read from there.
      inverse ? butterflyOdd<T, 7, true>(x) : butterflyOdd<T, 7, false>(x);
      return {x.begin(), x.end()};
    }
    case 8: {
      Values8<T> x;
      std::copy(a.begin(), a.end(), x.begin());
      const auto y = inverse ? butterfly8<T, true>(x) : butterfly8<T, false>(x);
      return {y.begin(), y.end()};
    }
    default: {
      std::array<Complex<T>, 11> x;
      std::copy(a.begin(), a.end(), x.begin());
      inverse ? butterflyOdd<T, 11, true>(x) : butterflyOdd<T, 11, false>(x);
      return {x.begin(), x.end()};
    }
  }
}

const int radices[] = {3, 4, 5, 7, 8, 11};

template <typename T>
void checkDefinitionAndEdges() {
  // Without this the radix-5, 7 and 11 tables may still be zero, and those outputs would collapse
  // to a0.
  initButterflyTables();
  for (int r : radices) {
    SCOPED_TRACE(r);
    const size_t n = static_cast<size_t>(r);
    for (bool inverse : {false, true}) {
      const V<T> x = ffttest::RandomSignal<T>(n, 77 + n);
      auto ref = ffttest::Reference<T>(x, inverse);
      for (auto& v : ref) {  // the butterflies never scale; the reference's inverse does
        // Only the inverse reference is scaled back up by r; for the forward direction the loop
        // ends at once.
        if (!inverse) break;
        v.re *= r;
        v.im *= r;
      }
      EXPECT_LT(ffttest::RelativeRMSError<T>(apply<T>(r, inverse, x), ref), ffttest::Tolerance<T>());

      // All-zero input must give zeros. Comparing with == accepts a negative zero too.
      for (const Complex<T>& v : apply<T>(r, inverse, V<T>(n))) EXPECT_TRUE(v.re == 0 && v.im == 0);
      V<T> impulse(n);
      impulse[0] = {1, 0};
      // An impulse at position 0 meets the root 1 in each output, and the other terms are zeros,
      // so the result is exactly 1 with no tolerance.
      for (const Complex<T>& v : apply<T>(r, inverse, impulse)) EXPECT_TRUE(v.re == 1 && v.im == 0);
      const V<T> ones = apply<T>(r, inverse, V<T>(n, Complex<T>{1, 0}));
      EXPECT_EQ(ones[0].re, r);
      for (size_t k = 1; k < n; ++k) {
        // With equal inputs these three radices cancel exactly, for example 1 + (-0.5) * 2 = 0 for
        // radix 3. The others add rounded cosines, which leaves a small residue, hence the
        // tolerance below.
        if (r == 3 || r == 4 || r == 8) {
          EXPECT_TRUE(ones[k].re == 0 && ones[k].im == 0) << k;
        } else {
          EXPECT_NEAR(ones[k].re, 0, 8 * std::numeric_limits<T>::epsilon());
          EXPECT_NEAR(ones[k].im, 0, 8 * std::numeric_limits<T>::epsilon());
        }
      }
      // An impulse at a1 gives the roots of unity.
      V<T> second(n);
      second[1] = {1, 0};
      const V<T> roots = apply<T>(r, inverse, second);
      for (size_t k = 0; k < n; ++k) {
        // The expected angle is -2 pi k / r forward and +2 pi k / r for the inverse, so this also
        // catches exchanged directions.
        const double a = (inverse ? 2 : -2) * M_PI * static_cast<double>(k) / r;
        EXPECT_NEAR(roots[k].re, std::cos(a), 2 * std::numeric_limits<T>::epsilon());
        EXPECT_NEAR(roots[k].im, std::sin(a), 2 * std::numeric_limits<T>::epsilon());
      }
    }
    // The inverse is the forward with k and R-k exchanged, bit for bit
    // (radix 8: up to the sign of zeros, so compared by value).
    if (r != 3) {
      // Radix 3 stays out of this check because its inverse uses a constant of its own rather than
      // exchanging finished outputs.
      const V<T> x = ffttest::RandomSignal<T>(n, 99 + n);
      const V<T> f = apply<T>(r, false, x), i = apply<T>(r, true, x);
      V<T> swapped(n);
      swapped[0] = f[0];
      // Output 0 is the same in both directions; the others run backwards, so for n = 5 swapped[1]
      // takes f[4].
      for (size_t k = 1; k < n; ++k) swapped[k] = f[n - k];
      if (r == 8) {
        EXPECT_EQ(i, swapped);
      } else {
        EXPECT_TRUE(ffttest::BitEqual<T>(i, swapped));
      }
    }
  }
}

TEST(Butterflies, DefinitionAndEdgeCasesSingle) { checkDefinitionAndEdges<float>(); }
TEST(Butterflies, DefinitionAndEdgeCasesDouble) { checkDefinitionAndEdges<double>(); }

// The stated order, written from the constant pattern table: cosine index and
// signed sine index of row k, columns j = 1..P.
struct Pattern {
  // One output row k of radix r. Radices 5 and 7 fill only the first 2 or 3 columns; the rest are
  // zero and are not read, since the loops stop at p.
  int r, k;
  int cos[5];
  int sin[5];
};
// Each column is j * k modulo r, folded to at most p, with a minus on the sine when folded. For r
// = 11, k = 4 the products 4, 8, 12, 16, 20 leave 4, 8, 1, 5, 9, giving cosines 4, 3, 1, 5, 2 and
// sines 4, -3, 1, 5, -2.
const Pattern patterns[] = {
    {5, 1, {1, 2}, {1, 2}},
    {5, 2, {2, 1}, {2, -1}},
    {7, 1, {1, 2, 3}, {1, 2, 3}},
    {7, 2, {2, 3, 1}, {2, -3, -1}},
    {7, 3, {3, 1, 2}, {3, -1, 2}},
    {11, 1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    {11, 2, {2, 4, 5, 3, 1}, {2, 4, -5, -3, -1}},
    {11, 3, {3, 5, 2, 1, 4}, {3, -5, -2, 1, 4}},
    {11, 4, {4, 3, 1, 5, 2}, {4, -3, 1, 5, -2}},
    {11, 5, {5, 1, 4, 2, 3}, {5, -1, 4, -2, 3}},
};

// Takes its indices from the written-out table and spells out the arithmetic, so it shares no
// index calculation with butterflyOddCore. It does read the same constants, so it checks order and
// signs, not the constants themselves.
template <typename T>
V<T> patternReference(int r, bool inverse, const V<T>& a) {
  const ButterflyConstants<T>& c = Constants<T>();
  const T* cs = r == 5 ? c.radix5Cos.data() : r == 7 ? c.radix7Cos.data() : c.radix11Cos.data();
  const T* ss = r == 5 ? c.radix5Sin.data() : r == 7 ? c.radix7Sin.data() : c.radix11Sin.data();
  const int p = (r - 1) / 2;
  // Six slots are enough for the largest case, indices 1 to 5 of radix 11; index 0 is unused.
  V<T> t(6), u(6), y(static_cast<size_t>(r));
  for (int j = 1; j <= p; ++j) {
    t[j] = {a[j].re + a[r - j].re, a[j].im + a[r - j].im};
    u[j] = {a[j].re - a[r - j].re, a[j].im - a[r - j].im};
  }
  y[0] = a[0];
  for (int j = 1; j <= p; ++j) y[0] = {y[0].re + t[j].re, y[0].im + t[j].im};
  for (const Pattern& pt : patterns) {
    if (pt.r != r) continue;
    // The first column starts the sums directly, and a[0] joins only after the loop. Moving either
    // could change the last bit.
    T mr = cs[pt.cos[0] - 1] * t[1].re, mi = cs[pt.cos[0] - 1] * t[1].im;
    T sr = ss[pt.sin[0] - 1] * u[1].re, si = ss[pt.sin[0] - 1] * u[1].im;
    for (int j = 2; j <= p; ++j) {
      mr = mr + cs[pt.cos[j - 1] - 1] * t[j].re;
      mi = mi + cs[pt.cos[j - 1] - 1] * t[j].im;
      const int s = pt.sin[j - 1];
      const T pr = ss[std::abs(s) - 1] * u[j].re, pi = ss[std::abs(s) - 1] * u[j].im;
      sr = s > 0 ? sr + pr : sr - pr;
      si = s > 0 ? si + pi : si - pi;
    }
    mr = mr + a[0].re;
    mi = mi + a[0].im;
    // q is -i times the sine sum: the parts are exchanged and the new imaginary part is negated.
    const Complex<T> m{mr, mi}, q{si, -sr};
    const Complex<T> plus{m.re + q.re, m.im + q.im}, minus{m.re - q.re, m.im - q.im};
    y[pt.k] = inverse ? minus : plus;
    y[r - pt.k] = inverse ? plus : minus;
  }
  return y;
}

// Covers radix 3 and treats any other r as radix 8. The irrational constants are recomputed with
// std::sqrt in double and then rounded to T, so the comparison covers the butterflies' constants
// as well as their order.
template <typename T>
V<T> smallReference(int r, bool inverse, const V<T>& a) {
  const Complex<T> half{-0.5, 0};
  const T s3 = static_cast<T>(std::sqrt(3.0) / 2);
  if (r == 3) {
    const Complex<T> k{0, inverse ? s3 : -s3};
    const Complex<T> t1{a[1].re + a[2].re, a[1].im + a[2].im}, t2{a[1].re - a[2].re, a[1].im - a[2].im};
    const Complex<T> h = math::Mul(half, t1), p = math::Mul(k, t2);
    const Complex<T> base{a[0].re + h.re, a[0].im + h.im};
    return {{a[0].re + t1.re, a[0].im + t1.im}, {base.re + p.re, base.im + p.im}, {base.re - p.re, base.im - p.im}};
  }
  // Radix 8 from the stated steps.
  const T rr = static_cast<T>(std::sqrt(0.5));
  // Local helpers in place of those in bfly, so a mistake in the helpers under test is not
  // repeated in the reference.
  auto ad = [](Complex<T> x, Complex<T> y) { return Complex<T>{x.re + y.re, x.im + y.im}; };
  auto sb = [](Complex<T> x, Complex<T> y) { return Complex<T>{x.re - y.re, x.im - y.im}; };
  auto ni = [](Complex<T> v) { return Complex<T>{v.im, -v.re}; };
  auto pi = [](Complex<T> v) { return Complex<T>{-v.im, v.re}; };
  const auto a0 = ad(a[0], a[4]), a1 = sb(a[0], a[4]), a2 = ad(a[2], a[6]), a3 = sb(a[2], a[6]);
  const auto a4 = ad(a[1], a[5]), a5 = sb(a[1], a[5]), a6 = ad(a[3], a[7]), a7 = sb(a[3], a[7]);
  const auto e0 = ad(a0, a2), e2 = sb(a0, a2), o0 = ad(a4, a6), o2 = sb(a4, a6);
  // The direction only decides which of the two odd outputs gets -i and which gets +i.
  const auto e1 = ad(a1, inverse ? pi(a3) : ni(a3)), e3 = ad(a1, inverse ? ni(a3) : pi(a3));
  const auto o1 = ad(a5, inverse ? pi(a7) : ni(a7)), o3 = ad(a5, inverse ? ni(a7) : pi(a7));
  Complex<T> t1, t2, t3;
  if (!inverse) {
    t1 = {rr * (o1.re + o1.im), rr * (o1.im - o1.re)};
    t2 = ni(o2);
    t3 = {rr * (o3.im - o3.re), -rr * (o3.re + o3.im)};
  } else {
    t1 = {rr * (o1.re - o1.im), rr * (o1.re + o1.im)};
    t2 = pi(o2);
    t3 = {-rr * (o3.re + o3.im), rr * (o3.re - o3.im)};
  }
  return {ad(e0, o0), ad(e1, t1), ad(e2, t2), ad(e3, t3), sb(e0, o0), sb(e1, t1), sb(e2, t2), sb(e3, t3)};
}

template <typename T>
void checkStatedOrder() {
  initButterflyTables();
  for (int r : {3, 5, 7, 8, 11}) {
    for (bool inverse : {false, true}) {
      for (uint64_t seed = 0; seed < 200; ++seed) {
        V<T> x = ffttest::RandomSignal<T>(static_cast<size_t>(r), seed * 31 + r);
        for (auto& v : x) {  // wide exponents make order matter
          // The shifts depend on the seed alone: real parts are scaled by 2^-20 to 2^19 and
          // imaginary parts by 2^-8 to 2^8. Seed 45 gives 2^-15 and 2^3, so the two parts differ
          // widely in size when a step mixes them.
          v.re = std::ldexp(v.re, static_cast<int>(seed % 40) - 20);
          v.im = std::ldexp(v.im, static_cast<int>(seed % 17) - 8);
        }
        const V<T> want = (r == 3 || r == 8) ? smallReference<T>(r, inverse, x) : patternReference<T>(r, inverse, x);
        // ASSERT stops at the first differing input, and the message gives the radix, direction
        // and seed needed to repeat it.
        ASSERT_TRUE(ffttest::BitEqual<T>(apply<T>(r, inverse, x), want)) << r << (inverse ? " inverse" : " forward") << " seed " << seed;
      }
    }
  }
}

TEST(Butterflies, StatedOrderBitForBitSingle) { checkStatedOrder<float>(); }
TEST(Butterflies, StatedOrderBitForBitDouble) { checkStatedOrder<double>(); }

TEST(Butterflies, ConstantsAndNamedForms) {
  initButterflyTables();
  // Exact equality is intended. Entry 0 is k = 1, and entry 4 in the next check is k = 5; the
  // float value must be the double result rounded once, not a sine computed in float.
  EXPECT_EQ(Constants128().radix5Cos[0], std::cos(6.283185307179586 / 5));
  EXPECT_EQ(Constants64().radix11Sin[4], static_cast<float>(std::sin(5 * 6.283185307179586 / 11)));
  const Complex64 a{1, 2}, b{3, -1}, c{0.5f, 4}, d{-2, 1};
  EXPECT_EQ(butterfly4Forward(a, b, c, d), Butterfly4ForwardComplex64(a, b, c, d));
  EXPECT_EQ(butterfly4Inverse(Complex128{1, 2}, Complex128{3, 4}, Complex128{5, 6}, Complex128{7, 8}),
            Butterfly4InverseComplex128({1, 2}, {3, 4}, {5, 6}, {7, 8}));
  std::array<Complex64, 7> seven{};
  seven[0] = {1, 0};
  seven[3] = {0, 1};
  // The core has to be taken before the next call, which overwrites seven with the transform.
  const auto core = butterfly7CoreComplex64(seven);
  Butterfly7ForwardComplex64(seven);
  EXPECT_EQ(seven[0], core.y0);
  // Forward output 1 must be m + q of the first pair, bound to the order in which the core stores
  // them.
  EXPECT_EQ(seven[1], (Complex64{core.m[0].re + core.q[0].re, core.m[0].im + core.q[0].im}));
}

}  // namespace
}  // namespace fft::kernels
