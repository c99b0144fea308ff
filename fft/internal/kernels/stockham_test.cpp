#include "fft/internal/kernels/stockham.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;
template <typename T>
using V = std::vector<Complex<T>>;

template <typename T>
void sizes() {
  EXPECT_TRUE(stockhamForward<T>({}, {}, {}, {}));
  // n = 1: a copy; a one-entry table will do.
  {
    const V<T> x{{2, 3}}, tw{{1, 0}};
    V<T> y(1), scratch(1);
    ASSERT_TRUE(stockhamForward<T>(y, x, tw, scratch));
    EXPECT_EQ(y[0], x[0]);
  }
  // n = 2: dst[0] = a + b, dst[1] = (a - b) w[0], the product in double.
  {
    const V<T> x{{0.1f, 0.7f}, {0.3f, -0.2f}};
    const auto tw = math::ComputeTwiddleFactors<T>(2);
    V<T> y(2), scratch(2);
    ASSERT_TRUE(stockhamForward<T>(y, x, tw, scratch));
    EXPECT_EQ(y[0], (Complex<T>{x[0].re + x[1].re, x[0].im + x[1].im}));
    const double dr = static_cast<T>(x[0].re - x[1].re), di = static_cast<T>(x[0].im - x[1].im);
    const double wr = tw[0].re, wi = tw[0].im;
    EXPECT_EQ(y[1], (Complex<T>{static_cast<T>(dr * wr - di * wi), static_cast<T>(dr * wi + di * wr)}));
  }
  // Not a power of two, or a span short: false, nothing written.
  const auto x = ffttest::RandomSignal<T>(16, 1);
  const auto tw = math::ComputeTwiddleFactors<T>(16);
  struct Row {
    size_t src, dst, twiddle, scratch;
  };
  for (const Row r : {Row{6, 6, 6, 6}, Row{12, 16, 16, 16}, Row{16, 15, 16, 16}, Row{16, 16, 15, 16},
                      Row{16, 16, 16, 15}}) {
    ffttest::ExpectDeclines<T>(stockhamForward<T>, std::span<const Complex<T>>(x).first(r.src),
                               std::span<const Complex<T>>(tw).first(r.twiddle), r.dst, r.scratch);
  }
}

TEST(Stockham, SmallSizesAndDeclines) {
  sizes<float>();
  sizes<double>();
}

// Which buffer the last stage writes: with three stages (n = 8) dst when the
// spans differ and scratch, then copied, in place; with four (n = 16) the
// opposite. Either way the result is the same and scratch is the buffer the
// other stages ping-ponged through.
template <typename T>
void buffers() {
  for (size_t n : {8u, 16u, 32u}) {
    const auto x = ffttest::RandomSignal<T>(n, n);
    const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
    V<T> want(n), scratch(n);
    ASSERT_TRUE(stockhamForward<T>(want, x, tw, scratch));
    EXPECT_LT(ffttest::RelativeRMSError<T>(want, ffttest::Reference<T>(x, false)), ffttest::Tolerance<T>());
    const bool oddStages = std::countr_zero(n) % 2 == 1;
    // Out of place: scratch ends with the result only when the last stage wrote it.
    EXPECT_EQ(ffttest::BitEqual<T>(scratch, want), !oddStages) << n;
    // Entries from n/2 on are never read.
    auto upper = tw;
    for (size_t i = n / 2; i < n; ++i) upper[i] = {std::numeric_limits<T>::quiet_NaN(), 0};
    V<T> got(n);
    ASSERT_TRUE(stockhamForward<T>(got, x, upper, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(got, want)) << n;
    V<T> buf(x);
    ASSERT_TRUE(stockhamForward<T>(buf, buf, tw, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(buf, want)) << n;
    EXPECT_EQ(ffttest::BitEqual<T>(scratch, want), oddStages) << n;
  }
}

TEST(Stockham, BufferRoles) {
  buffers<float>();
  buffers<double>();
}

// The stages in their stated order, into a fresh array each: sums to the
// lower half, twiddled differences (single precision: the product in double
// from the single operands, each part rounded once) to the upper half.
template <typename T>
V<T> statedStages(const V<T>& src, const V<T>& tw) {
  const size_t n = src.size();
  V<T> in(src);
  for (size_t m = n; m >= 2; m /= 2) {
    V<T> out(n);
    const size_t half = m / 2, step = n / m;
    for (size_t k = 0; k < n / m; ++k) {
      for (size_t j = 0; j < half; ++j) {
        const Complex<T> a = in[k * m + j], b = in[k * m + half + j], w = tw[step * j];
        out[k * half + j] = {a.re + b.re, a.im + b.im};
        const Complex<T> d{a.re - b.re, a.im - b.im};
        if constexpr (sizeof(T) == 4) {
          const double dr = d.re, di = d.im, wr = w.re, wi = w.im;
          out[n / 2 + k * half + j] = {static_cast<float>(dr * wr - di * wi), static_cast<float>(dr * wi + di * wr)};
        } else {
          out[n / 2 + k * half + j] = {d.re * w.re - d.im * w.im, d.re * w.im + d.im * w.re};
        }
      }
    }
    in = out;
  }
  return in;
}

template <typename T>
void statedOrder() {
  for (size_t n = 2; n <= 8192; n *= 2) {
    const auto x = ffttest::RandomSignal<T>(n, 50 + n);
    auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(n));
    tw[0] = {T(0.5), T(0.25)};  // entry 0 multiplies the first difference of every block
    V<T> y(n), scratch(n);
    ASSERT_TRUE(stockhamForward<T>(y, x, tw, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(y, statedStages<T>(x, tw))) << n;
  }
}

TEST(Stockham, StatedOrderBitForBit) {
  statedOrder<float>();
  statedOrder<double>();
}

TEST(Stockham, TheKernelReferences) {
  EXPECT_EQ(ForwardStockhamComplex64, &forwardStockhamComplex64);
  EXPECT_EQ(ForwardStockhamComplex128, &forwardStockhamComplex128);
}

}  // namespace
}  // namespace fft::kernels
