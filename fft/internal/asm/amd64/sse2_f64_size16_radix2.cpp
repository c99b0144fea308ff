// 16-point radix-2, complex128: the stages of span 2 and 4 fused with the
// bit-reversed loads (order in the code), then spans 8 and 16 with every factor
// w_0 .. w_7 multiplied; the inverse scales the work buffer.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

namespace {

using Ops = SSE2Complex128Ops;

template <bool Inverse>
inline bool sixteenPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                         std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(16, dst, src, twiddle, scratch)) return false;
  Complex128* work = workBuffer(dst, src, scratch);
  sse::fourPointBlocksBitReversed<Ops, Inverse, 16>(work, src.data());
  sse::radix2Stages<Ops, 16, 8, Inverse>(work, twiddle.data());
  sse::deliver<Ops, 16, Inverse, sse::Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

}  // namespace

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size16Radix2Complex128(std::span<Complex128> dst,
                                                                             std::span<const Complex128> src,
                                                                             std::span<const Complex128> twiddle,
                                                                             std::span<Complex128> scratch) {
  return sixteenPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size16Radix2Complex128(std::span<Complex128> dst,
                                                                             std::span<const Complex128> src,
                                                                             std::span<const Complex128> twiddle,
                                                                             std::span<Complex128> scratch) {
  return sixteenPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
