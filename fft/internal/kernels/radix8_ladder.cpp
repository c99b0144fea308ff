/*
 * Computes power-of-two transforms of 8 to 65536 points as a gather fused with radix-8
 * butterflies, further radix-8 stages in place, and a closing radix-2 or radix-4 stage when
 * log2(n) is not a multiple of 3. radix8Limit fixes that split; the group tables, twiddle layout
 * and stage loops all follow it and have to change together. The scalar codelets run prologue, the
 * gather, stages and tailStage in that order, and the offset stages returns tells the tail where
 * its twiddles begin. driverLadder shares the split and the tables but leaves the arithmetic to a
 * driver.
 */
#include "fft/internal/kernels/radix8_ladder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/codelet_support.h"
#include "fft/internal/kernels/group_index_table.h"
#include "fft/internal/kernels/span_overlap.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {

using fftypes::Complex;

namespace {

// The first stage works on groups of eight, so this is the least size with one full group.
constexpr int64_t minSize = 8;
// 2 * 8^5, which splits into limit 32768 and tail 2.
constexpr int64_t radix8MaxSize = 65536;

using radix8GroupIndexTable = groupIndexTable;

// The builder handed to radix8GroupIndexTables. The permutation has to follow the same split as
// the stages, hence one form per tail. A refused size leaves the slot as it was; prologue and
// driverLadder compare the index count with n / 8 and decline on a mismatch.
void buildGroupIndices(int64_t n, radix8GroupIndexTable& slot) {
  const Radix8Size size = radix8Limit(n);
  if (!size.ok) return;
  math::PermutationTable p;
  if (size.tail == 1) {
    p = math::ComputeBitReversalIndicesRadix8(n);
  } else if (size.tail == 2) {
    p = math::ComputeBitReversalIndicesRadix8Then2(n);
  } else {
    p = math::ComputeBitReversalIndicesRadix8Then4(n);
  }
  // One source index per group of eight is enough, because ladder finds the other seven at steps
  // of n / 8 from it.
  buildGroupIndexTable(p, n, 8, slot);
}

// Slots 0 to 2 are never filled.
constinit GroupIndexSlots radix8GroupIndexTables(buildGroupIndices);

// Writes the twiddles in the order stages and tailStage read them: for each m, rows d = 1 to 7 of
// m entries, then tail - 1 rows of n / tail. The stages use limit - 8 entries and the tail n -
// limit, together n - 8, so the last 16 of the n + 8 stay zero. A refused size or a short dst
// returns with nothing written.
template <typename T>
void prepareTwiddle(int64_t n, bool inverse, std::span<Complex<T>> dst) {
  const Radix8Size size = radix8Limit(n);
  if (!size.ok || static_cast<int64_t>(dst.size()) < n + 8) return;
  std::fill_n(dst.begin(), n + 8, Complex<T>{0, 0});
  const double s = inverse ? 1.0 : -1.0;
  // Negative for the forward direction. Angles, cosines and sines are computed in double for both
  // element types and converted to T only when stored.
  const double turn = (s + s) * std::numbers::pi;
  size_t at = 0;
  const auto put = [&](int64_t e) {
    const double angle = (static_cast<double>(e % n) * turn) / static_cast<double>(n);
    dst[at++] = math::ComplexFromFloat64<T>(std::cos(angle), std::sin(angle));
  };
  for (int64_t m = 8; 8 * m <= size.limit; m *= 8) {
    for (int64_t d = 1; d <= 7; ++d) {
      // With n = 256, m = 8, d = 3 and j = 5 the factor n / (8 * m) is 4 and the exponent 60; the
      // entry lands at 2 * 8 + 5 = 21, where stages looks for it.
      for (int64_t j = 0; j < m; ++j) put(d * j * (n / (8 * m)));
    }
  }
  // The tail spans all n points, so its exponents need no factor. For n = 256 these are 3 rows of
  // 64, after 56 stage entries.
  for (int64_t d = 1; d < size.tail; ++d) {
    for (int64_t j = 0; j < n / size.tail; ++j) put(d * j);
  }
}

// Entries the radix-8 stages of a size consume: limit - 8.
constexpr int64_t stageEntries(int64_t limit) { return limit - 8; }

// Guards the raw pointer loops of stages. The limit must be the one radix8Limit gives for n, since
// it decides how many twiddles are read: limit 512 takes 7 * 8 + 7 * 64 = 504, which is limit - 8.
void checkStages(size_t work, size_t twiddle, int64_t n, int64_t limit) {
  const Radix8Size size = radix8Limit(n);
  if (!size.ok || size.limit != limit || work < static_cast<size_t>(n) ||
      twiddle < static_cast<size_t>(stageEntries(limit))) {
    fftypes::Fatal("spectrel: index out of range: radix-8 stages");
  }
}

// Copies a butterfly's output part by part: GCC assembles double-precision
// results in memory, and a whole-element load of them would stall.
template <typename T>
[[gnu::always_inline]] inline void put(Complex<T>& dst, const Complex<T>& v) {
  dst.re = v.re;
  dst.im = v.im;
}

template <typename T>
Radix8Prologue<T> prologue(std::span<Complex<T>> dst, std::span<const Complex<T>> src,
                           std::span<const Complex<T>> twiddle, std::span<Complex<T>> scratch) {
  const int64_t n = static_cast<int64_t>(src.size());
  const Radix8Size size = radix8Limit(n);
  if (!size.ok) return {};
  const size_t un = static_cast<size_t>(n);
  if (dst.size() < un || scratch.size() < un || static_cast<int64_t>(twiddle.size()) < twiddleSizeRadix8(n)) return {};
  const std::span<const int32_t> groups = radix8GroupIndices(n);
  if (static_cast<int64_t>(groups.size()) != n / 8) return {};
  // The gather reads src in permuted order and would overwrite inputs it still needs, so in place
  // the work goes to scratch and ladder copies it back.
  const auto work = fftypes::SameFirst(dst, src) ? scratch.first(un) : dst.first(un);
  return {work, groups, size.limit, size.tail, true};
}

// Each pass joins eight finished blocks of m into one of 8 * m. It starts at m = 8 because the
// gather has already completed blocks of eight; with limit 8 (n = 8, 16 or 32) no pass runs and
// the result is 0.
template <typename T, bool Inverse>
int64_t stages(std::span<Complex<T>> work, std::span<const Complex<T>> twiddle, int64_t n, int64_t limit) {
  checkStages(work.size(), twiddle.size(), n, limit);
  Complex<T>* x = work.data();
  const Complex<T>* tw = twiddle.data();
  const size_t un = static_cast<size_t>(n);
  size_t offset = 0;
  for (size_t m = 8; 8 * m <= static_cast<size_t>(limit); m *= 8) {
    const Complex<T>* w = tw + offset;
    for (size_t b = 0; b < un; b += 8 * m) {
      for (size_t j = 0; j < m; ++j) {
        Values8<T> v;
        v[0] = x[b + j];
        for (size_t d = 1; d < 8; ++d) v[d] = math::Mul(x[b + j + d * m], w[(d - 1) * m + j]);
        const Values8<T> y = butterfly8<T, Inverse>(v);
        // Stored only after all eight outputs exist, since they replace the eight inputs.
        for (size_t k = 0; k < 8; ++k) put(x[b + j + k * m], y[k]);
      }
    }
    offset += 7 * m;
  }
  return static_cast<int64_t>(offset);
}

// Joins the last two or four blocks of length limit across the whole array. Tail 1 passes the
// checks and does nothing, because the stages have already reached n.
template <typename T, bool Inverse>
void tailStage(std::span<Complex<T>> work, std::span<const Complex<T>> twiddle, int64_t n, int64_t tail,
               int64_t offset) {
  const Radix8Size size = radix8Limit(n);
  // Compares the entries left after offset with the tail's need: n = 32 has tail 4 and offset 0
  // and needs 3 * 8 = 24.
  if (!size.ok || size.tail != tail || offset < 0 || work.size() < static_cast<size_t>(n) ||
      static_cast<int64_t>(twiddle.size()) - offset < (tail - 1) * (n / tail)) {
    fftypes::Fatal("spectrel: index out of range: radix-8 tail");
  }
  Complex<T>* x = work.data();
  const Complex<T>* w = twiddle.data() + offset;
  if (tail == 2) {
    const size_t h = static_cast<size_t>(n / 2);
    for (size_t j = 0; j < h; ++j) {
      const Complex<T> a = x[j], b = math::Mul(w[j], x[j + h]);
      put(x[j], bfly::add(a, b));
      put(x[j + h], bfly::sub(a, b));
    }
  } else if (tail == 4) {
    const size_t q = static_cast<size_t>(n / 4);
    for (size_t j = 0; j < q; ++j) {
      // Quarter k takes row k - 1 of the table; the first quarter has no twiddle.
      const Values4<T> y = butterfly4<T, Inverse>(x[j], math::Mul(x[j + q], w[j]), math::Mul(x[j + 2 * q], w[q + j]),
                                                  math::Mul(x[j + 3 * q], w[2 * q + j]));
      for (size_t k = 0; k < 4; ++k) put(x[j + k * q], y[k]);
    }
  }
}

template <typename T, bool Inverse>
bool ladder(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
            std::span<Complex<T>> scratch) {
  const Radix8Prologue<T> p = prologue<T>(dst, src, twiddle, scratch);
  if (!p.ok) return false;
  const int64_t n = static_cast<int64_t>(src.size());
  const size_t stride = static_cast<size_t>(n / 8);
  const Complex<T>* in = src.data();
  Complex<T>* x = p.work.data();
  // Exact in both types, as n is a power of two. The inverse applies it to the inputs of the first
  // butterflies, so no scaling pass follows.
  [[maybe_unused]] const T scale = T(1) / static_cast<T>(n);
  // Group g gathers eight inputs a stride apart and writes them side by side. For n = 64 the
  // stride is 8, so a group with base 3 reads 3, 11, ..., 59.
  for (size_t g = 0; g < stride; ++g) {
    const size_t base = static_cast<size_t>(p.groups[g]);
    Values8<T> v;
    for (size_t k = 0; k < 8; ++k) {
      v[k] = in[base + k * stride];
      if constexpr (Inverse) v[k] = bfly::scale(scale, v[k]);
    }
    const Values8<T> y = butterfly8<T, Inverse>(v);
    for (size_t k = 0; k < 8; ++k) put(x[8 * g + k], y[k]);
  }
  const int64_t offset = stages<T, Inverse>(p.work, twiddle, n, p.limit);
  tailStage<T, Inverse>(p.work, twiddle, n, p.tail, offset);
  // True only when the work ran in scratch.
  if (x != dst.data()) std::copy_n(x, static_cast<size_t>(n), dst.data());
  return true;
}

template <typename T>
bool driverLadder(Radix8Driver<T> driver, int64_t minSize, bool inverse, std::span<Complex<T>> dst,
                  std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle, std::span<Complex<T>> scratch) {
  const int64_t n = static_cast<int64_t>(src.size());
  // This minSize is the driver's own bound and hides the file constant: n = 16 suits radix8Limit
  // but not a driver that starts at 32.
  if (n < minSize) return false;
  const Radix8Size size = radix8Limit(n);
  if (!size.ok) return false;
  const size_t un = static_cast<size_t>(n);
  if (unusableTwiddle(twiddle, static_cast<size_t>(twiddleSizeRadix8(n)), dst, scratch, un)) return false;
  // Looked up only after the size has passed radix8Limit.
  const radix8GroupIndexTable& tables = radix8GroupIndexTables.built(n);
  if (tables.idx.size() != un / 8) return false;
  const T scale = inverse ? T(1) / static_cast<T>(n) : T(1);
  return driver(dst, src, twiddle, scratch, tables.idx, tables.order, size.limit, inverse, scale);
}

}  // namespace

