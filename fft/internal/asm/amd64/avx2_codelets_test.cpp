#include "fft/internal/asm/amd64/avx2_codelets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/ffttest/scalar_ops.h"
#include "fft/internal/math/math.h"

namespace fft::amd64 {
namespace {

using ffttest::CodeletCase;
using ffttest::ScratchUse;
using fftypes::Complex;

// ---- scalar references, in the codelets' order of operations ----
//
// Products take the twiddle second. The fused product keeps the first product
// of each part inside std::fma: (d.re w.re - r(d.im w.im), d.im w.re + r(d.re w.im)).

template <typename T>
using C = Complex<T>;

using ffttest::add;
using ffttest::fusedMul;
using ffttest::fusedMulConj;
using ffttest::rot;
using ffttest::scale;
using ffttest::sub;

template <typename T>
C<T> conj(C<T> w) {
  return {w.re, -w.im};
}
template <typename T>
C<T> twiddled(C<T> d, C<T> w, bool inverse) {
  return inverse ? fusedMulConj(d, w) : fusedMul(d, w);
}
template <typename T>
C<T> unfusedMul(C<T> d, C<T> w) {
  const T rr = d.re * w.re, ii = d.im * w.im, ir = d.im * w.re, ri = d.re * w.im;
  return {rr - ii, ir + ri};
}
template <typename T>
T inverseScale(size_t n) {
  return T(1) / static_cast<T>(n);
}

using std::vector;

template <typename T>
using RefFunc = vector<C<T>> (*)(const vector<C<T>>& x, const vector<C<T>>& w, bool inverse);

// Decimation in time from the bit-reversed order: span 2 without products,
// each later span m with t = w(j N/m) b (conjugated inverse), a + t, a - t;
// withW0 false skips the products at j = 0. Inverse: every output times 1/N.
template <typename T, size_t N, bool withW0>
vector<C<T>> radix2Ref(const vector<C<T>>& x, const vector<C<T>>& w, bool inverse) {
  const int bits = std::countr_zero(N);
  vector<C<T>> v(N);
  for (size_t i = 0; i < N; ++i) v[i] = x[math::ReverseBits(i, bits)];
  for (size_t i = 0; i < N; i += 2) {
    const C<T> a = v[i], b = v[i + 1];
    v[i] = add(a, b);
    v[i + 1] = sub(a, b);
  }
  for (size_t m = 4; m <= N; m *= 2) {
    for (size_t base = 0; base < N; base += m) {
      for (size_t j = 0; j < m / 2; ++j) {
        const C<T> a = v[base + j], b = v[base + j + m / 2];
        const C<T> t = (j == 0 && !withW0) ? b : twiddled(b, w[j * N / m], inverse);
        v[base + j] = add(a, t);
        v[base + j + m / 2] = sub(a, t);
      }
    }
  }
  if (inverse) {
    for (auto& e : v) e = scale(e, inverseScale<T>(N));
  }
  return v;
}

// The twiddle-free 4-point transform of (a, b, c, d).
template <typename T>
std::array<C<T>, 4> radix4(C<T> a, C<T> b, C<T> c, C<T> d, bool inverse) {
  const C<T> s = add(a, c), e = sub(a, c), t = add(b, d), r = rot(sub(b, d), inverse);
  return {add(s, t), add(e, r), sub(s, t), sub(e, r)};
}

template <typename T>
vector<C<T>> size4Ref(const vector<C<T>>& x, const vector<C<T>>&, bool inverse) {
  const C<T> a0 = add(x[0], x[2]), a1 = add(x[1], x[3]), b0 = sub(x[0], x[2]), b1 = sub(x[1], x[3]);
  const C<T> r = rot(b1, inverse);
  vector<C<T>> out{add(a0, a1), add(b0, r), sub(a0, a1), sub(b0, r)};
  if (inverse) {
    for (auto& e : out) e = scale(e, inverseScale<T>(4));
  }
  return out;
}

// Even and odd 4-point transforms; X(k), X(k+4) = E(k) +- w(k) O(k), no
// product at k = 0, w1 and w3 fused, w2 unfused; inverse: twiddles conjugated
// first, outputs times 1/8.
template <typename T>
vector<C<T>> size8Radix4Ref(const vector<C<T>>& x, const vector<C<T>>& w, bool inverse) {
  const auto e = radix4(x[0], x[2], x[4], x[6], inverse);
  const auto o = radix4(x[1], x[3], x[5], x[7], inverse);
  const auto tw = [&](size_t k) { return inverse ? conj(w[k]) : w[k]; };
  const C<T> t[4] = {o[0], fusedMul(o[1], tw(1)), unfusedMul(o[2], tw(2)), fusedMul(o[3], tw(3))};
  vector<C<T>> out(8);
  for (size_t k = 0; k < 4; ++k) {
    out[k] = add(e[k], t[k]);
    out[k + 4] = sub(e[k], t[k]);
  }
  if (inverse) {
    for (auto& v : out) v = scale(v, inverseScale<T>(8));
  }
  return out;
}

// One radix-8 butterfly: a_j, b_j = x_j +- x_(j+4); E = (a0 + a2, b0 + rot b2,
// a0 - a2, b0 - rot b2), O likewise; X(k), X(k+4) = E_k +- w_k O_k.
template <typename T, bool withW0>
vector<C<T>> size8Radix8Ref(const vector<C<T>>& x, const vector<C<T>>& w, bool inverse) {
  C<T> a[4], b[4];
  for (size_t j = 0; j < 4; ++j) {
    a[j] = add(x[j], x[j + 4]);
    b[j] = sub(x[j], x[j + 4]);
  }
  const C<T> e[4] = {add(a[0], a[2]), add(b[0], rot(b[2], inverse)), sub(a[0], a[2]), sub(b[0], rot(b[2], inverse))};
  const C<T> o[4] = {add(a[1], a[3]), add(b[1], rot(b[3], inverse)), sub(a[1], a[3]), sub(b[1], rot(b[3], inverse))};
  vector<C<T>> out(8);
  for (size_t k = 0; k < 4; ++k) {
    const C<T> t = (k == 0 && !withW0) ? o[k] : twiddled(o[k], w[k], inverse);
    out[k] = add(e[k], t);
    out[k + 4] = sub(e[k], t);
  }
  if (inverse) {
    for (auto& v : out) v = scale(v, inverseScale<T>(8));
  }
  return out;
}

// 4 x 4, n = 4r + c, k = k1 + 4 k2: column transforms over r, lane c of Y_k1
// times w(c k1) with w9 read as 0 - w1 (inverse: conjugated first), row
// transforms Z[0], Z[2] = (c0+c2) +- (c1+c3), Z[1], Z[3] = (c0-c2) -+ p with
// p = i (c1 - c3) (the signs swapped inverse), X(4 k2 + k1) = Z_k1[k2].
vector<C<float>> size16Radix16Ref(const vector<C<float>>& x, const vector<C<float>>& w, bool inverse) {
  using T = float;
  const C<T> minusW1{T(0) - w[1].re, T(0) - w[1].im};
  vector<C<float>> out(16);
  for (size_t k1 = 0; k1 < 4; ++k1) {
    C<T> row[4];
    for (size_t c = 0; c < 4; ++c) {
      const auto y = radix4(x[c], x[4 + c], x[8 + c], x[12 + c], inverse);
      row[c] = y[k1];
      if (k1 > 0) {
        const C<T> t = (c * k1 == 9) ? minusW1 : w[c * k1];
        row[c] = fusedMul(row[c], inverse ? conj(t) : t);
      }
    }
    const C<T> s0 = add(row[0], row[2]), s1 = add(row[1], row[3]), d0 = sub(row[0], row[2]);
    const C<T> d1 = sub(row[1], row[3]);
    const C<T> p{-d1.im, d1.re};
    const C<T> z[4] = {add(s0, s1), inverse ? add(d0, p) : sub(d0, p), sub(s0, s1), inverse ? sub(d0, p) : add(d0, p)};
    for (size_t k2 = 0; k2 < 4; ++k2) out[4 * k2 + k1] = inverse ? scale(z[k2], inverseScale<T>(16)) : z[k2];
  }
  return out;
}

// 4 x 8, n = 8r + c, k = k1 + 4 k2: column transforms over r, Y_k1(c) times
// w(c k1); each row's 8-point transform as the radix-8 butterfly with the
// products by w0, w4, w8, w12 (inverse: every twiddle conjugated first, the
// row's outputs times 1/32).
vector<C<float>> size32Radix32Ref(const vector<C<float>>& x, const vector<C<float>>& w, bool inverse) {
  using T = float;
  const auto tw = [&](size_t k) { return inverse ? conj(w[k]) : w[k]; };
  C<T> m[4][8];
  for (size_t c = 0; c < 8; ++c) {
    const auto y = radix4(x[c], x[8 + c], x[16 + c], x[24 + c], inverse);
    for (size_t k1 = 0; k1 < 4; ++k1) m[k1][c] = k1 == 0 ? y[0] : fusedMul(y[k1], tw(c * k1));
  }
  vector<C<float>> out(32);
  for (size_t k1 = 0; k1 < 4; ++k1) {
    const C<T>* r = m[k1];
    C<T> a[4], b[4];
    for (size_t j = 0; j < 4; ++j) {
      a[j] = add(r[j], r[j + 4]);
      b[j] = sub(r[j], r[j + 4]);
    }
    const C<T> e[4] = {add(a[0], a[2]), add(b[0], rot(b[2], inverse)), sub(a[0], a[2]), sub(b[0], rot(b[2], inverse))};
    const C<T> o[4] = {add(a[1], a[3]), add(b[1], rot(b[3], inverse)), sub(a[1], a[3]), sub(b[1], rot(b[3], inverse))};
    for (size_t k = 0; k < 4; ++k) {
      const C<T> t = fusedMul(o[k], tw(4 * k));
      C<T> lo = add(e[k], t), hi = sub(e[k], t);
      if (inverse) {
        lo = scale(lo, inverseScale<T>(32));
        hi = scale(hi, inverseScale<T>(32));
      }
      out[k1 + 4 * k] = lo;
      out[k1 + 4 * (k + 4)] = hi;
    }
  }
  return out;
}

// ---- the twiddle entries each member multiplies by, from its stage rule ----

using EntrySet = std::set<size_t>;
using EntriesFunc = EntrySet (*)();

// Span m multiplies by w(j N/m), j < m/2, for m = 4 .. N (j = 0 only withW0).
template <size_t N, bool withW0>
EntrySet radix2Entries() {
  EntrySet s;
  for (size_t m = 4; m <= N; m *= 2) {
    for (size_t j = withW0 ? 0 : 1; j < m / 2; ++j) s.insert(j * N / m);
  }
  return s;
}
EntrySet noEntries() { return {}; }
EntrySet w1to3() { return {1, 2, 3}; }
EntrySet w0to3() { return {0, 1, 2, 3}; }
// w(c k1) for c, k1 < 4 and k1 > 0, w9 replaced by w1.
EntrySet fourByFourEntries() {
  EntrySet s;
  for (size_t c = 0; c < 4; ++c) {
    for (size_t k1 = 1; k1 < 4; ++k1) s.insert(c * k1 == 9 ? 1 : c * k1);
  }
  return s;
}
// w(c k1) for c < 8, 0 < k1 < 4, and the row products w(4k), k < 4.
EntrySet fourByEightEntries() {
  EntrySet s;
  for (size_t c = 0; c < 8; ++c) {
    for (size_t k1 = 1; k1 < 4; ++k1) s.insert(c * k1);
  }
  for (size_t k = 0; k < 4; ++k) s.insert(4 * k);
  return s;
}

// ---- the members ----

template <typename T>
struct Member {
  CodeletCase<T> codelet;
  RefFunc<T> reference;
  EntriesFunc entries;

