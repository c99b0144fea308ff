// 4-point radix-4, complex128, in one vector: lane duplication and sign
// tables make both radix-2 layers. No twiddle is read.
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS {

namespace {

constexpr uint64_t s = signbit64;
alignas(64) constexpr uint64_t zneg4L13[8] = {0, 0, s, s, 0, 0, s, s};
alignas(64) constexpr uint64_t zsign4F[8] = {0, 0, 0, s, s, s, s, 0};
alignas(64) constexpr uint64_t zsign4I[8] = {0, 0, s, 0, s, s, 0, s};

template <bool Inverse>
FFT_AVX512_INLINE bool fourPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                                 std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(4, dst, src, twiddle, scratch)) return false;
  const m512d x = avx512::load(src.data());
  const m512d a = _mm512_shuffle_f64x2(x, x, 0x50);  // x0, x0, x1, x1
  const m512d b = avx512::flipSigns(_mm512_shuffle_f64x2(x, x, 0xFA), avx512::loadInts(zneg4L13));  // x2, -x2, x3, -x3
  const m512d sum = _mm512_add_pd(a, b);                                                            // a0, a1, b0, b1
  const m512d g = _mm512_shuffle_f64x2(sum, sum, 0x44);                                             // a0, a1, a0, a1
  // b0, b1, b0, b1 with the parts of lanes 1 and 3 exchanged, then signed.
  const m512d h = avx512::flipSigns(_mm512_permute_pd(_mm512_shuffle_f64x2(sum, sum, 0xEE), 0x66),
                                    avx512::loadInts(Inverse ? zsign4I : zsign4F));
  const m512d y = _mm512_add_pd(g, h);
  avx512::store(dst.data(), Inverse ? _mm512_mul_pd(y, _mm512_set1_pd(quarter64)) : y);
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size4Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                          std::span<const Complex128> twiddle,
                                                          std::span<Complex128> scratch) {
  return fourPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size4Radix4Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                          std::span<const Complex128> twiddle,
                                                          std::span<Complex128> scratch) {
  return fourPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
