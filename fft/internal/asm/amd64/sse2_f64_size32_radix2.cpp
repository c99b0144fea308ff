// 32-point radix-2, complex128: the stage of span 2 fused with the bit-reversed
// gather, then stage passes of span 4 .. 32.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// Hands the 32-point transform to the shared sse::radix2TwoPass routine, with length and direction
// as template arguments, and returns its bool unchanged. Since 32 is 2^5, the fused span-2 stage
// is followed by four more, of span 4, 8, 16 and 32.
[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size32Radix2Complex128(std::span<Complex128> dst,
                                                                             std::span<const Complex128> src,
                                                                             std::span<const Complex128> twiddle,
                                                                             std::span<Complex128> scratch) {
  // No permutation table is passed, so the gather order has to come from within the routine and
  // match the length given here.
  return sse::radix2TwoPass<SSE2Complex128Ops, 32, false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size32Radix2Complex128(std::span<Complex128> dst,
                                                                             std::span<const Complex128> src,
                                                                             std::span<const Complex128> twiddle,
                                                                             std::span<Complex128> scratch) {
  return sse::radix2TwoPass<SSE2Complex128Ops, 32, true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
