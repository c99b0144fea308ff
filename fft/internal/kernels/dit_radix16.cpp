// Codelets built from the 16-point blocks: the radix-16 16-point codelet and
// the four-step 16 x 32 and 32 x 32 decompositions, which keep their
// intermediate matrix in scratch.
#include "fft/internal/kernels/fft16.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

namespace {

using fftypes::Complex;

// rev4(j): j with its four bits reversed.
constexpr std::array<uint32_t, 16> rev4 = frame::bitReversedOrder<16>();

template <typename T, bool Inverse>
bool radix16Size16(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  if (!frame::holds<T>(16, dst, src, twiddle, scratch)) return false;
  const int64_t* const br = Tables().bitrevSize16Radix2.data();
  Values16<T> v;
  for (size_t j = 0; j < 16; ++j) v[j] = src[static_cast<size_t>(br[j])];
  const Values16<T> r = fft16<T, Inverse>(v);
  for (size_t k = 0; k < 16; ++k) dst[k] = Inverse ? bfly::scale(T(0.0625), r[k]) : r[k];
  return true;
}

// 512 = 16 x 32. Forward: input n = n1 + 16 n2, output k = k2 + 32 k1; scratch
// holds row k2, column n1 at 16 k2 + n1.
template <typename T>
bool forward16x32(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = Complex<T>;
  if (!frame::holds<T>(512, dst, src, twiddle, scratch)) return false;
  const C* const tw = twiddle.data();
  C* const s = scratch.data();
  for (size_t n1 = 0; n1 < 16; ++n1) {
    Values16<T> ve, vo;
    for (size_t j = 0; j < 16; ++j) {
      ve[j] = src[n1 + 32 * rev4[j]];
      vo[j] = src[n1 + 16 + 32 * rev4[j]];
    }
    const Values16<T> e = fft16<T, false>(ve);
    const Values16<T> o = fft16<T, false>(vo);
    for (size_t k = 0; k < 16; ++k) {
      const C t = k == 0 ? o[0] : math::Mul(o[k], tw[16 * k]);
      s[16 * k + n1] = math::Mul(frame::add(e[k], t), tw[n1 * k]);
      s[16 * (k + 16) + n1] = math::Mul(frame::sub(e[k], t), tw[n1 * (k + 16)]);
    }
  }
  for (size_t k2 = 0; k2 < 32; ++k2) {
    Values16<T> v;
    for (size_t j = 0; j < 16; ++j) v[j] = s[16 * k2 + rev4[j]];
    const Values16<T> r = fft16<T, false>(v);
    for (size_t k1 = 0; k1 < 16; ++k1) dst[k2 + 32 * k1] = r[k1];
  }
  return true;
}

// Inverse: the 16-point transforms first, over the source columns c + 32 j
// (scratch row c, column m at 16 c + m), then the 32-point transforms with
// the factor 1/512 folded into their store as a full complex product.
template <typename T>
bool inverse16x32(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = Complex<T>;
  if (!frame::holds<T>(512, dst, src, twiddle, scratch)) return false;
  const C* const tw = twiddle.data();
  C* const s = scratch.data();
  for (size_t c = 0; c < 32; ++c) {
    Values16<T> v;
    for (size_t j = 0; j < 16; ++j) v[j] = src[c + 32 * rev4[j]];
    const Values16<T> r = fft16<T, true>(v);
    for (size_t m = 0; m < 16; ++m) s[16 * c + m] = math::Mul(r[m], frame::factor<true>(tw, m * c));
  }
  constexpr T scale = 0.001953125;
  for (size_t n1 = 0; n1 < 16; ++n1) {
    Values16<T> ve, vo;
    for (size_t j = 0; j < 16; ++j) {
      ve[j] = s[n1 + 32 * rev4[j]];
      vo[j] = s[n1 + 16 + 32 * rev4[j]];
    }
    const Values16<T> e = fft16<T, true>(ve);
    const Values16<T> o = fft16<T, true>(vo);
    for (size_t k = 0; k < 16; ++k) {
      const C t = k == 0 ? o[0] : math::Mul(o[k], frame::factor<true>(tw, 16 * k));
      dst[n1 + 16 * k] = frame::scaleComplex(frame::add(e[k], t), scale);
      dst[n1 + 16 * (k + 16)] = frame::scaleComplex(frame::sub(e[k], t), scale);
    }
  }
  return true;
}

// A 32-point transform of a[0..31] (a[i] = base[i * stride]): two 16-point
// blocks over the even and the odd values, then the radix-2 combine with
// twiddle[32 j] of the 1024-point table.
template <typename T, bool Inverse>
[[gnu::always_inline]] inline std::array<Complex<T>, 32> t32(const Complex<T>* base, size_t stride,
                                                             const Complex<T>* tw) {
  using C = Complex<T>;
  Values16<T> ve, vo;
  for (size_t i = 0; i < 16; ++i) {
    ve[i] = base[2 * rev4[i] * stride];
    vo[i] = base[(2 * rev4[i] + 1) * stride];
  }
  const Values16<T> e = fft16<T, Inverse>(ve);
  const Values16<T> o = fft16<T, Inverse>(vo);
  std::array<C, 32> y;
  y[0] = frame::add(e[0], o[0]);
  y[16] = frame::sub(e[0], o[0]);
  for (size_t j = 1; j < 16; ++j) {
    const C t = math::Mul(frame::factor<Inverse>(tw, 32 * j), o[j]);
    y[j] = frame::add(e[j], t);
    y[j + 16] = frame::sub(e[j], t);
  }
  return y;
}

// 1024 = 32 x 32: input n = n1 + 32 n2, output k = k2 + 32 k1.
template <typename T>
void stage1Forward32x32(Complex<T>* out, const Complex<T>* src, const Complex<T>* tw) {
  for (size_t n1 = 0; n1 < 32; ++n1) {
    const std::array<Complex<T>, 32> y = t32<T, false>(src + n1, 32, tw);
    for (size_t k2 = 0; k2 < 32; ++k2) out[n1 + 32 * k2] = math::Mul(y[k2], tw[n1 * k2]);
  }
}

template <typename T>
bool forward32x32(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  if (!frame::holds<T>(1024, dst, src, twiddle, scratch)) return false;
  const Complex<T>* const tw = twiddle.data();
  Complex<T>* const work = scratch.data();
  stage1Forward32x32<T>(work, src.data(), tw);
  for (size_t k2 = 0; k2 < 32; ++k2) {
    const std::array<Complex<T>, 32> z = t32<T, false>(work + 32 * k2, 1, tw);
    for (size_t k1 = 0; k1 < 32; ++k1) dst[k2 + 32 * k1] = z[k1];
  }
  return true;
}

// Both inverse passes run in scratch (the second in place over the column it
// reads), then scratch is copied to dst unless they are the same memory.
template <typename T>
bool inverse32x32(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = Complex<T>;
  if (!frame::holds<T>(1024, dst, src, twiddle, scratch)) return false;
  const C* const tw = twiddle.data();
  C* const work = scratch.data();
  for (size_t n1 = 0; n1 < 32; ++n1) {
    const std::array<C, 32> y = t32<T, true>(src.data() + n1, 32, tw);
    for (size_t k2 = 0; k2 < 32; ++k2) work[32 * n1 + k2] = math::Mul(y[k2], frame::factor<true>(tw, n1 * k2));
  }
  constexpr C scale{T(0.0009765625), T(0)};
  for (size_t k2 = 0; k2 < 32; ++k2) {
    const std::array<C, 32> z = t32<T, true>(work + k2, 32, tw);
    for (size_t k1 = 0; k1 < 32; ++k1) work[k2 + 32 * k1] = math::Mul(scale, z[k1]);
  }
  frame::copyBack(dst.data(), work, 1024);
  return true;
}

}  // namespace

