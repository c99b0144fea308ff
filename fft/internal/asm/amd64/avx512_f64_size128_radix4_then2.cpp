// 128-point radix-4-then-2, complex128: the 64-point network on the even
// samples (parked in the upper half of the work buffer) and on the odd ones
// (parked in the lower half until their turn), then one radix-2 stage into
// dst. The work buffer is dst, or scratch for an in-place call; the twiddle
// table is not read.
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_f64_radix4.h"

namespace FFT_AVX512_NS {

namespace {

// Lane l of vector kk: W128^(4 kk + l).
inline constexpr auto p128_s4k = [] {
  std::array<avx512::Factors128, 16> t{};
  for (int kk = 0; kk < 16; ++kk) t[kk] = avx512::factors64(128, [kk](int l) { return 4 * kk + l; }, 1.0);
  return t;
}();

template <bool Inverse>
FFT_AVX512_INLINE bool oneTwentyEightPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                                           std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(128, dst, src, twiddle, scratch)) return false;
  Complex128* work = workBuffer(dst, src, scratch);
  const m512i negImag = avx512::loadInts(avx512::negImagPD512);
  const auto& stage3 = Inverse ? avx512::avx512f64Size128Stage3Inv : avx512::avx512f64Size64Stage3;
  m512d row[16];
  for (int r = 0; r < 16; ++r) {
    const m512d lo = avx512::load(src.data() + 8 * r), hi = avx512::load(src.data() + 8 * r + 4);
    row[r] = _mm512_shuffle_f64x2(lo, hi, 0x88);
    avx512::store(work + 4 * r, _mm512_shuffle_f64x2(lo, hi, 0xDD));
  }
  avx512::sixtyFour<Inverse>(row, stage3, oneTwentyEighth64, negImag);
  for (int m = 0; m < 16; ++m) avx512::store(work + 64 + 4 * m, row[m]);
  for (int r = 0; r < 16; ++r) row[r] = avx512::load(work + 4 * r);
  avx512::sixtyFour<Inverse>(row, stage3, oneTwentyEighth64, negImag);
  for (int kk = 0; kk < 16; ++kk) {
    const m512d t = avx512::mulBy<Inverse>(row[kk], p128_s4k[kk]);
    const m512d e = avx512::load(work + 64 + 4 * kk);
    avx512::store(dst.data() + 4 * kk, _mm512_add_pd(e, t));
    avx512::store(dst.data() + 64 + 4 * kk, _mm512_sub_pd(e, t));
  }
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size128Radix4Then2Complex128(std::span<Complex128> dst,
                                                                 std::span<const Complex128> src,
                                                                 std::span<const Complex128> twiddle,
                                                                 std::span<Complex128> scratch) {
  return oneTwentyEightPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size128Radix4Then2Complex128(std::span<Complex128> dst,
                                                                 std::span<const Complex128> src,
                                                                 std::span<const Complex128> twiddle,
                                                                 std::span<Complex128> scratch) {
  return oneTwentyEightPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
