#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// X0 = a0 + a1, X2 = a0 - a1, X1 = b0 + rot(b1), X3 = b0 - rot(b1) with
// a = x(0,1) + x(2,3), b = x(0,1) - x(2,3).
template <bool Inverse>
AVX2_INLINE bool size4Radix4(std::span<Complex64> dst, std::span<const Complex64> src,
                             std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(4, dst, src, twiddle, scratch)) return false;
  const __m256 x = load4(src.data());
  const __m128 lo = _mm256_castps256_ps128(x), hi = _mm256_extractf128_ps(x, 1);
  const __m128 a = _mm_add_ps(lo, hi), b = _mm_sub_ps(lo, hi);
  const __m128 r = rot<Inverse>(b);
  const __m128d u = _mm_unpacklo_pd(_mm_castps_pd(a), _mm_castps_pd(b));  // a0 b0
  const __m128d v = _mm_unpackhi_pd(_mm_castps_pd(a), _mm_castps_pd(r));  // a1 rot(b1)
  __m256 out = join(_mm_add_ps(_mm_castpd_ps(u), _mm_castpd_ps(v)), _mm_sub_ps(_mm_castpd_ps(u), _mm_castpd_ps(v)));
  if constexpr (Inverse) out = _mm256_mul_ps(out, splat(quarter32));
  store4(dst.data(), out);
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size4Radix4Complex64, InverseAVX2Size4Radix4Complex64, Complex64, size4Radix4)

}  // namespace fft::amd64
