// 32-point radix-4-then-2, complex128: the even and the odd samples split by
// block shuffles, a 16-point network on each half, one radix-2 stage. Reads
// tw[0..15] and tw[18].
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_f64_radix4.h"

namespace FFT_AVX512_NS {

namespace {

// Separates the samples by parity into two sets of four rows, transforms both sets with the same
// factors, then joins them so that each product yields two outputs sixteen places apart. All the
// input is in e and o before the first store, which lets dst be src; scratch is only checked, not
// used as storage.
template <bool Inverse>
FFT_AVX512_INLINE bool thirtyTwoPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                                      std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(32, dst, src, twiddle, scratch)) return false;
  const Complex128* tw = twiddle.data();
  // The 16-point factors come from the 32-point table, so exponents double: W16^(j k) = W32^(2 j
  // k). Row j = 3, lane k = 3 needs 2 * 9 = 18, the highest entry read.
  const avx512::Split128 w[3] = {avx512::split(tw[0], tw[2], tw[4], tw[6]), avx512::split(tw[0], tw[4], tw[8], tw[12]),
                                 avx512::split(tw[0], tw[6], tw[12], tw[18])};
  m512d e[4], o[4];
  for (int r = 0; r < 4; ++r) {
    const m512d lo = avx512::load(src.data() + 8 * r), hi = avx512::load(src.data() + 8 * r + 4);
    e[r] = _mm512_shuffle_f64x2(lo, hi, 0x88);  // x[8r], x[8r+2], x[8r+4], x[8r+6]
    // 0xDD picks complex lanes 1 and 3 of each source: r = 1 gives x[9], x[11], x[13], x[15].
    o[r] = _mm512_shuffle_f64x2(lo, hi, 0xDD);
  }
  const m512i negImag = avx512::loadInts(avx512::negImagPD512);
  avx512::sixteen<Inverse>(e, w, negImag);
  avx512::sixteen<Inverse>(o, w, negImag);
  for (int m = 0; m < 4; ++m) {
    // Lane l is turned by W32^(4m + l); for m = 2, l = 1 that is tw[9], and the sum and difference
    // become X[9] and X[25].
    const m512d t = avx512::mulInterleaved<Inverse>(o[m], avx512::load(tw + 4 * m));
    m512d lo = _mm512_add_pd(e[m], t), hi = _mm512_sub_pd(e[m], t);
    if constexpr (Inverse) {
      // Neither 16-point network scales, so both halves take the whole 1/32 here.
      lo = _mm512_mul_pd(lo, _mm512_set1_pd(thirtySecond64));
      hi = _mm512_mul_pd(hi, _mm512_set1_pd(thirtySecond64));
    }
    avx512::store(dst.data() + 4 * m, lo);
    avx512::store(dst.data() + 16 + 4 * m, hi);
  }
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size32Radix4Then2Complex128(std::span<Complex128> dst,
                                                                std::span<const Complex128> src,
                                                                std::span<const Complex128> twiddle,
                                                                std::span<Complex128> scratch) {
  return thirtyTwoPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size32Radix4Then2Complex128(std::span<Complex128> dst,
                                                                std::span<const Complex128> src,
                                                                std::span<const Complex128> twiddle,
                                                                std::span<Complex128> scratch) {
  return thirtyTwoPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
