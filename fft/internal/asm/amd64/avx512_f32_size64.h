// The 64-point complex64 transform shared by the radix-2 and the radix-4
// members: 8 x 8 four-step in eight vectors (eight-point transforms down the
// columns, cross twiddles, transposition in registers, eight-point transforms
// along the rows). The members' row orders differ (radix-2 bit-reversed,
// radix-4 natural), but every row is loaded before anything is stored, so one
// body serves both with the same bits.
#pragma once

#include <array>

#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS::avx512 {

// For q = 1..7: vector 2(q-1) holds the real parts of W64^(q j) in complex
// lane j, vector 2(q-1)+1 the imaginary parts, each duplicated.
inline constexpr auto avx512F32Size64CrossTw = [] {
  std::array<std::array<float, 16>, 14> t{};
  for (int q = 1; q <= 7; ++q) {
    t[2 * (q - 1)] = rootLanes32(64, [q](int j) { return q * j; }, false);
    t[2 * (q - 1) + 1] = rootLanes32(64, [q](int j) { return q * j; }, true);
  }
  return t;
}();
// The eight-point transform across eight vectors (the same lane of each is
// one sequence), rho = -i forward, +i inverse; w1 and w3 are tw[8] and tw[24]
// as broadcast parts, conjugated by the inverse's product.
template <bool Inverse>
struct Eight32 {
  m512 w1r, w1i, w3r, w3i;
  m512i turn;  // the sign flip after the exchange of parts that makes rho

  FFT_AVX512_INLINE m512 rho(m512 v) const { return flipSigns(swapParts(v), turn); }

  FFT_AVX512_INLINE void operator()(m512 (&r)[8]) const {
    const m512 a0 = _mm512_add_ps(r[0], r[4]), a1 = _mm512_sub_ps(r[0], r[4]);
    const m512 a2 = _mm512_add_ps(r[2], r[6]), a3 = _mm512_sub_ps(r[2], r[6]);
    const m512 a4 = _mm512_add_ps(r[1], r[5]), a5 = _mm512_sub_ps(r[1], r[5]);
    const m512 a6 = _mm512_add_ps(r[3], r[7]), a7 = _mm512_sub_ps(r[3], r[7]);
    const m512 e0 = _mm512_add_ps(a0, a2), e2 = _mm512_sub_ps(a0, a2);
    const m512 ra3 = rho(a3);
    const m512 e1 = _mm512_add_ps(a1, ra3), e3 = _mm512_sub_ps(a1, ra3);
    const m512 o0 = _mm512_add_ps(a4, a6), o2 = _mm512_sub_ps(a4, a6);
    const m512 ra7 = rho(a7);
    const m512 o1 = _mm512_add_ps(a5, ra7), o3 = _mm512_sub_ps(a5, ra7);
    r[0] = _mm512_add_ps(e0, o0);
    r[4] = _mm512_sub_ps(e0, o0);
    const m512 t1 = mul<Inverse>(o1, w1r, w1i);
    r[1] = _mm512_add_ps(e1, t1);
    r[5] = _mm512_sub_ps(e1, t1);
    const m512 t2 = rho(o2);
    r[2] = _mm512_add_ps(e2, t2);
    r[6] = _mm512_sub_ps(e2, t2);
    const m512 t3 = mul<Inverse>(o3, w3r, w3i);
    r[3] = _mm512_add_ps(e3, t3);
    r[7] = _mm512_sub_ps(e3, t3);
  }
};

template <bool Inverse>
FFT_AVX512_INLINE bool sixtyFourPoint(std::span<Complex64> dst, std::span<const Complex64> src,
                                      std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit(64, dst, src, twiddle, scratch)) return false;
  const Complex64* tw = twiddle.data();
  const Eight32<Inverse> eight{_mm512_set1_ps(tw[8].re), _mm512_set1_ps(tw[8].im), _mm512_set1_ps(tw[24].re),
                               _mm512_set1_ps(tw[24].im),
                               _mm512_broadcast_i32x4(_mm_load_si128(
                                   reinterpret_cast<const m128i*>(Inverse ? &maskNegLoPS : &maskNegHiPS)))};
  m512 y[8];
  // A constant list, not a counted loop: the counted loop compiles to other
  // register choices that swap the operands of some sums, and so the NaN a sum
  // of two NaNs returns.
  for (int r : {0, 1, 2, 3, 4, 5, 6, 7}) y[r] = load(src.data() + 8 * r);
  eight(y);
  for (int q = 1; q < 8; ++q) {
    y[q] = mul<Inverse>(y[q], _mm512_loadu_ps(avx512F32Size64CrossTw[2 * (q - 1)].data()),
                        _mm512_loadu_ps(avx512F32Size64CrossTw[2 * (q - 1) + 1].data()));
  }
  transpose8x8(y);
  eight(y);
  for (int k = 0; k < 8; ++k) {
    store(dst.data() + 8 * k, Inverse ? _mm512_mul_ps(y[k], _mm512_set1_ps(sixtyFourth32)) : y[k]);
  }
  return true;
}

}  // namespace FFT_AVX512_NS::avx512
