/*
 * Runs the radix-8 ladder for complex128 on the AVX2 vector layer F64 and returns the ladder's
 * bool as it comes.
 */
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "fft/internal/asm/amd64/avx2_vector.h"
#include "fft/internal/asm/amd64/radix_drivers.h"

namespace fft::amd64::avx2 {

// The .inc is read inside this namespace with its inline attribute taken from the macro, so the
// define has to precede the include.
#define FFT_VECTOR_INLINE FFT_AVX2_INLINE
#include "fft/internal/asm/amd64/radix8_ladder.inc"
#undef FFT_VECTOR_INLINE

[[gnu::target("avx2,fma")]] bool Radix8Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                  std::span<const Complex128> twiddle, std::span<Complex128> scratch,
                                                  std::span<const int32_t> groupIndices,
                                                  std::span<const int32_t> groupOrder, int64_t limit, bool inverse,
                                                  double scale) {
  return radix8Ladder<F64>(dst, src, twiddle, scratch, groupIndices, groupOrder, limit, inverse, scale, 32);
}

}  // namespace fft::amd64::avx2
