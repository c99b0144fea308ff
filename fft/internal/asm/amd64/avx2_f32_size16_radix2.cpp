#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_radix2.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// Four vectors: spans 2 and 4 inside each ([w0, w4, w0, w4]), span 8 with
// [w0, w2, w4, w6], span 16 with [w0..w3] and [w4..w7].
template <bool Inverse>
AVX2_INLINE bool size16Radix2(std::span<Complex64> dst, std::span<const Complex64> src,
                              std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(16, dst, src, twiddle, scratch)) return false;
  __m256 v[4];
  radix2Transform<16, Inverse>(v, src.data(), twiddle.data());
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    if constexpr (Inverse) v[k] = _mm256_mul_ps(v[k], splat(sixteenth32));
    store4(dst.data() + 4 * k, v[k]);
  }
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size16Radix2Complex64, InverseAVX2Size16Radix2Complex64, Complex64, size16Radix2)

}  // namespace fft::amd64
