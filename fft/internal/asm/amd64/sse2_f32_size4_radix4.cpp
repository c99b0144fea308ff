// 4-point radix-4, complex64, two elements per vector: one butterfly on the
// vectors (x0, x1) and (x2, x3); neither twiddle nor scratch is read.
#include "fft/internal/asm/amd64/contract.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_ops.h"

namespace fft::amd64 {

namespace {

template <bool Inverse>
[[gnu::always_inline, gnu::target("sse2")]] inline bool fourPoint(std::span<Complex64> dst,
                                                                  std::span<const Complex64> src,
                                                                  std::span<const Complex64> twiddle,
                                                                  std::span<Complex64> scratch) {
  using P = PackedComplex64;
  if (!spansFit(4, dst, src, twiddle, scratch)) return false;
  const __m128 v0 = P::load(src.data());
  const __m128 v1 = P::load(src.data() + 2);
  const __m128 s = _mm_add_ps(v0, v1);                 // (a, c) = (x0 + x2, x1 + x3)
  const __m128 e = _mm_sub_ps(v0, v1);                 // (b, d) = (x0 - x2, x1 - x3)
  const __m128 f = P::lowHigh(e, P::rot<Inverse>(e));  // (b, rot(d))
  const __m128 x0 = _mm_add_ps(s, P::swapHalves(s));   // low: a + c
  const __m128 x2 = _mm_sub_ps(s, P::swapHalves(s));   // low: a - c
  const __m128 x1 = _mm_add_ps(f, P::swapHalves(f));   // low: b + rot(d)
  const __m128 x3 = _mm_sub_ps(f, P::swapHalves(f));   // low: b - rot(d)
  __m128 lo = P::lows(x0, x1);
  __m128 hi = P::lows(x2, x3);
  if constexpr (Inverse) {
    lo = P::scale(lo, quarter32);
    hi = P::scale(hi, quarter32);
  }
  P::store(dst.data(), lo);
  P::store(dst.data() + 2, hi);
  return true;
}

}  // namespace

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size4Radix4Complex64(std::span<Complex64> dst,
                                                                           std::span<const Complex64> src,
                                                                           std::span<const Complex64> twiddle,
                                                                           std::span<Complex64> scratch) {
  return fourPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size4Radix4Complex64(std::span<Complex64> dst,
                                                                           std::span<const Complex64> src,
                                                                           std::span<const Complex64> twiddle,
                                                                           std::span<Complex64> scratch) {
  return fourPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
