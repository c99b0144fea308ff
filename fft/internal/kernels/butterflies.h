// Small-radix DFT butterflies over values the caller has already twiddled:
// forward y_k = sum_j a_j exp(-2 pi i j k / R), inverse with +; never scaled.
// Every sum, difference and product is rounded in the element's precision in
// the order written here; multiplying by -i or +i exchanges the parts.
#pragma once

#include <array>
#include <type_traits>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/kernels/tables.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {

using fftypes::Complex;

namespace bfly {

// The helpers work on the two parts separately, with one rounding per part. The order in which the
// butterflies call them is therefore the rounding order that the bit-for-bit tests pin down.
template <typename T>
constexpr Complex<T> add(Complex<T> a, Complex<T> b) {
  return {a.re + b.re, a.im + b.im};
}
template <typename T>
constexpr Complex<T> sub(Complex<T> a, Complex<T> b) {
  return {a.re - b.re, a.im - b.im};
}
// -i * v and +i * v.
template <typename T>
constexpr Complex<T> mulNegI(Complex<T> v) {
  return {v.im, -v.re};
}
// From i * (a + bi) = -b + ai. For v = {3, 4} this gives {-4, 3}, and mulNegI gives {4, -3}.
// Neither rounds, since parts are only exchanged and negated.
template <typename T>
constexpr Complex<T> mulPosI(Complex<T> v) {
  return {-v.im, v.re};
}
// A real factor needs two products and no additions, so each part is rounded once.
template <typename T>
constexpr Complex<T> scale(T c, Complex<T> v) {
  return {c * v.re, c * v.im};
}

}  // namespace bfly

// Cosine and sine tables of the radix-5, 7 and 11 butterflies: entry k-1 is
// cos(2 pi k / R) and sin(2 pi k / R). Zero until initButterflyTables runs.
template <typename T>
struct ButterflyConstants {
  // Half of the roots is enough, (R - 1) / 2 entries for each radix: the cosine for R - k equals
  // the one for k, and the sine only changes sign. butterflyOddCore applies that folding.
  std::array<T, 2> radix5Cos{}, radix5Sin{};
  std::array<T, 3> radix7Cos{}, radix7Sin{};
  std::array<T, 5> radix11Cos{}, radix11Sin{};
};
// The accessors return references, so values filled in later are seen by later calls. Before that,
// the zero tables make radices 5, 7 and 11 return the correct y0 but plain a0 in the other outputs
// (for finite input), with no error raised.
const ButterflyConstants<float>& Constants64();
const ButterflyConstants<double>& Constants128();
template <typename T>
const ButterflyConstants<T>& Constants() {
  if constexpr (std::is_same_v<T, float>) {
    return Constants64();
  } else {
    return Constants128();
  }
}

// The value arrays hold a butterfly's results in natural order, y_0 first.
template <typename T>
using Values3 = std::array<Complex<T>, 3>;
template <typename T>
using Values4 = std::array<Complex<T>, 4>;
template <typename T>
using Values5 = std::array<Complex<T>, 5>;
template <typename T>
using Values8 = std::array<Complex<T>, 8>;

// Radix 3: the only difference between the directions is the constant.
template <typename T, bool Inverse>
constexpr Values3<T> butterfly3(Complex<T> a0, Complex<T> a1, Complex<T> a2) {
  using namespace bfly;
  // With w the cube root of unity of the direction, a1 w + a2 w^2 = -(a1 + a2) / 2 -+ i (sqrt(3) /
  // 2)(a1 - a2), minus for forward. One sum and one difference therefore serve both y1 and y2, and
  // the direction enters only through the sign in k.
  Complex<T> half, k;
  if constexpr (std::is_same_v<T, float>) {
    half = radix3Half64;
    k = Inverse ? radix3CoefInv64 : radix3CoefFwd64;
  } else {
    half = radix3Half128;
    k = Inverse ? radix3CoefInv128 : radix3CoefFwd128;
  }
  const Complex<T> t1 = add(a1, a2);
  const Complex<T> t2 = sub(a1, a2);
  const Complex<T> y0 = add(a0, t1);
  // Both products go through the full complex math::Mul. The reference in the tests does the same
  // and is compared bit for bit, so a shortcut here may no longer match it.
  const Complex<T> base = add(a0, math::Mul(half, t1));
  const Complex<T> p = math::Mul(k, t2);
  return {y0, add(base, p), sub(base, p)};
}

