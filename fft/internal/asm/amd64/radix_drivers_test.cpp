// The AVX2 radix-4 and radix-8 ladder drivers against scalar references that
// keep their order of operations (std::fma where they fuse), on random data
// and random tables; then their checks, their in-place rule and their reads.
#include "fft/internal/asm/amd64/radix_drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/ffttest/scalar_ops.h"
#include "fft/internal/math/math.h"

namespace fft::amd64::avx2 {
namespace {

using fftypes::Complex;
template <typename T>
using Vec = std::vector<Complex<T>>;

// ---- scalar references ----

using ffttest::add;
using ffttest::fusedMul;
using ffttest::rot;
using ffttest::scale;
using ffttest::sub;

// A 4-point DFT in place with inputs and outputs in natural order. The direction enters only
// through rot, which turns t3 by -i forward and +i inverse.
template <typename T>
void butterfly4(Complex<T>* a, bool inverse) {
  const auto t0 = add(a[0], a[2]), t1 = sub(a[0], a[2]), t2 = add(a[1], a[3]), t3 = sub(a[1], a[3]);
  const auto r = rot(t3, inverse);
  a[0] = add(t0, t2);
  a[2] = sub(t0, t2);
  a[1] = add(t1, r);
  a[3] = sub(t1, r);
}

// An 8-point DFT in place, split into a 4-point DFT of the even inputs (e0 to e3) and one of the
// odd inputs (o0 to o3). The odd results are turned by 0, 1, 2 and 3 eighths of a circle before
// the last sums and differences.
template <typename T>
void butterfly8(Complex<T>* x, bool inverse) {
  // The square root of one half at the precision of T.
  const T h = sizeof(T) == 4 ? static_cast<T>(0.70710677f) : static_cast<T>(0.7071067811865476);
  const auto a0 = add(x[0], x[4]), a1 = sub(x[0], x[4]), a2 = add(x[2], x[6]), a3 = sub(x[2], x[6]);
  const auto b0 = add(x[1], x[5]), b1 = sub(x[1], x[5]), b2 = add(x[3], x[7]), b3 = sub(x[3], x[7]);
  const auto e0 = add(a0, a2), e2 = sub(a0, a2);
  const auto e1 = add(a1, rot(a3, inverse)), e3 = sub(a1, rot(a3, inverse));
  const auto o0 = add(b0, b2), o2 = sub(b0, b2);
  const auto o1 = add(b1, rot(b3, inverse)), o3 = sub(b1, rot(b3, inverse));
  // A turn by one eighth is h * (1 - i) forward, computed as a sum first and a product after it.
  // Multiplying before adding would round differently and lose the bit-for-bit match. t3 follows
  // the same order with h * (-1 - i).
  const auto t1 = scale(add(rot(o1, inverse), o1), h);
  const auto t2 = rot(o2, inverse);
  const auto t3 = scale(sub(rot(o3, inverse), o3), h);
  x[0] = add(e0, o0);
  x[4] = sub(e0, o0);
  x[1] = add(e1, t1);
  x[5] = sub(e1, t1);
  x[2] = add(e2, t2);
  x[6] = sub(e2, t2);
  x[3] = add(e3, t3);
  x[7] = sub(e3, t3);
}

// The radix-4 ladder in scalar form: gathered first stage with scaling, radix-4 stages of growing
// span, then a radix-2 stage if log2 n is odd. For n = 32, lim is 16 and the last stage joins two
// halves of 16.
template <typename T>
Vec<T> radix4Reference(const Vec<T>& src, const Vec<T>& tw, const std::vector<int32_t>& groups, bool inverse, T scale) {
  const size_t n = src.size(), lim = std::countr_zero(n) % 2 == 0 ? n : n / 2;
  Vec<T> x(n);
  for (size_t g = 0; g < n / 4; ++g) {
    Complex<T> a[4];
    // The four inputs of a group lie n / 4 apart in src, while its outputs go to four neighbouring
    // elements of x. Later stages therefore find their inputs already in order.
    for (size_t k = 0; k < 4; ++k) a[k] = src[static_cast<size_t>(groups[g]) + k * n / 4];
    butterfly4(a, inverse);
    for (size_t k = 0; k < 4; ++k) x[4 * g + k] = ffttest::scale(a[k], scale);
  }
  for (size_t q = 4; 4 * q <= lim; q *= 4) {
    // The stages' factors lie back to back, 3 * q for each: q = 4 uses entries 0 to 11 and q = 16
    // uses 12 to 59. The start of a stage is thus q - 4.
    const Complex<T>* t = tw.data() + q - 4;
    for (size_t b = 0; b < n; b += 4 * q) {
      for (size_t j = 0; j < q; ++j) {
        Complex<T> a[4] = {x[b + j]};
        // Input 0 needs no factor, so the row for input r starts at (r - 1) * q.
        for (size_t r = 1; r < 4; ++r) a[r] = fusedMul(x[b + r * q + j], t[(r - 1) * q + j]);
        butterfly4(a, inverse);
        for (size_t k = 0; k < 4; ++k) x[b + k * q + j] = a[k];
      }
    }
  }
  if (lim < n) {
    // The radix-2 factors follow those of the last radix-4 stage. For n = 32 they are entries 12
    // to 27, so n - 4 = 28 entries are used in total.
    const Complex<T>* t = tw.data() + lim - 4;
    for (size_t j = 0; j < n / 2; ++j) {
      const auto u = x[j], v = fusedMul(x[j + n / 2], t[j]);
      x[j] = add(u, v);
      x[j + n / 2] = sub(u, v);
    }
  }
  return x;
}

// The radix-8 ladder in scalar form. The remainder of log2 n modulo 3 gives the closing radix: n =
// 64 has tail 1 and no closing stage, n = 128 has tail 2, n = 32 has tail 4 and lim 8.
template <typename T>
Vec<T> radix8Reference(const Vec<T>& src, const Vec<T>& tw, const std::vector<int32_t>& groups, bool inverse, T scale) {
  const size_t n = src.size(), tail = size_t{1} << (std::countr_zero(n) % 3), lim = n / tail;
  Vec<T> x(n);
  for (size_t g = 0; g < n / 8; ++g) {
    Complex<T> a[8];
    for (size_t k = 0; k < 8; ++k) a[k] = src[static_cast<size_t>(groups[g]) + k * n / 8];
    butterfly8(a, inverse);
    for (size_t k = 0; k < 8; ++k) x[8 * g + k] = ffttest::scale(a[k], scale);
  }
  // Here c is the span after the stage and m the span before it. With lim = 8 the loop does not
  // run, and the closing stage follows the first one directly.
  for (size_t c = 64; c <= lim; c *= 8) {
    const size_t m = c / 8;
    // Each stage takes 7 * m factors: m = 8 uses entries 0 to 55 and m = 64 starts at 56, which is
    // m - 8.
    const Complex<T>* t = tw.data() + m - 8;
    for (size_t b = 0; b < n; b += c) {
      for (size_t j = 0; j < m; ++j) {
        Complex<T> a[8] = {x[b + j]};
        for (size_t d = 1; d < 8; ++d) a[d] = fusedMul(x[b + d * m + j], t[(d - 1) * m + j]);
        butterfly8(a, inverse);
        for (size_t k = 0; k < 8; ++k) x[b + k * m + j] = a[k];
      }
    }
  }
  // The closing factors start where the radix-8 stages end. For n = 32 that is entry 0, with 3 * 8
  // = 24 entries read. With tail 1 neither branch below runs and x is already complete.
  const Complex<T>* t = tw.data() + lim - 8;
  if (tail == 2) {
    for (size_t j = 0; j < n / 2; ++j) {
      const auto u = x[j], v = fusedMul(x[j + n / 2], t[j]);
      x[j] = add(u, v);
      x[j + n / 2] = sub(u, v);
    }
  } else if (tail == 4) {
    const size_t q = n / 4;
    for (size_t j = 0; j < q; ++j) {
      Complex<T> a[4] = {x[j]};
      for (size_t d = 1; d < 4; ++d) a[d] = fusedMul(x[d * q + j], t[(d - 1) * q + j]);
      butterfly4(a, inverse);
      for (size_t k = 0; k < 4; ++k) x[k * q + j] = a[k];
    }
  }
  return x;
}

// ---- tables ----

// Every radix-th entry of the drivers' input order.
std::vector<int32_t> groupTable(size_t n, size_t radix) {
  math::PermutationTable p;
  const int log = std::countr_zero(n);
  // The input order has to fit the stages that follow. For radix 8 the remainder of log2 n modulo
  // 3 selects the same closing radix as tail does in radix8Reference.
  if (radix == 4) {
    p = math::ComputePermutationIndices(static_cast<int64_t>(n), log % 2 == 0 ? 4 : -24);
  } else if (log % 3 == 0) {
    p = math::ComputeBitReversalIndicesRadix8(static_cast<int64_t>(n));
  } else if (log % 3 == 1) {
    p = math::ComputeBitReversalIndicesRadix8Then2(static_cast<int64_t>(n));
  } else {
    p = math::ComputeBitReversalIndicesRadix8Then4(static_cast<int64_t>(n));
  }
  std::vector<int32_t> g(n / radix);
  // Only first inputs are kept, because the others of a group follow at a fixed distance of n /
  // radix.
  for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<int32_t>(p.at(i * radix));
  return g;
}

// The group order of a group table: entry t names the group whose first
// input is t (entries taken modulo the count, as the drivers take them).
std::vector<int32_t> orderTable(const std::vector<int32_t>& groups) {
  std::vector<int32_t> order(groups.size(), -1);
  // The mask stays below the table length even when that is no power of two, as in the spoiled
  // calls: 3 entries give mask 1. It also maps negative indices into range. Entries that no group
  // names keep the -1.
  const int32_t mask = static_cast<int32_t>(std::bit_floor(std::max<size_t>(groups.size(), 1)) - 1);
  for (size_t g = 0; g < groups.size(); ++g) order[static_cast<size_t>(groups[g] & mask)] = static_cast<int32_t>(g);
  return order;
}

// For example 64 for n = 64 and 16 for n = 32.
int64_t radix4Limit(size_t n) { return static_cast<int64_t>(std::countr_zero(n) % 2 == 0 ? n : n / 2); }
// For example 64 for both n = 64 and n = 128, and 8 for n = 32.
int64_t radix8Limit(size_t n) { return static_cast<int64_t>(n >> (std::countr_zero(n) % 3)); }

// One driver behind one signature, for the table-driven tests. The ordered
// ladder is given the group order of its table as well.
template <typename T>
struct Driver {
  size_t radix;
  // Passed on to the radix-4 calls only; the radix-8 ones have no such argument.
  bool fused;
  bool ordered = false;
  bool operator()(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw,
                  std::span<Complex<T>> scratch, std::span<const int32_t> groups, int64_t limit, bool inverse,
                  T scale) const {
    // The order is derived from the groups as given, so a shortened group table yields an equally
    // short order. Without ordered it stays empty and the driver reads the group indices.
    const std::vector<int32_t> order =
        ordered ? orderTable(std::vector<int32_t>(groups.begin(), groups.end())) : std::vector<int32_t>{};
    if constexpr (sizeof(T) == 4) {
      return radix == 4 ? Radix4Complex64(dst, src, tw, scratch, groups, order, limit, inverse, fused, scale)
                        : Radix8Complex64(dst, src, tw, scratch, groups, order, limit, inverse, scale);
    } else {
      return radix == 4 ? Radix4Complex128(dst, src, tw, scratch, groups, order, limit, inverse, fused, scale)
                        : Radix8Complex128(dst, src, tw, scratch, groups, order, limit, inverse, scale);
    }
  }
  size_t minSize() const { return radix == 4 ? 16 : 32; }
  // The least length the drivers accept, which is more than the n - radix entries the references
  // use.
  size_t twiddleSize(size_t n) const { return n + radix; }
  int64_t limit(size_t n) const { return radix == 4 ? radix4Limit(n) : radix8Limit(n); }
  // Neither fused nor ordered matters here, since both must give the same bits as the plain run.
  Vec<T> reference(const Vec<T>& src, const Vec<T>& tw, const std::vector<int32_t>& groups, bool inverse,
                   T scale) const {
    return radix == 4 ? radix4Reference(src, tw, groups, inverse, scale)
                      : radix8Reference(src, tw, groups, inverse, scale);
  }
};

// The values are radix, fused and ordered, the last being false when left out. Radix 4 comes in
// all four combinations, radix 8 with and without a group order.
template <typename T>
std::vector<Driver<T>> drivers() {
  return {{4, false}, {4, true}, {4, false, true}, {4, true, true}, {8, false}, {8, false, true}};
}

// Goes through signed arithmetic so that a change of -1 shortens: 16 becomes 15.
size_t resized(size_t n, int change) { return static_cast<size_t>(static_cast<int64_t>(n) + change); }

// Compares bytes and not values, so +0 and -0 count as different and equal NaN patterns as equal.
template <typename T>
bool bitEqual(const Vec<T>& a, const Vec<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Complex<T>)) == 0;
}

