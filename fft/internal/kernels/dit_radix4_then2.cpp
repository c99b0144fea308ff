// Radix-4-then-2 codelets: radix-4 stages over the even and the odd half
// (each base-4 digit-reversed by the gather), then one radix-2 stage.
#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/radix4_family.h"

namespace fft::kernels {

namespace {

using fftypes::Complex;
using radix4::Buffers;
using radix4::Member;
using radix4::Scaling;
using radix4::Tail;

// 8 points: a radix-4 butterfly on the even and one on the odd samples (in
// natural order, all eight read first), then the combine with twiddle[1..3].
template <typename T, bool Inverse>
bool mixed8(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = Complex<T>;
  // The spans are checked before anything is indexed, so a false return leaves dst unwritten.
  // Nothing below checks again, though src[0..7] and twiddle[1..3] are read directly.
  if (!frame::holds<T>(8, dst, src, twiddle, scratch)) return false;
  // Only three factors are loaded because the one for j = 0 is 1. For the inverse they come back
  // conjugated, so both directions share one twiddle table.
  const C w1 = frame::factor<Inverse>(twiddle.data(), 1);
  const C w2 = frame::factor<Inverse>(twiddle.data(), 2);
  const C w3 = frame::factor<Inverse>(twiddle.data(), 3);
  // With all samples in locals, the writes through work cannot disturb an input still to be used,
  // even if work shares storage with src.
  const C x0 = src[0], x1 = src[1], x2 = src[2], x3 = src[3], x4 = src[4], x5 = src[5], x6 = src[6], x7 = src[7];
  C a0, a1, a2, a3, a4, a5, a6, a7;
  // The even samples give bins a0..a3 of their 4-point transform and the odd ones a4..a7, so a[j]
  // and a[j + 4] are the same bin of the two halves.
  frame::radix4Into<T, Inverse>(x0, x2, x4, x6, a0, a1, a2, a3);
  frame::radix4Into<T, Inverse>(x1, x3, x5, x7, a4, a5, a6, a7);
  // The result may be built outside dst, depending on the three spans. That is why copyBack
  // follows the combine.
  C* const work = frame::work<T>(dst, src, scratch);
  // Bins j and j + 4 share one product, since the factor for j + 4 is the negative of the one for
  // j. With src[1] = 1 and the rest 0, a0..a3 are 0 and a4..a7 are 1, so bin 1 becomes w1 and bin
  // 5 becomes -w1.
  const auto combine = [&](size_t j, C u, C t) {
    work[j] = {u.re + t.re, u.im + t.im};
    work[j + 4] = {u.re - t.re, u.im - t.im};
  };
  combine(0, a0, a4);
  combine(1, a1, math::Mul(w1, a5));
  combine(2, a2, math::Mul(w2, a6));
  combine(3, a3, math::Mul(w3, a7));
  // The copy has to come before the scaling, which works on dst and not on work.
  frame::copyBack(dst.data(), work, 8);
  // 0.125 is 1/8, so a forward and then an inverse transform return the input up to rounding.
  // Eight ones give 8 in bin 0 and 0 elsewhere; the inverse of that is 8 in every slot, scaled
  // back to 1.
  if constexpr (Inverse) frame::scalePass(dst.data(), 8, T(0.125));
  return true;
}

// 32 points, in place in work: gather, the twiddle-free stage, the span-16
// stage (j = 0 unmultiplied, j = 3 through the generic butterfly), the combine.
template <typename T, bool Inverse>
bool radix4Then2Size32(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = Complex<T>;
  // As in mixed8, a refused call returns before any write. The twiddle reads below reach entry 18,
  // past the half period of 16.
  if (!frame::holds<T>(32, dst, src, twiddle, scratch)) return false;
  const C* const tw = twiddle.data();
  C* const work = frame::work<T>(dst, src, scratch);
  // Unlike mixed8, this reads src while it writes work, so the two must not overlap: a permuted
  // store would destroy samples not yet read. Afterwards work[0..15] holds the even samples and
  // work[16..31] the odd ones.
  frame::gather(src.data(), Tables().bitrev32Radix4Then2.data(), work, 32);
  // Each butterfly gets the same four elements as inputs and outputs, so radix4Into must have
  // taken all its inputs before its first store. A span of 4 has only j = 0, hence no factors.
  for (size_t b = 0; b < 32; b += 4) {
    frame::radix4Into<T, Inverse>(work[b], work[b + 1], work[b + 2], work[b + 3], work[b], work[b + 1], work[b + 2],
                                  work[b + 3]);
  }
  // Two passes, b = 0 for the even half and b = 16 for the odd half. Each finishes a 16-point
  // transform, and neither touches the other's elements.
  for (size_t b = 0; b < 32; b += 16) {
    C* const g = work + b;
    frame::radix4Into<T, Inverse>(g[0], g[4], g[8], g[12], g[0], g[4], g[8], g[12]);
    // The table is laid out for 32 points, so a span of 16 steps through it by 32 / 16 = 2, and
    // input p of butterfly j takes entry 2 * j * p. For j = 2 those are entries 4, 8 and 12,
    // applied to g[6], g[10] and g[14].
    for (size_t j = 1; j < 3; ++j) {
      frame::radix4Into<T, Inverse>(g[j], math::Mul(frame::factor<Inverse>(tw, 2 * j), g[j + 4]),
                                    math::Mul(frame::factor<Inverse>(tw, 4 * j), g[j + 8]),
                                    math::Mul(frame::factor<Inverse>(tw, 6 * j), g[j + 12]), g[j], g[j + 4], g[j + 8],
                                    g[j + 12]);
    }
    // The same rule with j = 3 gives entries 6, 12 and 18. The inputs are copied or multiplied
    // into locals first, so the stores to g[3], g[7], g[11] and g[15] come after the last read.
    const C a0 = g[3];
    const C a1 = math::Mul(frame::factor<Inverse>(tw, 6), g[7]);
    const C a2 = math::Mul(frame::factor<Inverse>(tw, 12), g[11]);
    const C a3 = math::Mul(frame::factor<Inverse>(tw, 18), g[15]);
    const Values4<T> y = Inverse ? butterfly4Inverse(a0, a1, a2, a3) : butterfly4Forward(a0, a1, a2, a3);
    g[3] = y[0];
    g[7] = y[1];
    g[11] = y[2];
    g[15] = y[3];
  }
  // The last stage joins bin j of the even half with bin j of the odd half into bins j and j + 16.
  // It runs in place, and only after both halves are complete.
  frame::radix2Stage<T, Inverse>(work, work, tw, 32, 32, 1);
  frame::copyBack(dst.data(), work, 32);
  // 0.03125 is 1/32, a power of two that float and double both hold exactly.
  if constexpr (Inverse) frame::scalePass(dst.data(), 32, T(0.03125));
  return true;
}

// 128 points: the gather order is fixed (slot 4G + p takes src[32p + 8g0 +
// 2g1 + h] for group G = 16h + 4g1 + g0); the stages alternate between
// scratch and dst.
using Size128 = Member<128, Tail::Radix2, Buffers::ScratchDst, Scaling::FinalPass, radix4::ComputedOrder<128>>;
using Size512 = Member<512, Tail::Radix2, Buffers::StageArrays, Scaling::FinalPass,
                       radix4::TableOrder<&LoadTimeTables::bitrevSize512Radix4Then2>>;
using Size2048 = Member<2048, Tail::Radix2, Buffers::StageArrays, Scaling::FinalPass,
                        radix4::TableOrder<&LoadTimeTables::bitrevSize2048Radix4Then2>>;
using Size8192 = Member<8192, Tail::Radix2, Buffers::StageArrays, Scaling::FinalPass,
                        radix4::TableOrder<&LoadTimeTables::bitrevSize8192Radix4Then2>>;
using Size32768 = Member<32768, Tail::Radix2, Buffers::ScratchDst, Scaling::FinalPass,
                         radix4::TableOrder<&LoadTimeTables::bitrevSize32768Radix4Then2>>;

}  // namespace

// The name says Radix4, but 8 = 4 x 2, so mixed8 ends in a radix-2 combine. It takes no gather
// table, as the sample order is written out in its code.
bool forwardDIT8Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return mixed8<float, false>(dst, src, twiddle, scratch);
}
bool inverseDIT8Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return mixed8<float, true>(dst, src, twiddle, scratch);
}
bool forwardDIT8Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return mixed8<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT8Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return mixed8<double, true>(dst, src, twiddle, scratch);
}

