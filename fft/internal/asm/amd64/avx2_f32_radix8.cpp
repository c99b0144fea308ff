/*
 * Runs the radix-8 ladder for complex64 on the AVX2 vector layer F32 and hands the ladder's bool
 * back to the caller.
 */
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "fft/internal/asm/amd64/avx2_vector.h"
#include "fft/internal/asm/amd64/radix_drivers.h"

namespace fft::amd64::avx2 {

// The macro must be set before the .inc is read, and is dropped right after so the AVX2 setting
// does not reach later code.
#define FFT_VECTOR_INLINE FFT_AVX2_INLINE
#include "fft/internal/asm/amd64/radix8_ladder.inc"
#undef FFT_VECTOR_INLINE

[[gnu::target("avx2,fma")]] bool Radix8Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                 std::span<const Complex64> twiddle, std::span<Complex64> scratch,
                                                 std::span<const int32_t> groupIndices,
                                                 std::span<const int32_t> groupOrder, int64_t limit, bool inverse,
                                                 float scale) {
  return radix8Ladder<F32>(dst, src, twiddle, scratch, groupIndices, groupOrder, limit, inverse, scale, 32);
}

}  // namespace fft::amd64::avx2
