// 512-point radix-4-then-2, complex128: split-order gather, radix-4 stages over
// both halves, one radix-2 stage; the inverse scales on its way into dst.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// 512 is 2 * 4^4 and not a power of four, so each half of 256 points takes four radix-4 stages
// (spans 4, 16, 64, 256). The radix-2 stage then joins E, the transform of the even inputs, with
// O, that of the odd: X_k = E_k + w_k O_k and X_{k+256} = E_k - w_k O_k for k below 256.
[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size512Radix4Then2Complex128(std::span<Complex128> dst,
                                                                                   std::span<const Complex128> src,
                                                                                   std::span<const Complex128> twiddle,
                                                                                   std::span<Complex128> scratch) {
  return sse::radix4Then2<SSE2Complex128Ops, 512, false, Conj::Mask, sse::Delivery::ScaledCopy>(
      dst, src, twiddle, scratch, bitrevSSE2Size512Radix4Then2.data());
}

// Uses the same index table as the forward call, because the gather order depends on the length
// and its factors and not on the sign of the exponent.
[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size512Radix4Then2Complex128(std::span<Complex128> dst,
                                                                                   std::span<const Complex128> src,
                                                                                   std::span<const Complex128> twiddle,
                                                                                   std::span<Complex128> scratch) {
  return sse::radix4Then2<SSE2Complex128Ops, 512, true, Conj::Mask, sse::Delivery::ScaledCopy>(
      dst, src, twiddle, scratch, bitrevSSE2Size512Radix4Then2.data());
}

}  // namespace fft::amd64
