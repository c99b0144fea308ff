// Any-size drivers on 256-bit AVX2 vectors with FMA: a whole power-of-two
// transform per call, decimation in time, from caller-built tables. Callable
// only where the processor has AVX2 and FMA and the operating system keeps the
// AVX state.
//
// Tables (built by the FFT kernel package):
//   groupIndices  entry g is the first source index of group g of the first
//                 stage (radix 4: n/4 entries, the group's inputs lie n/4 apart;
//                 radix 8: n/8 entries, n/8 apart); every entry below that count.
//   twiddle       the prepared table of the size and direction, laid out stage by
//                 stage; an inverse table already holds the conjugated factors.
//   groupOrder    may be empty: entry t is the group whose first
//                 input is t (groupIndices inverted); when given, the first
//                 stage reads it in place of groupIndices, groups by first
//                 input, and its entries are taken modulo the count too.
//   limit         the points the radix-4 (radix-8) stages cover; the rest is one
//                 closing radix-2 (or radix-4) stage.
//   scale         multiplies both parts of every value in the first stage.
//
// Work happens in dst, or in scratch when dst and src start at the same
// element (then the n results are copied to dst). Every twiddle product is
// x.re w.re - (x.im w.im), x.im w.re + (x.re w.im): the bracketed product
// rounded first, the rest in one fused step; rotations by -i and +i are exact.
//
// A call declines (false, nothing written) when n = len(src) is below the
// minimum, not a power of two or above 2^30 (indices are 32-bit), when limit
// is not the one of n, or when dst or scratch hold fewer than n elements,
// twiddle fewer than n + 4 (radix 4) or n + 8 (radix 8), or groupIndices (or a
// groupOrder that is not empty) fewer than its count. Group indices are taken modulo their count, so no
// table makes a call leave its spans.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64::avx2 {

using fftypes::Complex128;
using fftypes::Complex64;

// Radix 4, n >= 16: a first stage of twiddle-free radix-4 butterflies over the
// gathered groups, radix-4 stages up to span limit (n for an even log2 n, else
// n/2), then a radix-2 stage when limit < n; fused runs the last radix-4 stage
// and the radix-2 stage as one pass, with the same result bit for bit.
bool Radix4Complex64(std::span<Complex64> dst, std::span<const Complex64> src, std::span<const Complex64> twiddle,
                     std::span<Complex64> scratch, std::span<const int32_t> groupIndices,
                     std::span<const int32_t> groupOrder, int64_t limit, bool inverse, bool fused, float scale);
bool Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src, std::span<const Complex128> twiddle,
                      std::span<Complex128> scratch, std::span<const int32_t> groupIndices,
                      std::span<const int32_t> groupOrder, int64_t limit, bool inverse, bool fused, double scale);

// The radix-8 ladder, n >= 32: a first stage of twiddle-free 8-point
// butterflies over the gathered groups, radix-8 stages up to span limit (a
// power of 8: n, n/2 or n/4), then a radix-2 or radix-4 stage. Without a
// group order the double-precision member reads only the even group indices:
// group g + 1 starts n/64 (for n = 32: 1) after group g.
bool Radix8Complex64(std::span<Complex64> dst, std::span<const Complex64> src, std::span<const Complex64> twiddle,
                     std::span<Complex64> scratch, std::span<const int32_t> groupIndices,
                     std::span<const int32_t> groupOrder, int64_t limit, bool inverse, float scale);
bool Radix8Complex128(std::span<Complex128> dst, std::span<const Complex128> src, std::span<const Complex128> twiddle,
                      std::span<Complex128> scratch, std::span<const int32_t> groupIndices,
                      std::span<const int32_t> groupOrder, int64_t limit, bool inverse, double scale);

}  // namespace fft::amd64::avx2
