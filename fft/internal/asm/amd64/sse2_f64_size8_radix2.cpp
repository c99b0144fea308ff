// 8-point radix-2, complex128: three radix-2 stages with w_2 as a quarter turn;
// the inverse goes through scratch.
// Inputs in bit-reversed order (0 4 2 6 1 5 3 7), all loaded before any store.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size8Radix2Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return sse::eightPointCodelet<SSE2Complex128Ops, false, false, sse::EightOut::Direct>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size8Radix2Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return sse::eightPointCodelet<SSE2Complex128Ops, true, false, sse::EightOut::Scratch>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