// Additions and subtractions only, no multiplications. For {1,2}, {3,4}, {5,6}, {7,8} the
// temporaries are t0 = {6,8}, t1 = {-4,-4}, t2 = {10,12}, t3 = {-4,-4}; forward gives {16,20},
// {-8,0}, {-4,-4}, {0,-8}, and the inverse exchanges the second and fourth.
template <typename T, bool Inverse>
constexpr Values4<T> butterfly4(Complex<T> a0, Complex<T> a1, Complex<T> a2, Complex<T> a3) {
  using namespace bfly;
  const Complex<T> t0 = add(a0, a2);
  const Complex<T> t1 = sub(a0, a2);
  const Complex<T> t2 = add(a1, a3);
  const Complex<T> t3 = sub(a1, a3);
  const Complex<T> fwd1{t1.re + t3.im, t1.im - t3.re};  // t1 + (-i t3)
  const Complex<T> fwd3{t1.re - t3.im, t1.im + t3.re};  // t1 + (+i t3)
  if constexpr (Inverse) {
    // Conjugating the roots maps output k to output 4 - k. Outputs 0 and 2 map to themselves, so
    // only 1 and 3 change places.
    return {add(t0, t2), fwd3, sub(t0, t2), fwd1};
  } else {
    return {add(t0, t2), fwd1, sub(t0, t2), fwd3};
  }
}

// The shared core of radices 5, 7 and 11: y0, then (m_k, q_k) for k = 1..P.
template <typename T, int R>
struct OddCore {
  Complex<T> y0;
  // Entry k - 1 belongs to the output pair k and R - k. m is the cosine part, including a_0, and q
  // is the sine part already multiplied by -i, so both outputs of the pair come from one addition
  // and one subtraction.
  std::array<Complex<T>, (R - 1) / 2> m, q;
};

// Inputs j and R - j meet conjugate roots, so their sum needs only cosines and their difference
// only sines. The result carries no direction; butterflyOdd chooses that when it writes the
// outputs.
template <typename T, int R>
OddCore<T, R> butterflyOddCore(const std::array<Complex<T>, R>& a, const T* cosTable, const T* sinTable) {
  using namespace bfly;
  constexpr int P = (R - 1) / 2;
  // One slot more than needed: index 0 stays unused so that the subscripts match j in the
  // formulas.
  std::array<Complex<T>, P + 1> t{}, u{};
  for (int j = 1; j <= P; ++j) {
    t[j] = add(a[j], a[R - j]);
    u[j] = sub(a[j], a[R - j]);
  }
  OddCore<T, R> out;
  out.y0 = a[0];
  // y0 starts from a[0] and adds the pair sums in rising j, while m below adds a[0] last. Both
  // orders affect rounding and are fixed by the tests.
  for (int j = 1; j <= P; ++j) out.y0 = add(out.y0, t[j]);
  for (int k = 1; k <= P; ++k) {
    Complex<T> sum{}, s{};
    for (int j = 1; j <= P; ++j) {
      // The angle index j * k is reduced modulo R, then folded into the half table. For R = 7, k =
      // 2, j = 2 the remainder is 4, so entry 7 - 4 = 3 is used with the sine negated. The
      // remainder is never 0, because R is prime and both factors are below it, so idx - 1 stays
      // in range.
      const int r = (j * k) % R;
      const int idx = r <= P ? r : R - r;
      const Complex<T> c = scale(cosTable[idx - 1], t[j]);
      const Complex<T> sv = scale(sinTable[idx - 1], u[j]);
      // The first term is assigned instead of added to zero, because adding +0 would turn a
      // negative zero into a positive one. It needs no sign test either: for j = 1 the remainder
      // is k itself, which is at most P.
      if (j == 1) {
        sum = c;
        s = sv;
      } else {
        sum = add(sum, c);
        // A folded index stands for an angle past half a turn, where the sine has the opposite
        // sign; the cosine above needs no such case.
        s = r <= P ? add(s, sv) : sub(s, sv);
      }
    }
    out.m[k - 1] = add(sum, a[0]);
    // Multiplying by -i here gives q the forward sign, so forward adds q for output k and the
    // inverse subtracts it.
    out.q[k - 1] = mulNegI(s);
  }
  return out;
}

