// 8-point radix-8, complex64, in one vector: two permute-and-add rounds build
// the even 4-point transform in the low half and the odd one, already turned
// by -i where the radix-8 butterfly needs it, in the high half; one fused
// multiply-add by the eighth-root constants joins them. No twiddle is read.
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS {

namespace {

// Two-source permute indices over (v, -v): 0..15 from v, 16..31 from -v.
alignas(64) constexpr uint32_t permF1A[16] = {0, 1, 0, 1, 4, 5, 5, 12, 2, 3, 2, 3, 6, 7, 7, 14};
alignas(64) constexpr uint32_t permF1B[16] = {8, 9, 24, 25, 12, 13, 29, 20, 10, 11, 26, 27, 14, 15, 31, 22};
alignas(64) constexpr uint32_t permF2A[16] = {0, 1, 2, 3, 0, 1, 2, 3, 8, 9, 10, 11, 9, 12, 11, 14};
alignas(64) constexpr uint32_t permF2B[16] = {4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 29, 24, 31, 26};
alignas(64) constexpr uint32_t permF3T[16] = {0, 0, 11, 26, 0, 0, 15, 30, 0, 0, 27, 10, 0, 0, 31, 14};
alignas(64) constexpr uint32_t permI1A[16] = {0, 1, 0, 1, 4, 5, 13, 4, 2, 3, 2, 3, 6, 7, 15, 6};
alignas(64) constexpr uint32_t permI1B[16] = {8, 9, 24, 25, 12, 13, 21, 28, 10, 11, 26, 27, 14, 15, 23, 30};
alignas(64) constexpr uint32_t permI2A[16] = {0, 1, 2, 3, 0, 1, 2, 3, 8, 9, 10, 11, 13, 8, 15, 10};
alignas(64) constexpr uint32_t permI2B[16] = {4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 25, 28, 27, 30};
alignas(64) constexpr uint32_t permI3T[16] = {0, 0, 27, 10, 0, 0, 31, 14, 0, 0, 11, 26, 0, 0, 15, 30};

constexpr uint32_t s = 0x80000000u;
alignas(64) constexpr uint32_t negAll[16] = {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s};
alignas(64) constexpr uint32_t negHalf[16] = {0, 0, 0, 0, 0, 0, 0, 0, s, s, s, s, s, s, s, s};

// cos(pi/4) in single precision on the odd complex lanes, 1 on the even ones;
// the inverse's copy carries its 1/8.
constexpr float h = 0.70710677f;
constexpr float hi8 = h * eighth32;
alignas(64) constexpr float coefF[16] = {1, 1, h, h, 1, 1, h, h, 1, 1, h, h, 1, 1, h, h};
alignas(64) constexpr float coefI[16] = {eighth32, eighth32, hi8, hi8, eighth32, eighth32, hi8, hi8,
                                         eighth32, eighth32, hi8, hi8, eighth32, eighth32, hi8, hi8};

template <bool Inverse>
FFT_AVX512_INLINE m512 permuted(const uint32_t (&fwd)[16], const uint32_t (&inv)[16], m512 v, m512 negated) {
  return _mm512_permutex2var_ps(v, avx512::loadInts(Inverse ? inv : fwd), negated);
}

template <bool Inverse>
FFT_AVX512_INLINE bool eightPoint(std::span<Complex64> dst, std::span<const Complex64> src,
                                  std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  if (!spansFit(8, dst, src, twiddle, scratch)) return false;
  const m512i all = avx512::loadInts(negAll);
  const m512 v = avx512::load(src.data());
  const m512 u = avx512::flipSigns(v, all);
  // (x0+x4, x0-x4, x2+x6, rho(x2-x6), x1+x5, x1-x5, x3+x7, rho(x3-x7))
  const m512 y =
      _mm512_add_ps(permuted<Inverse>(permF1A, permI1A, v, u), permuted<Inverse>(permF1B, permI1B, v, u));
  const m512 ny = avx512::flipSigns(y, all);
  // (E0, E1, E2, E3, O0, O1, rho O2, rho O3)
  const m512 z =
      _mm512_add_ps(permuted<Inverse>(permF2A, permI2A, y, ny), permuted<Inverse>(permF2B, permI2B, y, ny));
  const m512 r = permuted<Inverse>(permF3T, permI3T, z, avx512::flipSigns(z, all));
  m512 lo = _mm512_shuffle_f32x4(z, z, 0x44);
  m512 hi = avx512::flipSigns(_mm512_shuffle_f32x4(z, z, 0xEE), avx512::loadInts(negHalf));
  hi = _mm512_mask_add_ps(hi, 0xCCCC, hi, r);
  if constexpr (Inverse) lo = _mm512_mul_ps(lo, _mm512_set1_ps(eighth32));
  const m512 x = _mm512_fmadd_ps(hi, _mm512_loadu_ps(Inverse ? coefI : coefF), lo);
  avx512::store(dst.data(), x);
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size8Radix8Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                         std::span<const Complex64> twiddle,
                                                         std::span<Complex64> scratch) {
  return eightPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size8Radix8Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                                         std::span<const Complex64> twiddle,
                                                         std::span<Complex64> scratch) {
  return eightPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
