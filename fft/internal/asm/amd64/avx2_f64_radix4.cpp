/*
 * Runs the shared radix-4 driver for complex128 on the AVX2 vector layer F64. It is the
 * double-precision twin of Radix4Complex64: same argument order, a double scale, and the driver's
 * bool returned as it comes.
 */
#include "fft/internal/asm/amd64/avx2_radix4.h"
#include "fft/internal/asm/amd64/radix_drivers.h"

namespace fft::amd64::avx2 {

[[gnu::target("avx2,fma")]] bool Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                  std::span<const Complex128> twiddle, std::span<Complex128> scratch,
                                                  std::span<const int32_t> groupIndices,
                                                  std::span<const int32_t> groupOrder, int64_t limit, bool inverse,
                                                  bool fused, double scale) {
  return radix4Driver<F64>(dst, src, twiddle, scratch, groupIndices, groupOrder, limit, inverse, fused, scale);
}

}  // namespace fft::amd64::avx2