// 32 = 4 x 4 x 2 has its own function and does not go through radix4::run, so a change to the
// shared engine does not reach it.
bool forwardDIT32Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4Then2Size32<float, false>(dst, src, twiddle, scratch);
}
bool inverseDIT32Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4Then2Size32<float, true>(dst, src, twiddle, scratch);
}
bool forwardDIT32Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4Then2Size32<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT32Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4Then2Size32<double, true>(dst, src, twiddle, scratch);
}

// 128 = 4^3 x 2. To trace the gather, slot 70 is G = 17, p = 2, so h = 1, g1 = 0, g0 = 1, and it
// takes src[64 + 8 + 0 + 1] = src[73]. The stages write to scratch, so its old contents are lost.
bool forwardDIT128Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size128>(dst, src, twiddle, scratch);
}
bool inverseDIT128Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size128>(dst, src, twiddle, scratch);
}
bool forwardDIT128Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size128>(dst, src, twiddle, scratch);
}
bool inverseDIT128Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size128>(dst, src, twiddle, scratch);
}

// 512 = 4^4 x 2. The radix-8 codelet of the same length gathers through a different table; the two
// orders are not interchangeable.
bool forwardDIT512Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size512>(dst, src, twiddle, scratch);
}
bool inverseDIT512Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size512>(dst, src, twiddle, scratch);
}
bool forwardDIT512Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size512>(dst, src, twiddle, scratch);
}
bool inverseDIT512Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size512>(dst, src, twiddle, scratch);
}

// 2048 = 4^5 x 2, with the same buffer and scaling choices as 512 points.
bool forwardDIT2048Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size2048>(dst, src, twiddle, scratch);
}
bool inverseDIT2048Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size2048>(dst, src, twiddle, scratch);
}
bool forwardDIT2048Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size2048>(dst, src, twiddle, scratch);
}
bool inverseDIT2048Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size2048>(dst, src, twiddle, scratch);
}

// 8192 = 4^6 x 2, the largest size here on StageArrays; that many complex128 elements take 128
// KiB.
bool forwardDIT8192Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size8192>(dst, src, twiddle, scratch);
}
bool inverseDIT8192Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size8192>(dst, src, twiddle, scratch);
}
bool forwardDIT8192Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size8192>(dst, src, twiddle, scratch);
}
bool inverseDIT8192Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size8192>(dst, src, twiddle, scratch);
}

// 32768 = 4^7 x 2. It returns to ScratchDst like 128 points, but reads its order from a table. An
// array of this length is 256 KiB in complex64 and 512 KiB in complex128.
bool forwardDIT32768Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size32768>(dst, src, twiddle, scratch);
}
bool inverseDIT32768Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size32768>(dst, src, twiddle, scratch);
}
bool forwardDIT32768Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size32768>(dst, src, twiddle, scratch);
}
bool inverseDIT32768Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size32768>(dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
