// The 384-point steps against scalar references in their order of operations
// (std::fma where they fuse) on random data, then what they leave alone.
#include "fft/internal/asm/amd64/size384_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/ffttest/scalar_ops.h"

namespace fft::amd64::avx2 {
namespace {

using fftypes::Complex;
// Checks the vector steps three ways: bit for bit against scalar references, on an input whose
// answer is known in closed form, and for what must stay unchanged. Steps<T> maps an element type
// to the matching kernels, so every check is a template written once and run for float and double.
// The single steps are compared with the references first; passes() then uses those single steps
// as its own reference for the combined passes. Each TEST states its AVX2 requirement before the
// first kernel call.
template <typename T>
using Vec = std::vector<Complex<T>>;

// Left undefined on purpose of dispatch: a check instantiated for a type other than float or
// double fails to compile.
template <typename T>
struct Steps;
template <>
struct Steps<float> {
  // Adapters take the direction as a run-time flag, so one loop over {false, true} reaches both
  // kernels.
  static void twiddle(std::span<Complex<float>> d, std::span<const Complex<float>> w, bool conj) {
    conj ? ApplyConjTwiddle384Complex64(d, w) : ApplyTwiddle384Complex64(d, w);
  }
  static void radix3(std::span<Complex<float>> d, bool inverse) {
    inverse ? Radix3Butterflies384InverseComplex64(d) : Radix3Butterflies384ForwardComplex64(d);
  }
  static void first(std::span<Complex<float>> d, std::span<const Complex<float>> s, std::span<const Complex<float>> w) {
    Radix3Twiddle384ForwardComplex64(d, s, w);
  }
  static void last(std::span<Complex<float>> d, std::span<const Complex<float>> s, std::span<const Complex<float>> w,
                   float scale) {
    ConjTwiddleRadix3Inverse384Complex64(d, s, w, scale);
  }
  static void interleave(std::span<Complex<float>> d, std::span<const Complex<float>> s) {
    Interleave384Complex64(d, s);
  }
  static void deinterleave(std::span<Complex<float>> d, std::span<const Complex<float>> s) {
    Deinterleave384Complex64(d, s);
  }
  // sqrt(3)/2 in the precision of T. The references multiply by it and are compared by bits, so
  // even a neighbouring value would fail the tests.
  static constexpr float root = 0.8660254f;
};
template <>
struct Steps<double> {
  static void twiddle(std::span<Complex<double>> d, std::span<const Complex<double>> w, bool conj) {
    conj ? ApplyConjTwiddle384Complex128(d, w) : ApplyTwiddle384Complex128(d, w);
  }
  static void radix3(std::span<Complex<double>> d, bool inverse) {
    inverse ? Radix3Butterflies384InverseComplex128(d) : Radix3Butterflies384ForwardComplex128(d);
  }
  static void first(std::span<Complex<double>> d, std::span<const Complex<double>> s,
                    std::span<const Complex<double>> w) {
    Radix3Twiddle384ForwardComplex128(d, s, w);
  }
  static void last(std::span<Complex<double>> d, std::span<const Complex<double>> s, std::span<const Complex<double>> w,
                   double scale) {
    ConjTwiddleRadix3Inverse384Complex128(d, s, w, scale);
  }
  static void interleave(std::span<Complex<double>> d, std::span<const Complex<double>> s) {
    Interleave384Complex128(d, s);
  }
  static void deinterleave(std::span<Complex<double>> d, std::span<const Complex<double>> s) {
    Deinterleave384Complex128(d, s);
  }
  static constexpr double root = 0.8660254037844386;
};

// w x = (w.re x.re - (w.im x.im), w.im x.re + (w.re x.im)).
template <typename T>
Vec<T> twiddleReference(Vec<T> d, const Vec<T>& w, bool conj) {
  // Row 0 is skipped because its factor would be w[0] for each column. Row r column j takes w[r *
  // j], so the highest index is 2 * 127 = 254.
  for (size_t r = 1; r < 3; ++r) {
    for (size_t j = 0; j < 128; ++j) {
      Complex<T> t = w[r * j];
      // Negating the table entry is exact, so both directions go through the same product with the
      // same roundings.
      if (conj) t.im = -t.im;
      const Complex<T> x = d[128 * r + j];
      d[128 * r + j] = ffttest::fusedMul(t, x);
    }
  }
  return d;
}

// Works on its own copy, one column at a time. The order of operations matters as much as the
// formula, because the result is compared by bits.
template <typename T>
Vec<T> radix3Reference(Vec<T> d, bool inverse) {
  for (size_t j = 0; j < 128; ++j) {
    // All three inputs are copied out first, since the results go back to the same three places.
    const Complex<T> x0 = d[j], x1 = d[128 + j], x2 = d[256 + j];
    const Complex<T> s{x1.re + x2.re, x1.im + x2.im}, e{x1.re - x2.re, x1.im - x2.im};
    const Complex<T> m{x0.re + T(-0.5) * s.re, x0.im + T(-0.5) * s.im};
    // Multiplying by i maps (re, im) to (-im, re), by -i to (im, -re); neither rounds. For x1 = 1
    // and x0 = x2 = 0, e is (1, 0), the forward r is (0, -1), and row 1 becomes -1/2 - 0.866i.
    const Complex<T> r = inverse ? Complex<T>{-e.im, e.re} : Complex<T>{e.im, -e.re};
    // v is rounded here, once, before it meets m; folding this product into the sums below would
    // change the last bits.
    const Complex<T> v{r.re * Steps<T>::root, r.im * Steps<T>::root};
    d[j] = {x0.re + s.re, x0.im + s.im};
    d[128 + j] = {m.re + v.re, m.im + v.im};
    d[256 + j] = {m.re - v.re, m.im - v.im};
  }
  return d;
}

// Stricter than ==: +0 and -0 differ, and a NaN equals itself when its bits match. The size test
// comes first so that memcmp cannot read past the shorter vector.
template <typename T>
bool bitEqual(const Vec<T>& a, const Vec<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Complex<T>)) == 0;
}