// A known byte pattern makes a later write visible, even a write of zeros.
template <typename T>
void fillBytes(Vec<T>& v, unsigned char byte) {
  std::memset(static_cast<void*>(v.data()), byte, v.size() * sizeof(Complex<T>));
}

template <typename T>
void matchesReference() {
  for (const Driver<T>& d : drivers<T>()) {
    // Successive powers of two pass through each closing stage: for the ladder 32 ends in radix 4,
    // 64 in none and 128 in radix 2.
    for (size_t n = d.minSize(); n <= 65536; n *= 2) {
      const Vec<T> src = ffttest::RandomSignal<T>(n, n);
      // The factors are random and not roots of unity. The test compares arithmetic, so a swapped
      // or misplaced factor shows up in the bits.
      const Vec<T> tw = ffttest::RandomSignal<T>(d.twiddleSize(n), 3 * n + 1);
      const std::vector<int32_t> groups = groupTable(n, d.radix);
      for (bool inverse : {false, true}) {
        SCOPED_TRACE(testing::Message() << "radix " << d.radix << (d.fused ? " fused" : "")
                                        << (d.ordered ? " ordered" : "") << " n " << n
                                        << (inverse ? " inverse" : " forward"));
        // The inverse runs use a factor other than 1, so a scale that is dropped or applied twice
        // changes the result.
        const T scale = inverse ? T(1) / static_cast<T>(n) : T(1);
        Vec<T> dst(n), scratch(n);
        ASSERT_TRUE(d(dst, src, tw, scratch, groups, d.limit(n), inverse, scale));
        EXPECT_TRUE(bitEqual(dst, d.reference(src, tw, groups, inverse, scale)));
      }
    }
  }
}

