// The radix-8 ladder on 512-bit vectors, Complex64: the shared ladder driver
// (radix8_ladder.inc) over the AVX-512 layer, eight values per vector.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_vector.h"

namespace FFT_AVX512_NS {

namespace avx512 {
#define FFT_VECTOR_INLINE FFT_AVX512_INLINE
#include "fft/internal/asm/amd64/radix8_ladder.inc"
#undef FFT_VECTOR_INLINE
}  // namespace avx512

FFT_AVX512_TARGET bool Radix8AVX512Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                             std::span<const fftypes::Complex64> twiddle,
                                             std::span<fftypes::Complex64> scratch,
                                             std::span<const int32_t> groupIndices,
                                             std::span<const int32_t> groupOrder, int64_t limit, bool inverse,
                                             float scale) {
  return avx512::radix8Ladder<avx512::F32>(dst, src, twiddle, scratch, groupIndices, groupOrder, limit, inverse,
                                           scale, 64);
}

}  // namespace FFT_AVX512_NS
