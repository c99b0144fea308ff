// 8-point radix-2, complex64, one element per vector: three radix-2 stages;
// w_1, w_2 and w_3 multiplied; the inverse scales before the store.
// Inputs in bit-reversed order (0 4 2 6 1 5 3 7), all loaded before any store.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size8Radix2Complex64(std::span<Complex64> dst,
                                                                           std::span<const Complex64> src,
                                                                           std::span<const Complex64> twiddle,
                                                                           std::span<Complex64> scratch) {
  return sse::eightPointCodelet<SSE3Complex64Ops, false, true, sse::EightOut::WorkBuffer>(dst, src, twiddle, scratch);
}

[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size8Radix2Complex64(std::span<Complex64> dst,
                                                                           std::span<const Complex64> src,
                                                                           std::span<const Complex64> twiddle,
                                                                           std::span<Complex64> scratch) {
  return sse::eightPointCodelet<SSE3Complex64Ops, true, true, sse::EightOut::WorkBuffer>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
