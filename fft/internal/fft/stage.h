// The table-driven twiddled stage of the mixed-radix driver: a stage table
// per (n, radix, direction) that puts every twiddle beside the value it
// multiplies, the AVX2 stage kernels for radices 3, 5, 7 and 11 with the
// scalar completion of the columns they leave, and the scalar stage over the
// vectorised element-wise product.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/kernels/load_or_store_map.h"
#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/memory/memory.h"

namespace fft::driver {

using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;

// The least number of twiddle products (n - n / radix) worth a table, and the
// least span for the AVX2 stage (and for a radix-7 table).
inline constexpr int64_t mixedRadixStageMinMuls = 64;
inline constexpr int64_t mixedRadixStageAsmMinSpan = 4;

// Whether a stage of (n, radix) takes a table: at least 64 twiddle products,
// and radix 2, 3, 4, 5, 8 or 11, or radix 7 with a span of at least 4 on a
// processor with AVX2.
bool mixedRadixStageVectorizable(int64_t n, int64_t radix);

// n > 0, step > 0 and tableLen = n * step: the driver's table is the complete
// one of its transform.
bool leafTwiddleUsable(int64_t n, int64_t step, int64_t tableLen);

// The stage table for (n, radix, inverse), or empty when no table applies
// (leafTwiddleUsable or mixedRadixStageVectorizable fails). Radix rows of
// span = n / radix entries: row 0 all 1 + 0i, row j column k entry j k of the
// n-point twiddle table, conjugated for the inverse. Built once per key and
// shared, read-only; a hit takes no lock and allocates nothing.
std::span<const Complex64> stageTwiddle64(int64_t n, int64_t radix, int64_t step, int64_t tableLen, bool inverse);
std::span<const Complex128> stageTwiddle128(int64_t n, int64_t radix, int64_t step, int64_t tableLen, bool inverse);

// The stage through its table: the AVX2 stage when it applies, else rows
// 1 .. radix-1 of input multiplied by the table in place (input[span .. n-1]
// then holds the twiddled values) and the scalar butterflies column by column.
// Reads input[0 .. n-1] and table[span .. n-1], writes dst[0 .. n-1]; dst may
// be input. A radix other than 2, 3, 4, 5, 7, 8 and 11 is fatal.
void mixedRadixStageComplex64(std::span<Complex64> dst, std::span<Complex64> input, std::span<const Complex64> table,
                              int64_t n, int64_t span, int64_t radix, bool inverse);
void mixedRadixStageComplex128(std::span<Complex128> dst, std::span<Complex128> input,
                               std::span<const Complex128> table, int64_t n, int64_t span, int64_t radix, bool inverse);

// The AVX2 stage kernel of radix 3, 5, 7 or 11 over its whole vectors, then
// mixedRadixStageTail over the rest; input is not modified. False, doing
// nothing, for a span below 4, a span of dst, input or table shorter than
// n (or radix * span), a processor without AVX2 and FMA, or another radix.
bool mixedRadixStageAsm64(std::span<Complex64> dst, std::span<const Complex64> input, std::span<const Complex64> table,
                          int64_t n, int64_t span, int64_t radix, bool inverse);
bool mixedRadixStageAsm128(std::span<Complex128> dst, std::span<const Complex128> input,
                           std::span<const Complex128> table, int64_t n, int64_t span, int64_t radix, bool inverse);

// Columns from .. span-1 of a radix 3, 5, 7 or 11 stage in scalar code:
// a_j = input * table (unfused), then the radix's butterfly; input is not
// modified. Other radices leave every column untouched.
void mixedRadixStageTail64(std::span<Complex64> dst, std::span<const Complex64> input, std::span<const Complex64> table,
                           int64_t span, int64_t radix, bool inverse, int64_t from);
void mixedRadixStageTail128(std::span<Complex128> dst, std::span<const Complex128> input,
                            std::span<const Complex128> table, int64_t span, int64_t radix, bool inverse, int64_t from);

// The process-wide stage-table caches.
struct stageTwiddleKey {
  int64_t n;
  int64_t radix;
  bool inverse;
  friend bool operator==(const stageTwiddleKey&, const stageTwiddleKey&) = default;
};
struct stageTwiddleKeyHash {
  size_t operator()(const stageTwiddleKey& k) const {
    return kernels::mixHash(kernels::mixHash(static_cast<uint64_t>(k.n)) ^ (static_cast<uint64_t>(k.radix) << 1) ^ k.inverse);
  }
};
template <typename T>
using StageTwiddleCache = kernels::LoadOrStoreMap<stageTwiddleKey, memory::AlignedBuffer<T>, stageTwiddleKeyHash>;
StageTwiddleCache<float>& stageTwiddleCache64();
StageTwiddleCache<double>& stageTwiddleCache128();

template <typename T>
std::span<const Complex<T>> stageTwiddle(int64_t n, int64_t radix, int64_t step, int64_t tableLen, bool inverse) {
  if constexpr (sizeof(T) == 4) {
    return stageTwiddle64(n, radix, step, tableLen, inverse);
  } else {
    return stageTwiddle128(n, radix, step, tableLen, inverse);
  }
}

template <typename T>
void mixedRadixStage(std::span<Complex<T>> dst, std::span<Complex<T>> input, std::span<const Complex<T>> table,
                     int64_t n, int64_t span, int64_t radix, bool inverse) {
  if constexpr (sizeof(T) == 4) {
    mixedRadixStageComplex64(dst, input, table, n, span, radix, inverse);
  } else {
    mixedRadixStageComplex128(dst, input, table, n, span, radix, inverse);
  }
}

}  // namespace fft::driver