TEST(RadixDrivers, MatchTheScalarOrderBitForBit) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  matchesReference<float>();
  matchesReference<double>();
}

// The checks: each case spoils one argument of a call that otherwise passes.
template <typename T>
void declines() {
  struct Spoil {
    const char* what;
    size_t n;
    int dst, scratch, twiddle, groups;  // length changes
    int64_t limitChange;
    bool passes;
  };
  for (const Driver<T>& d : drivers<T>()) {
    const size_t small = d.minSize();
    // Each row gives the size, the length changes of dst, scratch, twiddle and groups, the change
    // of the limit, and whether the call must succeed. The first and last rows pass, so a driver
    // that refused everything would fail here.
    const Spoil cases[] = {
        {"fits", small, 0, 0, 0, 0, 0, true},
        {"below the minimum", small / 2, 0, 0, 0, 0, 0, false},
        {"not a power of two", small * 3, 0, 0, 0, 0, 0, false},
        {"dst one short", small, -1, 0, 0, 0, 0, false},
        {"scratch one short", small, 0, -1, 0, 0, 0, false},
        {"twiddle one short", small, 0, 0, -1, 0, 0, false},
        {"group indices one short", small, 0, 0, 0, -1, 0, false},
        {"limit of another size", small, 0, 0, 0, 0, static_cast<int64_t>(small), false},
        {"longer spans", 4 * small, 5, 5, 5, 5, 0, true},
    };
    for (const Spoil& c : cases) {
      SCOPED_TRACE(testing::Message() << "radix " << d.radix << ": " << c.what);
      // Group table and limit need a power of two, so for n = 48 they are made for 32.
      const size_t n = c.n, p2 = std::bit_floor(n);
      const Vec<T> src = ffttest::RandomSignal<T>(n, 7);
      const Vec<T> tw = ffttest::RandomSignal<T>(resized(d.twiddleSize(n), c.twiddle), 8);
      std::vector<int32_t> groups = groupTable(p2, d.radix);
      // The zeros only pad the table to the wanted length. This test looks at acceptance and
      // untouched memory, not at transform values.
      groups.resize(resized(n / d.radix, c.groups), 0);
      Vec<T> dst(resized(n, c.dst)), scratch(resized(n, c.scratch));
      // Two different patterns, so a copy from one buffer to the other would also be noticed.
      fillBytes(dst, 0x5A);
      fillBytes(scratch, 0x3C);
      const Vec<T> dst0 = dst, scratch0 = scratch;
      const int64_t limit = d.limit(p2) + c.limitChange;
      const bool ok = d(dst, src, tw, scratch, groups, limit, false, T(1));
      EXPECT_EQ(ok, c.passes);
      if (!c.passes) {
        EXPECT_TRUE(bitEqual(dst, dst0)) << "dst written";
      }
      // Out of place, scratch is never touched; past n, dst neither.
      EXPECT_TRUE(bitEqual(scratch, scratch0)) << "scratch written";
      if (ok) {
        // Compares the elements past n: none when the spans fit exactly, five in the row with
        // longer spans.
        EXPECT_EQ(std::memcmp(dst.data() + n, dst0.data() + n, (dst.size() - n) * sizeof(Complex<T>)), 0);
      }
    }
  }
}

