// 32-point radix-4-then-2, complex64: split-order gather; the first stage on
// two elements per vector; the span-16 stage written out, j = 0 without
// products; the radix-2 stage with every factor multiplied. Conjugates with
// the mask; the inverse scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

namespace {

using Ops = SSE3Complex64Ops;
using P = PackedComplex64;

// The butterfly of each four on whole vectors: [a0|a1] and [a2|a3] as loaded,
// [a1|a1] and [a3|a3]; the low halves carry the results.
template <bool Inverse>
[[gnu::always_inline, gnu::target("sse2")]] inline void firstStage(Complex64* work) {
  for (int p = 0; p < 32; p += 4) {
    const __m128 a01 = P::load(work + p), a23 = P::load(work + p + 2);
    const __m128 a11 = P::highs(a01, a01), a33 = P::highs(a23, a23);
    const __m128 t0 = _mm_add_ps(a01, a23), t1 = _mm_sub_ps(a01, a23);
    const __m128 t2 = _mm_add_ps(a11, a33), t3 = _mm_sub_ps(a11, a33);
    const __m128 u = P::rot<Inverse>(t3);
    const __m128 y0 = _mm_add_ps(t0, t2), y2 = _mm_sub_ps(t0, t2);
    const __m128 y1 = _mm_add_ps(t1, u), y3 = _mm_sub_ps(t1, u);
    P::store(work + p, P::lows(y0, y1));
    P::store(work + p + 2, P::lows(y2, y3));
  }
}

// Span 16 over the two halves: j = 1, 2, 3 multiply by twiddle[2j], [4j], [6j].
template <bool Inverse>
inline void spanSixteen(Complex64* work, const Complex64* twiddle) {
  for (int g = 0; g < 32; g += 16) {
    [&]<int... J>(std::integer_sequence<int, J...>) {
      (
          [&] {
            Complex64* p = work + g + J;
            auto a0 = Ops::load(p), a1 = Ops::load(p + 4), a2 = Ops::load(p + 8), a3 = Ops::load(p + 12);
            if constexpr (J != 0) {
              a1 = sse::twiddled<Ops, Inverse, Conj::Mask>(a1, twiddle, 2 * J);
              a2 = sse::twiddled<Ops, Inverse, Conj::Mask>(a2, twiddle, 4 * J);
              a3 = sse::twiddled<Ops, Inverse, Conj::Mask>(a3, twiddle, 6 * J);
            }
            sse::butterfly4<Ops, Inverse, Turn::Mask>(a0, a1, a2, a3);
            Ops::store(p, a0);
            Ops::store(p + 4, a1);
            Ops::store(p + 8, a2);
            Ops::store(p + 12, a3);
          }(),
          ...);
    }
    (std::make_integer_sequence<int, 4>{});
  }
}

template <bool Inverse>
inline bool thirtyTwoPoint(std::span<Complex64> dst, std::span<const Complex64> src, std::span<const Complex64> twiddle,
                           std::span<Complex64> scratch) {
  if (!spansFit(32, dst, src, twiddle, scratch)) return false;
  Complex64* work = workBuffer(dst, src, scratch);
  sse::gather<Ops>(work, src.data(), bitrevSSE2Size32Radix4Then2.data(), 32);
  firstStage<Inverse>(work);
  spanSixteen<Inverse>(work, twiddle.data());
  sse::radix2Stage<Ops, Inverse, Conj::Mask>(work, twiddle.data(), 32, 32);
  sse::deliver<Ops, 32, Inverse, sse::Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

}  // namespace

[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size32Radix4Then2Complex64(std::span<Complex64> dst,
                                                                                 std::span<const Complex64> src,
                                                                                 std::span<const Complex64> twiddle,
                                                                                 std::span<Complex64> scratch) {
  return thirtyTwoPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size32Radix4Then2Complex64(std::span<Complex64> dst,
                                                                                 std::span<const Complex64> src,
                                                                                 std::span<const Complex64> twiddle,
                                                                                 std::span<Complex64> scratch) {
  return thirtyTwoPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
