// 8-point radix-8, complex64, two elements per vector: one radix-8 butterfly;
// w_0 .. w_3 multiplied; the inverse scales before the store.
#include "fft/internal/asm/amd64/contract.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_ops.h"

namespace fft::amd64 {

namespace {

using P = PackedComplex64;

// The low half of sum is v.low + v.high, that of diff v.low - v.high.
[[gnu::always_inline, gnu::target("sse2")]] inline void halves(__m128 v, __m128& sum, __m128& diff) {
  // The high half of sum repeats the low one and that of diff is its negation, so a caller needs
  // only the low halves, which eightPoint picks out with P::lows.
  sum = _mm_add_ps(v, P::swapHalves(v));
  diff = _mm_sub_ps(v, P::swapHalves(v));
}

template <bool Inverse>
[[gnu::always_inline, gnu::target("sse3")]] inline bool eightPoint(std::span<Complex64> dst,
                                                                   std::span<const Complex64> src,
                                                                   std::span<const Complex64> twiddle,
                                                                   std::span<Complex64> scratch) {
  // A span that does not fit ends the call before the first load, so a refused call changes
  // neither dst nor scratch.
  if (!spansFit(8, dst, src, twiddle, scratch)) return false;
  const __m128 v0 = P::load(src.data()), v1 = P::load(src.data() + 2);
  const __m128 v2 = P::load(src.data() + 4), v3 = P::load(src.data() + 6);
  const __m128 a01 = _mm_add_ps(v0, v2), a23 = _mm_add_ps(v1, v3);  // a_j = x_j + x_{j+4}
  const __m128 b01 = _mm_sub_ps(v0, v2), b23 = _mm_sub_ps(v1, v3);  // b_j = x_j - x_{j+4}
  const __m128 b02 = P::lows(b01, b23), b13 = P::highs(b01, b23);
  __m128 p, q, r, s, pp, qq, rr, ss;
  halves(P::lows(a01, a23), p, q);                        // a0 +- a2
  halves(P::highs(a01, a23), r, s);                       // a1 +- a3
  // rot turns both elements but lowHigh keeps only the turned high one: (b0, b2) becomes (b0,
  // rot(b2)), whose halves add and subtract to the two values wanted.
  halves(P::lowHigh(b02, P::rot<Inverse>(b02)), pp, qq);  // b0 +- rot(b2)
  halves(P::lowHigh(b13, P::rot<Inverse>(b13)), rr, ss);  // b1 +- rot(b3)
  __m128 w01 = P::load(twiddle.data()), w23 = P::load(twiddle.data() + 2);
  // The caller passes the forward table in both directions, so the inverse conjugates all four
  // factors here, w_0 included.
  if constexpr (Inverse) {
    w01 = P::conj(w01);
    w23 = P::conj(w23);
  }
  const __m128 u01 = P::mul(P::lows(r, rr), w01);  // (r w0, R w1)
  const __m128 u23 = P::mul(P::lows(s, ss), w23);  // (s w2, S w3)
  const __m128 pP = P::lows(p, pp), qQ = P::lows(q, qq);
  // x[k] holds outputs 2k and 2k + 1. If only input 1 is set, to 1, then r, rr, s and ss are 1 and
  // p, pp, q and qq are 0, which gives (w0, w1), (w2, w3), (-w0, -w1), (-w2, -w3).
  __m128 x[4] = {_mm_add_ps(pP, u01), _mm_add_ps(qQ, u23), _mm_sub_ps(pP, u01), _mm_sub_ps(qQ, u23)};
  Complex64* work = workBuffer(dst, src, scratch);
  for (int k = 0; k < 4; ++k) P::store(work + 2 * k, Inverse ? P::scale(x[k], eighth32) : x[k]);
  // The values in work are already scaled, so this is a plain copy and scratch ends up holding the
  // final result too.
  if (work != dst.data()) {
    for (int k = 0; k < 4; ++k) P::store(dst.data() + 2 * k, P::load(work + 2 * k));
  }
  return true;
}

}  // namespace

// The target must cover that of eightPoint: GCC refuses to inline an always_inline function into
// one that lacks its instruction set.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size8Radix8Complex64(std::span<Complex64> dst,
                                                                           std::span<const Complex64> src,
                                                                           std::span<const Complex64> twiddle,
                                                                           std::span<Complex64> scratch) {
  return eightPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size8Radix8Complex64(std::span<Complex64> dst,
                                                                           std::span<const Complex64> src,
                                                                           std::span<const Complex64> twiddle,
                                                                           std::span<Complex64> scratch) {
  return eightPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
