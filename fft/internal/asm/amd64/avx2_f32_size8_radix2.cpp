#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_radix2.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// V0 = [x0, x4, x2, x6], V1 = [x1, x5, x3, x7]; spans 2 and 4 in each vector
// ([w0, w2, w0, w2]), span 8 across them with [w0..w3].
template <bool Inverse>
AVX2_INLINE bool size8Radix2(std::span<Complex64> dst, std::span<const Complex64> src,
                             std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(8, dst, src, twiddle, scratch)) return false;
  __m256 v[2];
  radix2Transform<8, Inverse>(v, src.data(), twiddle.data());
  if constexpr (Inverse) {
    for (__m256& x : v) x = _mm256_mul_ps(x, splat(eighth32));
  }
  store4(dst.data(), v[0]);
  store4(dst.data() + 4, v[1]);
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size8Radix2Complex64, InverseAVX2Size8Radix2Complex64, Complex64, size8Radix2)

}  // namespace fft::amd64
