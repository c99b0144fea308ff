// 32768-point radix-4-then-2, complex64: the caller supplies the split order;
// radix-4 stages of span 4 .. 16384 over both halves and one radix-2 stage.
// The inverse conjugates by subtraction and scales the work buffer.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

// 32768 is 2 * 4^7: each half of 16384 points takes seven radix-4 stages before the radix-2 stage
// joins them. The entries of bitrev are positions in src, so they must lie in 0 to 32767 and
// follow the split order, even inputs in the first half and odd ones in the second. Another order
// gives wrong results, since the stages assume that layout.
[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size32768Radix4Then2Complex64(std::span<Complex64> dst,
                                                                                    std::span<const Complex64> src,
                                                                                    std::span<const Complex64> twiddle,
                                                                                    std::span<Complex64> scratch,
                                                                                    std::span<const int64_t> bitrev) {
  return sse::radix4Then2Permuted<SSE3Complex64Ops, 32768, false, Conj::Subtract, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrev);
}

// Takes the same bitrev contents as the forward function, as the order does not depend on
// direction; one table built by the caller can serve both.
[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size32768Radix4Then2Complex64(std::span<Complex64> dst,
                                                                                    std::span<const Complex64> src,
                                                                                    std::span<const Complex64> twiddle,
                                                                                    std::span<Complex64> scratch,
                                                                                    std::span<const int64_t> bitrev) {
  return sse::radix4Then2Permuted<SSE3Complex64Ops, 32768, true, Conj::Subtract, sse::Delivery::ScaleThenCopy>(
      dst, src, twiddle, scratch, bitrev);
}

}  // namespace fft::amd64
