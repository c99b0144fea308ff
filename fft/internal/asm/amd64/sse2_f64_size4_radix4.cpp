// 4-point radix-4, complex128: one butterfly on registers; neither twiddle nor
// scratch is read.
#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/asm/amd64/sse_engine.h"

namespace fft::amd64 {

namespace {

using Ops = SSE2Complex128Ops;

// Computes a 4-point transform wholly in registers: load four values, run one butterfly in place,
// store four results. The two entry points share it and differ in the Inverse argument, which also
// turns on the final scaling.
template <bool Inverse>
inline bool fourPoint(std::span<Complex128> dst, std::span<const Complex128> src, std::span<const Complex128> twiddle,
                      std::span<Complex128> scratch) {
  // A refusal comes before the first load or store, so dst is then left as it was.
  if (!spansFit(4, dst, src, twiddle, scratch)) return false;
  Ops::V x[4];
  // Every input is loaded before the first store, so dst may be the same memory as src and no work
  // buffer is needed.
  for (int k = 0; k < 4; ++k) x[k] = Ops::load(src.data() + k);
  sse::butterfly4<Ops, Inverse, Turn::Mask>(x[0], x[1], x[2], x[3]);
  // Inverse is a compile-time constant, so the forward form carries no scaling.
  for (int k = 0; k < 4; ++k) Ops::store(dst.data() + k, Inverse ? Ops::scale(x[k], quarter64) : x[k]);
  return true;
}

}  // namespace

[[gnu::target("sse2"), gnu::flatten]] bool ForwardSSE2Size4Radix4Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return fourPoint<false>(dst, src, twiddle, scratch);
}

[[gnu::target("sse2"), gnu::flatten]] bool InverseSSE2Size4Radix4Complex128(std::span<Complex128> dst,
                                                                            std::span<const Complex128> src,
                                                                            std::span<const Complex128> twiddle,
                                                                            std::span<Complex128> scratch) {
  return fourPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace fft::amd64