template <typename T>
void matchesReference() {
  const Vec<T> data = ffttest::RandomSignal<T>(384, 1);
  // The table need not hold roots of unity: the step is plain multiplication, and unrelated values
  // make a wrong index visible.
  const Vec<T> w = ffttest::RandomSignal<T>(384, 2);
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag ? "conjugate / inverse" : "plain / forward");
    Vec<T> d = data;
    Steps<T>::twiddle(d, w, flag);
    EXPECT_TRUE(bitEqual(d, twiddleReference(data, w, flag)));
    // Starts again from the raw data, so a failure in the twiddle step does not spill into the
    // radix-3 check.
    d = data;
    Steps<T>::radix3(d, flag);
    EXPECT_TRUE(bitEqual(d, radix3Reference(data, flag)));
  }
}

TEST(Size384Steps, MatchTheScalarOrderBitForBit) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  matchesReference<float>();
  matchesReference<double>();
}

// A column (0, 1, 0) becomes (1, -1/2 -/+ i sqrt(3)/2, -1/2 +/- i sqrt(3)/2).
template <typename T>
void thirdRoots() {
  for (bool inverse : {false, true}) {
    Vec<T> d(384, Complex<T>{0, 0});
    // A single one in row 1, column 5, gives x0 = 0, x1 = 1, x2 = 0 there.
    d[128 + 5] = {1, 0};
    Steps<T>::radix3(d, inverse);
    // With s = d = 1, m is -1/2 and v is rho times the root, so row 1 gets -root forward and +root
    // inverse. No step rounds, which is why exact equality can be asked for.
    const T r = inverse ? Steps<T>::root : -Steps<T>::root;
    EXPECT_EQ(d[5], (Complex<T>{1, 0}));
    EXPECT_EQ(d[128 + 5], (Complex<T>{-0.5, r}));
    EXPECT_EQ(d[256 + 5], (Complex<T>{-0.5, -r}));
  }
}

