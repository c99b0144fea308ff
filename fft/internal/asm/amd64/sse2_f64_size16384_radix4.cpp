// 16384-point radix-4, complex128: gather, a stage of span 4, stages of span 16 .. 16384;
// the inverse scales on its way into dst.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// Runs the 16384-point transform through one shared routine, sse::radix4, in which length,
// direction, twiddle conjugation, quarter turn and delivery are fixed at compile time. The forward
// and inverse entry points differ solely in the direction argument, and each returns the routine's
// bool unchanged. As 16384 is 4^7, seven radix-4 stages cover it and no radix-2 stage is needed.
[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size16384Radix4Complex128(std::span<Complex128> dst,
                                                                                std::span<const Complex128> src,
                                                                                std::span<const Complex128> twiddle,
                                                                                std::span<Complex128> scratch) {
  return sse::radix4<SSE2Complex128Ops, 16384, false, Conj::Mask, Turn::Mask, sse::Delivery::ScaledCopy>(
      dst, src, twiddle, scratch, bitrev16384_r4.data());
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size16384Radix4Complex128(std::span<Complex128> dst,
                                                                                std::span<const Complex128> src,
                                                                                std::span<const Complex128> twiddle,
                                                                                std::span<Complex128> scratch) {
  // The inverse reads the same table as the forward transform: the input order depends on length
  // and radix, not on direction.
  return sse::radix4<SSE2Complex128Ops, 16384, true, Conj::Mask, Turn::Mask, sse::Delivery::ScaledCopy>(
      dst, src, twiddle, scratch, bitrev16384_r4.data());
}

}  // namespace fft::amd64
