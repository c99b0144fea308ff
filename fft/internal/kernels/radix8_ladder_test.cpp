/*
 * Holds the radix-8 ladder to independent sources: the plain twiddle table, the digit-reversal
 * permutations of the math library, a reference transform, and a second ladder spelled out loop by
 * loop. Thin wrappers choose the float or double entry points, so one templated body checks both
 * precisions. A transform check first prepares a table for its own size and direction, then hands
 * it to the codelet together with dst, src and scratch. Results must match bit for bit where the
 * same arithmetic is expected, and stay within a tolerance where they are compared with the
 * reference transform.
 */
#include "fft/internal/kernels/radix8_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;
template <typename T>
using V = std::vector<Complex<T>>;

// The untaken branch is discarded at compile time because T decides it; as a plain if, its span of
// the other precision would not compile.
template <typename T>
void prepare(int64_t n, bool inverse, std::span<Complex<T>> dst) {
  if constexpr (std::is_same_v<T, float>) {
    prepareTwiddleRadix8Complex64(n, inverse, dst);
  } else {
    prepareTwiddleRadix8Complex128(n, inverse, dst);
  }
}

template <typename T>
bool ladder(bool inverse, std::span<Complex<T>> dst, std::span<const Complex<T>> src,
            std::span<const Complex<T>> tw, std::span<Complex<T>> scratch) {
  if constexpr (std::is_same_v<T, float>) {
    return inverse ? inverseRadix8Complex64(dst, src, tw, scratch) : forwardRadix8Complex64(dst, src, tw, scratch);
  } else {
    return inverse ? inverseRadix8Complex128(dst, src, tw, scratch) : forwardRadix8Complex128(dst, src, tw, scratch);
  }
}

// The 9s are overwritten only if the preparation really writes, so an entry it skipped, in the
// zeroed end too, shows up when the table is compared.
template <typename T>
V<T> prepared(int64_t n, bool inverse) {
  V<T> t(static_cast<size_t>(twiddleSizeRadix8(n)), Complex<T>{9, 9});
  prepare<T>(n, inverse, t);
  return t;
}

TEST(Radix8Ladder, SizeClassification) {
  struct Row {
    int64_t n, limit, tail;
  };
  // In each row limit * tail gives n back with the largest power of 8 that fits: 256 = 64 * 4,
  // while 512 is itself 8 cubed and has tail 1.
  const Row rows[] = {{8, 8, 1},      {16, 8, 2},      {32, 8, 4},       {64, 64, 1},      {128, 64, 2},
                      {256, 64, 4},   {512, 512, 1},   {1024, 512, 2},   {2048, 512, 4},   {4096, 4096, 1},
                      {8192, 4096, 2}, {16384, 4096, 4}, {32768, 32768, 1}, {65536, 32768, 2}};
  for (const Row& r : rows) {
    const Radix8Size s = radix8Limit(r.n);
    EXPECT_TRUE(s.ok) << r.n;
    EXPECT_EQ(s.limit, r.limit) << r.n;
    EXPECT_EQ(s.tail, r.tail) << r.n;
    EXPECT_EQ(twiddleSizeRadix8(r.n), r.n + 8);
  }
  // Covers each way to be refused: below 8, above 65536, negative, and 12 and 96, which are
  // multiples of 4 but not powers of two.
  for (int64_t n : {0, 1, 2, 4, 12, 96, 131072, -8}) {
    EXPECT_FALSE(radix8SizeOK(n)) << n;
    EXPECT_EQ(twiddleSizeRadix8(n), 0) << n;
  }
}

