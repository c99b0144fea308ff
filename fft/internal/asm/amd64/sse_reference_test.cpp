/*
 * Checks the scalar reference transforms, in double precision, for two things: that they compute
 * the DFT and which twiddle entries they read. A table of cases binds each transform's options
 * into one callable signature, next to its length and expected indices. Every case runs through
 * both parameterized tests, the first in both directions against ffttest's reference result. The
 * closing test holds the index helper to worked numbers, since the radix-4 expectations rest on
 * it.
 */
#include "fft/internal/asm/amd64/sse_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/math/math.h"

namespace fft::amd64::reference {
namespace {

using Ref = std::function<Vec<double>(std::span<const Complex<double>>, const Twiddles<double>&)>;

std::set<size_t> range(size_t below, std::set<size_t> except = {}) {
  std::set<size_t> s;
  for (size_t k = 0; k < below; ++k) {
    if (!except.contains(k)) s.insert(k);
  }
  return s;
}

// tw[k], tw[2k], tw[3k] for k < n/4.
std::set<size_t> multiples(size_t n) {
  std::set<size_t> s;
  // The last stage alone gives the whole set: a stage of span m reads multiples j n/m with j <
  // m/4, so j n/m is itself a k below n/4. For n = 64, span 16 at j = 1 reads 4, 8 and 12, the
  // triple of k = 4.
  for (size_t k = 0; k < n / 4; ++k) s.insert({k, 2 * k, 3 * k});
  return s;
}

struct Case {
  const char* name;
  size_t n;
  Ref ref;
  std::set<size_t> reads;  // the entries the member's description says it reads

  friend std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }
};

// With skip = 2 no read is saved, because the twiddled stages start at span 4; with skip = 16 at n
// = 16, entries 0 and 4 are never read.
Ref r2(size_t skip) {
  return [skip](auto x, const auto& tw) { return radix2(x, tw, skip); };
}
Ref r4(Negate turn = Negate::Mask) {
  return [turn](auto x, const auto& tw) { return radix4(x, tw, turn); };
}
Ref r4t2(bool skip = false) {
  return [skip](auto x, const auto& tw) { return radix4Then2(x, tw, skip); };
}
Ref eight(Eight kind) {
  return [kind](auto x, const auto& tw) { return eightPoint(x, tw, kind); };
}

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"four point", 4, [](auto x, const auto& tw) { return fourPoint(x, tw.inverse()); }, {}},
      {"eight, w2 as a turn", 8, eight(Eight::RotateW2), {1, 3}},
      {"eight, w2 multiplied", 8, eight(Eight::MultiplyW2), {1, 2, 3}},
      {"eight, all multiplied", 8, eight(Eight::MultiplyAll), {0, 1, 2, 3}},
      {"sixteen radix 16", 16, [](auto x, const auto& tw) { return sixteenRadix16(x, tw); }, {0, 1, 2, 3, 4, 6}},
      {"sixteen radix 2, trivial skipped", 16, r2(16), {1, 2, 3, 5, 6, 7}},
      {"sixteen radix 2", 16, r2(4), range(8)},
      {"sixteen radix 4", 16, r4(Negate::Subtract), {0, 1, 2, 3, 4, 6, 9}},
      {"32 radix 2, trivial skipped", 32, r2(32), range(16, {0, 8})},
      {"64 radix 2, blocks", 64, r2(4), range(32)},
      {"256 radix 2", 256, r2(2), range(128)},
      {"512 radix 2", 512, r2(2), range(256)},
      {"64 radix 4", 64, r4(), multiples(64)},
      {"4096 radix 4", 4096, r4(), multiples(4096)},
      {"32 radix 4 then 2, span 16 skipping j = 0",
       32,
       r4t2(true),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18}},
      {"128 radix 4 then 2 run as radix 2", 128, r2(4), range(64)},
      {"512 radix 4 then 2", 512, r4t2(), {}},
      {"2048 radix 4 then 2", 2048, r4t2(), {}},
      {"32768 radix 4 then 2", 32768, r4t2(), {}},
  };
  return c;
}

class ScalarOrder : public testing::TestWithParam<Case> {};

TEST_P(ScalarOrder, IsTheTransform) {
  const Case& c = GetParam();
  const auto x = ffttest::RandomSignal<double>(c.n, c.n);
  const auto tw = math::ComputeTwiddleFactors<double>(static_cast<int64_t>(c.n));
  for (bool inverse : {false, true}) {
    const auto got = c.ref(x, Twiddles<double>(tw, inverse, Negate::Mask));
    EXPECT_LT(ffttest::RelativeRMSError<double>(got, ffttest::Reference<double>(x, inverse)), 1e-13) << inverse;
  }
}

// The reads follow from the order; they must agree with what each member's
// description lists (or, for the radix-4-then-2 family, its highest entry).
TEST_P(ScalarOrder, ReadsWhatItsDescriptionLists) {
  const Case& c = GetParam();
  const auto x = ffttest::RandomSignal<double>(c.n, 1);
  const auto tw = math::ComputeTwiddleFactors<double>(static_cast<int64_t>(c.n));
  std::vector<bool> read(c.n);
  // One direction is enough, as the indices do not depend on it.
  c.ref(x, Twiddles<double>(tw, true, Negate::Mask, &read));
  std::set<size_t> got;
  for (size_t k = 0; k < c.n; ++k) {
    if (read[k]) got.insert(k);
  }
  // An empty list has two meanings: at n = 4 it is compared exactly, so no read is allowed, while
  // above 64 it selects the bounds below.
  if (c.reads.empty() && c.n > 64) {
    // The last radix-4 stage reaches 3N/4 - 6; the radix-2 stage reads every k < N/2.
    ASSERT_FALSE(got.empty());
    // That stage has span N/2 and steps the table by 2, with j up to N/8 - 1, so its top index is
    // 6 (N/8 - 1): 378 for N = 512.
    EXPECT_EQ(*got.rbegin(), 3 * c.n / 4 - 6);
    const std::set<size_t> half = range(c.n / 2);
    EXPECT_TRUE(std::includes(got.begin(), got.end(), half.begin(), half.end()));
  } else {
    EXPECT_EQ(got, c.reads);
  }
}

INSTANTIATE_TEST_SUITE_P(Members, ScalarOrder, testing::ValuesIn(cases()));

TEST(ScalarOrder, RadixFourReadsHalfTheTableBelowThreeQuarters) {
  const std::set<size_t> s = multiples(64);
  // 0 to 15 give 16 entries, the even ones from 16 to 30 add 8, and the multiples of 3 up to 45
  // add 7 more: 31.
  EXPECT_EQ(s.size(), 64u / 2 - 1);
  EXPECT_EQ(*s.rbegin(), 45u);
  EXPECT_FALSE(s.contains(17));
  EXPECT_EQ(*multiples(16384).rbegin(), 12285u);
}

}  // namespace
}  // namespace fft::amd64::reference