// Splits n = 2^l into limit * tail, with limit a power of 8 and tail 2^(l mod 3). For n = 128, l
// is 7, giving tail 2 and limit 64; n = 256 gives tail 4 and limit 64.
Radix8Size radix8Limit(int64_t n) {
  if (n < minSize || n > radix8MaxSize || !powerOfTwo(static_cast<uint64_t>(n))) return {};
  const int l = std::countr_zero(static_cast<uint64_t>(n));
  const int64_t tail = int64_t{1} << (l % 3);
  return {n / tail, tail, true};
}

bool radix8SizeOK(int64_t n) { return radix8Limit(n).ok; }

int64_t twiddleSizeRadix8(int64_t n) { return radix8SizeOK(n) ? n + 8 : 0; }

void prepareTwiddleRadix8Complex64(int64_t n, bool inverse, std::span<fftypes::Complex64> dst) {
  prepareTwiddle<float>(n, inverse, dst);
}
void prepareTwiddleRadix8Complex128(int64_t n, bool inverse, std::span<fftypes::Complex128> dst) {
  prepareTwiddle<double>(n, inverse, dst);
}

// The size test comes first so that the tables are asked only for sizes they cover; a refused size
// gives an empty span.
std::span<const int32_t> radix8GroupIndices(int64_t n) {
  if (!radix8SizeOK(n)) return {};
  return radix8GroupIndexTables.built(n).idx;
}