// The stage runs are entries d j (n / 8m) of the plain table, the tail runs
// entries d j; the last 16 entries stay zero. The inverse holds conjugates.
template <typename T>
void layout() {
  for (int64_t n : {8, 16, 32, 64, 128, 256, 512, 4096, 16384}) {
    const auto plain = math::ComputeTwiddleFactors<T>(n);
    const Radix8Size s = radix8Limit(n);
    V<T> want;
    // Runs only while a further radix-8 stage fits into limit, so limits of 8 give no stage runs
    // at all. For n = 128 the span 8 passes (64 <= 64) and the span 64 does not.
    for (int64_t m = 8; 8 * m <= s.limit; m *= 8) {
      for (int64_t d = 1; d < 8; ++d) {
        // The stride n / 8m turns an angle over 8m into one over n. The largest index, 7 (m - 1) n
        // / 8m, stays below n, so no wrap-around is needed.
        for (int64_t j = 0; j < m; ++j) want.push_back(plain[static_cast<size_t>(d * j * (n / (8 * m)))]);
      }
    }
    for (int64_t d = 1; d < s.tail; ++d) {
      for (int64_t j = 0; j < n / s.tail; ++j) want.push_back(plain[static_cast<size_t>(d * j)]);
    }
    // The stage runs add up to limit - 8 and the tail runs to n - limit. For n = 128 that is 56 +
    // 64 = 120.
    ASSERT_EQ(static_cast<int64_t>(want.size()), n - 8) << n;
    want.resize(static_cast<size_t>(n + 8), Complex<T>{0, 0});
    EXPECT_TRUE(ffttest::BitEqual<T>(prepared<T>(n, false), want)) << n;
    for (auto& w : want) w = math::Conj(w);
    const auto inv = prepared<T>(n, true);
    // Compared by value and not by bits: conjugating a zero imaginary part gives -0, which equals
    // +0 but has another bit pattern.
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(inv[i], want[i]) << n << " entry " << i;
  }
  // n = 128: a span-8 stage with exponents d j 2 over 128, then one radix-2
  // run of exp(-2 pi i j / 128).
  const auto t = prepared<T>(128, false);
  const auto plain = math::ComputeTwiddleFactors<T>(128);
  // Runs start at d = 1, so d = 4 is the fourth run and begins at entry 3 * 8 = 24.
  EXPECT_EQ(t[8 * 3 + 5], plain[4 * 5 * 2]);  // run d = 4, entry 5
  EXPECT_EQ(t[56 + 63], plain[63]);
  EXPECT_EQ(t[120], (Complex<T>{0, 0}));
}

TEST(Radix8Ladder, PreparedTwiddleLayout) {
  layout<float>();
  layout<double>();
}

TEST(Radix8Ladder, PreparationLeavesBadRequestsAlone) {
  V<double> t(71, Complex<double>{5, 5});
  prepareTwiddleRadix8Complex128(64, false, t);  // one short
  for (const auto& v : t) EXPECT_EQ(v, (Complex<double>{5, 5}));
  // 200 entries are more than 96 + 8, so only the size can be the reason that nothing is written
  // here.
  V<float> u(200, Complex<float>{5, 5});
  prepareTwiddleRadix8Complex64(96, false, u);
  for (const auto& v : u) EXPECT_EQ(v, (Complex<float>{5, 5}));
}

