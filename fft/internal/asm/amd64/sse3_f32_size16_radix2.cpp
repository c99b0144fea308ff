// 16-point radix-2, complex64, one element per vector: the stages of span 2 and 4
// fused with the bit-reversed loads (order in the code), then spans 8 and 16
// with w_0 skipped and w_4 as a quarter turn; the inverse scales the work buffer.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

namespace {

using Ops = SSE3Complex64Ops;

template <bool Inverse>
inline bool sixteenPoint(std::span<Complex64> dst, std::span<const Complex64> src, std::span<const Complex64> twiddle,
                         std::span<Complex64> scratch) {
  if (!spansFit(16, dst, src, twiddle, scratch)) return false;
  Complex64* work = workBuffer(dst, src, scratch);
  sse::fourPointBlocksBitReversed<Ops, Inverse, 16>(work, src.data());
  sse::radix2StageSkippingTrivial<Ops, Inverse, Conj::Mask, 16, 8>(work, twiddle.data());
  sse::radix2StageSkippingTrivial<Ops, Inverse, Conj::Mask, 16, 16>(work, twiddle.data());
  sse::deliver<Ops, 16, Inverse, sse::Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

}  // namespace

[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size16Radix2Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return sixteenPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size16Radix2Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return sixteenPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
