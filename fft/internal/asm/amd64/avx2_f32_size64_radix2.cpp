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
  const Complex64* w = twiddle.data();
  __m256 v[16];
  radix2FirstStages<64, Inverse>(v, src.data(), w);
  // Spans 8 and 16 block by block, then spans 32 and 64 on the vectors
  // q, q + 4, q + 8, q + 12: the pairs and twiddles of radix2Stage, in an order
  // that keeps few vectors live.
  const __m256 w8 = twiddleRun(w, 0, 8), w16a = twiddleRun(w, 0, 4), w16b = twiddleRun(w, 16, 4);
#pragma GCC unroll 4
  for (int h = 0; h < 16; h += 4) {
    butterfly<Inverse>(v[h], v[h + 1], w8);
    butterfly<Inverse>(v[h + 2], v[h + 3], w8);
    butterfly<Inverse>(v[h], v[h + 2], w16a);
    butterfly<Inverse>(v[h + 1], v[h + 3], w16b);
  }
#pragma GCC unroll 4
  for (int q = 0; q < 4; ++q) {
    const __m256 w32 = twiddleRun(w, 8 * q, 2);
    butterfly<Inverse>(v[q], v[q + 4], w32);
    butterfly<Inverse>(v[q + 8], v[q + 12], w32);
    butterfly<Inverse>(v[q], v[q + 8], load4(w + 4 * q));
    butterfly<Inverse>(v[q + 4], v[q + 12], load4(w + 4 * q + 16));
  }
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
