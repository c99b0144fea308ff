// 64-point radix-4, complex128: three radix-4 stages on sixteen vectors with
// built-in factors. The twiddle table is not read.
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_f64_radix4.h"

namespace FFT_AVX512_NS {

namespace {

// Loads the input as sixteen rows of four, lets the shared network do all three stages in place on
// that array, and stores the rows in natural order. No store happens before the last load, so dst
// may be src, and scratch is checked but not written.
template <bool Inverse>
FFT_AVX512_INLINE bool sixtyFourPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                                      std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(64, dst, src, twiddle, scratch)) return false;
  m512d row[16];
  for (int r = 0; r < 16; ++r) row[r] = avx512::load(src.data() + 4 * r);
  // The stage-3 table and the scale must stand for the same N: the inverse table already carries
  // 1/64, while rows 0..3 skip that table and are multiplied by sixtyFourth64 instead. The forward
  // network ignores the scale argument.
  avx512::sixtyFour<Inverse>(row, Inverse ? avx512::avx512f64Size64Stage3Inv : avx512::avx512f64Size64Stage3,
                             sixtyFourth64, avx512::loadInts(avx512::negImagPD512));
  for (int m = 0; m < 16; ++m) avx512::store(dst.data() + 4 * m, row[m]);
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size64Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                           std::span<const Complex128> twiddle,
                                                           std::span<Complex128> scratch) {
  return sixtyFourPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size64Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                           std::span<const Complex128> twiddle,
                                                           std::span<Complex128> scratch) {
  return sixtyFourPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
