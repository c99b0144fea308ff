#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// 4 x 4 with n = 4r + c, k = k1 + 4 k2: 4-point transforms over the rows r
// lane by lane, lane c of Y_k1 times w(c k1) (w9 read as -w1 = 0 - w1), then
// 4-point transforms over c, whose outputs land transposed: vector k2 holds
// X(4 k2 .. 4 k2 + 3). The second transforms run lane-wise after a transpose,
// with the same operations per element.
template <bool Inverse>
AVX2_INLINE bool size16Radix16(std::span<Complex64> dst, std::span<const Complex64> src,
                               std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(16, dst, src, twiddle, scratch)) return false;
  const Complex64* x = src.data();
  const Complex64* w = twiddle.data();
  const __m256 r0 = load4(x), r1 = load4(x + 4), r2 = load4(x + 8), r3 = load4(x + 12);
  const __m256 s02 = add(r0, r2), d02 = sub(r0, r2), s13 = add(r1, r3), q = rot<Inverse>(sub(r1, r3));
  __m256 y0 = add(s02, s13), y2 = sub(s02, s13), y1 = add(d02, q), y3 = sub(d02, q);

  __m256 t1 = load4(w), t2 = gather4(w, 0, 2, 4, 6);
  const __m128 minusW1 = _mm_sub_ps(_mm_setzero_ps(), load1(w + 1));
  __m256 t3 = join(pair(w, w + 3), lows(load1(w + 6), minusW1));
  if constexpr (Inverse) {
    t1 = conj(t1);
    t2 = conj(t2);
    t3 = conj(t3);
  }
  y1 = mul(y1, t1);
  y2 = mul(y2, t2);
  y3 = mul(y3, t3);

  // c0 + c2 +- (c1 + c3); (c0 - c2) -+ i (c1 - c3) forward, +- inverse.
  transpose4(y0, y1, y2, y3);
  const __m256 a = add(y0, y2), b = sub(y0, y2), c = add(y1, y3);
  const __m256 p = rot<true>(sub(y1, y3));
  __m256 out[4] = {add(a, c), Inverse ? add(b, p) : sub(b, p), sub(a, c), Inverse ? sub(b, p) : add(b, p)};
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    if constexpr (Inverse) out[k] = scale(out[k], sixteenth32);
    store4(dst.data() + 4 * k, out[k]);
  }
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size16Radix16Complex64, InverseAVX2Size16Radix16Complex64, Complex64, size16Radix16)

}  // namespace fft::amd64
