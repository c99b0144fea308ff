// 128-point "radix-4-then-2", complex128, run as radix 2: bit-reversed gather, a
// four-point step on each four, then radix-2 stages of span 8 .. 128 (entries
// below 64 read); the inverse scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

namespace {

using Ops = SSE2Complex128Ops;

template <bool Inverse>
inline bool oneTwentyEightPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                                std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(128, dst, src, twiddle, scratch)) return false;
  Complex128* work = workBuffer(dst, src, scratch);
  sse::gather<Ops>(work, src.data(), bitrevSSE2Size128Radix2.data(), 128);
  sse::fourPointBlocks<Ops, Inverse, false>(work, work, nullptr, 128);
  sse::radix2Stages<Ops, 128, 8, Inverse>(work, twiddle.data());
  sse::deliver<Ops, 128, Inverse, sse::Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

}  // namespace

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size128Radix4Then2Complex128(std::span<Complex128> dst,
                                                                                   std::span<const Complex128> src,
                                                                                   std::span<const Complex128> twiddle,
                                                                                   std::span<Complex128> scratch) {
  return oneTwentyEightPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size128Radix4Then2Complex128(std::span<Complex128> dst,
                                                                                   std::span<const Complex128> src,
                                                                                   std::span<const Complex128> twiddle,
                                                                                   std::span<Complex128> scratch) {
  return oneTwentyEightPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
