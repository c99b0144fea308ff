// 256-point radix-8-then-2, complex64: the bit-reversed input goes to the work
// buffer (dst, or scratch in place); each half becomes a 128-point transform
// in sixteen vectors, the even one parked in the work buffer; one radix-2
// stage with tw[0..127] joins them into dst.
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_f32_radix8_then2.h"

namespace FFT_AVX512_NS {

namespace {

// The two halves take turns in v, so the work buffer has to carry the odd half's input and then
// the even half's result.
template <bool Inverse>
FFT_AVX512_INLINE bool twoFiftySixPoint(std::span<Complex64> dst, std::span<const Complex64> src,
                                        std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit(256, dst, src, twiddle, scratch)) return false;
  Complex64* work = workBuffer(dst, src, scratch);
  // Each group reads src across its whole length after earlier groups have stored, so work must
  // not be src. Column c of group g lands in vector bitrev5(8g + c): for g = 1, c = 0 that is
  // vector 2, and its lane 1, work[17], gets src[136].
  for (int g = 0; g < 4; ++g) {
    m512 columns[8];
    avx512::loadTransposed(src.data(), 8 * g, 32, columns);
    for (int c = 0; c < 8; ++c) avx512::store(work + 8 * avx512::bitrev(8 * g + c, 5), columns[c]);
  }
  // The last stage of each half has span 128 and needs powers of W_128, while the caller's table
  // steps by W_256, so both halves use the built-in factors.
  const float* w128 = avx512::avx512f32Radix8W128.data();
  m512 v[16];
  for (int i = 0; i < 16; ++i) v[i] = avx512::load(work + 8 * i);
  avx512::stages128<Inverse>(v, w128);
  for (int i = 0; i < 16; ++i) avx512::store(work + 8 * i, v[i]);
  for (int i = 0; i < 16; ++i) v[i] = avx512::load(work + 128 + 8 * i);
  avx512::stages128<Inverse>(v, w128);
  // When work is dst, a is loaded before lo replaces it, and hi overwrites only the odd half's
  // input, whose transform is already in v.
  for (int i = 0; i < 16; ++i) {
    const m512 a = avx512::load(work + 8 * i);
    const m512 t = avx512::mulInterleaved<Inverse>(v[i], avx512::load(twiddle.data() + 8 * i));
    m512 lo = _mm512_add_ps(a, t), hi = _mm512_sub_ps(a, t);
    if constexpr (Inverse) {
      lo = _mm512_mul_ps(lo, _mm512_set1_ps(twoFiftySixth32));
      hi = _mm512_mul_ps(hi, _mm512_set1_ps(twoFiftySixth32));
    }
    avx512::store(dst.data() + 8 * i, lo);
    avx512::store(dst.data() + 128 + 8 * i, hi);
  }
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size256Radix8Then2Complex64(std::span<Complex64> dst,
                                                                std::span<const Complex64> src,
                                                                std::span<const Complex64> twiddle,
                                                                std::span<Complex64> scratch) {
  return twoFiftySixPoint<false>(dst, src, twiddle, scratch);
}

// The factor 1/256 is applied once, in the joining stage; the two halves leave their 128-point
// results unscaled.
FFT_AVX512_TARGET bool InverseAVX512Size256Radix8Then2Complex64(std::span<Complex64> dst,
                                                                std::span<const Complex64> src,
                                                                std::span<const Complex64> twiddle,
                                                                std::span<Complex64> scratch) {
  return twoFiftySixPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
