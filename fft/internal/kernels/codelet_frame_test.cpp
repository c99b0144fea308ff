/*
 * Holds the shared codelet helpers to reference results: the radix-4 butterfly forms must agree
 * bit for bit, the compile-time index orders must equal the permutations computed at run time, and
 * the scaling and work-buffer helpers must keep their edge cases. The first two checks are
 * templates that the test bodies instantiate per element type or per size. Each test builds its
 * own data, so they share no state.
 */
#include "fft/internal/kernels/codelet_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {
namespace {

// Compares bytes, not values: +0 and -0 count as different, and a NaN matches a NaN with the same
// bits.
template <typename T>
bool same(Complex<T> a, Complex<T> b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename T>
void radix4MatchesGenericButterflies() {
  const auto x = ffttest::RandomSignal<T>(400, 7);
  for (size_t i = 0; i + 4 <= x.size(); i += 4) {
    const auto f = butterfly4<T, false>(x[i], x[i + 1], x[i + 2], x[i + 3]);
    const auto g = butterfly4Forward(x[i], x[i + 1], x[i + 2], x[i + 3]);
    const auto fi = butterfly4<T, true>(x[i], x[i + 1], x[i + 2], x[i + 3]);
    const auto gi = butterfly4Inverse(x[i], x[i + 1], x[i + 2], x[i + 3]);
    Complex<T> y[4], yi[4];
    frame::radix4Into<T, false>(x[i], x[i + 1], x[i + 2], x[i + 3], y[0], y[1], y[2], y[3]);
    frame::radix4Into<T, true>(x[i], x[i + 1], x[i + 2], x[i + 3], yi[0], yi[1], yi[2], yi[3]);
    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(same(f[k], g[k]));
      ASSERT_TRUE(same(fi[k], gi[k]));
      ASSERT_TRUE(same(y[k], g[k]));
      ASSERT_TRUE(same(yi[k], gi[k]));
    }
  }
}

TEST(CodeletFrame, Radix4IsTheGenericButterfly) {
  radix4MatchesGenericButterflies<float>();
  radix4MatchesGenericButterflies<double>();
}

template <size_t N>
void expectOrders() {
  const auto r4 = frame::radix4Order<N>();
  const auto want4 = math::ComputePermutationIndices(N, 4);
  ASSERT_EQ(want4.size(), N);
  for (size_t i = 0; i < N; ++i) ASSERT_EQ(r4[i], want4[i]) << N << " slot " << i;
  const auto r2 = frame::bitReversedOrder<N>();
  const auto want2 = math::ComputePermutationIndices(N, 2);
  for (size_t i = 0; i < N; ++i) ASSERT_EQ(r2[i], want2[i]) << N << " slot " << i;
}

// The sizes mix powers of four (4, 16, 256) with twice a power of four (8, 32, 128, 512), which
// radix-4 digits alone cannot cover.
TEST(CodeletFrame, CompileTimeOrdersFollowThePermutationRules) {
  expectOrders<4>();
  expectOrders<8>();
  expectOrders<16>();
  expectOrders<32>();
  expectOrders<128>();
  expectOrders<256>();
  expectOrders<512>();
}

TEST(CodeletFrame, ScalingForms) {
  const float inf = std::numeric_limits<float>::infinity();
  const Complex<float> v{inf, 0.0f};
  const auto c = frame::scaleComplex(v, 0.25f);
  EXPECT_EQ(c.re, inf);
  EXPECT_TRUE(std::isnan(c.im));  // inf * 0 is really formed
  // Here each part is multiplied by the real factor, 0 * 0.25 = 0, so the two forms are not
  // interchangeable for infinite input.
  const auto p = bfly::scale(0.25f, v);
  EXPECT_EQ(p.re, inf);
  EXPECT_EQ(p.im, 0.0f);
  // Both reciprocals are powers of two, 2^-16 and 2^-15, so exact equality is the right test.
  EXPECT_EQ(frame::inverseScale<double>(65536), 0.0000152587890625);
  EXPECT_EQ(frame::inverseScale<float>(32768), 0.000030517578125f);
}

TEST(CodeletFrame, WorkBufferRules) {
  std::vector<Complex<double>> a(16), b(16), s(16);
  std::span<Complex<double>> dst(a);
  EXPECT_EQ(frame::work<double>(dst, std::span<const Complex<double>>(a).first(8), s), s.data());
  EXPECT_EQ(frame::work<double>(dst, b, s), a.data());
  // Same start but 8 elements against 16: work goes by the first element, while this form also
  // wants equal lengths before it turns to scratch.
  EXPECT_EQ(frame::workSameSpan<double>(dst, std::span<const Complex<double>>(a).first(8), s), a.data());
  EXPECT_EQ(frame::workSameSpan<double>(dst, a, s), s.data());
}

}  // namespace
}  // namespace fft::kernels
