#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_radix2.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// Six radix-2 stages over sixteen vectors; the inverse scales the outputs of
// the span-64 butterflies by 1/64 as they are stored to the work buffer.
template <bool Inverse>
AVX2_INLINE bool size64Radix2(std::span<Complex64> dst, std::span<const Complex64> src,
                              std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(64, dst, src, twiddle, scratch)) return false;
  Complex64* work = workBuffer<float>(dst, src, scratch);
  __m256 v[16];
  radix2Transform<64, Inverse>(v, src.data(), twiddle.data());
#pragma GCC unroll 16
  for (int k = 0; k < 16; ++k) {
    if constexpr (Inverse) v[k] = _mm256_mul_ps(v[k], splat(sixtyFourth32));
    store4(work + 4 * k, v[k]);
  }
  if (work != dst.data()) {
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k) store4(dst.data() + 4 * k, load4(work + 4 * k));
  }
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size64Radix2Complex64, InverseAVX2Size64Radix2Complex64, Complex64, size64Radix2)

}  // namespace fft::amd64
