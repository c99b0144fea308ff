// The radix-8 ladder codelets for processors with AVX2 and FMA: every power of
// two n = len(src) from 32 to 65536 on the AVX2 ladder driver, with the size
// classification, prepared twiddles and group indices of the generic ladder
// (radix8_ladder.h). Reached only through their avx2 registry rows, never on a
// processor without AVX2 and FMA.
//
// The twiddle argument is the prepared table of the size and direction
// (twiddleSizeRadix8 / prepareTwiddleRadix8*), multiplied as stored. The
// inverse scales by 1/n in the first stage. A codelet declines (false,
// nothing written) for a size outside 32..65536 or not a power of two, a
// twiddle table shorter than n + 8 or sharing memory with dst or scratch,
// dst or scratch shorter than n.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

inline constexpr int64_t radix8AVX2MinSize = 32;

bool forwardRadix8AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool inverseRadix8AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool forwardRadix8AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);
bool inverseRadix8AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

}  // namespace fft::kernels