// The scalar ladder takes its groups in ascending order and does not read this; driverLadder
// passes it to the driver.
std::span<const int32_t> radix8GroupOrder(int64_t n) {
  if (!radix8SizeOK(n)) return {};
  return radix8GroupIndexTables.built(n).order;
}

// A caller running the phases itself must keep ladder's order: fill work by groups, run the
// stages, give their offset to the tail, then copy work to dst if it is scratch.
Radix8Prologue<float> radix8PrologueComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                              std::span<const fftypes::Complex64> twiddle,
                                              std::span<fftypes::Complex64> scratch) {
  return prologue<float>(dst, src, twiddle, scratch);
}
Radix8Prologue<double> radix8PrologueComplex128(std::span<fftypes::Complex128> dst,
                                                std::span<const fftypes::Complex128> src,
                                                std::span<const fftypes::Complex128> twiddle,
                                                std::span<fftypes::Complex128> scratch) {
  return prologue<double>(dst, src, twiddle, scratch);
}

int64_t radix8StagesForwardComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                     int64_t n, int64_t limit) {
  return stages<float, false>(work, twiddle, n, limit);
}
int64_t radix8StagesInverseComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                     int64_t n, int64_t limit) {
  return stages<float, true>(work, twiddle, n, limit);
}
int64_t radix8StagesForwardComplex128(std::span<fftypes::Complex128> work,
                                      std::span<const fftypes::Complex128> twiddle, int64_t n, int64_t limit) {
  return stages<double, false>(work, twiddle, n, limit);
}
int64_t radix8StagesInverseComplex128(std::span<fftypes::Complex128> work,
                                      std::span<const fftypes::Complex128> twiddle, int64_t n, int64_t limit) {
  return stages<double, true>(work, twiddle, n, limit);
}

