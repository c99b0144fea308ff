/*
 * Runs the shared radix-4 driver for complex64 on the AVX2 vector layer F32. Arguments pass
 * through unchanged, so direction, fusing and scale are run-time choices of the caller, who also
 * gets the driver's bool back.
 */
#include "fft/internal/asm/amd64/avx2_radix4.h"
#include "fft/internal/asm/amd64/radix_drivers.h"

namespace fft::amd64::avx2 {

[[gnu::target("avx2,fma")]] bool Radix4Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                 std::span<const Complex64> twiddle, std::span<Complex64> scratch,
                                                 std::span<const int32_t> groupIndices,
                                                 std::span<const int32_t> groupOrder, int64_t limit, bool inverse,
                                                 bool fused, float scale) {
  return radix4Driver<F32>(dst, src, twiddle, scratch, groupIndices, groupOrder, limit, inverse, fused, scale);
}

}  // namespace fft::amd64::avx2
