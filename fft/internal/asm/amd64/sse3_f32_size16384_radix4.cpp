// 16384-point radix-4, complex64: gather, a stage of span 4, stages of span 16 .. 16384;
// the inverse conjugates by subtraction and scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// 16384 is 4^7, so seven radix-4 stages finish the transform with no radix-2 stage. The last one
// needs w_j, w_2j and w_3j for j up to 4095; the exponent reaches 12285, past half the circle, so
// half a table of factors would not cover it.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size16384Radix4Complex64(std::span<Complex64> dst,
                                                                               std::span<const Complex64> src,
                                                                               std::span<const Complex64> twiddle,
                                                                               std::span<Complex64> scratch) {
  return sse::radix4<SSE3Complex64Ops, 16384, false, Conj::Subtract, Turn::Mask, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrev16384_r4.data());
}

// Conjugating by subtraction from zero keeps an imaginary +0 as +0, where flipping the sign bit
// gives -0. Changing Conj::Subtract to Conj::Mask can therefore change the signs of zeros in the
// output.
[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size16384Radix4Complex64(std::span<Complex64> dst,
                                                                               std::span<const Complex64> src,
                                                                               std::span<const Complex64> twiddle,
                                                                               std::span<Complex64> scratch) {
  return sse::radix4<SSE3Complex64Ops, 16384, true, Conj::Subtract, Turn::Mask, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrev16384_r4.data());
}

}  // namespace fft::amd64
