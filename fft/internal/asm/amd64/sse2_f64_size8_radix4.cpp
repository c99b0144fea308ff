// 8-point radix-4, complex128: two 4-point transforms (evens, odds) and a radix-2
// stage that multiplies w_2 from the table; the inverse goes through scratch.
// Inputs evens then odds (0 2 4 6 1 3 5 7), all loaded before any store.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size8Radix4Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return sse::eightPointCodelet<SSE2Complex128Ops, false, true, sse::EightOut::WorkBuffer>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size8Radix4Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return sse::eightPointCodelet<SSE2Complex128Ops, true, true, sse::EightOut::Scratch>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
