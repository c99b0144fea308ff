// 16-point radix-16, complex64, two elements per vector, all on registers:
// 16 = 4 x 4 as column transforms, twiddles w_{m q}, row transforms. Reads
// w_0, w_1, w_2, w_3, w_4 and w_6; w_9 is made as -w_1. Never touches scratch.
#include "fft/internal/asm/amd64/contract.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_ops.h"

namespace fft::amd64 {

namespace {

using P = PackedComplex64;

// The 4-point transform of (x_m, x_{m+4}, x_{m+8}, x_{m+12}) for two columns m
// at once: y[q] = Y(m, q).
template <bool Inverse>
[[gnu::always_inline, gnu::target("sse2")]] inline void column(__m128 x0, __m128 x4, __m128 x8, __m128 x12,
                                                               __m128 (&y)[4]) {
  const __m128 a = _mm_add_ps(x0, x8), b = _mm_sub_ps(x0, x8);
  const __m128 c = _mm_add_ps(x4, x12), d = _mm_sub_ps(x4, x12);
  const __m128 r = P::rot<Inverse>(d);
  y[0] = _mm_add_ps(a, c);
  y[1] = _mm_add_ps(b, r);
  y[2] = _mm_sub_ps(a, c);
  y[3] = _mm_sub_ps(b, r);
}

// Rows q and q + 1 from z01 = (Z(0, q), Z(1, q)) and z23 = (Z(2, q), Z(3, q)):
// out = (X_q, X_{q+1}), (X_{q+4}, ..), (X_{q+8}, ..), (X_{q+12}, ..).
template <bool Inverse>
[[gnu::always_inline, gnu::target("sse2")]] inline void rows(__m128 z01a, __m128 z23a, __m128 z01b, __m128 z23b,
                                                             __m128 (&out)[4]) {
  const __m128 sa = _mm_add_ps(z01a, z23a), ta = _mm_sub_ps(z01a, z23a);  // (s, u), (t, v) of row q
  const __m128 sb = _mm_add_ps(z01b, z23b), tb = _mm_sub_ps(z01b, z23b);  // and of row q + 1
  const __m128 s = P::lows(sa, sb), u = P::highs(sa, sb);
  const __m128 t = P::lows(ta, tb), r = P::rot<Inverse>(P::highs(ta, tb));
  out[0] = _mm_add_ps(s, u);
  out[1] = _mm_add_ps(t, r);
  out[2] = _mm_sub_ps(s, u);
  out[3] = _mm_sub_ps(t, r);
}

template <bool Inverse>
[[gnu::always_inline, gnu::target("sse3")]] inline bool sixteenPoint(std::span<Complex64> dst,
                                                                     std::span<const Complex64> src,
                                                                     std::span<const Complex64> twiddle,
                                                                     std::span<Complex64> scratch) {
  if (!spansFit(16, dst, src, twiddle, scratch)) return false;
  __m128 v[8];
  for (int i = 0; i < 8; ++i) v[i] = P::load(src.data() + 2 * i);
  __m128 y01[4], y23[4];
  column<Inverse>(v[0], v[2], v[4], v[6], y01);
  column<Inverse>(v[1], v[3], v[5], v[7], y23);

  const __m128 w01 = P::load(twiddle.data()), w23 = P::load(twiddle.data() + 2);
  const __m128 w46 = P::lows(P::loadOne(twiddle.data() + 4), P::loadOne(twiddle.data() + 6));
  const __m128 negW01 = _mm_sub_ps(_mm_setzero_ps(), w01);
  __m128 w[6] = {w01, w23, P::lows(w01, w23), w46, P::lowHigh(w01, w23), P::highs(w46, negW01)};
  if constexpr (Inverse) {
    for (__m128& x : w) x = P::conj(x);
  }
  // q = 1: (w0, w1), (w2, w3); q = 2: (w0, w2), (w4, w6); q = 3: (w0, w3), (w6, w9).
  for (int q = 1; q < 4; ++q) {
    y01[q] = P::mul(y01[q], w[2 * (q - 1)]);
    y23[q] = P::mul(y23[q], w[2 * (q - 1) + 1]);
  }

  __m128 x[2][4];
  rows<Inverse>(y01[0], y23[0], y01[1], y23[1], x[0]);
  rows<Inverse>(y01[2], y23[2], y01[3], y23[3], x[1]);
  for (int h = 0; h < 2; ++h) {
    for (int k = 0; k < 4; ++k) {
      P::store(dst.data() + 2 * h + 4 * k, Inverse ? P::scale(x[h][k], sixteenth32) : x[h][k]);
    }
  }
  return true;
}

}  // namespace

[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size16Radix16Complex64(std::span<Complex64> dst,
                                                                             std::span<const Complex64> src,
                                                                             std::span<const Complex64> twiddle,
                                                                             std::span<Complex64> scratch) {
  return sixteenPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size16Radix16Complex64(std::span<Complex64> dst,
                                                                             std::span<const Complex64> src,
                                                                             std::span<const Complex64> twiddle,
                                                                             std::span<Complex64> scratch) {
  return sixteenPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