TEST(RadixDrivers, DeclineBeforeWritingAnything) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  declines<float>();
  declines<double>();
}

// In place the work happens in scratch: scratch ends holding the result,
// which equals the out-of-place result bit for bit.
template <typename T>
void inPlace() {
  for (const Driver<T>& d : drivers<T>()) {
    // The ladder closes with radix 4 at 32 and 2048 and with radix 2 at 128. Radix 4 runs without
    // a closing stage at 16 and with one at the other two.
    for (size_t n : {d.minSize(), size_t{128}, size_t{2048}}) {
      SCOPED_TRACE(testing::Message() << "radix " << d.radix << " n " << n);
      const Vec<T> src = ffttest::RandomSignal<T>(n, 11);
      const Vec<T> tw = ffttest::RandomSignal<T>(d.twiddleSize(n), 12);
      const std::vector<int32_t> groups = groupTable(n, d.radix);
      Vec<T> out(n), scratch(n);
      ASSERT_TRUE(d(out, src, tw, scratch, groups, d.limit(n), true, T(0.5)));
      Vec<T> buf = src;
      // Passing buf as both dst and src is what moves the work into scratch. The call before it
      // ran out of place and left scratch at its initial zeros, so the match below can only come
      // from this call.
      ASSERT_TRUE(d(buf, buf, tw, scratch, groups, d.limit(n), true, T(0.5)));
      EXPECT_TRUE(bitEqual(buf, out));
      EXPECT_TRUE(bitEqual(scratch, out));
    }
  }
}

