// 16-point radix-4, complex64: gather, stages of span 4 and 16, quarter turns and
// conjugation by subtraction; the inverse scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// 16 is 4^2, hence two stages. The second combines elements 4 apart with w_j, w_2j and w_3j for j
// = 0 to 3, so the largest exponent is 9, at j = 3. Quarter turns use Turn::Subtract here, unlike
// the 4096- and 16384-point members, which pass Turn::Mask.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size16Radix4Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return sse::radix4<SSE3Complex64Ops, 16, false, Conj::Subtract, Turn::Subtract, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrevSSE2Size16Radix4.data());
}

// The table has SSE2 in its name but holds plain source positions, which do not depend on the
// instruction set, so both directions here can use it.
[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size16Radix4Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return sse::radix4<SSE3Complex64Ops, 16, true, Conj::Subtract, Turn::Subtract, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrevSSE2Size16Radix4.data());
}

}  // namespace fft::amd64
