/*
 * Binds the AVX2 drivers to the codelet signature: each function passes its spans on unchanged to
 * radix8DriverLadder, together with the driver of its element type, the shared minimum size and a
 * direction flag. Size checks, table lookup and the choice of scale happen there, and its result
 * is returned as it is.
 */
#include "fft/internal/kernels/radix8_avx2.h"

#include "fft/internal/asm/amd64/radix_drivers.h"
#include "fft/internal/kernels/radix8_ladder.h"

namespace fft::kernels {

bool forwardRadix8AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return radix8DriverLadder(amd64::avx2::Radix8Complex64, radix8AVX2MinSize, false, dst, src, twiddle, scratch);
}
bool inverseRadix8AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  // The same driver serves both directions. The flag makes the ladder pass 1/n as the scale in
  // place of 1, but the twiddles must already be those of the inverse.
  return radix8DriverLadder(amd64::avx2::Radix8Complex64, radix8AVX2MinSize, true, dst, src, twiddle, scratch);
}
bool forwardRadix8AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return radix8DriverLadder(amd64::avx2::Radix8Complex128, radix8AVX2MinSize, false, dst, src, twiddle, scratch);
}
bool inverseRadix8AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return radix8DriverLadder(amd64::avx2::Radix8Complex128, radix8AVX2MinSize, true, dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