void radix8TailForwardComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                int64_t n, int64_t tail, int64_t offset) {
  tailStage<float, false>(work, twiddle, n, tail, offset);
}
void radix8TailInverseComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                int64_t n, int64_t tail, int64_t offset) {
  tailStage<float, true>(work, twiddle, n, tail, offset);
}
void radix8TailForwardComplex128(std::span<fftypes::Complex128> work, std::span<const fftypes::Complex128> twiddle,
                                 int64_t n, int64_t tail, int64_t offset) {
  tailStage<double, false>(work, twiddle, n, tail, offset);
}
void radix8TailInverseComplex128(std::span<fftypes::Complex128> work, std::span<const fftypes::Complex128> twiddle,
                                 int64_t n, int64_t tail, int64_t offset) {
  tailStage<double, true>(work, twiddle, n, tail, offset);
}

bool radix8DriverLadder(Radix8Driver<float> driver, int64_t minSize, bool inverse, std::span<fftypes::Complex64> dst,
                        std::span<const fftypes::Complex64> src, std::span<const fftypes::Complex64> twiddle,
                        std::span<fftypes::Complex64> scratch) {
  return driverLadder<float>(driver, minSize, inverse, dst, src, twiddle, scratch);
}
bool radix8DriverLadder(Radix8Driver<double> driver, int64_t minSize, bool inverse,
                        std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                        std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return driverLadder<double>(driver, minSize, inverse, dst, src, twiddle, scratch);
}

// The smallest size, n = 8, is a single butterfly: one group with stride 1, no further stage and
// no tail.
bool forwardRadix8Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                            std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return ladder<float, false>(dst, src, twiddle, scratch);
}
bool inverseRadix8Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                            std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return ladder<float, true>(dst, src, twiddle, scratch);
}
bool forwardRadix8Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                             std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return ladder<double, false>(dst, src, twiddle, scratch);
}
// The template flag sets the butterflies' direction and the scaling, not the twiddles, so the
// table must be the inverse one.
bool inverseRadix8Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                             std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return ladder<double, true>(dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
