// The 8-point radix-4 body shared by the complex64 and complex128 pairs.
#pragma once

#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64::avx2 {

// Two 4-point butterflies (evens, odds), then X(k), X(k+4) = E(k) +- w(k) O(k):
// no product for k = 0, fused products by w1 and w3, an unfused one by w2. The
// results go to the work buffer (inverse: times 1/8 first). One element per
// vector, in either precision.
template <typename T, bool Inverse>
AVX2_INLINE bool size8Radix4(std::span<Complex<T>> dst, std::span<const Complex<T>> src,
                             std::span<const Complex<T>> twiddle, std::span<Complex<T>> scratch) {
  if (!spansFit<T>(8, dst, src, twiddle, scratch)) return false;
  Complex<T>* work = workBuffer<T>(dst, src, scratch);
  const Complex<T>* x = src.data();
  const Complex<T>* w = twiddle.data();
  using V = decltype(loadOne(x));
  V e[4], o[4];
  radix4<Inverse>(loadOne(x + 0), loadOne(x + 2), loadOne(x + 4), loadOne(x + 6), e[0], e[1], e[2], e[3]);
  radix4<Inverse>(loadOne(x + 1), loadOne(x + 3), loadOne(x + 5), loadOne(x + 7), o[0], o[1], o[2], o[3]);
  V w1 = loadOne(w + 1), w2 = loadOne(w + 2), w3 = loadOne(w + 3);
  if constexpr (Inverse) {
    w1 = conj(w1);
    w2 = conj(w2);
    w3 = conj(w3);
  }
  const V t[4] = {o[0], mul(o[1], w1), mulUnfused(o[2], w2), mul(o[3], w3)};
  joinHalves8<Inverse>(work, e, t);
  if (work != dst.data()) {
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) storeOne(dst.data() + k, loadOne(work + k));
  }
  return true;
}

}  // namespace fft::amd64::avx2