// Fixes the sign of each direction independently of radix3Reference; a swap made in both the
// kernel and the reference would still fail here.
TEST(Size384Steps, Radix3GivesTheThirdRootsOfUnity) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  thirdRoots<float>();
  thirdRoots<double>();
}

// Short spans leave data alone; entries past 383 and twiddles from 255 on
// are never touched; row 0 is not multiplied.
template <typename T>
void leavesAlone() {
  const Vec<T> w = ffttest::RandomSignal<T>(384, 3);
  const Vec<T> data = ffttest::RandomSignal<T>(390, 4);
  {
    // One entry short of a full transform, the closest length that must be refused.
    Vec<T> d(data.begin(), data.begin() + 383);
    const Vec<T> d0 = d;
    for (bool flag : {false, true}) {
      Steps<T>::twiddle(d, w, flag);
      Steps<T>::radix3(d, flag);
    }
    EXPECT_TRUE(bitEqual(d, d0)) << "383 entries changed";
  }
  {
    Vec<T> d = data;
    // The data is long enough here, so the table, one entry below the minimum of 255, is the sole
    // reason to return early.
    const Vec<T> shortTable(w.begin(), w.begin() + 254);
    Steps<T>::twiddle(d, shortTable, false);
    Steps<T>::twiddle(d, shortTable, true);
    EXPECT_TRUE(bitEqual(d, data)) << "twiddle of 254 entries used";
  }
  for (bool flag : {false, true}) {
    Vec<T> poisoned(w.begin(), w.begin() + 255);
    // Entries 0..254 are real and the rest NaN. A NaN that entered a product would survive into
    // the result, so the loop below exposes a use of entry 255 or later.
    poisoned.resize(384, Complex<T>{std::nan(""), std::nan("")});
    Vec<T> d = data;
    Steps<T>::twiddle(d, poisoned, flag);
    for (size_t i = 0; i < 384; ++i) ASSERT_FALSE(std::isnan(d[i].re) || std::isnan(d[i].im)) << i;
    EXPECT_EQ(std::memcmp(d.data(), data.data(), 128 * sizeof(Complex<T>)), 0) << "row 0 changed";
    // The data has 390 entries, so 6 lie beyond the transform and must keep their bytes.
    EXPECT_EQ(std::memcmp(d.data() + 384, data.data() + 384, 6 * sizeof(Complex<T>)), 0) << "past 383";
    d = data;
    Steps<T>::radix3(d, flag);
    EXPECT_EQ(std::memcmp(d.data() + 384, data.data() + 384, 6 * sizeof(Complex<T>)), 0) << "past 383";
  }
}

TEST(Size384Steps, LeaveWhatTheyDoNotOwnAlone) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  leavesAlone<float>();
  leavesAlone<double>();
}

