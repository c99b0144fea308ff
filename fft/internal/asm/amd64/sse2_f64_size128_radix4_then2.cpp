// 128-point "radix-4-then-2", complex128, run as radix 2: the four-point step
// on each four fused with the bit-reversed gather, then radix-2 stages of span
// 8 .. 128 (entries below 64 read); the inverse scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size128Radix4Then2Complex128(std::span<Complex128> dst,
                                                                                   std::span<const Complex128> src,
                                                                                   std::span<const Complex128> twiddle,
                                                                                   std::span<Complex128> scratch) {
  return sse::radix2FusedBlocks<SSE2Complex128Ops, 128, false>(dst, src, twiddle, scratch,
                                                               bitrevSSE2Size128Radix2.data());
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size128Radix4Then2Complex128(std::span<Complex128> dst,
                                                                                   std::span<const Complex128> src,
                                                                                   std::span<const Complex128> twiddle,
                                                                                   std::span<Complex128> scratch) {
  return sse::radix2FusedBlocks<SSE2Complex128Ops, 128, true>(dst, src, twiddle, scratch,
                                                              bitrevSSE2Size128Radix2.data());
}

}  // namespace fft::amd64
