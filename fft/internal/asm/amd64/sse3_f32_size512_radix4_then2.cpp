// 512-point radix-4-then-2, complex64: split-order gather, radix-4 stages over
// both halves, one radix-2 stage; the inverse conjugates by subtraction and
// scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// The order depends on the length and the factors, not on the element type, so this pair reads the
// same table as the SSE2 complex128 pair of this size. An edit to that table changes all four
// functions.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size512Radix4Then2Complex64(std::span<Complex64> dst,
                                                                                  std::span<const Complex64> src,
                                                                                  std::span<const Complex64> twiddle,
                                                                                  std::span<Complex64> scratch) {
  return sse::radix4Then2<SSE3Complex64Ops, 512, false, Conj::Subtract, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrevSSE2Size512Radix4Then2.data());
}

// ScaleThenCopy scales the work buffer first and then moves the result to dst, where the
// complex128 member passes ScaledCopy and does both in one step. The two directions must keep the
// same table and factoring.
[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size512Radix4Then2Complex64(std::span<Complex64> dst,
                                                                                  std::span<const Complex64> src,
                                                                                  std::span<const Complex64> twiddle,
                                                                                  std::span<Complex64> scratch) {
  return sse::radix4Then2<SSE3Complex64Ops, 512, true, Conj::Subtract, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrevSSE2Size512Radix4Then2.data());
}

}  // namespace fft::amd64
