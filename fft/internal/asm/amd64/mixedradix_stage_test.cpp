/*
 * Checks the AVX2 stage kernels for radix 3, 5, 7 and 11 in both precisions. A scalar model
 * repeats their arithmetic in the same order, so results are compared bit for bit, out of place
 * and in place. A second check compares whole columns with plain DFTs within a tolerance, which
 * ties the numbers to the mathematics and not only to the model. The rest covers calls with one
 * span an element short and the root indices of radix 11. Input m of column j lies at j + m *
 * span, and each column is one butterfly.
 */
#include "fft/internal/asm/amd64/mixedradix_stage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/ffttest/scalar_ops.h"
#include "fft/internal/math/math.h"

namespace fft::amd64 {
namespace {

using fftypes::Complex;
template <typename T>
using V = std::vector<Complex<T>>;

template <typename T>
using StageFunc = void (*)(std::span<Complex<T>>, std::span<const Complex<T>>, std::span<const Complex<T>>, int64_t, bool);

// The kernel of a radix, with the precision told from sizeof(T). Radix 11 is the default branch,
// so a value outside the radices list would get that kernel too.
template <typename T>
StageFunc<T> kernel(int radix) {
  if constexpr (sizeof(T) == 4) {
    switch (radix) {
      case 3: return MixedRadixStage3Complex64AVX2;
      case 5: return MixedRadixStage5Complex64AVX2;
      case 7: return MixedRadixStage7Complex64AVX2;
      default: return MixedRadixStage11Complex64AVX2;
    }
  } else {
    switch (radix) {
      case 3: return MixedRadixStage3Complex128AVX2;
      case 5: return MixedRadixStage5Complex128AVX2;
      case 7: return MixedRadixStage7Complex128AVX2;
      default: return MixedRadixStage11Complex128AVX2;
    }
  }
}

// The stage's cosine or sine constants at the precision of T. The tables start at root 1, so an
// index from rootFor is lowered by one before use.
template <typename T, int R>
const T* roots(bool sine) {
  if constexpr (sizeof(T) == 4) {
    return sine ? StageRoots<R>::sin32 : StageRoots<R>::cos32;
  } else {
    return sine ? StageRoots<R>::sin64 : StageRoots<R>::cos64;
  }
}

// The stage written out element by element with std::fma where the kernels
// fuse, over the columns the kernels cover.
template <typename T, int R>
void referenceStage(V<T>& dst, const V<T>& in, const V<T>& table, int64_t span, bool inverse, int64_t covered) {
  // Inputs m and R - m share a cosine and have opposite sines, so the R - 1 twiddled inputs fold
  // into h sums and h differences. R = 7 gives the pairs (1,6), (2,5) and (3,4).
  constexpr int h = (R - 1) / 2;
  const T* c = roots<T, R>(false);
  const T* s = roots<T, R>(true);
  const auto at = [span](int64_t j, int m) { return static_cast<size_t>(j + m * span); };
  for (int64_t j = 0; j < covered; ++j) {
    std::array<Complex<T>, R> x;
    x[0] = in[at(j, 0)];
    for (int m = 1; m < R; ++m) {
      const Complex<T> w = table[at(j, m)], v = in[at(j, m)];
      x[m] = ffttest::fusedMul(w, v);
    }
    std::array<Complex<T>, h + 1> a, b;
    for (int m = 1; m <= h; ++m) {
      a[m] = {x[m].re + x[R - m].re, x[m].im + x[R - m].im};
      b[m] = {x[m].re - x[R - m].re, x[m].im - x[R - m].im};
    }
    Complex<T> out0;
    // Radix 5 adds the pair sums first and x[0] last, the other radices start from x[0].
    // Floating-point addition is not associative, so this order settles the last bit.
    if (R == 5) {
      out0 = {(a[1].re + a[2].re) + x[0].re, (a[1].im + a[2].im) + x[0].im};
    } else {
      out0 = x[0];
      for (int m = 1; m <= h; ++m) out0 = {out0.re + a[m].re, out0.im + a[m].im};
    }
    for (int k = 1; k <= h; ++k) {
      // The part that outputs k and R - k share: x[0] plus each a[m] times a cosine, one fused
      // step per pair in rising m. The cosine is even, so the negated flag plays no role here.
      Complex<T> mk = x[0];
      for (int m = 1; m <= h; ++m) {
        const T cm = c[rootFor(R, k, m).index - 1];
        mk = {std::fma(a[m].re, cm, mk.re), std::fma(a[m].im, cm, mk.im)};
      }
      // For m = 1 the root is k itself, with no sign change. This first product is rounded on its
      // own and the later ones are fused onto it.
      Complex<T> tk = {b[1].re * s[k - 1], b[1].im * s[k - 1]};
      for (int m = 2; m <= h; ++m) {
        const RootUse use = rootFor(R, k, m);
        const T sm = use.negated ? -s[use.index - 1] : s[use.index - 1];
        tk = {std::fma(b[m].re, sm, tk.re), std::fma(b[m].im, sm, tk.im)};
      }
      // Multiplies tk by -i forward and +i inverse, a swap of parts and one sign change without
      // rounding. Outputs k and R - k then differ only in the sign of vk.
      const Complex<T> vk = inverse ? Complex<T>{-tk.im, tk.re} : Complex<T>{tk.im, -tk.re};
      dst[at(j, k)] = {mk.re + vk.re, mk.im + vk.im};
      dst[at(j, R - k)] = {mk.re - vk.re, mk.im - vk.im};
    }
    dst[at(j, 0)] = out0;
  }
}

template <typename T>
void reference(int radix, V<T>& dst, const V<T>& in, const V<T>& table, int64_t span, bool inverse, int64_t covered) {
  switch (radix) {
    case 3: return referenceStage<T, 3>(dst, in, table, span, inverse, covered);
    case 5: return referenceStage<T, 5>(dst, in, table, span, inverse, covered);
    case 7: return referenceStage<T, 7>(dst, in, table, span, inverse, covered);
    default: return referenceStage<T, 11>(dst, in, table, span, inverse, covered);
  }
}

// The callers' stage table: row m, column j holds exp(-+2 pi i m j / n).
template <typename T>
V<T> stageTable(int radix, int64_t span, bool inverse) {
  // The largest factor index, (radix - 1) * (span - 1), stays below n. For radix 3 and span 8, row
  // 2 column 7 takes factor 14 of 24 and lands at entry 23. Row 0 keeps its ones.
  const int64_t n = radix * span;
  const auto f = math::ComputeTwiddleFactors<T>(n);
  V<T> t(static_cast<size_t>(n), Complex<T>{1, 0});
  for (int m = 1; m < radix; ++m) {
    for (int64_t j = 0; j < span; ++j) {
      const Complex<T> w = f[static_cast<size_t>(m * j)];
      t[static_cast<size_t>(m * span + j)] = {w.re, inverse ? -w.im : w.im};
    }
  }
  return t;
}

const int radices[] = {3, 5, 7, 11};
// Chosen around the vector widths of 4 complex floats and 2 complex doubles: shorter than a
// vector, exact multiples, and lengths that leave columns over.
const int64_t spans[] = {1, 2, 3, 4, 5, 7, 8, 13, 33};

template <typename T>
void checkAgainstReference() {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  const int64_t width = sizeof(T) == 4 ? 4 : 2;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (int radix : radices) {
    for (int64_t span : spans) {
      for (bool inverse : {false, true}) {
        SCOPED_TRACE(testing::Message() << "radix " << radix << " span " << span << (inverse ? " inverse" : " forward"));
        const size_t n = static_cast<size_t>(radix * span);
        // Only whole vectors count: span 7 covers 4 columns for float and 6 for double. Span 1
        // covers none, and dst must then come back unchanged.
        const int64_t covered = span / width * width;
        const V<T> in = ffttest::RandomSignal<T>(n, 1000 * radix + span);
        V<T> table = ffttest::RandomSignal<T>(n, 7 + n);
        // A NaN taken from row 0 would spread into the outputs and break the comparison.
        for (int64_t j = 0; j < span; ++j) table[static_cast<size_t>(j)] = {nan, nan};  // row 0 is never read
        V<T> dst = ffttest::RandomSignal<T>(n + 2, 99);  // past the rows and uncovered columns stay
        V<T> want = dst;
        reference<T>(radix, want, in, table, span, inverse, covered);
        kernel<T>(radix)(std::span(dst).first(n), in, table, span, inverse);
        EXPECT_TRUE(ffttest::BitEqual<T>(dst, want));

        // In place: the same bits.
        V<T> buf = in;
        kernel<T>(radix)(buf, buf, table, span, inverse);
        V<T> wantInPlace = in;
        // The model reads the separate input, so its own writes cannot feed back. Columns past
        // covered keep their input values in both buffers.
        reference<T>(radix, wantInPlace, in, table, span, inverse, covered);
        EXPECT_TRUE(ffttest::BitEqual<T>(buf, wantInPlace)) << "in place";
      }
    }
  }
}

TEST(MixedRadixStageKernels, MatchTheFusedReference64) { checkAgainstReference<float>(); }
TEST(MixedRadixStageKernels, MatchTheFusedReference128) { checkAgainstReference<double>(); }

// With the callers' table every covered column is the R-point DFT of the
// twiddled column, unscaled.
template <typename T>
void checkColumnsAreDFTs() {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  // A multiple of both vector widths, so no column is left out.
  const int64_t span = 8;
  for (int radix : radices) {
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(testing::Message() << "radix " << radix << (inverse ? " inverse" : " forward"));
      const size_t n = static_cast<size_t>(radix * span);
      const V<T> in = ffttest::RandomSignal<T>(n, 5 + radix);
      const V<T> table = stageTable<T>(radix, span, inverse);
      V<T> dst(n);
      kernel<T>(radix)(dst, in, table, span, inverse);
      for (int64_t j = 0; j < span; ++j) {
        V<T> column(static_cast<size_t>(radix)), got(static_cast<size_t>(radix));
        for (int m = 0; m < radix; ++m) {
          const size_t at = static_cast<size_t>(j + m * span);
          column[static_cast<size_t>(m)] = math::Mul(in[at], table[at]);
          got[static_cast<size_t>(m)] = dst[at];
        }
        auto want = ffttest::Reference<T>(column, inverse);
        if (inverse) {
          // The stage is unscaled while the reference inverse carries a factor 1 / radix, which
          // this multiplication takes out.
          for (auto& v : want) v = {v.re * radix, v.im * radix};
        }
        EXPECT_LT(ffttest::RelativeRMSError<T>(got, want), ffttest::Tolerance<T>()) << "column " << j;
      }
    }
  }
}

TEST(MixedRadixStageKernels, ColumnsAreUnscaledDFTs64) { checkColumnsAreDFTs<float>(); }
TEST(MixedRadixStageKernels, ColumnsAreUnscaledDFTs128) { checkColumnsAreDFTs<double>(); }

template <typename T>
void checkShortSpansUntouched() {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  for (int radix : radices) {
    const int64_t span = 8;
    const size_t n = static_cast<size_t>(radix * span);
    const V<T> full = ffttest::RandomSignal<T>(n, 17);
    // Each round cuts one span by a single element: 0 is dst, 1 the input, 2 the table. The other
    // arguments fit, so that one length decides the outcome.
    for (int shortOne = 0; shortOne < 3; ++shortOne) {
      SCOPED_TRACE(testing::Message() << "radix " << radix << " span " << shortOne << " short");
      V<T> dst = ffttest::RandomSignal<T>(n, 18);
      const V<T> before = dst;
      const std::span<const Complex<T>> in(full), tab(full);
      kernel<T>(radix)(shortOne == 0 ? std::span(dst).first(n - 1) : std::span(dst), shortOne == 1 ? in.first(n - 1) : in,
                       shortOne == 2 ? tab.first(n - 1) : tab, span, false);
      EXPECT_TRUE(ffttest::BitEqual<T>(dst, before));
    }
  }
}

TEST(MixedRadixStageKernels, ShortSpansAreLeftAlone64) { checkShortSpansUntouched<float>(); }
TEST(MixedRadixStageKernels, ShortSpansAreLeftAlone128) { checkShortSpansUntouched<double>(); }

TEST(MixedRadixStageKernels, RadixElevenPattern) {
  // Cosine index and signed sine index of output k against pair m.
  const int want[5][5] = {{1, 2, 3, 4, 5}, {2, 4, -5, -3, -1}, {3, -5, -2, 1, 4}, {4, -3, 1, 5, -2}, {5, -1, 4, -2, 3}};
  for (int k = 1; k <= 5; ++k) {
    for (int m = 1; m <= 5; ++m) {
      // The product k * m is reduced modulo 11, and a remainder above 5 is mirrored to 11 minus
      // itself with the sine negated. For k = 2, m = 3 the remainder 6 becomes index 5 with a
      // minus sign, the -5 in the second row.
      const RootUse u = rootFor(11, k, m);
      EXPECT_EQ(u.negated ? -u.index : u.index, want[k - 1][m - 1]) << k << " " << m;
    }
  }
}

}  // namespace
}  // namespace fft::amd64
