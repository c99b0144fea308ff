/*
 * Provides the size-8 radix-4 transform for complex128 in both directions. It shares its template
 * with the complex64 version, and the wrapper only fixes double as the element type.
 */
#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_size8_radix4.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

template <bool Inverse>
AVX2_INLINE bool size8Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                       std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  return size8Radix4<double, Inverse>(dst, src, twiddle, scratch);
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size8Radix4Complex128, InverseAVX2Size8Radix4Complex128, Complex128, size8Radix4Complex128)

}  // namespace fft::amd64
