#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// a = x(0..3) + x(4..7), b = x(0..3) - x(4..7); E = (a0 +- a2, b0 +- rot(b2)),
// O likewise from a1, a3, b1, b3; then (X0, X1) = (E0, E1) + (w0, w1)(O0, O1)
// and so on on pairs of complex64, w0 multiplied like the rest.
template <bool Inverse>
AVX2_INLINE bool size8Radix8(std::span<Complex64> dst, std::span<const Complex64> src,
                             std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(8, dst, src, twiddle, scratch)) return false;
  const __m256 v0 = load4(src.data()), v1 = load4(src.data() + 4);
  const __m256 a = _mm256_add_ps(v0, v1), b = _mm256_sub_ps(v0, v1);
  const __m128 aLo = _mm256_castps256_ps128(a), aHi = _mm256_extractf128_ps(a, 1);
  const __m128 bLo = _mm256_castps256_ps128(b), bHi = _mm256_extractf128_ps(b, 1);
  const __m128 s = _mm_add_ps(aLo, aHi);  // E0 O0
  const __m128 d = _mm_sub_ps(aLo, aHi);  // E2 O2
  const __m128 r = rot<Inverse>(bHi);
  const __m128 sb = _mm_add_ps(bLo, r);  // E1 O1
  const __m128 db = _mm_sub_ps(bLo, r);  // E3 O3
  const __m128 e01 = lows(s, sb), o01 = highs(s, sb), e23 = lows(d, db), o23 = highs(d, db);
  const __m128 t01 = twiddleMul<Inverse>(o01, load2(twiddle.data()));
  const __m128 t23 = twiddleMul<Inverse>(o23, load2(twiddle.data() + 2));
  __m256 lo = join(_mm_add_ps(e01, t01), _mm_add_ps(e23, t23));
  __m256 hi = join(_mm_sub_ps(e01, t01), _mm_sub_ps(e23, t23));
  if constexpr (Inverse) {
    lo = scale(lo, eighth32);
    hi = scale(hi, eighth32);
  }
  store4(dst.data(), lo);
  store4(dst.data() + 4, hi);
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size8Radix8Complex64, InverseAVX2Size8Radix8Complex64, Complex64, size8Radix8)

}  // namespace fft::amd64
