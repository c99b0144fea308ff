// 8-point radix-8, complex128: inputs in natural order, then the arithmetic of
// the radix-2 member; the inverse goes through scratch.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// The template arguments equal those of ForwardSSE2Size8Radix2Complex128, so the same inputs give
// the same bits from both. The third argument is false here and true in the radix-4 member: w_2 is
// applied as a quarter turn and not as a product with the table entry.
[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size8Radix8Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return sse::eightPointCodelet<SSE2Complex128Ops, false, false, sse::EightOut::Direct>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size8Radix8Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  // Again the same instantiation as the inverse radix-2 member. The output goes through scratch,
  // so the caller must not expect scratch to keep its contents.
  return sse::eightPointCodelet<SSE2Complex128Ops, true, false, sse::EightOut::Scratch>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
