#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_ops.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// One complex128 per vector, loaded as x0, x4, x2, x6, x1, x5, x3, x7. Three
// radix-2 stages; the butterflies at position 0 take no product (w0 unread).
template <bool Inverse>
AVX2_INLINE bool size8Radix2(std::span<Complex128> dst, std::span<const Complex128> src,
                             std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit<double>(8, dst, src, twiddle, scratch)) return false;
  const Complex128* x = src.data();
  const Complex128* w = twiddle.data();
  const __m128d x0 = load1(x), x4 = load1(x + 4), x2 = load1(x + 2), x6 = load1(x + 6);
  const __m128d x1 = load1(x + 1), x5 = load1(x + 5), x3 = load1(x + 3), x7 = load1(x + 7);
  const __m128d w1 = load1(w + 1), w2 = load1(w + 2), w3 = load1(w + 3);
  // span 2
  const __m128d s04 = add(x0, x4), d04 = sub(x0, x4), s26 = add(x2, x6), d26 = sub(x2, x6);
  const __m128d s15 = add(x1, x5), d15 = sub(x1, x5), s37 = add(x3, x7), d37 = sub(x3, x7);
  // span 4
  const __m128d te = twiddleMul<Inverse>(d26, w2), to = twiddleMul<Inverse>(d37, w2);
  const __m128d e[4] = {add(s04, s26), add(d04, te), sub(s04, s26), sub(d04, te)};
  const __m128d o[4] = {add(s15, s37), add(d15, to), sub(s15, s37), sub(d15, to)};
  // span 8
  const __m128d t[4] = {o[0], twiddleMul<Inverse>(o[1], w1), twiddleMul<Inverse>(o[2], w2),
                        twiddleMul<Inverse>(o[3], w3)};
  joinHalves8<Inverse>(dst.data(), e, t);
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size8Radix2Complex128, InverseAVX2Size8Radix2Complex128, Complex128, size8Radix2)

}  // namespace fft::amd64