TEST(Radix8Ladder, GroupIndices) {
  const auto g512 = radix8GroupIndices(512);
  ASSERT_EQ(g512.size(), 64u);
  // Swaps the two octal digits of g: group 10 is octal 12, which becomes octal 21, so its first
  // input is 17.
  for (int g = 0; g < 64; ++g) EXPECT_EQ(g512[static_cast<size_t>(g)], 8 * (g % 8) + g / 8);
  // Taking begin and end from two separate calls gives one range only because both calls return
  // the same shared table.
  EXPECT_EQ(std::vector<int32_t>(radix8GroupIndices(16).begin(), radix8GroupIndices(16).end()),
            (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(std::vector<int32_t>(radix8GroupIndices(32).begin(), radix8GroupIndices(32).end()),
            (std::vector<int32_t>{0, 1, 2, 3}));
  // Entry g is entry 8g of the full permutation, and below n/8.
  for (int64_t n = 8; n <= 65536; n *= 2) {
    const Radix8Size s = radix8Limit(n);
    // The permutation must match the tail, since the tail's digit is split off differently from
    // the radix-8 digits.
    const auto p = s.tail == 1   ? math::ComputeBitReversalIndicesRadix8(n)
                   : s.tail == 2 ? math::ComputeBitReversalIndicesRadix8Then2(n)
                                 : math::ComputeBitReversalIndicesRadix8Then4(n);
    const auto idx = radix8GroupIndices(n);
    ASSERT_EQ(static_cast<int64_t>(idx.size()), n / 8) << n;
    for (size_t g = 0; g < idx.size(); ++g) {
      ASSERT_EQ(idx[g], p[8 * g]) << n << " group " << g;
      ASSERT_LT(idx[g], n / 8);
    }
    EXPECT_EQ(radix8GroupIndices(n).data(), idx.data()) << "built once per size";
    // The order inverts the indices.
    const auto order = radix8GroupOrder(n);
    ASSERT_EQ(order.size(), idx.size()) << n;
    // Equal lengths and a hit for every t also show that the indices are a permutation. For n =
    // 512, order[8] is 1 because group 1 starts at input 8.
    for (size_t t = 0; t < order.size(); ++t) ASSERT_EQ(idx[static_cast<size_t>(order[t])], static_cast<int32_t>(t));
  }
  for (int64_t n : {0, 4, 12, 131072}) {
    EXPECT_TRUE(radix8GroupIndices(n).empty()) << n;
    EXPECT_TRUE(radix8GroupOrder(n).empty()) << n;
  }
}

TEST(Radix8Ladder, ConcurrentFirstRequestsShareOneTable) {
  std::vector<std::thread> threads;
  std::vector<const int32_t*> seen(8);
  for (size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes its own element of a vector that no longer grows, and the reads come
    // after the joins, so no lock is needed.
    threads.emplace_back([&seen, i] { seen[i] = radix8GroupIndices(32768).data(); });
  }
  for (auto& t : threads) t.join();
  for (const int32_t* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_NE(seen[0], nullptr);
}

template <typename T>
void sizesAndDeclines() {
  // 65536 is accepted and right; other lengths decline with nothing written.
  {
    const int64_t n = 65536;
    const auto x = ffttest::RandomSignal<T>(static_cast<size_t>(n), 3);
    for (bool inverse : {false, true}) {
      V<T> y(static_cast<size_t>(n)), scratch(static_cast<size_t>(n));
      ASSERT_TRUE(ladder<T>(inverse, y, x, prepared<T>(n, inverse), scratch));
      EXPECT_LT(ffttest::RelativeRMSError<T>(y, ffttest::Reference<T>(x, inverse)), ffttest::Tolerance<T>());
    }
  }
  // Long enough for the largest size tried below, so a decline there cannot come from a short
  // twiddle table.
  const V<T> big(131072 + 8);
  const auto forward = [](auto dst, auto src, auto tw, auto scratch) {
    return ladder<T>(false, dst, src, tw, scratch);
  };
  for (int64_t n : {131072, 4, 0, 12, 24}) {
    const size_t un = static_cast<size_t>(n);
    ffttest::ExpectDeclines<T>(forward, V<T>(un), big, un, un);
  }
  for (int64_t n : {8, 64, 128}) {
    const size_t un = static_cast<size_t>(n);
    const auto x = ffttest::RandomSignal<T>(un, 4);
    const auto tw = prepared<T>(n, false);
    struct Short {
      size_t dst, twiddle, scratch;
    };
    // Each row shortens exactly one buffer by one element and leaves the other two at full length,
    // so every length check is exercised alone.
    for (const Short s : {Short{un - 1, un + 8, un}, Short{un, un + 7, un}, Short{un, un + 8, un - 1}}) {
      const V<T> t(tw.begin(), tw.begin() + static_cast<std::ptrdiff_t>(s.twiddle));
      ffttest::ExpectDeclines<T>(forward, x, t, s.dst, s.scratch);
    }
  }
}

TEST(Radix8Ladder, SizesAndDeclines) {
  sizesAndDeclines<float>();
  sizesAndDeclines<double>();
}

template <typename T>
void buffersAndUnreadEntries() {
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (int64_t n : {8, 16, 32, 64, 128, 256, 1024, 32768}) {
    const size_t un = static_cast<size_t>(n);
    const auto x = ffttest::RandomSignal<T>(un, 8);
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << (inverse ? " inverse" : " forward"));
      auto tw = prepared<T>(n, inverse);
      V<T> want(un), scratch(un, Complex<T>{3, 3});
      ASSERT_TRUE(ladder<T>(inverse, want, x, tw, scratch));
      // Has to come before the in-place call below, which uses scratch as its work buffer and
      // overwrites the 3s.
      for (const auto& v : scratch) ASSERT_EQ(v, (Complex<T>{3, 3})) << "scratch written out of place";
      EXPECT_LT(ffttest::RelativeRMSError<T>(want, ffttest::Reference<T>(x, inverse)), ffttest::Tolerance<T>());
      // The zeroed end (all of the 8-point buffer) is never read.
      for (size_t i = un - 8; i < tw.size(); ++i) tw[i] = {nan, nan};
      V<T> got(un);
      ASSERT_TRUE(ladder<T>(inverse, got, x, tw, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(got, want));
      // In place: through scratch, which then holds the (scaled) result.
      V<T> buf(x);
      ASSERT_TRUE(ladder<T>(inverse, buf, buf, tw, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(buf, want));
      EXPECT_TRUE(ffttest::BitEqual<T>(scratch, want));
    }
  }
  // 8 points: one butterfly, of the inputs scaled by 1/8 for the inverse.
  const auto x = ffttest::RandomSignal<T>(8, 2);
  Values8<T> v, s;
  // With n = 8 there is one group with first input 0 and step 1, so the inputs go in unpermuted.
  // The factor 1/8 is a power of two and exact in both precisions.
  for (size_t k = 0; k < 8; ++k) {
    v[k] = x[k];
    s[k] = {x[k].re * T(0.125), x[k].im * T(0.125)};
  }
  V<T> y(8), scratch(8);
  ASSERT_TRUE(ladder<T>(false, y, x, prepared<T>(8, false), scratch));
  const auto f = butterfly8<T, false>(v);
  EXPECT_TRUE(ffttest::BitEqual<T>(y, V<T>(f.begin(), f.end())));
  ASSERT_TRUE(ladder<T>(true, y, x, prepared<T>(8, true), scratch));
  const auto b = butterfly8<T, true>(s);
  EXPECT_TRUE(ffttest::BitEqual<T>(y, V<T>(b.begin(), b.end())));
}

TEST(Radix8Ladder, BuffersAndUnreadTwiddleEntries) {
  buffersAndUnreadEntries<float>();
  buffersAndUnreadEntries<double>();
}

// The ladder in its stated order, written out from the layout: group g reads
// src[(g div G) + tail rev8(g mod G) + k n/8] (G groups per sub-transform),
// the inverse scales those inputs part by part, every stage factor is a full
// product with its prepared entry, then the radix-2 or radix-4 tail.
template <typename T>
V<T> statedLadder(const V<T>& src, const V<T>& tw, bool inverse) {
  const size_t n = src.size();
  const Radix8Size s = radix8Limit(static_cast<int64_t>(n));
  const size_t tail = static_cast<size_t>(s.tail), limit = static_cast<size_t>(s.limit);
  const size_t groups = n / (8 * tail);
  // Reverses the octal digits of x, one loop turn per digit of the group range. With 64 groups, 10
  // gives first r = 2 and then 8 * 2 + 1 = 17; with one group the loop does not run and r is 0.
  const auto rev8 = [groups](size_t x) {
    size_t r = 0;
    for (size_t span = 1; span < groups; span *= 8, x /= 8) r = 8 * r + x % 8;
    return r;
  };
  const auto product = [](Complex<T> x, Complex<T> w) {
    return Complex<T>{x.re * w.re - x.im * w.im, x.re * w.im + x.im * w.re};
  };
  const auto bf8 = [inverse](const Values8<T>& x) {
    return inverse ? butterfly8<T, true>(x) : butterfly8<T, false>(x);
  };
  const T scale = T(1) / static_cast<T>(n);
  V<T> w(n);
  for (size_t g = 0; g < n / 8; ++g) {
    // The quotient picks the tail sub-transform, the remainder the place inside it. For n = 1024
    // (tail 2, 64 groups), g = 74 gives 1 + 2 * 17 = 35, and the eight inputs lie 128 apart from
    // there.
    const size_t base = g / groups + tail * rev8(g % groups);
    Values8<T> x;
    for (size_t k = 0; k < 8; ++k) {
      x[k] = src[base + k * (n / 8)];
      if (inverse) x[k] = {x[k].re * scale, x[k].im * scale};
    }
    const Values8<T> y = bf8(x);
    for (size_t k = 0; k < 8; ++k) w[8 * g + k] = y[k];
  }
  size_t offset = 0;
  for (size_t m = 8; 8 * m <= limit; m *= 8) {
    // Each block joins eight neighbouring spans of m in place. The same twiddle runs serve every
    // block of a stage, so offset moves only once the stage is done.
    for (size_t b = 0; b < n; b += 8 * m) {
      for (size_t j = 0; j < m; ++j) {
        Values8<T> x;
        x[0] = w[b + j];
        // The factor for d = 0 is 1 and is not stored, hence the run index d - 1.
        for (size_t d = 1; d < 8; ++d) x[d] = product(w[b + j + d * m], tw[offset + (d - 1) * m + j]);
        const Values8<T> y = bf8(x);
        for (size_t k = 0; k < 8; ++k) w[b + j + k * m] = y[k];
      }
    }
    // For n = 512 the stages start at 0 and 56 and end at 504, which is n - 8.
    offset += 7 * m;
  }
  const size_t part = n / tail;
  // A tail of 1 has no factors and nothing to join, and the second condition keeps the loop from
  // running.
  for (size_t j = 0; j < part && tail > 1; ++j) {
    Complex<T> x[4] = {};
    x[0] = w[j];
    // The factor comes first here, unlike in the stages. It swaps the two products of the
    // imaginary part, which can change the last bit where a product is fused into the sum.
    for (size_t d = 1; d < tail; ++d) x[d] = product(tw[offset + (d - 1) * part + j], w[j + d * part]);
    if (tail == 2) {
      w[j] = {x[0].re + x[1].re, x[0].im + x[1].im};
      w[j + part] = {x[0].re - x[1].re, x[0].im - x[1].im};
    } else {
      const Values4<T> y =
          inverse ? butterfly4<T, true>(x[0], x[1], x[2], x[3]) : butterfly4<T, false>(x[0], x[1], x[2], x[3]);
      for (size_t k = 0; k < 4; ++k) w[j + k * part] = y[k];
    }
  }
  return w;
}

template <typename T>
void statedOrder() {
  for (int64_t n = 8; n <= 65536; n *= 2) {
    const auto x = ffttest::RandomSignal<T>(static_cast<size_t>(n), 30 + static_cast<uint64_t>(n));
    for (bool inverse : {false, true}) {
      const auto tw = prepared<T>(n, inverse);
      V<T> y(static_cast<size_t>(n)), scratch(static_cast<size_t>(n));
      // The result goes to y, so x is still intact as input for the stated ladder.
      ASSERT_TRUE(ladder<T>(inverse, y, x, tw, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(y, statedLadder<T>(x, tw, inverse))) << n << (inverse ? " inverse" : " forward");
    }
  }
}

TEST(Radix8Ladder, StatedOrderBitForBit) {
  statedOrder<float>();
  statedOrder<double>();
}

TEST(Radix8Ladder, StepsCheckTheirSpansFirst) {
  V<double> work(64), tw(72);
  prepareTwiddleRadix8Complex128(64, false, tw);
  // One stage of span 8 consumes 7 * 8 = 56 factors, so the 55 entries in the next call are one
  // too few.
  EXPECT_EQ(radix8StagesForwardComplex128(work, tw, 64, 64), 56);
  EXPECT_THROW(radix8StagesForwardComplex128(work, std::span<const Complex<double>>(tw).first(55), 64, 64),
               fftypes::FatalError);
  EXPECT_THROW(radix8StagesInverseComplex128(std::span<Complex<double>>(work).first(63), tw, 64, 64),
               fftypes::FatalError);
  // 8 is a valid limit for other sizes, but the limit of 64 is 64, and a mismatch must not run as
  // a shorter ladder.
  EXPECT_THROW(radix8StagesForwardComplex128(work, tw, 64, 8), fftypes::FatalError);
  V<float> w16(16), t16(24);
  prepareTwiddleRadix8Complex64(16, false, t16);
  // Limit 8 leaves no room for a stage, so nothing is consumed and the tail reads its 8 factors
  // from offset 0; the 7 entries tried next fall short by one.
  EXPECT_EQ(radix8StagesForwardComplex64(w16, t16, 16, 8), 0);
  radix8TailForwardComplex64(w16, t16, 16, 2, 0);
  EXPECT_THROW(radix8TailForwardComplex64(w16, std::span<const Complex<float>>(t16).first(7), 16, 2, 0),
               fftypes::FatalError);
  EXPECT_THROW(radix8TailInverseComplex64(w16, t16, 16, 4, 0), fftypes::FatalError);
  // Offset 17 plus 8 factors makes 25, one past the 24 entries.
  EXPECT_THROW(radix8TailInverseComplex64(w16, t16, 16, 2, 17), fftypes::FatalError);
}

}  // namespace
}  // namespace fft::kernels
