/*
 * Computes power-of-two FFTs by handing each call to an AVX2 radix-4 driver, along with the tables
 * that driver reads. The size alone decides how far the radix-4 stages reach and whether a radix-2
 * stage follows, and the twiddle layout, the group tables and the codelets all take that decision
 * from one function. A caller fills a twiddle table for its size and direction first, then passes
 * it to a codelet of the same size and direction. The group tables need no such step: they are
 * built per size on first use and shared by both precisions and both directions.
 */
#include "fft/internal/kernels/radix4_avx2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "fft/internal/asm/amd64/radix_drivers.h"
#include "fft/internal/kernels/codelet_support.h"
#include "fft/internal/kernels/group_index_table.h"
#include "fft/internal/kernels/span_overlap.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {

using fftypes::Complex;

namespace {

using radix4GroupIndexTable = groupIndexTable;

// Runs as the slot table's builder. An odd log2 n needs the split order because its last stage is
// radix-2: n = 32 gives groups 0, 2, 4, 6, 1, 3, 5, 7.
void buildGroupIndices(int64_t n, radix4GroupIndexTable& slot) {
  if (!radix4AVX2Limit(n).ok) return;
  const bool evenLog = std::countr_zero(static_cast<uint64_t>(n)) % 2 == 0;
  buildGroupIndexTable(math::ComputePermutationIndices(n, evenLog ? 4 : -24), n, 4, slot);
}

// Only slots 4 to 16 are ever filled.
constinit GroupIndexSlots radix4GroupIndexTables(buildGroupIndices);

// Writes the factors in the order the stages run, so one cursor fills the table. The factors
// number n - 4 for either parity: n = 32 has 12 for span 16 and 16 for the radix-2 stage, 28 in
// all, which leaves the last 8 of its 36 entries zero.
template <typename T>
void prepareTwiddle(int64_t n, bool inverse, std::span<Complex<T>> dst) {
  const Radix4AVX2Size size = radix4AVX2Limit(n);
  if (!size.ok || static_cast<int64_t>(dst.size()) < n + 4) return;
  std::fill_n(dst.begin(), n + 4, Complex<T>{0, 0});
  const double s = inverse ? 1.0 : -1.0;
  const double turn = (s * 2.0) * std::numbers::pi;
  size_t at = 0;
  const auto put = [&](int64_t e) {
    // Multiply first, divide last: the table is compared bit for bit with this formula, and
    // another order may round differently.
    const double angle = (static_cast<double>(e) * turn) / static_cast<double>(n);
    dst[at++] = math::ComplexFromFloat64<T>(std::cos(angle), std::sin(angle));
  };
  // Starts at span 16 because the span-4 stage has only j = 0, whose factors are all 1. For n = 64
  // the step is 4 at span 16, so r = 3, j = 3 gives e = 36, and 1 at span 64.
  for (int64_t m = 16; m <= size.limit; m *= 4) {
    const int64_t q = m / 4, step = n / m;
    for (int64_t r = 1; r <= 3; ++r) {
      for (int64_t j = 0; j < q; ++j) put((r * j * step) % n);
    }
  }
  // Only an odd log2 n gets here: the radix-2 stage spans all n points and needs w(j) for half of
  // them.
  if (size.limit < n) {
    for (int64_t j = 0; j < n / 2; ++j) put(j);
  }
}

// Complex128 loads the two groups of a vector almost as cheaply by index;
// below 64 KiB of data the order's scattered stores measured slower, so the
// first stage runs by index there.
constexpr int64_t groupOrderMinSize128 = 4096;

// The driver over n = len(src) points of a size the codelets take, with the
// size's tables and scale; spans already checked.
template <typename T>
bool drive(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
           std::span<Complex<T>> scratch, int64_t limit, bool inverse, bool fused) {
  const int64_t n = static_cast<int64_t>(src.size());
  const radix4GroupIndexTable& tables = radix4GroupIndexTables.built(n);
  const std::span<const int32_t> groups = tables.idx;
  // The first stage handles four points per group, so a table of any other length does not fit n;
  // the call declines before the driver runs.
  if (groups.size() != static_cast<size_t>(n) / 4) return false;
  // An empty order selects the first stage by index. Complex128 at 2048 points takes it, at 4096
  // points it gets the order; Complex64 gets the order at every size.
  const std::span<const int32_t> order =
      sizeof(T) == 8 && n < groupOrderMinSize128 ? std::span<const int32_t>{} : tables.order;
  // n is a power of two, so 1/n is exact in either precision and the scaling itself adds no
  // rounding error.
  const T scale = inverse ? T(1) / static_cast<T>(n) : T(1);
  if constexpr (std::is_same_v<T, float>) {
    return amd64::avx2::Radix4Complex64(dst, src, twiddle, scratch, groups, order, limit, inverse, fused, scale);
  } else {
    return amd64::avx2::Radix4Complex128(dst, src, twiddle, scratch, groups, order, limit, inverse, fused, scale);
  }
}

// The direction sets only the scale and the driver's flag. The factors' sign comes from the
// caller's table, which is not checked against the direction.
template <typename T, bool Inverse, bool Fused>
bool radix4AVX2(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                std::span<Complex<T>> scratch) {
  const int64_t n = static_cast<int64_t>(src.size());
  const Radix4AVX2Size size = radix4AVX2Limit(n);
  if (!size.ok) return false;
  const size_t un = static_cast<size_t>(n), tw = un + 4;
  // The stages write dst and scratch while still reading factors, so a table overlapping either
  // would be overwritten midway. src is not tested, since both it and the table are only read.
  if (unusableTwiddle(twiddle, tw, dst, scratch, un)) return false;
  return drive<T>(dst, src, twiddle, scratch, size.limit, Inverse, Fused);
}

// The size is still looked up, because the driver needs its limit; only the twiddle checks are
// left to the caller.
template <typename T>
bool fusedUnchecked(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                    std::span<Complex<T>> scratch, bool inverse) {
  const Radix4AVX2Size size = radix4AVX2Limit(static_cast<int64_t>(src.size()));
  return size.ok && drive<T>(dst, src, twiddle, scratch, size.limit, inverse, true);
}

}  // namespace

