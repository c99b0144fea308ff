// 512-point radix-2, complex128: a permutation pass, a span-2 pass, then stage
// passes of span 4 .. 512.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// Passes the 512-point transform to the shared sse::radix2Permuted routine together with a
// precomputed order table, and returns its bool unchanged. Because 512 is 2^9, the span-2 pass and
// the eight passes of span 4 to 512 make up nine radix-2 stages.
[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size512Radix2Complex128(std::span<Complex128> dst,
                                                                              std::span<const Complex128> src,
                                                                              std::span<const Complex128> twiddle,
                                                                              std::span<Complex128> scratch) {
  return sse::radix2Permuted<SSE2Complex128Ops, 512, false>(dst, src, twiddle, scratch, bitrevSSE2Size512Radix2.data());
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size512Radix2Complex128(std::span<Complex128> dst,
                                                                              std::span<const Complex128> src,
                                                                              std::span<const Complex128> twiddle,
                                                                              std::span<Complex128> scratch) {
  // Same table as the forward call; the template argument alone selects the inverse. Length and
  // table belong together, so changing one requires changing the other.
  return sse::radix2Permuted<SSE2Complex128Ops, 512, true>(dst, src, twiddle, scratch, bitrevSSE2Size512Radix2.data());
}

}  // namespace fft::amd64
