// The AVX2 radix-4 codelets beyond the contract: sizes, prepared tables,
// group indices, fused against plain, round trips and the refusals of their
// wrappers.
#include "fft/internal/kernels/radix4_avx2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/codelet_cases_test.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;
template <typename T>
using Vec = std::vector<Complex<T>>;

using testcases::pick;

template <typename T>
struct Radix4 {
  static constexpr auto forward = FFT_PICK(T, forwardRadix4AVX2);
  static constexpr auto inverse = FFT_PICK(T, inverseRadix4AVX2);
  static constexpr auto forwardFused = FFT_PICK(T, forwardRadix4AVX2Fused);
  static constexpr auto inverseFused = FFT_PICK(T, inverseRadix4AVX2Fused);
  static constexpr auto twiddleSize = pick<T>(twiddleSizeRadix4AVX2, twiddleSizeRadix4AVX2Complex128);
  static constexpr auto prepare = pick<T>(prepareTwiddleRadix4AVX2, prepareTwiddleRadix4AVX2Complex128);
  static Vec<T> table(int64_t n, bool inverse) {
    Vec<T> t(static_cast<size_t>(n + 4));
    prepare(n, inverse, t);
    return t;
  }
};

TEST(Radix4AVX2, SizesAndTwiddleSizes) {
  struct Row {
    int64_t n, limit, twiddle;
  };
  const Row rows[] = {{16, 16, 20},       {32, 16, 36},          {64, 64, 68},  {128, 64, 132},
                      {4096, 4096, 4100}, {65536, 65536, 65540}, {8, 0, 0},     {48, 0, 0},
                      {0, 0, 0},          {-16, 0, 0},           {131072, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    const Radix4AVX2Size s = radix4AVX2Limit(r.n);
    EXPECT_EQ(s.ok, r.twiddle != 0);
    EXPECT_EQ(s.limit, r.limit);
    EXPECT_EQ(twiddleSizeRadix4AVX2(r.n), r.twiddle);
    EXPECT_EQ(twiddleSizeRadix4AVX2Complex128(r.n), r.twiddle);
  }
}

// The prepared table, entry by entry, from the layout: per stage of span m
// three runs of m/4 factors w(r j n/m), then n/2 factors w(j) when log2 n is
// odd, then zeros up to n + 3.
template <typename T>
void preparedLayout() {
  for (int64_t n : {16, 32, 128, 1024, 2048}) {
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << (inverse ? " inverse" : " forward"));
      const Vec<T> got = Radix4<T>::table(n, inverse);
      const double turn = (inverse ? 2.0 : -2.0) * std::numbers::pi;
      Vec<T> want;
      const auto w = [&](int64_t e) {
        const double a = (static_cast<double>(e) * turn) / static_cast<double>(n);
        want.push_back({static_cast<T>(std::cos(a)), static_cast<T>(std::sin(a))});
      };
      const int64_t limit = radix4AVX2Limit(n).limit;
      for (int64_t m = 16; m <= limit; m *= 4) {
        for (int64_t r = 1; r <= 3; ++r) {
          for (int64_t j = 0; j < m / 4; ++j) w((r * j * (n / m)) % n);
        }
      }
      if (limit < n) {
        for (int64_t j = 0; j < n / 2; ++j) w(j);
      }
      EXPECT_EQ(static_cast<int64_t>(want.size()), n - 4);
      want.resize(static_cast<size_t>(n + 4), Complex<T>{0, 0});
      EXPECT_TRUE(ffttest::BitEqual<T>(got, want));
    }
  }
}

TEST(Radix4AVX2, PreparedTableFollowsTheStages) {
  preparedLayout<float>();
  preparedLayout<double>();
}

