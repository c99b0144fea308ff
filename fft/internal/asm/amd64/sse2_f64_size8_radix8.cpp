// 8-point radix-8, complex128: natural-order loads, then the arithmetic of the
// radix-2 member; the inverse goes through scratch.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

namespace {
constexpr int natural[8] = {0, 1, 2, 3, 4, 5, 6, 7};
}  // namespace

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size8Radix8Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return sse::eightPointCodelet<SSE2Complex128Ops, false, false, sse::EightOut::Direct>(dst, src, twiddle, scratch,
                                                                                        natural);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size8Radix8Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return sse::eightPointCodelet<SSE2Complex128Ops, true, false, sse::EightOut::Scratch>(dst, src, twiddle, scratch,
                                                                                        natural);
}

}  // namespace fft::amd64
