// 16-point radix-4, complex128: four-step 4 x 4 in four vectors. Reads
// tw[0..4], tw[6] and tw[9].
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_f64_radix4.h"

namespace FFT_AVX512_NS {

namespace {

// Loads the sixteen samples as four rows, runs them through the shared network with factors taken
// from the caller's table, and stores the rows in natural order; the two exported functions only
// choose the direction. Every row is loaded before the first store, so dst may be the same memory
// as src.
template <bool Inverse>
FFT_AVX512_INLINE bool sixteenPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                                    std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(16, dst, src, twiddle, scratch)) return false;
  const Complex128* tw = twiddle.data();
  // w[j - 1] holds the exponents j k for lanes k = 0..3: j = 3 gives 0, 3, 6, 9, hence the reach
  // to tw[9].
  const avx512::Split128 w[3] = {avx512::split(tw[0], tw[1], tw[2], tw[3]), avx512::split(tw[0], tw[2], tw[4], tw[6]),
                                 avx512::split(tw[0], tw[3], tw[6], tw[9])};
  m512d r[4];
  for (int j = 0; j < 4; ++j) r[j] = avx512::load(src.data() + 4 * j);
  avx512::sixteen<Inverse>(r, w, avx512::loadInts(avx512::negImagPD512));
  for (int m = 0; m < 4; ++m) {
    // The network leaves the inverse unscaled, so the factor 1/16 is applied here, once to each
    // output row.
    avx512::store(dst.data() + 4 * m, Inverse ? _mm512_mul_pd(r[m], _mm512_set1_pd(sixteenth64)) : r[m]);
  }
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size16Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                           std::span<const Complex128> twiddle,
                                                           std::span<Complex128> scratch) {
  return sixteenPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size16Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                           std::span<const Complex128> twiddle,
                                                           std::span<Complex128> scratch) {
  return sixteenPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