// The two-step passes give the steps' bits one after another, out of place
// and in place; the interleaves are the transposes of the rows. Short spans
// leave dst alone; nothing past 383 is written.
template <typename T>
void passes() {
  const Vec<T> data = ffttest::RandomSignal<T>(390, 5);
  // Exactly the minimum table length, so the passes must accept it.
  const Vec<T> w = ffttest::RandomSignal<T>(255, 6);
  // 1/3 has no exact binary form, so scaling rounds, and applying it at another point of the
  // computation can show up in the bits.
  const T scale = T(1) / T(3);
  Vec<T> want(data.begin(), data.begin() + 384);
  // Forward order: butterflies first, then twiddles. The inverse below mirrors it.
  Steps<T>::radix3(want, false);
  Steps<T>::twiddle(want, w, false);
  // The 7s mark entries the pass has not written; got[384] is the first one past the transform.
  Vec<T> got(390, Complex<T>{7, 7});
  Steps<T>::first(got, data, w);
  EXPECT_TRUE(bitEqual(Vec<T>(got.begin(), got.begin() + 384), want)) << "forward pass";
  EXPECT_EQ(got[384], (Complex<T>{7, 7}));
  Vec<T> inPlace = data;
  // Source and destination are the same here, so a pass that overwrote an input before reading it
  // would give different bits.
  Steps<T>::first(inPlace, inPlace, w);
  EXPECT_TRUE(bitEqual(Vec<T>(inPlace.begin(), inPlace.begin() + 384), want)) << "forward pass in place";

  want.assign(data.begin(), data.begin() + 384);
  Steps<T>::twiddle(want, w, true);
  Steps<T>::radix3(want, true);
  // The scale comes last, as one separate product for each part, to match the rounding of the
  // combined pass.
  for (auto& v : want) v = {v.re * scale, v.im * scale};
  got.assign(390, Complex<T>{7, 7});
  Steps<T>::last(got, data, w, scale);
  EXPECT_TRUE(bitEqual(Vec<T>(got.begin(), got.begin() + 384), want)) << "inverse pass";
  EXPECT_EQ(got[384], (Complex<T>{7, 7}));
  inPlace = data;
  Steps<T>::last(inPlace, inPlace, w, scale);
  EXPECT_TRUE(bitEqual(Vec<T>(inPlace.begin(), inPlace.begin() + 384), want)) << "inverse pass in place";

  Vec<T> columns(390, Complex<T>{7, 7}), rows(390, Complex<T>{7, 7});
  Steps<T>::interleave(columns, data);
  for (size_t k1 = 0; k1 < 128; ++k1) {
    // For example k1 = 5, k2 = 2 puts data[261] at columns[17].
    for (size_t k2 = 0; k2 < 3; ++k2) ASSERT_EQ(columns[3 * k1 + k2], data[128 * k2 + k1]) << k1 << " " << k2;
  }
  EXPECT_EQ(columns[384], (Complex<T>{7, 7}));
  // The interleave has just been checked entry by entry, so getting the original rows back
  // verifies the reverse direction too.
  Steps<T>::deinterleave(rows, columns);
  EXPECT_TRUE(bitEqual(Vec<T>(rows.begin(), rows.begin() + 384), Vec<T>(data.begin(), data.begin() + 384)));
  EXPECT_EQ(rows[384], (Complex<T>{7, 7}));

  // Sources and table are long enough in these four calls; the destination of 383 entries alone
  // must stop them.
  Vec<T> shortDst(383, Complex<T>{7, 7});
  const Vec<T> shortTable(w.begin(), w.begin() + 254);
  Steps<T>::first(shortDst, data, w);
  Steps<T>::last(shortDst, data, w, scale);
  Steps<T>::interleave(shortDst, data);
  Steps<T>::deinterleave(shortDst, data);
  for (const auto& v : shortDst) ASSERT_EQ(v, (Complex<T>{7, 7})) << "383 entries written";
  // Now the destination is full length, and either the table or the source is one entry short.
  Vec<T> d(384, Complex<T>{7, 7});
  Steps<T>::first(d, data, shortTable);
  Steps<T>::last(d, data, shortTable, scale);
  // The temporary vector lives until the end of the full call expression, so the span made from it
  // stays valid throughout.
  Steps<T>::first(d, Vec<T>(data.begin(), data.begin() + 383), w);
  Steps<T>::interleave(d, Vec<T>(data.begin(), data.begin() + 383));
  for (const auto& v : d) ASSERT_EQ(v, (Complex<T>{7, 7})) << "short source or table used";
}

TEST(Size384Steps, TwoStepPassesAndInterleaves) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  passes<float>();
  passes<double>();
}

}  // namespace
}  // namespace fft::amd64::avx2