// Picks the tables for the radix at compile time. An unsupported R fails the static_assert instead
// of reading tables of the wrong length.
template <typename T, int R>
OddCore<T, R> butterflyOddCore(const std::array<Complex<T>, R>& a) {
  const ButterflyConstants<T>& c = Constants<T>();
  if constexpr (R == 5) {
    return butterflyOddCore<T, R>(a, c.radix5Cos.data(), c.radix5Sin.data());
  } else if constexpr (R == 7) {
    return butterflyOddCore<T, R>(a, c.radix7Cos.data(), c.radix7Sin.data());
  } else {
    static_assert(R == 11);
    return butterflyOddCore<T, R>(a, c.radix11Cos.data(), c.radix11Sin.data());
  }
}

// Radices 5, 7 and 11 written back in place: forward y_k = m_k + q_k and
// y_(R-k) = m_k - q_k; the inverse the other way round.
template <typename T, int R, bool Inverse>
void butterflyOdd(std::array<Complex<T>, R>& a) {
  // The core is a separate value computed from all inputs, so overwriting a afterwards cannot
  // disturb it.
  const OddCore<T, R> core = butterflyOddCore<T, R>(a);
  a[0] = core.y0;
  for (int k = 1; k <= (R - 1) / 2; ++k) {
    const Complex<T> plus = bfly::add(core.m[k - 1], core.q[k - 1]);
    const Complex<T> minus = bfly::sub(core.m[k - 1], core.q[k - 1]);
    // Each k fills two slots, and together they cover 1 to R - 1 once: for R = 7 the pairs are 1
    // and 6, 2 and 5, 3 and 4.
    a[k] = Inverse ? minus : plus;
    a[R - k] = Inverse ? plus : minus;
  }
}

template <typename T, bool Inverse>
Values5<T> butterfly5(Complex<T> a0, Complex<T> a1, Complex<T> a2, Complex<T> a3, Complex<T> a4) {
  std::array<Complex<T>, 5> a{a0, a1, a2, a3, a4};
  butterflyOdd<T, 5, Inverse>(a);
  return a;
}

// Radix 8: two 4-point halves and one radix-2 combination with the eighth
// roots of unity; W and W^3 take a rounded sum or difference, then R.
template <typename T, bool Inverse>
constexpr Values8<T> butterfly8(const Values8<T>& x) {
  using namespace bfly;
  // The square root of one half, with a literal of its own for each precision. The tests expect
  // the same bits as std::sqrt(0.5) converted to T.
  constexpr T r = std::is_same_v<T, float> ? static_cast<T>(0.70710677f) : static_cast<T>(0.7071067811865476);
  constexpr T negR = -r;
  // a0 to a3 combine the even-numbered inputs and a4 to a7 the odd-numbered ones, which are the
  // first steps of the two 4-point transforms.
  const Complex<T> a0 = add(x[0], x[4]), a1 = sub(x[0], x[4]);
  const Complex<T> a2 = add(x[2], x[6]), a3 = sub(x[2], x[6]);
  const Complex<T> a4 = add(x[1], x[5]), a5 = sub(x[1], x[5]);
  const Complex<T> a6 = add(x[3], x[7]), a7 = sub(x[3], x[7]);
  const Complex<T> e0 = add(a0, a2), e2 = sub(a0, a2);
  const Complex<T> o0 = add(a4, a6), o2 = sub(a4, a6);
  Complex<T> e1, e3, o1, o3, t1, t2, t3;
  if constexpr (!Inverse) {
    e1 = add(a1, mulNegI(a3));
    e3 = add(a1, mulPosI(a3));
    o1 = add(a5, mulNegI(a7));
    o3 = add(a5, mulPosI(a7));
    // Multiplies by W = (1 - i) r: (1 - i)(a + bi) = (a + b) + (b - a) i. For o1 = {1, 3} this is
    // {4r, 2r}. Adding before scaling takes two products instead of four, and rounds differently
    // from a general complex multiply.
    t1 = {r * (o1.re + o1.im), r * (o1.im - o1.re)};
    t2 = mulNegI(o2);
    // W^3 = (-1 - i) r, so {1, 3} becomes {2r, -4r}. Putting the minus sign into the constant
    // keeps this to one product per part.
    t3 = {r * (o3.im - o3.re), negR * (o3.re + o3.im)};
  } else {
    e1 = add(a1, mulPosI(a3));
    e3 = add(a1, mulNegI(a3));
    o1 = add(a5, mulPosI(a7));
    o3 = add(a5, mulNegI(a7));
    // The inverse uses the conjugate roots (1 + i) r here and (-1 + i) r for t3, which is why the
    // sums and differences trade places with the forward case.
    t1 = {r * (o1.re - o1.im), r * (o1.re + o1.im)};
    t2 = mulPosI(o2);
    t3 = {negR * (o3.re + o3.im), r * (o3.re - o3.im)};
  }
  // Outputs k and k + 4 use roots of opposite sign, so one twiddled odd term gives both, once
  // added and once subtracted.
  return {add(e0, o0), add(e1, t1), add(e2, t2), add(e3, t3),
          sub(e0, o0), sub(e1, t1), sub(e2, t2), sub(e3, t3)};
}

