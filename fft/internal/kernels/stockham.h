// The Stockham autosort transform: a size-generic (n = len(src), a power of
// two) forward radix-2 decimation in frequency whose stages write their
// results already sorted for the next one, ping-ponging between dst and
// scratch; no permutation, no inverse. Not a registry codelet: it is reached
// through the function references below.
//
// twiddle is the plain forward table of size n (entries below n/2 are read).
// n = 0 returns true touching nothing; n = 1 copies. When dst and src are the
// same span (same first element and length) the first stage writes scratch.
// Single precision forms each twiddle product in double from the single
// operands and rounds each part once.
#pragma once

#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

template <typename T>
bool stockhamForward(std::span<fftypes::Complex<T>> dst, std::span<const fftypes::Complex<T>> src,
                     std::span<const fftypes::Complex<T>> twiddle, std::span<fftypes::Complex<T>> scratch);

bool forwardStockhamComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                              std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool forwardStockhamComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                               std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

// Set to the two functions above before any code runs; never changed.
extern fftypes::CodeletFunc64 ForwardStockhamComplex64;
extern fftypes::CodeletFunc128 ForwardStockhamComplex128;

}  // namespace fft::kernels