TEST(RadixDrivers, InPlaceWorksInScratch) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  inPlace<float>();
  inPlace<double>();
}

// Only the first n - 4 (radix 4) or n - 8 (ladder) twiddle entries are read.
template <typename T>
void twiddleReads() {
  for (const Driver<T>& d : drivers<T>()) {
    for (size_t n = d.minSize(); n <= 1024; n *= 2) {
      SCOPED_TRACE(testing::Message() << "radix " << d.radix << " n " << n);
      const Vec<T> src = ffttest::RandomSignal<T>(n, 13);
      Vec<T> tw = ffttest::RandomSignal<T>(d.twiddleSize(n), 14);
      // For n = 16 and radix 4 this spoils entries 12 to 19. A NaN used as a factor survives the
      // later sums and products and reaches dst.
      for (size_t i = n - d.radix; i < tw.size(); ++i) tw[i] = {std::nan(""), std::nan("")};
      Vec<T> dst(n), scratch(n);
      ASSERT_TRUE(d(dst, src, tw, scratch, groupTable(n, d.radix), d.limit(n), false, T(1)));
      for (const auto& v : dst) ASSERT_FALSE(std::isnan(v.re) || std::isnan(v.im));
    }
  }
}

TEST(RadixDrivers, ReadOnlyTheUsedTwiddles) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  twiddleReads<float>();
  twiddleReads<double>();
}

// Group indices outside their range are taken modulo the count: the call
// stays inside src, whatever the table holds.
template <typename T>
void wildGroups() {
  for (const Driver<T>& d : drivers<T>()) {
    const size_t n = 256;
    const Vec<T> src = ffttest::RandomSignal<T>(n, 15);
    const Vec<T> tw = ffttest::RandomSignal<T>(d.twiddleSize(n), 16);
    std::vector<int32_t> groups(n / d.radix);
    for (size_t g = 0; g < groups.size(); ++g) {
      // Mixes values near both ends of int32_t, so negative and huge indices both occur. For an
      // ordered driver, modulo the count, even g lands on count - 1 - g and odd g on g. Both are
      // odd, so the even entries of its group order stay -1 and test the reduction of that table
      // as well.
      groups[g] = g % 2 == 0 ? std::numeric_limits<int32_t>::max() - static_cast<int32_t>(g)
                             : std::numeric_limits<int32_t>::min() + static_cast<int32_t>(g);
    }
    Vec<T> dst(n), scratch(n);
    EXPECT_TRUE(d(dst, src, tw, scratch, groups, d.limit(n), false, T(1)));
  }
}

