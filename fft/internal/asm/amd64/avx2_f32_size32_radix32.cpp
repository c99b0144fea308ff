#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// 4 x 8 with n = 8r + c, k = k1 + 4 k2. Pass 1, two columns at a time:
// 4-point transforms over r, Y_k1 times w(c k1), into scratch[8 k1 + c]. Pass 2,
// row by row: the 8-point transform over c (products by w0, w4, w8, w12), out
// to dst[k1 + 4 k2]. Scratch is the matrix on every call; pass 1 reads all of
// src before pass 2 writes dst.
template <bool Inverse>
AVX2_INLINE bool size32Radix32(std::span<Complex64> dst, std::span<const Complex64> src,
                               std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(32, dst, src, twiddle, scratch)) return false;
  const Complex64* x = src.data();
  const Complex64* w = twiddle.data();
  Complex64* m = scratch.data();
  // Inverse: the twiddles are conjugated, then multiplied the forward way.
#pragma GCC unroll 4
  for (int c = 0; c < 8; c += 2) {
    __m128 y0, y1, y2, y3;
    radix4<Inverse>(load2(x + c), load2(x + 8 + c), load2(x + 16 + c), load2(x + 24 + c), y0, y1, y2, y3);
    __m128 w1 = load2(w + c), w2 = pair(w + 2 * c, w + 2 * c + 2), w3 = pair(w + 3 * c, w + 3 * c + 3);
    if constexpr (Inverse) {
      w1 = conj(w1);
      w2 = conj(w2);
      w3 = conj(w3);
    }
    store2(m + c, y0);
    store2(m + 8 + c, mul(y1, w1));
    store2(m + 16 + c, mul(y2, w2));
    store2(m + 24 + c, mul(y3, w3));
  }
  __m128 w04 = lows(load2(w), load2(w + 4)), w812 = lows(load2(w + 8), load2(w + 12));
  if constexpr (Inverse) {
    w04 = conj(w04);
    w812 = conj(w812);
  }
#pragma GCC unroll 4
  for (int k1 = 0; k1 < 4; ++k1) {
    const Complex64* row = m + 8 * k1;
    const __m128 c01 = load2(row), c23 = load2(row + 2), c45 = load2(row + 4), c67 = load2(row + 6);
    const __m128 a01 = add(c01, c45), a23 = add(c23, c67), b01 = sub(c01, c45), b23 = sub(c23, c67);
    const __m128 s = add(a01, a23), d = sub(a01, a23);  // (E0, O0), (E2, O2)
    const __m128 r = rot<Inverse>(b23);
    const __m128 sb = add(b01, r), db = sub(b01, r);  // (E1, O1), (E3, O3)
    const __m128 e01 = lows(s, sb), o01 = highs(s, sb), e23 = lows(d, db), o23 = highs(d, db);
    const __m128 t01 = mul(o01, w04), t23 = mul(o23, w812);
    __m128 z[4] = {add(e01, t01), add(e23, t23), sub(e01, t01), sub(e23, t23)};  // Z0 Z1, Z2 Z3, Z4 Z5, Z6 Z7
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      if constexpr (Inverse) z[j] = scale(z[j], thirtySecond32);
      store1(dst.data() + k1 + 8 * j, z[j]);
      store1(dst.data() + k1 + 8 * j + 4, _mm_movehl_ps(z[j], z[j]));
    }
  }
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size32Radix32Complex64, InverseAVX2Size32Radix32Complex64, Complex64, size32Radix32)

}  // namespace fft::amd64
