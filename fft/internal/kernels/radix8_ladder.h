// The radix-8 ladder: a size-generic codelet for every power of two from 8 to
// 65536 (n = len(src)), n = tail * limit with tail 1, 2 or 4 and limit a
// power of 8. A first pass gathers the input in digit-reversed groups of
// eight through one 8-point butterfly each, radix-8 stages of span 8, 64, ...
// follow while eight times the span fits into limit, and a radix-2 or radix-4
// stage joins the tail sub-transforms.
//
// The size classification, the prepared twiddle layout and the group-index
// tables here are shared with the vectorised ladders.
//
// The twiddle argument is the prepared buffer of the size and direction
// (twiddleSizeRadix8 / prepareTwiddleRadix8*), multiplied as stored. The
// inverse scales its inputs by 1/n in the first pass. Work is dst, or scratch
// when dst and src start at the same element; scratch is untouched otherwise.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

struct Radix8Size {
  int64_t limit = 0;
  int64_t tail = 0;
  bool ok = false;  // n is a power of two in 8..65536
};
Radix8Size radix8Limit(int64_t n);
bool radix8SizeOK(int64_t n);

// n + 8 for a size the ladder takes, else 0 (a registry TwiddleSize).
int64_t twiddleSizeRadix8(int64_t n);

// Fills dst[0 .. n+7] with the prepared table for n and the direction:
// zeroed, then per radix-8 stage (span m) seven runs of m factors
// exp(s 2 pi i d j / 8m), d = 1..7, then tail-1 runs of n/tail factors
// exp(s 2 pi i d j / n); s = +1 for the inverse, -1 forward. Does nothing for
// a size the ladder does not take or a dst shorter than n + 8.
void prepareTwiddleRadix8Complex64(int64_t n, bool inverse, std::span<fftypes::Complex64> dst);
void prepareTwiddleRadix8Complex128(int64_t n, bool inverse, std::span<fftypes::Complex128> dst);

// The first input of each group of eight (n/8 indices, each below n/8),
// built once per size on first request and shared; empty for a size the
// ladder does not take. Any thread.
std::span<const int32_t> radix8GroupIndices(int64_t n);

// The group-index table inverted: entry t is the group whose first input is
// t (n/8 entries), built with it; empty where that table is.
std::span<const int32_t> radix8GroupOrder(int64_t n);

// A vector ladder driver's arguments (dst, src, twiddle, scratch, group
// indices, group order, limit, inverse, scale).
template <typename T>
using Radix8Driver = bool (*)(std::span<fftypes::Complex<T>>, std::span<const fftypes::Complex<T>>,
                              std::span<const fftypes::Complex<T>>, std::span<fftypes::Complex<T>>,
                              std::span<const int32_t>, std::span<const int32_t>, int64_t, bool, T);

// The vector ladder codelets' checks and tables in front of their driver:
// false (nothing written) for a size below minSize or one the ladder does not
// take, or a twiddle table shorter than n + 8 or sharing memory with dst or
// scratch; else the driver with the size's group tables, limit and scale
// (1/n for the inverse).
bool radix8DriverLadder(Radix8Driver<float> driver, int64_t minSize, bool inverse, std::span<fftypes::Complex64> dst,
                        std::span<const fftypes::Complex64> src, std::span<const fftypes::Complex64> twiddle,
                        std::span<fftypes::Complex64> scratch);
bool radix8DriverLadder(Radix8Driver<double> driver, int64_t minSize, bool inverse,
                        std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                        std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

// The codelets.
bool forwardRadix8Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                            std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool inverseRadix8Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                            std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool forwardRadix8Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                             std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);
bool inverseRadix8Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                             std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

// The codelet's steps. The prologue makes the codelet's checks (ok false:
// decline) and picks work (n elements) and the group indices.
template <typename T>
struct Radix8Prologue {
  std::span<fftypes::Complex<T>> work;
  std::span<const int32_t> groups;
  int64_t limit = 0;
  int64_t tail = 0;
  bool ok = false;
};
Radix8Prologue<float> radix8PrologueComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                              std::span<const fftypes::Complex64> twiddle,
                                              std::span<fftypes::Complex64> scratch);
Radix8Prologue<double> radix8PrologueComplex128(std::span<fftypes::Complex128> dst,
                                                std::span<const fftypes::Complex128> src,
                                                std::span<const fftypes::Complex128> twiddle,
                                                std::span<fftypes::Complex128> scratch);

// The radix-8 stages over work[0 .. n-1]; returns the twiddle entries they
// consumed. A size the ladder does not take, a limit that is not its limit,
// or work or twiddle too short for the stages is a fatal index error before
// anything is touched.
int64_t radix8StagesForwardComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                     int64_t n, int64_t limit);
int64_t radix8StagesInverseComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                     int64_t n, int64_t limit);
int64_t radix8StagesForwardComplex128(std::span<fftypes::Complex128> work,
                                      std::span<const fftypes::Complex128> twiddle, int64_t n, int64_t limit);
int64_t radix8StagesInverseComplex128(std::span<fftypes::Complex128> work,
                                      std::span<const fftypes::Complex128> twiddle, int64_t n, int64_t limit);

// The tail stage (nothing for tail 1) from twiddle[offset ..]; the same
// checks as the stages.
void radix8TailForwardComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                int64_t n, int64_t tail, int64_t offset);
void radix8TailInverseComplex64(std::span<fftypes::Complex64> work, std::span<const fftypes::Complex64> twiddle,
                                int64_t n, int64_t tail, int64_t offset);
void radix8TailForwardComplex128(std::span<fftypes::Complex128> work, std::span<const fftypes::Complex128> twiddle,
                                 int64_t n, int64_t tail, int64_t offset);
void radix8TailInverseComplex128(std::span<fftypes::Complex128> work, std::span<const fftypes::Complex128> twiddle,
                                 int64_t n, int64_t tail, int64_t offset);

}  // namespace fft::kernels
