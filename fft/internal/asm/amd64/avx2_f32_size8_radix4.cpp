/*
 * Provides the size-8 radix-4 transform for complex64 in both directions. The wrapper fixes the
 * element type, which leaves Inverse as the template parameter for the pair macro to choose.
 */
#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_size8_radix4.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

template <bool Inverse>
AVX2_INLINE bool size8Radix4Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                      std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  return size8Radix4<float, Inverse>(dst, src, twiddle, scratch);
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size8Radix4Complex64, InverseAVX2Size8Radix4Complex64, Complex64, size8Radix4Complex64)

}  // namespace fft::amd64
