// 32768-point radix-4-then-2, complex128: the caller supplies the split order;
// radix-4 stages of span 4 .. 16384 over both halves and one radix-2 stage.
// The inverse scales on its way into dst.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size32768Radix4Then2Complex128(
    std::span<Complex128> dst, std::span<const Complex128> src, std::span<const Complex128> twiddle,
    std::span<Complex128> scratch, std::span<const int64_t> bitrev) {
  return sse::radix4Then2Permuted<SSE2Complex128Ops, 32768, false, Conj::Mask, sse::Delivery::ScaledCopy>(
      dst, src, twiddle, scratch, bitrev);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size32768Radix4Then2Complex128(
    std::span<Complex128> dst, std::span<const Complex128> src, std::span<const Complex128> twiddle,
    std::span<Complex128> scratch, std::span<const int64_t> bitrev) {
  return sse::radix4Then2Permuted<SSE2Complex128Ops, 32768, true, Conj::Mask, sse::Delivery::ScaledCopy>(
      dst, src, twiddle, scratch, bitrev);
}

}  // namespace fft::amd64
