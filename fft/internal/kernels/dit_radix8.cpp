// Radix-8 codelets. The radix-8 butterfly is two radix-4 butterflies (even
// and odd inputs) and a radix-2 combination whose rotations w1, w2, w3 are
// full complex products with the values passed in.
#include "fft/internal/kernels/codelet_frame.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

namespace {

using fftypes::Complex;

// Factors for odd outputs 1 to 3 of a radix-8 butterfly. Output 0 needs none, as its factor is 1.
template <typename T>
struct Rotations8 {
  Complex<T> w1, w2, w3;
};

// Entries k, 2k, 3k of the table (conjugated for the inverse).
template <typename T, bool Inverse>
Rotations8<T> rotations(const Complex<T>* tw, size_t k) {
  // k has to be an eighth of the transform length, so that the entries are the first three eighth
  // roots of unity: 1, 2, 3 for 8 points and 64, 128, 192 for 512.
  return {frame::factor<Inverse>(tw, k), frame::factor<Inverse>(tw, 2 * k), frame::factor<Inverse>(tw, 3 * k)};
}

// Outputs y0..y7 go to out[0], out[stride], ..., out[7 stride].
template <typename T, bool Inverse>
[[gnu::always_inline]] inline void radix8(const Values8<T>& b, const Rotations8<T>& w, Complex<T>* out, size_t stride) {
  Complex<T> e0, e1, e2, e3, o0, o1, o2, o3;
  frame::radix4Into<T, Inverse>(b[0], b[2], b[4], b[6], e0, e1, e2, e3);
  frame::radix4Into<T, Inverse>(b[1], b[3], b[5], b[7], o0, o1, o2, o3);
  // The products are formed once and used twice below, added for output j and subtracted for
  // output j + 4.
  const Complex<T> p1 = math::Mul(w.w1, o1), p2 = math::Mul(w.w2, o2), p3 = math::Mul(w.w3, o3);
  out[0] = {e0.re + o0.re, e0.im + o0.im};
  out[stride] = {e1.re + p1.re, e1.im + p1.im};
  out[2 * stride] = {e2.re + p2.re, e2.im + p2.im};
  out[3 * stride] = {e3.re + p3.re, e3.im + p3.im};
  out[4 * stride] = {e0.re - o0.re, e0.im - o0.im};
  out[5 * stride] = {e1.re - p1.re, e1.im - p1.im};
  out[6 * stride] = {e2.re - p2.re, e2.im - p2.im};
  out[7 * stride] = {e3.re - p3.re, e3.im - p3.im};
}

template <typename T, bool Inverse>
bool radix8Size8(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  if (!frame::holds<T>(8, dst, src, twiddle, scratch)) return false;
  Values8<T> b;
  // Copying the samples first lets work share storage with src.
  for (size_t j = 0; j < 8; ++j) b[j] = src[j];
  const Rotations8<T> w = rotations<T, Inverse>(twiddle.data(), 1);
  Complex<T>* const work = frame::work<T>(dst, src, scratch);
  radix8<T, Inverse>(b, w, work, 1);
  frame::copyBack(dst.data(), work, 8);
  if constexpr (Inverse) frame::scalePass(dst.data(), 8, T(0.125));
  return true;
}

// 512 = 8 x 8 x 8: a base-8 digit-reversed gather fused with the first
// radix-8 stage, then the stages of span 64 and 512; every butterfly uses
// the rotations twiddle[64], [128], [192].
template <typename T, bool Inverse>
bool radix8Size512(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = Complex<T>;
  // The check precedes the table lookups and the unchecked indexing, so a false return leaves dst
  // as it was.
  if (!frame::holds<T>(512, dst, src, twiddle, scratch)) return false;
  const C* const tw = twiddle.data();
  const Rotations8<T> w = rotations<T, Inverse>(tw, 64);
  const int64_t* const br = Tables().bitrevSize512Radix8.data();
  // Both arrays live on the stack of each call, 8 KiB together for float and 16 KiB for double.
  std::array<C, 512> stage1, stage2;
  // Slot 10 is 012 in base 8 and takes the sample whose digits are 210, src[136]. This stage needs
  // no factors beyond w, because its span of 8 has only j = 0.
  for (size_t base = 0; base < 512; base += 8) {
    Values8<T> b;
    for (size_t p = 0; p < 8; ++p) b[p] = src[static_cast<size_t>(br[base + p])];
    radix8<T, Inverse>(b, w, stage1.data() + base, 1);
  }
  // For m = 64, q and stride are both 8; for m = 512 they are 64 and 1. Input p of butterfly j
  // takes entry p * j * stride: with m = 64, j = 3, p = 2 that is in[base + 19] times entry 48.
  // The largest index is 7 * 63 = 441, so it needs no wrapping at 512.
  const auto stage = [&](const C* in, C* out, size_t m) {
    const size_t q = m / 8, stride = 512 / m;
    for (size_t base = 0; base < 512; base += m) {
      for (size_t j = 0; j < q; ++j) {
        Values8<T> b;
        b[0] = in[base + j];
        for (size_t p = 1; p < 8; ++p)
          b[p] = math::Mul(in[base + j + p * q], frame::factor<Inverse>(tw, p * j * stride));
        // Outputs land q apart, in the same positions the inputs came from, which is the layout
        // the next stage expects.
        radix8<T, Inverse>(b, w, out + base + j, q);
      }
    }
  };
  stage(stage1.data(), stage2.data(), 64);
  // By now src has been read completely into stage1, so the last stage may write to storage that
  // src occupies.
  C* const work = frame::work<T>(dst, src, scratch);
  stage(stage2.data(), work, 512);
  frame::copyBack(dst.data(), work, 512);
  // 0.001953125 is 1/512, applied to dst after the copy.
  if constexpr (Inverse) frame::scalePass(dst.data(), 512, T(0.001953125));
  return true;
}

}  // namespace

// A single butterfly covers all 8 points, so there is no gather table and only twiddle[1..3] are
// read.
bool forwardDIT8Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix8Size8<float, false>(dst, src, twiddle, scratch);
}
bool inverseDIT8Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix8Size8<float, true>(dst, src, twiddle, scratch);
}
bool forwardDIT8Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix8Size8<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT8Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix8Size8<double, true>(dst, src, twiddle, scratch);
}

// Both directions use the same digit-reversal and twiddle tables; the template flag conjugates the
// factors, selects the radix-4 direction and adds the scaling.
bool forwardDIT512Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix8Size512<float, false>(dst, src, twiddle, scratch);
}
bool inverseDIT512Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix8Size512<float, true>(dst, src, twiddle, scratch);
}
bool forwardDIT512Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix8Size512<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT512Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix8Size512<double, true>(dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