// n + 3 entries: nothing written; more than n + 4: the rest left as it was.
template <typename T>
void preparedBounds() {
  const Complex<T> mark{7, 7};
  Vec<T> shortTable(35, mark);
  Radix4<T>::prepare(32, false, shortTable);
  EXPECT_TRUE(ffttest::BitEqual<T>(shortTable, Vec<T>(35, mark)));
  Vec<T> longTable(40, mark);
  Radix4<T>::prepare(32, false, longTable);
  Vec<T> want = Radix4<T>::table(32, false);
  want.resize(40, mark);
  EXPECT_TRUE(ffttest::BitEqual<T>(longTable, want));
  Vec<T> invalid(60, mark);
  Radix4<T>::prepare(48, false, invalid);
  EXPECT_TRUE(ffttest::BitEqual<T>(invalid, Vec<T>(60, mark)));
}

TEST(Radix4AVX2, PrepareWritesOnlyItsTable) {
  preparedBounds<float>();
  preparedBounds<double>();
}

TEST(Radix4AVX2, GroupIndices) {
  const auto list = [](std::span<const int32_t> s) { return std::vector<int32_t>(s.begin(), s.end()); };
  EXPECT_EQ(list(radix4GroupIndices(32)), (std::vector<int32_t>{0, 2, 4, 6, 1, 3, 5, 7}));
  EXPECT_EQ(list(radix4GroupIndices(64)).size(), 16u);
  EXPECT_EQ(list(radix4GroupIndices(64).first(8)), (std::vector<int32_t>{0, 4, 8, 12, 1, 5, 9, 13}));
  for (int64_t n = 16; n <= 65536; n *= 2) {
    const auto g = radix4GroupIndices(n);
    ASSERT_EQ(static_cast<int64_t>(g.size()), n / 4);
    EXPECT_EQ(g.data(), radix4GroupIndices(n).data()) << "built once";
    std::vector<bool> seen(g.size());
    for (int32_t e : g) {
      ASSERT_TRUE(e >= 0 && e < n / 4);
      seen[static_cast<size_t>(e)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), n / 4) << n;
    // The order inverts the indices.
    const auto order = radix4GroupOrder(n);
    ASSERT_EQ(order.size(), g.size()) << n;
    for (size_t t = 0; t < order.size(); ++t) ASSERT_EQ(g[static_cast<size_t>(order[t])], static_cast<int32_t>(t));
  }
}

// A size the codelets do not take gives an empty table and leaves the slot
// it shares with a size they take alone (CTest runs each test in a process of
// its own, so slot 13 is still unbuilt here); n = 0 and more than 16 trailing
// zero bits are index errors.
TEST(Radix4AVX2, GroupIndicesOfOtherSizes) {
  EXPECT_TRUE(radix4GroupIndices(24).empty());       // slot 3
  EXPECT_TRUE(radix4GroupOrder(24).empty());
  EXPECT_TRUE(radix4GroupIndices(3 << 13).empty());  // slot 13, before 8192 is asked for
  EXPECT_EQ(radix4GroupIndices(8192).size(), 2048u);
  EXPECT_TRUE(radix4GroupIndices(-16).empty());
  EXPECT_THROW(radix4GroupIndices(0), fftypes::FatalError);
  EXPECT_THROW(radix4GroupIndices(int64_t{1} << 17), fftypes::FatalError);
}