bool forwardDIT16Radix16Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix16Size16<float, false>(dst, src, twiddle, scratch);
}
bool inverseDIT16Radix16Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix16Size16<float, true>(dst, src, twiddle, scratch);
}
bool forwardDIT16Radix16Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix16Size16<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT16Radix16Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix16Size16<double, true>(dst, src, twiddle, scratch);
}

bool forwardDIT512Mixed16x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return forward16x32<float>(dst, src, twiddle, scratch);
}
bool inverseDIT512Mixed16x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return inverse16x32<float>(dst, src, twiddle, scratch);
}
bool forwardDIT512Mixed16x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return forward16x32<double>(dst, src, twiddle, scratch);
}
bool inverseDIT512Mixed16x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return inverse16x32<double>(dst, src, twiddle, scratch);
}

bool forwardDIT1024Mixed32x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return forward32x32<float>(dst, src, twiddle, scratch);
}
bool inverseDIT1024Mixed32x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return inverse32x32<float>(dst, src, twiddle, scratch);
}
bool forwardDIT1024Mixed32x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return forward32x32<double>(dst, src, twiddle, scratch);
}
bool inverseDIT1024Mixed32x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return inverse32x32<double>(dst, src, twiddle, scratch);
}

void stage1ForwardDIT1024Radix32x32Complex64(Dst64 out, Src64 src, Src64 tw) {
  stage1Forward32x32<float>(out.data(), src.data(), tw.data());
}
void stage1ForwardDIT1024Radix32x32Complex128(Dst128 out, Src128 src, Src128 tw) {
  stage1Forward32x32<double>(out.data(), src.data(), tw.data());
}

}  // namespace fft::kernels
