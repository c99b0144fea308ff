// 64-point radix-4, complex64: the shared 8 x 8 four-step, rows in natural
// order. Reads tw[8] and tw[24].
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_f32_size64.h"

namespace FFT_AVX512_NS {

// Fixes the direction at compile time and passes all four spans on unchanged; the result is false
// only when the span check fails, and then nothing has been loaded or stored.
FFT_AVX512_TARGET bool ForwardAVX512Size64Radix4Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                          std::span<const Complex64> twiddle,
                                                          std::span<Complex64> scratch) {
  return avx512::sixtyFourPoint<false>(dst, src, twiddle, scratch);
}

// The inverse multiplies by conjugated twiddles and scales each output vector as it is stored,
// leaving no separate scaling pass.
FFT_AVX512_TARGET bool InverseAVX512Size64Radix4Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                          std::span<const Complex64> twiddle,
                                                          std::span<Complex64> scratch) {
  return avx512::sixtyFourPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