// The named forms.
using fftypes::Complex128;
using fftypes::Complex64;

// The lower-case names fix element type and direction of the template, and the capitalised ones
// pass straight on to them. Both therefore give identical bits.
inline Values3<float> butterfly3ForwardComplex64(Complex64 a0, Complex64 a1, Complex64 a2) { return butterfly3<float, false>(a0, a1, a2); }
inline Values3<float> butterfly3InverseComplex64(Complex64 a0, Complex64 a1, Complex64 a2) { return butterfly3<float, true>(a0, a1, a2); }
inline Values3<double> butterfly3ForwardComplex128(Complex128 a0, Complex128 a1, Complex128 a2) { return butterfly3<double, false>(a0, a1, a2); }
inline Values3<double> butterfly3InverseComplex128(Complex128 a0, Complex128 a1, Complex128 a2) { return butterfly3<double, true>(a0, a1, a2); }
inline Values3<float> Butterfly3ForwardComplex64(Complex64 a0, Complex64 a1, Complex64 a2) { return butterfly3ForwardComplex64(a0, a1, a2); }
inline Values3<float> Butterfly3InverseComplex64(Complex64 a0, Complex64 a1, Complex64 a2) { return butterfly3InverseComplex64(a0, a1, a2); }
inline Values3<double> Butterfly3ForwardComplex128(Complex128 a0, Complex128 a1, Complex128 a2) { return butterfly3ForwardComplex128(a0, a1, a2); }
inline Values3<double> Butterfly3InverseComplex128(Complex128 a0, Complex128 a1, Complex128 a2) { return butterfly3InverseComplex128(a0, a1, a2); }

inline Values4<float> butterfly4ForwardComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3) { return butterfly4<float, false>(a0, a1, a2, a3); }
inline Values4<float> butterfly4InverseComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3) { return butterfly4<float, true>(a0, a1, a2, a3); }
inline Values4<double> butterfly4ForwardComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3) { return butterfly4<double, false>(a0, a1, a2, a3); }
inline Values4<double> butterfly4InverseComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3) { return butterfly4<double, true>(a0, a1, a2, a3); }
inline Values4<float> Butterfly4ForwardComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3) { return butterfly4ForwardComplex64(a0, a1, a2, a3); }
inline Values4<float> Butterfly4InverseComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3) { return butterfly4InverseComplex64(a0, a1, a2, a3); }
inline Values4<double> Butterfly4ForwardComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3) { return butterfly4ForwardComplex128(a0, a1, a2, a3); }
inline Values4<double> Butterfly4InverseComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3) { return butterfly4InverseComplex128(a0, a1, a2, a3); }

// The radix-4 form generic over the two element types (others do not compile).
template <typename T>
  requires std::is_same_v<T, Complex64> || std::is_same_v<T, Complex128>
constexpr std::array<T, 4> butterfly4Forward(T a0, T a1, T a2, T a3) {
  // T is the complex type here, not the real one as in the templates above, so the real type is
  // recovered from the member.
  return butterfly4<decltype(a0.re), false>(a0, a1, a2, a3);
}
template <typename T>
  requires std::is_same_v<T, Complex64> || std::is_same_v<T, Complex128>
constexpr std::array<T, 4> butterfly4Inverse(T a0, T a1, T a2, T a3) {
  return butterfly4<decltype(a0.re), true>(a0, a1, a2, a3);
}

