// 32-point radix-2, complex64: the stages of span 2 and 4 fused with the gather,
// then spans 8, 16 and 32 written out with the trivial factors skipped (entries
// 0 and 8 never read); the inverse scales the work buffer.
#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

namespace {

using Ops = SSE3Complex64Ops;

// Both directions share this body; Inverse is a compile-time choice, so neither instantiation
// tests it at run time.
template <bool Inverse>
inline bool thirtyTwoPoint(std::span<Complex64> dst, std::span<const Complex64> src, std::span<const Complex64> twiddle,
                           std::span<Complex64> scratch) {
  // Must come first: the calls below get bare pointers without lengths. On a misfit nothing has
  // been written yet.
  if (!spansFit(32, dst, src, twiddle, scratch)) return false;
  // The gather cannot run over its own source. Slot 16 takes src[1], which the first block of four
  // would already have overwritten.
  Complex64* work = workBuffer(dst, src, scratch);
  sse::fourPointBlocks<Ops, Inverse, true>(work, src.data(), bitrevSSE2Size32Radix2.data(), 32);
  // Spans must grow, since each stage joins blocks finished by the one before. The table is for 32
  // points, so span 8 steps through it by 4: j = 1 and 3 use entries 4 and 12, while j = 2 would
  // be entry 8, a quarter turn.
  sse::radix2StageSkippingTrivial<Ops, Inverse, Conj::Mask, 32, 8>(work, twiddle.data());
  sse::radix2StageSkippingTrivial<Ops, Inverse, Conj::Mask, 32, 16>(work, twiddle.data());
  // Here the step is 1, so the factors are entries 1 to 15 without 8.
  sse::radix2StageSkippingTrivial<Ops, Inverse, Conj::Mask, 32, 32>(work, twiddle.data());
  sse::deliver<Ops, 32, Inverse, sse::Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

}  // namespace

[[gnu::target("sse3"), gnu::flatten]] bool ForwardSSE3Size32Radix2Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return thirtyTwoPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse3"), gnu::flatten]] bool InverseSSE3Size32Radix2Complex64(std::span<Complex64> dst,
                                                                            std::span<const Complex64> src,
                                                                            std::span<const Complex64> twiddle,
                                                                            std::span<Complex64> scratch) {
  return thirtyTwoPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
