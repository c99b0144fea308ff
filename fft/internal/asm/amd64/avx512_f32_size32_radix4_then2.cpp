// 32-point radix-4-then-2, complex64: the 16-point transforms of the even and
// of the odd samples side by side as 4 x 4 (radix 4, block transposition,
// twiddles, radix 4) in four vectors, then one radix-2 stage. Reads tw[0..15]
// and tw[18].
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS {

namespace {

constexpr uint32_t s = 0x80000000u;
alignas(64) constexpr uint32_t negImagPS512x32[16] = {0, s, 0, s, 0, s, 0, s, 0, s, 0, s, 0, s, 0, s};
alignas(64) constexpr uint64_t deintEvenQ512x32[8] = {0, 2, 4, 6, 0, 2, 4, 6};
alignas(64) constexpr uint64_t deintOddQ512x32[8] = {1, 3, 5, 7, 1, 3, 5, 7};

// (w[a], w[a], w[b], w[b], w[c], w[c], w[d], w[d]): each entry broadcast into
// two complex lanes.
FFT_AVX512_INLINE m512 pairs(const Complex64* tw, int a, int b, int c, int d) {
  m512d v = _mm512_set1_pd(avx512::bits64(tw[a]));
  v = _mm512_mask_mov_pd(v, 0x0C, _mm512_set1_pd(avx512::bits64(tw[b])));
  v = _mm512_mask_mov_pd(v, 0x30, _mm512_set1_pd(avx512::bits64(tw[c])));
  v = _mm512_mask_mov_pd(v, 0xC0, _mm512_set1_pd(avx512::bits64(tw[d])));
  return _mm512_castpd_ps(v);
}

// Radix 4 across four vectors, lane by lane. The inverse subtracts the -i
// turn where the forward adds it.
template <bool Inverse>
FFT_AVX512_INLINE void radix4(m512& a0, m512& a1, m512& a2, m512& a3, m512i negImag) {
  const m512 s02 = _mm512_add_ps(a0, a2), d02 = _mm512_sub_ps(a0, a2);
  const m512 s13 = _mm512_add_ps(a1, a3);
  const m512 r = avx512::flipSigns(avx512::swapParts(_mm512_sub_ps(a1, a3)), negImag);  // -i (a1 - a3)
  a0 = _mm512_add_ps(s02, s13);
  a2 = _mm512_sub_ps(s02, s13);
  a1 = Inverse ? _mm512_sub_ps(d02, r) : _mm512_add_ps(d02, r);
  a3 = Inverse ? _mm512_add_ps(d02, r) : _mm512_sub_ps(d02, r);
}

// The lanes idx picks of lo, then (upper half) those it picks of hi.
FFT_AVX512_INLINE m512 deinterleave(m512 lo, m512 hi, m512i idx) {
  const m512d l = _mm512_permutexvar_pd(idx, _mm512_castps_pd(lo));
  return _mm512_castpd_ps(_mm512_mask_permutexvar_pd(l, 0xF0, idx, _mm512_castps_pd(hi)));
}

template <bool Inverse>
FFT_AVX512_INLINE bool thirtyTwoPoint(std::span<Complex64> dst, std::span<const Complex64> src,
                                      std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit(32, dst, src, twiddle, scratch)) return false;
  const Complex64* tw = twiddle.data();
  const m512 v1 = pairs(tw, 0, 2, 4, 6), v2 = pairs(tw, 0, 4, 8, 12), v3 = pairs(tw, 0, 6, 12, 18);
  const m512i negImag = avx512::loadInts(negImagPS512x32);
  m512 y0 = avx512::load(src.data()), y1 = avx512::load(src.data() + 8);
  m512 y2 = avx512::load(src.data() + 16), y3 = avx512::load(src.data() + 24);
  radix4<Inverse>(y0, y1, y2, y3, negImag);
  // Block r of every y_m into vector r.
  const m512 t0 = _mm512_shuffle_f32x4(y0, y1, 0x44), t1 = _mm512_shuffle_f32x4(y0, y1, 0xEE);
  const m512 t2 = _mm512_shuffle_f32x4(y2, y3, 0x44), t3 = _mm512_shuffle_f32x4(y2, y3, 0xEE);
  m512 p0 = _mm512_shuffle_f32x4(t0, t2, 0x88);
  m512 p1 = avx512::mulInterleaved<Inverse>(_mm512_shuffle_f32x4(t0, t2, 0xDD), v1);
  m512 p2 = avx512::mulInterleaved<Inverse>(_mm512_shuffle_f32x4(t1, t3, 0x88), v2);
  m512 p3 = avx512::mulInterleaved<Inverse>(_mm512_shuffle_f32x4(t1, t3, 0xDD), v3);
  radix4<Inverse>(p0, p1, p2, p3, negImag);
  // Even lanes: the even samples' transform, odd lanes: the odd samples'.
  const m512i even = avx512::loadInts(deintEvenQ512x32), odd = avx512::loadInts(deintOddQ512x32);
  const m512 eLo = deinterleave(p0, p1, even), eHi = deinterleave(p2, p3, even);
  const m512 oLo = deinterleave(p0, p1, odd), oHi = deinterleave(p2, p3, odd);
  const m512 tLo = avx512::mulInterleaved<Inverse>(oLo, avx512::load(tw));
  const m512 tHi = avx512::mulInterleaved<Inverse>(oHi, avx512::load(tw + 8));
  m512 x0 = _mm512_add_ps(eLo, tLo), x2 = _mm512_sub_ps(eLo, tLo);
  m512 x1 = _mm512_add_ps(eHi, tHi), x3 = _mm512_sub_ps(eHi, tHi);
  if constexpr (Inverse) {
    const m512 f = _mm512_set1_ps(thirtySecond32);
    x0 = _mm512_mul_ps(x0, f);
    x1 = _mm512_mul_ps(x1, f);
    x2 = _mm512_mul_ps(x2, f);
    x3 = _mm512_mul_ps(x3, f);
  }
  avx512::store(dst.data(), x0);
  avx512::store(dst.data() + 8, x1);
  avx512::store(dst.data() + 16, x2);
  avx512::store(dst.data() + 24, x3);
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size32Radix4Then2Complex64(std::span<Complex64> dst,
                                                               std::span<const Complex64> src,
                                                               std::span<const Complex64> twiddle,
                                                               std::span<Complex64> scratch) {
  return thirtyTwoPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size32Radix4Then2Complex64(std::span<Complex64> dst,
                                                               std::span<const Complex64> src,
                                                               std::span<const Complex64> twiddle,
                                                               std::span<Complex64> scratch) {
  return thirtyTwoPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
