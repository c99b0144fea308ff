// The any-size radix-4 codelets for processors with AVX2 and FMA: every power
// of two n = len(src) from 16 to 65536 on the AVX2 radix-4 driver, with the
// tables it needs. Reached only through their avx2 registry rows (and the
// 384-point transform's vector path), never on a processor without AVX2 and
// FMA.
//
// The twiddle argument is the prepared table of the size and direction
// (twiddleSizeRadix4AVX2 / prepareTwiddleRadix4AVX2*), multiplied as stored:
// an inverse codelet given the forward table does not compute the inverse.
// The inverse scales by 1/n in the first stage. A codelet declines (false,
// nothing written) for a size outside 16..65536 or not a power of two, a
// twiddle table shorter than n + 4 or sharing memory with dst or scratch,
// dst or scratch shorter than n.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

inline constexpr int64_t radix4AVX2MinSize = 16;
inline constexpr int64_t radix4AVX2MaxSize = 65536;

// limit: the points the radix-4 stages cover, n for an even log2 n, else n/2
// (a radix-2 stage follows). ok only for a power of two in 16..65536.
struct Radix4AVX2Size {
  int64_t limit = 0;
  bool ok = false;
};
Radix4AVX2Size radix4AVX2Limit(int64_t n);

// n + 4 for a size the codelets take, else 0 (registry TwiddleSize hooks).
int64_t twiddleSizeRadix4AVX2(int64_t n);
int64_t twiddleSizeRadix4AVX2Complex128(int64_t n);

// Fills the prepared table for n and the direction (s = +1 inverse, -1
// forward): dst[0 .. n+3] zeroed, then per radix-4 stage of span m = 16, 64,
// ... up to limit three runs of m/4 factors w((r j n/m) mod n), r = 1, 2, 3,
// then, when limit < n, n/2 factors w(j); w(e) = exp(s 2 pi i e / n) from
// (e (s 2 pi)) / n in double precision. Entries past n + 3 stay as they were.
// Does nothing for a size the codelets do not take or a dst shorter than n + 4.
void prepareTwiddleRadix4AVX2(int64_t n, bool inverse, std::span<fftypes::Complex64> dst);
void prepareTwiddleRadix4AVX2Complex128(int64_t n, bool inverse, std::span<fftypes::Complex128> dst);

// Entry g is P[4g] for the digit-reversed order P of size n (base 4 for an
// even log2 n, the split order for an odd one): the first source index of
// first-stage group g; n/4 entries, each below n/4. Built once per size on
// first request and shared; empty for a size the codelets do not take
// (without touching that size's slot). n = 0, or n with more than 16 trailing
// zero bits, is a fatal index error. Any thread.
std::span<const int32_t> radix4GroupIndices(int64_t n);

// The group-index table inverted: entry t is the group whose first input is
// t (n/4 entries), built with it; empty where that table is. The same fatal
// errors.
std::span<const int32_t> radix4GroupOrder(int64_t n);

bool forwardRadix4AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool inverseRadix4AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool forwardRadix4AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);
bool inverseRadix4AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

// The fused members run the last radix-4 stage and the radix-2 stage as one
// pass; their results equal the plain members' bit for bit.
bool forwardRadix4AVX2FusedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                     std::span<const fftypes::Complex64> twiddle,
                                     std::span<fftypes::Complex64> scratch);
bool inverseRadix4AVX2FusedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                     std::span<const fftypes::Complex64> twiddle,
                                     std::span<fftypes::Complex64> scratch);
bool forwardRadix4AVX2FusedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                      std::span<const fftypes::Complex128> twiddle,
                                      std::span<fftypes::Complex128> scratch);
bool inverseRadix4AVX2FusedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                      std::span<const fftypes::Complex128> twiddle,
                                      std::span<fftypes::Complex128> scratch);

// The fused members without their twiddle checks, for a caller whose
// twiddle is the size's prepared table and shares no memory with dst or
// scratch (the 384-point transform's rows): the same driver, tables, scale
// and bits. False for a size the codelets do not take.
bool radix4AVX2FusedUnchecked(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                               std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch,
                               bool inverse);
bool radix4AVX2FusedUnchecked(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                               std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch,
                               bool inverse);

}  // namespace fft::kernels
