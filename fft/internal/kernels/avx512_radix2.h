// The AVX-512 radix-2 codelets: complex64 transforms of 1024, 4096, 8192 and
// 16384 points (n = len(src)) on the any-size AVX-512 radix-2 driver, each
// with the load-time bit-reversal table of its size. Reached only through
// their avx512 registry rows, never on a processor without AVX-512.
//
// The twiddle argument is the plain forward table of n entries, in both
// directions. A codelet declines (false, nothing written) for any other size,
// a twiddle table shorter than n or sharing memory with dst or scratch, and
// whatever the driver declines (dst or scratch shorter than n).
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

// The bit-reversal table of n = 1024, 4096, 8192 or 16384 (a load-time table,
// checked at load to hold every index below n exactly once); empty for any
// other n.
std::span<const int64_t> avx512CodeletBitrev(int64_t n);

bool forwardAVX512Radix2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool inverseAVX512Radix2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);

// A driver with the radix-2 driver's arguments (dst, src, twiddle, scratch,
// bit-reversal table).
using Radix2Driver = bool (*)(std::span<fftypes::Complex64>, std::span<const fftypes::Complex64>,
                              std::span<const fftypes::Complex64>, std::span<fftypes::Complex64>,
                              std::span<const int64_t>);

// The codelets' checks and table in front of a driver: the codelets pass the
// library's AVX-512 driver, tests another build of it.
bool avx512Radix2(Radix2Driver driver, std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);

}  // namespace fft::kernels
