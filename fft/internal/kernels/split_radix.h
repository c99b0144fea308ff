// The split-radix transform: a size-generic (n = len(src), any power of two)
// recursive decimation in time into one half-size transform of the even
// inputs and two quarter-size transforms of the inputs 1 and 3 mod 4, read
// with a stride straight from src; no permutation table.
//
// The twiddle table is a forward table of any length L that is a multiple of
// n (the plain table of size n, or of 2n ...): factors are read at multiples
// of L / n. Work is dst, or scratch when dst and src are the same span (same
// first element and length). The inverse scales by 1/n in a final pass into
// dst. Nothing allocates; n = 0 returns true touching nothing.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

// Sizes below this are the recursion's base cases.
inline constexpr int64_t splitRadixMinRecurse = 8;

bool ForwardSplitRadixComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool InverseSplitRadixComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool ForwardSplitRadixComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);
bool InverseSplitRadixComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

// The len(dst)-point transform of src[0], src[stride], ... into dst, factors
// twiddle[step k]; unscaled in both directions. dst.size() * stride must not
// pass src and dst.size() * step must not pass twiddle (checked: a fatal
// index error before anything is written).
void splitRadixForwardRecurseComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                       int64_t stride, int64_t step, std::span<const fftypes::Complex64> twiddle);
void splitRadixInverseRecurseComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                       int64_t stride, int64_t step, std::span<const fftypes::Complex64> twiddle);
void splitRadixForwardRecurseComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                        int64_t stride, int64_t step, std::span<const fftypes::Complex128> twiddle);
void splitRadixInverseRecurseComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                        int64_t stride, int64_t step, std::span<const fftypes::Complex128> twiddle);

}  // namespace fft::kernels
