// 128-point radix-8-then-2, complex64, in sixteen vectors: the bit reversal by
// transposition, three stages inside each vector, four between vectors, the
// last of them with tw[0..63].
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_f32_radix8_then2.h"

namespace FFT_AVX512_NS {

namespace {

// All 128 values are in v before the first store, so dst may be src itself; scratch is checked for
// size but holds no data.
template <bool Inverse>
FFT_AVX512_INLINE bool oneTwentyEightPoint(std::span<Complex64> dst, std::span<const Complex64> src,
                                           std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit(128, dst, src, twiddle, scratch)) return false;
  m512 v[16];
  // Position p of the working array needs src[bitrev7(p)]: the lane's three bits, reversed, give
  // the multiple of 16, and the vector's four bits, reversed, the remainder. With g = 1, c = 0 the
  // column goes to v[1], whose lane 1 (position 9) holds src[72].
  for (int g = 0; g < 2; ++g) {
    m512 columns[8];
    avx512::loadTransposed(src.data(), 8 * g, 16, columns);
    for (int c = 0; c < 8; ++c) v[avx512::bitrev(8 * g + c, 4)] = columns[c];
  }
  avx512::stages128<Inverse>(v, reinterpret_cast<const float*>(twiddle.data()));
  for (int i = 0; i < 16; ++i) {
    avx512::store(dst.data() + 8 * i, Inverse ? _mm512_mul_ps(v[i], _mm512_set1_ps(oneTwentyEighth32)) : v[i]);
  }
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size128Radix8Then2Complex64(std::span<Complex64> dst,
                                                                std::span<const Complex64> src,
                                                                std::span<const Complex64> twiddle,
                                                                std::span<Complex64> scratch) {
  return oneTwentyEightPoint<false>(dst, src, twiddle, scratch);
}

// Runs the same stages on the same forward table; the conjugated products and the final factor
// 1/128 make it the inverse.
FFT_AVX512_TARGET bool InverseAVX512Size128Radix8Then2Complex64(std::span<Complex64> dst,
                                                                std::span<const Complex64> src,
                                                                std::span<const Complex64> twiddle,
                                                                std::span<Complex64> scratch) {
  return oneTwentyEightPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
