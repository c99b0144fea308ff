// The radix-8 ladder codelets for processors with AVX-512: every power of two
// n = len(src) from 64 (complex64) or 32 (complex128) to 65536 on the AVX-512
// ladder driver, with the size classification, prepared twiddles and group
// indices of the generic ladder (radix8_ladder.h). Reached only through their
// avx512 registry rows, never on a processor without AVX-512.
//
// The twiddle argument is the prepared table of the size and direction
// (twiddleSizeRadix8 / prepareTwiddleRadix8*), multiplied as stored. The
// inverse scales by 1/n in the first stage. A codelet declines (false,
// nothing written) for a size below its minimum, above 65536 or not a power
// of two, a twiddle table shorter than n + 8 or sharing memory with dst or
// scratch, dst or scratch shorter than n.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/kernels/radix8_ladder.h"

namespace fft::kernels {

inline constexpr int64_t radix8AVX512MinSize64 = 64;
inline constexpr int64_t radix8AVX512MinSize128 = 32;

bool forwardRadix8AVX512Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool inverseRadix8AVX512Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool forwardRadix8AVX512Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                   std::span<const fftypes::Complex128> twiddle,
                                   std::span<fftypes::Complex128> scratch);
bool inverseRadix8AVX512Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                   std::span<const fftypes::Complex128> twiddle,
                                   std::span<fftypes::Complex128> scratch);

// The codelets' checks and tables in front of a driver: the codelets pass the
// library's AVX-512 drivers, tests another build of them.
bool radix8AVX512(Radix8Driver<float> driver, bool inverse, std::span<fftypes::Complex64> dst,
                  std::span<const fftypes::Complex64> src, std::span<const fftypes::Complex64> twiddle,
                  std::span<fftypes::Complex64> scratch);
bool radix8AVX512(Radix8Driver<double> driver, bool inverse, std::span<fftypes::Complex128> dst,
                  std::span<const fftypes::Complex128> src, std::span<const fftypes::Complex128> twiddle,
                  std::span<fftypes::Complex128> scratch);

}  // namespace fft::kernels
