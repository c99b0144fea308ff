// 8-point radix-8, complex128, in two vectors: a radix-2 split, lane permutes
// that pair the even and the odd 4-point inputs, a constant rotation by the
// eighth roots of unity, a radix-2 join. No twiddle is read.
#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS {

namespace {

// Two-source permutes of (a, b) over 64-bit lanes: 0..7 from a, 8..15 from b.
alignas(64) constexpr uint64_t zidxP8r8[8] = {0, 1, 8, 9, 2, 3, 10, 11};
alignas(64) constexpr uint64_t zidxQ8r8[8] = {4, 5, 13, 12, 6, 7, 15, 14};
constexpr uint64_t s = signbit64;
alignas(64) constexpr uint64_t zneg37[8] = {0, 0, 0, s, 0, 0, 0, s};
alignas(64) constexpr uint64_t zneg26[8] = {0, 0, s, 0, 0, 0, s, 0};
constexpr double c = 0.7071067811865476;
alignas(64) constexpr double ztwA8[8] = {1, 1, c, c, 0, 0, -c, -c};
alignas(64) constexpr double ztwB8[8] = {0, 0, c, -c, 1, -1, c, -c};
alignas(64) constexpr double ztwA8i[8] = {0.125, 0.125, c / 8, c / 8, 0, 0, -c / 8, -c / 8};
alignas(64) constexpr double ztwB8i[8] = {0, 0, c / 8, -c / 8, 0.125, -0.125, c / 8, -c / 8};

template <bool Inverse>
FFT_AVX512_INLINE bool eightPoint(std::span<Complex128> dst, std::span<const Complex128> src,
                                  std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  if (!spansFit(8, dst, src, twiddle, scratch)) return false;
  const m512d lo = avx512::load(src.data()), hi = avx512::load(src.data() + 4);
  const m512d a = _mm512_add_pd(lo, hi), b = _mm512_sub_pd(lo, hi);
  const m512d p = _mm512_permutex2var_pd(a, avx512::loadInts(zidxP8r8), b);  // a0, b0, a1, b1
  // a2, rho b2, a3, rho b3
  const m512d q = avx512::flipSigns(_mm512_permutex2var_pd(a, avx512::loadInts(zidxQ8r8), b),
                                    avx512::loadInts(Inverse ? zneg26 : zneg37));
  const m512d sum = _mm512_add_pd(p, q), diff = _mm512_sub_pd(p, q);
  m512d g = _mm512_shuffle_f64x2(sum, diff, 0x44);        // E0, E1, E2, E3
  const m512d h = _mm512_shuffle_f64x2(sum, diff, 0xEE);  // O0, O1, O2, O3
  const m512d sh = avx512::swapParts(h);
  m512d t;
  if constexpr (Inverse) {
    t = _mm512_fmsub_pd(h, _mm512_loadu_pd(ztwA8i), _mm512_mul_pd(sh, _mm512_loadu_pd(ztwB8i)));
    g = _mm512_mul_pd(g, _mm512_set1_pd(eighth64));
  } else {
    t = _mm512_fmadd_pd(h, _mm512_loadu_pd(ztwA8), _mm512_mul_pd(sh, _mm512_loadu_pd(ztwB8)));
  }
  avx512::store(dst.data(), _mm512_add_pd(g, t));
  avx512::store(dst.data() + 4, _mm512_sub_pd(g, t));
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Size8Radix8Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                          std::span<const Complex128> twiddle,
                                                          std::span<Complex128> scratch) {
  return eightPoint<false>(dst, src, twiddle, scratch);
}

FFT_AVX512_TARGET bool InverseAVX512Size8Radix8Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                                          std::span<const Complex128> twiddle,
                                                          std::span<Complex128> scratch) {
  return eightPoint<true>(dst, src, twiddle, scratch);
}

}  // namespace FFT_AVX512_NS