// Fused and plain agree bit for bit; forward then inverse returns the input.
template <typename T>
void fusedAndRoundTrip() {
  for (int64_t n = 16; n <= 65536; n *= 2) {
    SCOPED_TRACE(n);
    const size_t un = static_cast<size_t>(n);
    const Vec<T> src = ffttest::RandomSignal<T>(un, 21 + un);
    const Vec<T> fw = Radix4<T>::table(n, false), iw = Radix4<T>::table(n, true);
    Vec<T> a(un), b(un), back(un), scratch(un);
    ASSERT_TRUE(Radix4<T>::forward(a, src, fw, scratch));
    ASSERT_TRUE(Radix4<T>::forwardFused(b, src, fw, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(a, b)) << "forward";
    ASSERT_TRUE(Radix4<T>::inverse(back, a, iw, scratch));
    ASSERT_TRUE(Radix4<T>::inverseFused(b, a, iw, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(back, b)) << "inverse";
    std::vector<ffttest::Exact> want(un);
    for (size_t i = 0; i < un; ++i) want[i] = {src[i].re, src[i].im};
    EXPECT_LT(ffttest::RelativeRMSError<T>(back, want), ffttest::Tolerance<T>());
  }
}

TEST(Radix4AVX2, FusedEqualsPlainAndRoundTrips) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  fusedAndRoundTrip<float>();
  fusedAndRoundTrip<double>();
}

// What the wrappers refuse before the driver runs: sizes, a twiddle table of
// n + 3 (n + 4 passes), a twiddle table inside dst or scratch.
template <typename T>
void refusals() {
  const Complex<T> mark{5, 5};
  for (int64_t n : {8, 48, 131072}) {
    SCOPED_TRACE(n);
    const size_t un = static_cast<size_t>(n);
    const Vec<T> src(un, Complex<T>{1, 0}), tw(un + 4);
    Vec<T> dst(un, mark), scratch(un, mark);
    EXPECT_FALSE(Radix4<T>::forward(dst, src, tw, scratch));
    EXPECT_FALSE(Radix4<T>::inverseFused(dst, src, tw, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(dst, Vec<T>(un, mark)));
  }
  for (int64_t n : {16, 32, 4096}) {
    SCOPED_TRACE(n);
    const size_t un = static_cast<size_t>(n);
    const Vec<T> src = ffttest::RandomSignal<T>(un, 5);
    Vec<T> tw = Radix4<T>::table(n, false);
    Vec<T> dst(un, mark), scratch(un, mark);
    EXPECT_FALSE(Radix4<T>::forward(dst, src, std::span<const Complex<T>>(tw).first(un + 3), scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(dst, Vec<T>(un, mark)));
    EXPECT_TRUE(Radix4<T>::forward(dst, src, tw, scratch));
    // The table lying in dst or in scratch would be overwritten mid-transform.
    Vec<T> joined(2 * un + 4);
    std::copy(tw.begin(), tw.end(), joined.begin() + static_cast<std::ptrdiff_t>(un));
    const Vec<T> joined0 = joined;
    const std::span<Complex<T>> all(joined);
    EXPECT_FALSE(Radix4<T>::forward(all.subspan(1, un), src, all.subspan(un, un + 4), scratch));
    EXPECT_FALSE(Radix4<T>::forward(dst, src, all.subspan(un, un + 4), all.subspan(un - 1, un)));
    EXPECT_TRUE(ffttest::BitEqual<T>(joined, joined0));
    EXPECT_TRUE(Radix4<T>::forward(all.first(un), src, all.subspan(un, un + 4), scratch));
  }
}

TEST(Radix4AVX2, WrappersRefuseBeforeTheDriver) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  refusals<float>();
  refusals<double>();
}

// Small sizes against the DFT (n = 16: the first stage and one span-16
// stage; n = 32: a radix-2 stage after span 16), and the inverse given the
// forward table does not invert.
template <typename T>
void smallSizesAndDirections() {
  for (int64_t n : {16, 32}) {
    SCOPED_TRACE(n);
    const size_t un = static_cast<size_t>(n);
    const Vec<T> src = ffttest::RandomSignal<T>(un, 31);
    Vec<T> dst(un), scratch(un);
    ASSERT_TRUE(Radix4<T>::inverse(dst, src, Radix4<T>::table(n, true), scratch));
    EXPECT_LT(ffttest::RelativeRMSError<T>(dst, ffttest::Reference<T>(src, true)), ffttest::Tolerance<T>());
    ASSERT_TRUE(Radix4<T>::inverse(dst, src, Radix4<T>::table(n, false), scratch));
    EXPECT_GT(ffttest::RelativeRMSError<T>(dst, ffttest::Reference<T>(src, true)), 0.1);
    Vec<T> impulse(un, Complex<T>{0, 0});
    impulse[0] = {1, 0};
    ASSERT_TRUE(Radix4<T>::forward(dst, impulse, Radix4<T>::table(n, false), scratch));
    for (const auto& v : dst) EXPECT_EQ(v, (Complex<T>{1, 0}));
  }
}

TEST(Radix4AVX2, SmallSizesAndDirections) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  smallSizesAndDirections<float>();
  smallSizesAndDirections<double>();
}

}  // namespace
}  // namespace fft::kernels
