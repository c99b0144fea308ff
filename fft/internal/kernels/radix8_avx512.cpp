/*
 * Puts the AVX-512 drivers behind the codelet signature in two layers. The radix8AVX512 overloads
 * take any driver and fix the minimum size that goes with its element type; the four codelets only
 * choose the library's driver and the direction. Both layers return what radix8DriverLadder
 * reports, so a refusal reaches the caller unchanged.
 */
#include "fft/internal/kernels/radix8_avx512.h"

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/kernels/radix8_ladder.h"

namespace fft::kernels {

// The single-precision minimum is 64, so n = 32 returns false here before the driver is called,
// although the double-precision overload lets it through.
bool radix8AVX512(Radix8Driver<float> driver, bool inverse, std::span<fftypes::Complex64> dst,
                  std::span<const fftypes::Complex64> src, std::span<const fftypes::Complex64> twiddle,
                  std::span<fftypes::Complex64> scratch) {
  return radix8DriverLadder(driver, radix8AVX512MinSize64, inverse, dst, src, twiddle, scratch);
}
// With the minimum of 32, the smallest accepted size splits into one radix-8 pass and a radix-4
// tail (limit 8, tail 4).
bool radix8AVX512(Radix8Driver<double> driver, bool inverse, std::span<fftypes::Complex128> dst,
                  std::span<const fftypes::Complex128> src, std::span<const fftypes::Complex128> twiddle,
                  std::span<fftypes::Complex128> scratch) {
  return radix8DriverLadder(driver, radix8AVX512MinSize128, inverse, dst, src, twiddle, scratch);
}

bool forwardRadix8AVX512Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return radix8AVX512(amd64::Radix8AVX512Complex64, false, dst, src, twiddle, scratch);
}
bool inverseRadix8AVX512Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  // The flag sets the direction and the 1/n scale, while the twiddles are used as given, so the
  // table has to be prepared for the inverse too.
  return radix8AVX512(amd64::Radix8AVX512Complex64, true, dst, src, twiddle, scratch);
}
bool forwardRadix8AVX512Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                   std::span<const fftypes::Complex128> twiddle,
                                   std::span<fftypes::Complex128> scratch) {
  return radix8AVX512(amd64::Radix8AVX512Complex128, false, dst, src, twiddle, scratch);
}
bool inverseRadix8AVX512Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                   std::span<const fftypes::Complex128> twiddle,
                                   std::span<fftypes::Complex128> scratch) {
  return radix8AVX512(amd64::Radix8AVX512Complex128, true, dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
