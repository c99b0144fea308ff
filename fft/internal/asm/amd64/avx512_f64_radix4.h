// Radix-4 building blocks of the complex128 AVX-512 codelets (four complex128
// per vector, row r holding elements 4r .. 4r+3): the butterfly across four
// vectors, the 4 x 4 transposition of complex lanes, the 16-point network and
// the 64-point network with its built-in factors.
#pragma once

#include <array>

#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS::avx512 {

// Lane by lane: u0 = a0 + a2, u1 = a0 - a2, u2 = a1 + a3, u3 = a1 - a3;
// y0 = u0 + u2, y2 = u0 - u2, y1 = u1 + rho u3, y3 = u1 - rho u3, rho = -i
// forward; the inverse subtracts -i u3 where the forward adds it.
template <bool Inverse>
FFT_AVX512_INLINE void butterfly4(m512d& a0, m512d& a1, m512d& a2, m512d& a3, m512i negImag) {
  const m512d u0 = _mm512_add_pd(a0, a2), u1 = _mm512_sub_pd(a0, a2);
  const m512d u2 = _mm512_add_pd(a1, a3);
  const m512d r = flipSigns(swapParts(_mm512_sub_pd(a1, a3)), negImag);
  a0 = _mm512_add_pd(u0, u2);
  a2 = _mm512_sub_pd(u0, u2);
  a1 = Inverse ? _mm512_sub_pd(u1, r) : _mm512_add_pd(u1, r);
  a3 = Inverse ? _mm512_add_pd(u1, r) : _mm512_sub_pd(u1, r);
}

// The 16-point network on rows r[0..3] (r[j] = x[4j .. 4j+3]): radix 4,
// transposition, row j times w[j] (lane k: the factor of exponent j k), radix
// 4. Afterwards r[m] holds X[4m .. 4m+3].
template <bool Inverse>
FFT_AVX512_INLINE void sixteen(m512d (&r)[4], const Split128 (&w)[3], m512i negImag) {
  butterfly4<Inverse>(r[0], r[1], r[2], r[3], negImag);
  transpose4x4(r[0], r[1], r[2], r[3]);
  for (int j = 1; j < 4; ++j) r[j] = mul<Inverse>(r[j], w[j - 1].re, w[j - 1].im);
  butterfly4<Inverse>(r[0], r[1], r[2], r[3], negImag);
}

// The built-in factors of the 64-point network, parts duplicated per lane.
struct Factors128 {
  std::array<double, 8> re, im;
};
constexpr Factors128 factors64(int64_t n, auto exponent, double scale) {
  Factors128 f{rootLanes64(n, exponent, false), rootLanes64(n, exponent, true)};
  for (int i = 0; i < 8; ++i) {
    f.re[i] *= scale;
    f.im[i] *= scale;
  }
  return f;
}
// Stage 2, group c = 1..3, row b = 1..3: W16^(c b) in every lane.
inline constexpr auto avx512f64Size64Stage2 = [] {
  std::array<std::array<Factors128, 3>, 3> t{};
  for (int c = 1; c <= 3; ++c) {
    for (int b = 1; b <= 3; ++b) t[c - 1][b - 1] = factors64(16, [c, b](int) { return c * b; }, 1.0);
  }
  return t;
}();
// Stage 3, block b = 0..3, row a = 1..3: W64^(a (4b + k)) in lane k, times
// scale (1 forward; the inverses fold their 1/N in).
constexpr std::array<std::array<Factors128, 3>, 4> stage3Factors(double scale) {
  std::array<std::array<Factors128, 3>, 4> t{};
  for (int b = 0; b < 4; ++b) {
    for (int a = 1; a <= 3; ++a) t[b][a - 1] = factors64(64, [a, b](int k) { return a * (4 * b + k); }, scale);
  }
  return t;
}
inline constexpr auto avx512f64Size64Stage3 = stage3Factors(1.0);
inline constexpr auto avx512f64Size64Stage3Inv = stage3Factors(sixtyFourth64);
inline constexpr auto avx512f64Size128Stage3Inv = stage3Factors(oneTwentyEighth64);

template <bool Inverse>
FFT_AVX512_INLINE m512d mulBy(m512d v, const Factors128& f) {
  return mul<Inverse>(v, _mm512_loadu_pd(f.re.data()), _mm512_loadu_pd(f.im.data()));
}

// The 64-point network on rows 0..15 (input index 16p + 4r + l in lane l of
// row 4p + r). Afterwards row m holds X[4m .. 4m+3]. The inverse takes the
// stage-3 factors divided by N and multiplies the unturned rows by 1/N
// (inverseScale), so that no scaling pass follows.
template <bool Inverse>
FFT_AVX512_INLINE void sixtyFour(m512d (&row)[16], const std::array<std::array<Factors128, 3>, 4>& stage3,
                                 double inverseScale, m512i negImag) {
  for (int r = 0; r < 4; ++r) butterfly4<Inverse>(row[r], row[r + 4], row[r + 8], row[r + 12], negImag);
  for (int c = 0; c < 4; ++c) {
    if (c > 0) {
      for (int b = 1; b < 4; ++b) row[4 * c + b] = mulBy<Inverse>(row[4 * c + b], avx512f64Size64Stage2[c - 1][b - 1]);
    }
    butterfly4<Inverse>(row[4 * c], row[4 * c + 1], row[4 * c + 2], row[4 * c + 3], negImag);
  }
  for (int k1 = 0; k1 < 4; ++k1) {
    m512d t[4] = {row[k1], row[k1 + 4], row[k1 + 8], row[k1 + 12]};
    transpose4x4(t[0], t[1], t[2], t[3]);
    for (int a = 0; a < 4; ++a) row[k1 + 4 * a] = t[a];
  }
  for (int b = 0; b < 4; ++b) {
    if constexpr (Inverse) row[b] = _mm512_mul_pd(row[b], _mm512_set1_pd(inverseScale));
    for (int a = 1; a < 4; ++a) row[b + 4 * a] = mulBy<Inverse>(row[b + 4 * a], stage3[b][a - 1]);
    butterfly4<Inverse>(row[b], row[b + 4], row[b + 8], row[b + 12], negImag);
  }
}

}  // namespace FFT_AVX512_NS::avx512
