// 16-point, complex64, in two vectors: four radix-2 decimation-in-frequency
// stages whose block repacking leaves the output in natural order. The
// twiddles are built-in constants; the twiddle table is not read.
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS {

namespace {

using avx512::rootLanes32;

// Lane j: W16^j, W16^(2 (j mod 4)), W16^(4 (j mod 2)).
alignas(64) constexpr auto avx512c64s16_w1_re = rootLanes32(16, [](int j) { return j; }, false);
alignas(64) constexpr auto avx512c64s16_w1_im = rootLanes32(16, [](int j) { return j; }, true);
alignas(64) constexpr auto avx512c64s16_w2_re = rootLanes32(16, [](int j) { return 2 * (j % 4); }, false);
alignas(64) constexpr auto avx512c64s16_w2_im = rootLanes32(16, [](int j) { return 2 * (j % 4); }, true);
alignas(64) constexpr auto avx512c64s16_w3_re = rootLanes32(16, [](int j) { return 4 * (j % 2); }, false);
alignas(64) constexpr auto avx512c64s16_w3_im = rootLanes32(16, [](int j) { return 4 * (j % 2); }, true);
// The even and the odd complex lanes of (S, T) read as one sixteen-lane table.
alignas(64) constexpr uint64_t avx512c64s16_pe[8] = {0, 2, 4, 6, 8, 10, 12, 14};
alignas(64) constexpr uint64_t avx512c64s16_po[8] = {1, 3, 5, 7, 9, 11, 13, 15};

template <bool Inverse>
FFT_AVX512_INLINE void stage(m512& a, m512& b, const std::array<float, 16>& wr, const std::array<float, 16>& wi) {
  const m512 s = _mm512_add_ps(a, b);
  const m512 t = avx512::mul<Inverse>(_mm512_sub_ps(a, b), _mm512_loadu_ps(wr.data()), _mm512_loadu_ps(wi.data()));
  a = s;
  b = t;
}

template <bool Inverse>
FFT_AVX512_INLINE bool sixteenPoint(std::span<Complex64> dst, std::span<const Complex64> src,
                                    std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit(16, dst, src, twiddle, scratch)) return false;
  m512 a = avx512::load(src.data());
  m512 b = avx512::load(src.data() + 8);
  stage<Inverse>(a, b, avx512c64s16_w1_re, avx512c64s16_w1_im);
  m512 s = _mm512_shuffle_f32x4(a, b, 0x44);  // S0..S3, T0..T3
  m512 t = _mm512_shuffle_f32x4(a, b, 0xEE);  // S4..S7, T4..T7
  stage<Inverse>(s, t, avx512c64s16_w2_re, avx512c64s16_w2_im);
  a = _mm512_shuffle_f32x4(s, t, 0x88);  // S0, S1, S4, S5, T0, T1, T4, T5
  b = _mm512_shuffle_f32x4(s, t, 0xDD);  // S2, S3, S6, S7, T2, T3, T6, T7
  stage<Inverse>(a, b, avx512c64s16_w3_re, avx512c64s16_w3_im);
  const m512d sd = _mm512_castps_pd(a), td = _mm512_castps_pd(b);
  const m512 e = _mm512_castpd_ps(_mm512_permutex2var_pd(sd, avx512::loadInts(avx512c64s16_pe), td));
  const m512 o = _mm512_castpd_ps(_mm512_permutex2var_pd(sd, avx512::loadInts(avx512c64s16_po), td));
  m512 lo = _mm512_add_ps(e, o);
  m512 hi = _mm512_sub_ps(e, o);
  if constexpr (Inverse) {
    lo = _mm512_mul_ps(lo, _mm512_set1_ps(sixteenth32));
    hi = _mm512_mul_ps(hi, _mm512_set1_ps(sixteenth32));
  }
  avx512::store(dst.data(), lo);
  avx512::store(dst.data() + 8, hi);
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size16Radix16Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                           std::span<const Complex64> twiddle,
                                                           std::span<Complex64> scratch) {
  return sixteenPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size16Radix16Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                           std::span<const Complex64> twiddle,
                                                           std::span<Complex64> scratch) {
  return sixteenPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