  friend std::ostream& operator<<(std::ostream& os, const Member& m) { return os << m.codelet; }
};

template <typename T>
Member<T> member(const char* name, int64_t n, fftypes::CodeletFunc<T> fwd, fftypes::CodeletFunc<T> inv,
                 ScratchUse scratch, RefFunc<T> ref, EntriesFunc entries) {
  CodeletCase<T> c{name, n, fwd, inv, fftypes::SIMDAVX2, ffttest::SpanRule::ExactSource};
  c.forwardScratch = c.inverseScratch = scratch;
  return {c, ref, entries};
}

const vector<Member<float>>& singleMembers() {
  static const vector<Member<float>> m{
      member<float>("Size4Radix4Complex64", 4, ForwardAVX2Size4Radix4Complex64, InverseAVX2Size4Radix4Complex64,
                    ScratchUse::Never, size4Ref<float>, noEntries),
      member<float>("Size8Radix2Complex64", 8, ForwardAVX2Size8Radix2Complex64, InverseAVX2Size8Radix2Complex64,
                    ScratchUse::Never, radix2Ref<float, 8, true>, radix2Entries<8, true>),
      member<float>("Size8Radix4Complex64", 8, ForwardAVX2Size8Radix4Complex64, InverseAVX2Size8Radix4Complex64,
                    ScratchUse::InPlaceOnly, size8Radix4Ref<float>, w1to3),
      member<float>("Size8Radix8Complex64", 8, ForwardAVX2Size8Radix8Complex64, InverseAVX2Size8Radix8Complex64,
                    ScratchUse::Never, size8Radix8Ref<float, true>, w0to3),
      member<float>("Size16Radix2Complex64", 16, ForwardAVX2Size16Radix2Complex64, InverseAVX2Size16Radix2Complex64,
                    ScratchUse::Never, radix2Ref<float, 16, true>, radix2Entries<16, true>),
      member<float>("Size16Radix16Complex64", 16, ForwardAVX2Size16Radix16Complex64, InverseAVX2Size16Radix16Complex64,
                    ScratchUse::Never, size16Radix16Ref, fourByFourEntries),
      member<float>("Size32Radix2Complex64", 32, ForwardAVX2Size32Radix2Complex64, InverseAVX2Size32Radix2Complex64,
                    ScratchUse::InPlaceOnly, radix2Ref<float, 32, true>, radix2Entries<32, true>),
      member<float>("Size32Radix32Complex64", 32, ForwardAVX2Size32Radix32Complex64, InverseAVX2Size32Radix32Complex64,
                    ScratchUse::Always, size32Radix32Ref, fourByEightEntries),
      member<float>("Size64Radix2Complex64", 64, ForwardAVX2Size64Radix2Complex64, InverseAVX2Size64Radix2Complex64,
                    ScratchUse::InPlaceOnly, radix2Ref<float, 64, true>, radix2Entries<64, true>),
  };
  return m;
}

const vector<Member<double>>& doubleMembers() {
  static const vector<Member<double>> m{
      member<double>("Size8Radix2Complex128", 8, ForwardAVX2Size8Radix2Complex128, InverseAVX2Size8Radix2Complex128,
                     ScratchUse::Never, radix2Ref<double, 8, false>, radix2Entries<8, false>),
      member<double>("Size8Radix4Complex128", 8, ForwardAVX2Size8Radix4Complex128, InverseAVX2Size8Radix4Complex128,
                     ScratchUse::InPlaceOnly, size8Radix4Ref<double>, w1to3),
      member<double>("Size8Radix8Complex128", 8, ForwardAVX2Size8Radix8Complex128, InverseAVX2Size8Radix8Complex128,
                     ScratchUse::Never, size8Radix8Ref<double, false>, w1to3),
  };
  return m;
}

// ---- the checks, shared by both precisions ----

template <typename T>
vector<C<T>> run(const Member<T>& m, bool inverse, const vector<C<T>>& x, const vector<C<T>>& w) {
  const size_t n = static_cast<size_t>(m.codelet.size);
  vector<C<T>> dst(n), scratch(n);
  const auto f = inverse ? m.codelet.inverse : m.codelet.forward;
  EXPECT_TRUE(f(dst, x, w, scratch));
  return dst;
}

template <typename T>
bool anyNaN(C<T> v) {
  return std::isnan(v.re) || std::isnan(v.im);
}

template <typename T>
void checkReference(const Member<T>& m) {
  const size_t n = static_cast<size_t>(m.codelet.size);
  const auto w = math::ComputeTwiddleFactors<T>(m.codelet.size);
  for (uint64_t seed : {1u, 2u, 3u}) {
    const auto x = ffttest::RandomSignal<T>(n, seed * 7919 + n);
    for (bool inverse : {false, true}) {
      const auto got = run(m, inverse, x, w);
      const auto want = m.reference(x, w, inverse);
      EXPECT_TRUE(ffttest::BitEqual<T>(got, want)) << (inverse ? "inverse" : "forward") << " seed " << seed;
    }
  }
}

// NaN in every entry the member must not multiply by changes no bit; NaN in
// any entry it does multiply by reaches an output.
template <typename T>
void checkTwiddleEntries(const Member<T>& m) {
  const size_t n = static_cast<size_t>(m.codelet.size);
  const auto w = math::ComputeTwiddleFactors<T>(m.codelet.size);
  const auto x = ffttest::RandomSignal<T>(n, 99);
  const EntrySet used = m.entries();
  const C<T> nan{std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "inverse" : "forward");
    const auto plain = run(m, inverse, x, w);
    auto poisoned = w;
    for (size_t k = 0; k < n; ++k) {
      if (!used.contains(k)) poisoned[k] = nan;
    }
    EXPECT_TRUE(ffttest::BitEqual<T>(run(m, inverse, x, poisoned), plain));
    for (size_t k : used) {
      auto one = w;
      one[k] = nan;
      const auto out = run(m, inverse, x, one);
      EXPECT_TRUE(std::any_of(out.begin(), out.end(), anyNaN<T>)) << "w" << k << " is not multiplied";
    }
  }
}

template <typename T>
void checkIdentities(const Member<T>& m) {
  const size_t n = static_cast<size_t>(m.codelet.size);
  const auto w = math::ComputeTwiddleFactors<T>(m.codelet.size);
  const T tol = sizeof(T) == 4 ? T(1e-5) : T(1e-13);
  // The unit impulse: exactly 1 everywhere forward, exactly 1/N inverse.
  vector<C<T>> impulse(n, C<T>{0, 0});
  impulse[0] = {1, 0};
  for (const C<T>& v : run(m, false, impulse, w)) {
    EXPECT_EQ(v.re, T(1));
    EXPECT_EQ(v.im, T(0));
  }
  for (const C<T>& v : run(m, true, impulse, w)) {
    EXPECT_EQ(v.re, T(1) / T(n));
    EXPECT_EQ(v.im, T(0));
  }
  // An impulse at x1 gives w_k forward and conj(w_k)/N inverse.
  vector<C<T>> at1(n, C<T>{0, 0});
  at1[1] = {1, 0};
  const auto fw = run(m, false, at1, w), iw = run(m, true, at1, w);
  for (size_t k = 0; k < n; ++k) {
    EXPECT_NEAR(fw[k].re, w[k].re, tol) << k;
    EXPECT_NEAR(fw[k].im, w[k].im, tol) << k;
    EXPECT_NEAR(iw[k].re * T(n), w[k].re, tol) << k;
    EXPECT_NEAR(iw[k].im * T(n), -w[k].im, tol) << k;
  }
  // x_j = w_j concentrates the forward transform in X(N-1).
  const auto peak = run(m, false, w, w);
  for (size_t k = 0; k < n; ++k) {
    EXPECT_NEAR(peak[k].re, k == n - 1 ? T(n) : T(0), tol * T(n)) << k;
    EXPECT_NEAR(peak[k].im, T(0), tol * T(n)) << k;
  }
  // Forward then inverse returns the input.
  const auto x = ffttest::RandomSignal<T>(n, 5);
  const auto back = run(m, true, run(m, false, x, w), w);
  for (size_t k = 0; k < n; ++k) {
    EXPECT_NEAR(back[k].re, x[k].re, tol);
    EXPECT_NEAR(back[k].im, x[k].im, tol);
  }
  // A NaN input element reaches every output element.
  auto poisoned = x;
  poisoned[n / 2 + 1] = {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
  for (bool inverse : {false, true}) {
    const auto out = run(m, inverse, poisoned, w);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), anyNaN<T>));
  }
}