// The range test comes first, so zero and negative n never reach the unsigned casts. 64 has 6
// trailing zero bits and gives limit 64; 128 has 7 and also gives 64, leaving one radix-2 stage.
Radix4AVX2Size radix4AVX2Limit(int64_t n) {
  if (n < radix4AVX2MinSize || n > radix4AVX2MaxSize || !powerOfTwo(static_cast<uint64_t>(n))) return {};
  const bool evenLog = std::countr_zero(static_cast<uint64_t>(n)) % 2 == 0;
  return {evenLog ? n : n / 2, true};
}

// The count is in complex elements, so it is the same for both precisions.
int64_t twiddleSizeRadix4AVX2(int64_t n) { return radix4AVX2Limit(n).ok ? n + 4 : 0; }
int64_t twiddleSizeRadix4AVX2Complex128(int64_t n) { return twiddleSizeRadix4AVX2(n); }

void prepareTwiddleRadix4AVX2(int64_t n, bool inverse, std::span<fftypes::Complex64> dst) {
  prepareTwiddle<float>(n, inverse, dst);
}
void prepareTwiddleRadix4AVX2Complex128(int64_t n, bool inverse, std::span<fftypes::Complex128> dst) {
  prepareTwiddle<double>(n, inverse, dst);
}

namespace {

// The built record of n, or nullptr for a size the codelets do not take
// (its slot untouched: it may belong to a size they take, as 48 and 16 share
// slot 4); a slot past the table's is a fatal index error.
const radix4GroupIndexTable* groupTablesOf(int64_t n) {
  // Tested before the size, so 131072, with 17 trailing zero bits, is fatal rather than empty,
  // while -16, with 4, passes here and yields nullptr below.
  if (GroupIndexSlots::slotOf(n) >= GroupIndexSlots::slotCount) {
    fftypes::Fatal("spectrel: index out of range: radix-4 group indices");
  }
  return radix4AVX2Limit(n).ok ? &radix4GroupIndexTables.built(n) : nullptr;
}

}  // namespace

// The span views the shared record rather than a copy, so repeated calls return the same data
// pointer.
std::span<const int32_t> radix4GroupIndices(int64_t n) {
  const radix4GroupIndexTable* t = groupTablesOf(n);
  return t != nullptr ? t->idx : std::span<const int32_t>{};
}

// For n = 32 the inverse of 0, 2, 4, 6, 1, 3, 5, 7 is 0, 4, 1, 5, 2, 6, 3, 7: source index 1 is
// the first input of group 4.
std::span<const int32_t> radix4GroupOrder(int64_t n) {
  const radix4GroupIndexTable* t = groupTablesOf(n);
  return t != nullptr ? t->order : std::span<const int32_t>{};
}

bool radix4AVX2FusedUnchecked(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                               std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch,
                               bool inverse) {
  return fusedUnchecked<float>(dst, src, twiddle, scratch, inverse);
}
bool radix4AVX2FusedUnchecked(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                               std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch,
                               bool inverse) {
  return fusedUnchecked<double>(dst, src, twiddle, scratch, inverse);
}

bool forwardRadix4AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return radix4AVX2<float, false, false>(dst, src, twiddle, scratch);
}
bool inverseRadix4AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return radix4AVX2<float, true, false>(dst, src, twiddle, scratch);
}
bool forwardRadix4AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return radix4AVX2<double, false, false>(dst, src, twiddle, scratch);
}
bool inverseRadix4AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return radix4AVX2<double, true, false>(dst, src, twiddle, scratch);
}
// For an even log2 n the limit equals n, so there is no radix-2 stage to fuse.
bool forwardRadix4AVX2FusedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                     std::span<const fftypes::Complex64> twiddle,
                                     std::span<fftypes::Complex64> scratch) {
  return radix4AVX2<float, false, true>(dst, src, twiddle, scratch);
}
bool inverseRadix4AVX2FusedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                     std::span<const fftypes::Complex64> twiddle,
                                     std::span<fftypes::Complex64> scratch) {
  return radix4AVX2<float, true, true>(dst, src, twiddle, scratch);
}
bool forwardRadix4AVX2FusedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                      std::span<const fftypes::Complex128> twiddle,
                                      std::span<fftypes::Complex128> scratch) {
  return radix4AVX2<double, false, true>(dst, src, twiddle, scratch);
}
bool inverseRadix4AVX2FusedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                      std::span<const fftypes::Complex128> twiddle,
                                      std::span<fftypes::Complex128> scratch) {
  return radix4AVX2<double, true, true>(dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
