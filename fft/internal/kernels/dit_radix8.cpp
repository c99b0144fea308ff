// Radix-8 codelets. The radix-8 butterfly is two radix-4 butterflies (even
// and odd inputs) and a radix-2 combination whose rotations w1, w2, w3 are
// full complex products with the values passed in.
#include "fft/internal/kernels/codelet_frame.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

namespace {

using fftypes::Complex;

template <typename T>
struct Rotations8 {
  Complex<T> w1, w2, w3;
};

// Entries k, 2k, 3k of the table (conjugated for the inverse).
template <typename T, bool Inverse>
Rotations8<T> rotations(const Complex<T>* tw, size_t k) {
  return {frame::factor<Inverse>(tw, k), frame::factor<Inverse>(tw, 2 * k), frame::factor<Inverse>(tw, 3 * k)};
}

template <typename T, bool Inverse>
[[gnu::always_inline]] inline Values8<T> radix8(const Values8<T>& b, const Rotations8<T>& w) {
  const Values4<T> e = frame::radix4<T, Inverse>(b[0], b[2], b[4], b[6]);
  const Values4<T> o = frame::radix4<T, Inverse>(b[1], b[3], b[5], b[7]);
  const Complex<T> p1 = math::Mul(w.w1, o[1]), p2 = math::Mul(w.w2, o[2]), p3 = math::Mul(w.w3, o[3]);
  return {frame::add(e[0], o[0]), frame::add(e[1], p1), frame::add(e[2], p2), frame::add(e[3], p3),
          frame::sub(e[0], o[0]), frame::sub(e[1], p1), frame::sub(e[2], p2), frame::sub(e[3], p3)};
}

template <typename T, bool Inverse>
bool radix8Size8(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  if (!frame::holds<T>(8, dst, src, twiddle, scratch)) return false;
  Values8<T> b;
  for (size_t j = 0; j < 8; ++j) b[j] = src[j];
  const Rotations8<T> w = rotations<T, Inverse>(twiddle.data(), 1);
  Complex<T>* const work = frame::work<T>(dst, src, scratch);
  const Values8<T> y = radix8<T, Inverse>(b, w);
  for (size_t k = 0; k < 8; ++k) work[k] = y[k];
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
  if (!frame::holds<T>(512, dst, src, twiddle, scratch)) return false;
  const C* const tw = twiddle.data();
  const Rotations8<T> w = rotations<T, Inverse>(tw, 64);
  const int64_t* const br = Tables().bitrevSize512Radix8.data();
  std::array<C, 512> stage1, stage2;
  for (size_t base = 0; base < 512; base += 8) {
    Values8<T> b;
    for (size_t p = 0; p < 8; ++p) b[p] = src[static_cast<size_t>(br[base + p])];
    const Values8<T> y = radix8<T, Inverse>(b, w);
    for (size_t k = 0; k < 8; ++k) stage1[base + k] = y[k];
  }
  const auto stage = [&](const C* in, C* out, size_t m) {
    const size_t q = m / 8, stride = 512 / m;
    for (size_t base = 0; base < 512; base += m) {
      for (size_t j = 0; j < q; ++j) {
        Values8<T> b;
        b[0] = in[base + j];
        for (size_t p = 1; p < 8; ++p)
          b[p] = math::Mul(in[base + j + p * q], frame::factor<Inverse>(tw, p * j * stride));
        const Values8<T> y = radix8<T, Inverse>(b, w);
        for (size_t k = 0; k < 8; ++k) out[base + j + k * q] = y[k];
      }
    }
  };
  stage(stage1.data(), stage2.data(), 64);
  C* const work = frame::work<T>(dst, src, scratch);
  stage(stage2.data(), work, 512);
  frame::copyBack(dst.data(), work, 512);
  if constexpr (Inverse) frame::scalePass(dst.data(), 512, T(0.001953125));
  return true;
}

}  // namespace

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