TEST(RadixDrivers, WildGroupIndicesStayInsideTheSource) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  wildGroups<float>();
  wildGroups<double>();
}

// The double-precision ladder reads the even group indices only.
TEST(RadixDrivers, DoubleLadderReadsEvenGroupIndices) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  for (size_t n : {size_t{32}, size_t{64}, size_t{256}, size_t{4096}}) {
    SCOPED_TRACE(n);
    const Vec<double> src = ffttest::RandomSignal<double>(n, 17);
    const Vec<double> tw = ffttest::RandomSignal<double>(n + 8, 18);
    const std::vector<int32_t> groups = groupTable(n, 8);
    // Odd groups are pointed at source element 0. If the driver used those entries, b would differ
    // from a.
    std::vector<int32_t> spoiled = groups;
    for (size_t g = 1; g < spoiled.size(); g += 2) spoiled[g] = 0;
    Vec<double> a(n), b(n), scratch(n);
    // The group order is left empty on purpose, because with one the driver would not consult the
    // group indices at all.
    ASSERT_TRUE(Radix8Complex128(a, src, tw, scratch, groups, {}, radix8Limit(n), false, 1.0));
    ASSERT_TRUE(Radix8Complex128(b, src, tw, scratch, spoiled, {}, radix8Limit(n), false, 1.0));
    EXPECT_TRUE(bitEqual(a, b));
  }
}

// With a group order a driver reads it in place of the group indices; one
// shorter than its count is refused with nothing written.
template <typename T>
void groupOrderReads() {
  const size_t n = 512;
  const Vec<T> src = ffttest::RandomSignal<T>(n, 19);
  for (const Driver<T>& d : drivers<T>()) {
    // The ordered entries would only repeat the plain ones, as run takes the group order as its
    // own argument.
    if (d.ordered) continue;
    SCOPED_TRACE(testing::Message() << "radix " << d.radix << (d.fused ? " fused" : ""));
    const Vec<T> tw = ffttest::RandomSignal<T>(d.twiddleSize(n), 20);
    const std::vector<int32_t> groups = groupTable(n, d.radix), order = orderTable(groups);
    // Of the right length, so the length check passes, but wrong in content: read as indices, it
    // would start every group at element 0.
    const std::vector<int32_t> spoiled(groups.size(), 0);
    // Calls the driver directly, since Driver would build the group order from the table it is
    // given and could not combine spoiled indices with a good order.
    const auto run = [&](Vec<T>& dst, const std::vector<int32_t>& g, std::span<const int32_t> o) {
      Vec<T> scratch(n);
      if constexpr (sizeof(T) == 4) {
        return d.radix == 4 ? Radix4Complex64(dst, src, tw, scratch, g, o, d.limit(n), false, d.fused, T(1))
                            : Radix8Complex64(dst, src, tw, scratch, g, o, d.limit(n), false, T(1));
      } else {
        return d.radix == 4 ? Radix4Complex128(dst, src, tw, scratch, g, o, d.limit(n), false, d.fused, T(1))
                            : Radix8Complex128(dst, src, tw, scratch, g, o, d.limit(n), false, T(1));
      }
    };
    Vec<T> want(n), got(n), refused(n);
    ASSERT_TRUE(run(want, groups, {}));
    ASSERT_TRUE(run(got, spoiled, order));
    EXPECT_TRUE(bitEqual(got, want));
    fillBytes(refused, 0x5A);
    const Vec<T> before = refused;
    // One entry short of the count, 127 of 128 for radix 4. The group indices are valid here, so
    // the refusal comes from the order alone and the driver does not fall back to them.
    EXPECT_FALSE(run(refused, groups, std::span(order).first(order.size() - 1)));
    EXPECT_TRUE(bitEqual(refused, before));
  }
}

TEST(RadixDrivers, GroupOrderStandsForTheIndices) {
  FFTTEST_REQUIRE(fftypes::SIMDAVX2);
  groupOrderReads<float>();
  groupOrderReads<double>();
}

}  // namespace
}  // namespace fft::amd64::avx2