class AVX2Single : public testing::TestWithParam<Member<float>> {
 protected:
  void SetUp() override {
    if (!ffttest::CanRun(fftypes::SIMDAVX2)) GTEST_SKIP() << "this processor lacks AVX2 with FMA";
  }
};
class AVX2Double : public testing::TestWithParam<Member<double>> {
 protected:
  void SetUp() override {
    if (!ffttest::CanRun(fftypes::SIMDAVX2)) GTEST_SKIP() << "this processor lacks AVX2 with FMA";
  }
};

TEST_P(AVX2Single, Contract) { ffttest::CheckContract(GetParam().codelet); }
TEST_P(AVX2Single, MatchesTheScalarOrderBitForBit) { checkReference(GetParam()); }
TEST_P(AVX2Single, MultipliesByItsTwiddleEntriesOnly) { checkTwiddleEntries(GetParam()); }
TEST_P(AVX2Single, Identities) { checkIdentities(GetParam()); }
TEST_P(AVX2Double, Contract) { ffttest::CheckContract(GetParam().codelet); }
TEST_P(AVX2Double, MatchesTheScalarOrderBitForBit) { checkReference(GetParam()); }
TEST_P(AVX2Double, MultipliesByItsTwiddleEntriesOnly) { checkTwiddleEntries(GetParam()); }
TEST_P(AVX2Double, Identities) { checkIdentities(GetParam()); }

std::string memberName(const auto& info) { return info.param.codelet.name; }

INSTANTIATE_TEST_SUITE_P(Codelets, AVX2Single, testing::ValuesIn(singleMembers()),
                         [](const auto& info) { return memberName(info); });
INSTANTIATE_TEST_SUITE_P(Codelets, AVX2Double, testing::ValuesIn(doubleMembers()),
                         [](const auto& info) { return memberName(info); });

}  // namespace
}  // namespace fft::amd64
