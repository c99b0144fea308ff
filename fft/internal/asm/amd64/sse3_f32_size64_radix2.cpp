// 64-point radix-2, complex64: stages of span 2 and 4 fused with the bit-reversed
// gather, then stage passes of span 8 .. 64.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// 64 is 2^6. The fused blocks do the first two stages while gathering: the first block takes
// src[0], src[32], src[16] and src[48], the six-bit reversals of 0 to 3. Four passes, spans 8, 16,
// 32 and 64, remain.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size64Radix2Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return sse::radix2FusedBlocks<SSE3Complex64Ops, 64, false>(dst, src, twiddle, scratch, bitrevSSE2Size64Radix2.data());
}

// Differs from the forward call in the direction flag alone; flatten asks the compiler to inline
// the engine into each function, so each is built for the sse3 target.
[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size64Radix2Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return sse::radix2FusedBlocks<SSE3Complex64Ops, 64, true>(dst, src, twiddle, scratch, bitrevSSE2Size64Radix2.data());
}

}  // namespace fft::amd64
