#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/asm/amd64/avx2_radix2.h"

namespace fft::amd64 {
namespace {

using namespace avx2;

// Eight vectors through five stages; the results go to the work buffer. The
// inverse reads them back and stores them times 1/32 into dst.
template <bool Inverse>
AVX2_INLINE bool size32Radix2(std::span<Complex64> dst, std::span<const Complex64> src,
                              std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit<float>(32, dst, src, twiddle, scratch)) return false;
  Complex64* work = workBuffer<float>(dst, src, scratch);
  __m256 v[8];
  radix2Transform<32, Inverse>(v, src.data(), twiddle.data());
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) store4(work + 4 * k, v[k]);
  if constexpr (Inverse) {
    const __m256 scale = splat(thirtySecond32);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) store4(dst.data() + 4 * k, _mm256_mul_ps(load4(work + 4 * k), scale));
  } else if (work != dst.data()) {
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) store4(dst.data() + 4 * k, load4(work + 4 * k));
  }
  return true;
}

}  // namespace

AVX2_CODELET_PAIR(ForwardAVX2Size32Radix2Complex64, InverseAVX2Size32Radix2Complex64, Complex64, size32Radix2)

}  // namespace fft::amd64