// The core forms expose m and q before a direction is applied. They read the shared tables, so
// initButterflyTables must have run, as for all radix-5, 7 and 11 forms below.
inline OddCore<float, 5> butterfly5CoreComplex64(const std::array<Complex64, 5>& a) { return butterflyOddCore<float, 5>(a); }
inline OddCore<double, 5> butterfly5CoreComplex128(const std::array<Complex128, 5>& a) { return butterflyOddCore<double, 5>(a); }
inline Values5<float> butterfly5ForwardComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3, Complex64 a4) { return butterfly5<float, false>(a0, a1, a2, a3, a4); }
inline Values5<float> butterfly5InverseComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3, Complex64 a4) { return butterfly5<float, true>(a0, a1, a2, a3, a4); }
inline Values5<double> butterfly5ForwardComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3, Complex128 a4) { return butterfly5<double, false>(a0, a1, a2, a3, a4); }
inline Values5<double> butterfly5InverseComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3, Complex128 a4) { return butterfly5<double, true>(a0, a1, a2, a3, a4); }
inline Values5<float> Butterfly5ForwardComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3, Complex64 a4) { return butterfly5ForwardComplex64(a0, a1, a2, a3, a4); }
inline Values5<float> Butterfly5InverseComplex64(Complex64 a0, Complex64 a1, Complex64 a2, Complex64 a3, Complex64 a4) { return butterfly5InverseComplex64(a0, a1, a2, a3, a4); }
inline Values5<double> Butterfly5ForwardComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3, Complex128 a4) { return butterfly5ForwardComplex128(a0, a1, a2, a3, a4); }
inline Values5<double> Butterfly5InverseComplex128(Complex128 a0, Complex128 a1, Complex128 a2, Complex128 a3, Complex128 a4) { return butterfly5InverseComplex128(a0, a1, a2, a3, a4); }

inline OddCore<float, 7> butterfly7CoreComplex64(const std::array<Complex64, 7>& a) { return butterflyOddCore<float, 7>(a); }
inline OddCore<double, 7> butterfly7CoreComplex128(const std::array<Complex128, 7>& a) { return butterflyOddCore<double, 7>(a); }
// Radix 7 works in place: the caller's array is both input and output. Radix 5 returns a new array
// instead.
inline void Butterfly7ForwardComplex64(std::array<Complex64, 7>& a) { butterflyOdd<float, 7, false>(a); }
inline void Butterfly7InverseComplex64(std::array<Complex64, 7>& a) { butterflyOdd<float, 7, true>(a); }
inline void Butterfly7ForwardComplex128(std::array<Complex128, 7>& a) { butterflyOdd<double, 7, false>(a); }
inline void Butterfly7InverseComplex128(std::array<Complex128, 7>& a) { butterflyOdd<double, 7, true>(a); }

inline OddCore<float, 11> butterfly11CoreComplex64(const std::array<Complex64, 11>& a) { return butterflyOddCore<float, 11>(a); }
inline OddCore<double, 11> butterfly11CoreComplex128(const std::array<Complex128, 11>& a) { return butterflyOddCore<double, 11>(a); }
// In place like radix 7, so a caller that still needs its inputs must copy them first.
inline void Butterfly11ForwardComplex64(std::array<Complex64, 11>& a) { butterflyOdd<float, 11, false>(a); }
inline void Butterfly11InverseComplex64(std::array<Complex64, 11>& a) { butterflyOdd<float, 11, true>(a); }
inline void Butterfly11ForwardComplex128(std::array<Complex128, 11>& a) { butterflyOdd<double, 11, false>(a); }
inline void Butterfly11InverseComplex128(std::array<Complex128, 11>& a) { butterflyOdd<double, 11, true>(a); }

// Radix 8 leaves its argument unchanged and returns the results by value.
inline Values8<float> butterfly8ForwardComplex64(const Values8<float>& x) { return butterfly8<float, false>(x); }
inline Values8<float> butterfly8InverseComplex64(const Values8<float>& x) { return butterfly8<float, true>(x); }
inline Values8<double> butterfly8ForwardComplex128(const Values8<double>& x) { return butterfly8<double, false>(x); }
inline Values8<double> butterfly8InverseComplex128(const Values8<double>& x) { return butterfly8<double, true>(x); }
inline Values8<float> Butterfly8ForwardComplex64(const Values8<float>& x) { return butterfly8ForwardComplex64(x); }
inline Values8<float> Butterfly8InverseComplex64(const Values8<float>& x) { return butterfly8InverseComplex64(x); }
inline Values8<double> Butterfly8ForwardComplex128(const Values8<double>& x) { return butterfly8ForwardComplex128(x); }
inline Values8<double> Butterfly8InverseComplex128(const Values8<double>& x) { return butterfly8InverseComplex128(x); }

}  // namespace fft::kernels
