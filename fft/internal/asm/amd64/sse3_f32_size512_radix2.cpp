// 512-point radix-2, complex64: a permutation pass, a span-2 pass, then stage
// passes of span 4 .. 512.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// 512 is 2^9, so nine radix-2 stages run: the span-2 pass and eight more. The gather reverses nine
// index bits, so slot 1 takes src[256] and slot 3 takes src[384]. Unlike the 64-point member, the
// permutation is a pass of its own.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size512Radix2Complex64(std::span<Complex64> dst,
                                                                             std::span<const Complex64> src,
                                                                             std::span<const Complex64> twiddle,
                                                                             std::span<Complex64> scratch) {
  return sse::radix2Permuted<SSE3Complex64Ops, 512, false>(dst, src, twiddle, scratch, bitrevSSE2Size512Radix2.data());
}

// Reversing the bits twice gives the index back, so the order is its own inverse and one table
// serves both directions.
[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size512Radix2Complex64(std::span<Complex64> dst,
                                                                             std::span<const Complex64> src,
                                                                             std::span<const Complex64> twiddle,
                                                                             std::span<Complex64> scratch) {
  return sse::radix2Permuted<SSE3Complex64Ops, 512, true>(dst, src, twiddle, scratch, bitrevSSE2Size512Radix2.data());
}

}  // namespace fft::amd64
