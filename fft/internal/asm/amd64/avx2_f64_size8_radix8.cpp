#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// The radix-8 butterfly on one complex128 per vector, natural order in:
// a_j = x_j + x_(j+4), b_j = x_j - x_(j+4); E = (a0 +- a2, b0 +- rot(b2)),
// O likewise; X(k), X(k+4) = E_k +- w_k O_k with no product for k = 0.
template <bool Inverse>
AVX2_INLINE bool size8Radix8(std::span<Complex128> dst, std::span<const Complex128> src,
                             std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit<double>(8, dst, src, twiddle, scratch)) return false;
  const Complex128* x = src.data();
  const Complex128* w = twiddle.data();
  __m128d a[4], b[4];
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    const __m128d lo = load1(x + j), hi = load1(x + j + 4);
    a[j] = add(lo, hi);
    b[j] = sub(lo, hi);
  }
  const __m128d r02 = rot<Inverse>(b[2]), r13 = rot<Inverse>(b[3]);
  const __m128d e[4] = {add(a[0], a[2]), add(b[0], r02), sub(a[0], a[2]), sub(b[0], r02)};
  const __m128d o[4] = {add(a[1], a[3]), add(b[1], r13), sub(a[1], a[3]), sub(b[1], r13)};
  const __m128d t[4] = {o[0], twiddleMul<Inverse>(o[1], load1(w + 1)), twiddleMul<Inverse>(o[2], load1(w + 2)),
                        twiddleMul<Inverse>(o[3], load1(w + 3))};
  joinHalves8<Inverse>(dst.data(), e, t);
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size8Radix8Complex128, InverseAVX2Size8Radix8Complex128, Complex128, size8Radix8)

}  // namespace fft::amd64
