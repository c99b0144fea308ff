// 4096-point radix-4, complex64: gather, a stage of span 4, stages of span 16 .. 4096;
// the inverse conjugates by subtraction and scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// 4096 is 4^6, so six radix-4 stages of span 4, 16, 64, 256, 1024 and 4096 complete the transform.
// In the last, j runs to 1023 and the factor w_3j reaches exponent 3069, beyond the 2047 that a
// radix-2 stage of this length would need.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size4096Radix4Complex64(std::span<Complex64> dst,
                                                                              std::span<const Complex64> src,
                                                                              std::span<const Complex64> twiddle,
                                                                              std::span<Complex64> scratch) {
  return sse::radix4<SSE3Complex64Ops, 4096, false, Conj::Subtract, Turn::Mask, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrev4096_r4.data());
}

// SSE3 is not part of the amd64 baseline, so the caller must know that the processor has it before
// calling; otherwise the process can stop on an illegal instruction.
[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size4096Radix4Complex64(std::span<Complex64> dst,
                                                                              std::span<const Complex64> src,
                                                                              std::span<const Complex64> twiddle,
                                                                              std::span<Complex64> scratch) {
  return sse::radix4<SSE3Complex64Ops, 4096, true, Conj::Subtract, Turn::Mask, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrev4096_r4.data());
}

}  // namespace fft::amd64
