// The AVX2 vector layer of the FFT kernels: complex64 four to a 256-bit
// vector, complex128 two, real part first and lanes in memory order.
//
// Every operation is a force-inlined function of the "avx2,fma" target, so it
// inlines only into functions of that target and no AVX instruction reaches
// code that runs before the processor check; where the fixed-size codelets'
// helpers (avx2_ops.h) do the same, the layer calls them. The kernels are
// written over a layer type (F32, F64); a layer of another width offers the
// same names.
//
// Layer interface (V = F32 or F64, L = V::lanes complex values per vector):
//   load, store               L consecutive elements, unaligned
//   add, sub, mul             lane by lane, each rounded once
//   fmadd(a, b, c), fnmadd    a b + c and c - a b lane by lane, one rounding each
//                             (this layer only: the mixed-radix stage's)
//   broadcast(r)              r in every lane
//   swap(v)                   (im, re) in every element
//   flip(v, mask)             sign bits of the mask flipped (exact)
//   signOdd(), signEven()     sign bit in the imaginary / real lanes
//   rotate(v, mask)           swap then flip: -i v with signOdd, +i v with signEven
//   cmul(a, b)                (a.re b.re - (a.im b.im), a.im b.re + (a.re b.im)):
//                             the bracketed product rounded, the rest fused
//   gather(base, idx, mask)   base[idx[i] & mask] for i < L
//   everyOther(p)             p[0], p[2], ..., p[2L-2]
//   transpose(r)              r[0..L-1] as an L x L matrix of elements, transposed
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "fft/internal/asm/amd64/avx2_ops.h"
#include "fft/internal/fftypes/fftypes.h"

#define FFT_AVX2_INLINE [[gnu::always_inline, gnu::target("avx2,fma")]] inline

namespace fft::amd64::avx2 {

struct F32 {
  using Real = float;
  using Elem = fftypes::Complex64;
  using Reg = __m256;
  static constexpr size_t lanes = 4;
  // The ladder's first stage reads one group index per group.
  static constexpr bool ladderPairsGroups = false;

  FFT_AVX2_INLINE static Reg load(const Elem* p) { return load4(p); }
  FFT_AVX2_INLINE static void store(Elem* p, Reg v) { store4(p, v); }
  FFT_AVX2_INLINE static Reg add(Reg a, Reg b) { return avx2::add(a, b); }
  FFT_AVX2_INLINE static Reg sub(Reg a, Reg b) { return avx2::sub(a, b); }
  FFT_AVX2_INLINE static Reg mul(Reg a, Reg b) { return _mm256_mul_ps(a, b); }
  FFT_AVX2_INLINE static Reg fmadd(Reg a, Reg b, Reg c) { return _mm256_fmadd_ps(a, b, c); }
  FFT_AVX2_INLINE static Reg fnmadd(Reg a, Reg b, Reg c) { return _mm256_fnmadd_ps(a, b, c); }
  FFT_AVX2_INLINE static Reg broadcast(Real r) { return _mm256_set1_ps(r); }
  FFT_AVX2_INLINE static Reg swap(Reg v) { return _mm256_permute_ps(v, 0xB1); }
  FFT_AVX2_INLINE static Reg flip(Reg v, Reg mask) { return _mm256_xor_ps(v, mask); }
  FFT_AVX2_INLINE static Reg signOdd() { return maskImag256(); }
  FFT_AVX2_INLINE static Reg signEven() { return maskReal256(); }
  FFT_AVX2_INLINE static Reg rotate(Reg v, Reg mask) { return flip(swap(v), mask); }
  FFT_AVX2_INLINE static Reg cmul(Reg a, Reg b) { return avx2::mul(a, b); }
  // Four elements through four 32-bit indices: four 64-bit loads, which run
  // faster than one gather instruction on the processors at hand.
  FFT_AVX2_INLINE static Reg gather(const Elem* base, const int32_t* idx, int32_t mask) {
    return quad(base + (idx[0] & mask), base + (idx[1] & mask), base + (idx[2] & mask), base + (idx[3] & mask));
  }
  // An element is only 4-byte aligned: the low halves come from unaligned
  // 64-bit loads (_mm_load_sd would read through a double), the high halves
  // from MOVHPD, which takes any address.
  FFT_AVX2_INLINE static Reg quad(const Elem* a, const Elem* b, const Elem* c, const Elem* d) {
    const __m128d lo = _mm_loadh_pd(_mm_castps_pd(load1(a)), reinterpret_cast<const double*>(b));
    const __m128d hi = _mm_loadh_pd(_mm_castps_pd(load1(c)), reinterpret_cast<const double*>(d));
    return _mm256_castpd_ps(_mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1));
  }
  FFT_AVX2_INLINE static Reg everyOther(const Elem* p) { return quad(p, p + 2, p + 4, p + 6); }
  FFT_AVX2_INLINE static void transpose(Reg* r) { transpose4(r[0], r[1], r[2], r[3]); }
};

struct F64 {
  using Real = double;
  using Elem = fftypes::Complex128;
  using Reg = __m256d;
  static constexpr size_t lanes = 2;
  // The ladder's first stage reads the index of every even group only and
  // finds the next group's inputs a fixed distance further on.
  static constexpr bool ladderPairsGroups = true;

  FFT_AVX2_INLINE static Reg load(const Elem* p) { return _mm256_loadu_pd(reinterpret_cast<const double*>(p)); }
  FFT_AVX2_INLINE static void store(Elem* p, Reg v) { _mm256_storeu_pd(reinterpret_cast<double*>(p), v); }
  FFT_AVX2_INLINE static Reg add(Reg a, Reg b) { return _mm256_add_pd(a, b); }
  FFT_AVX2_INLINE static Reg sub(Reg a, Reg b) { return _mm256_sub_pd(a, b); }
  FFT_AVX2_INLINE static Reg mul(Reg a, Reg b) { return _mm256_mul_pd(a, b); }
  FFT_AVX2_INLINE static Reg fmadd(Reg a, Reg b, Reg c) { return _mm256_fmadd_pd(a, b, c); }
  FFT_AVX2_INLINE static Reg fnmadd(Reg a, Reg b, Reg c) { return _mm256_fnmadd_pd(a, b, c); }
  FFT_AVX2_INLINE static Reg broadcast(Real r) { return _mm256_set1_pd(r); }
  FFT_AVX2_INLINE static Reg swap(Reg v) { return _mm256_permute_pd(v, 0x5); }
  FFT_AVX2_INLINE static Reg flip(Reg v, Reg mask) { return _mm256_xor_pd(v, mask); }
  FFT_AVX2_INLINE static Reg signOdd() { return _mm256_setr_pd(0.0, -0.0, 0.0, -0.0); }
  FFT_AVX2_INLINE static Reg signEven() { return _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0); }
  FFT_AVX2_INLINE static Reg rotate(Reg v, Reg mask) { return flip(swap(v), mask); }
  FFT_AVX2_INLINE static Reg cmul(Reg a, Reg b) { return avx2::mul(a, b); }
  // Two elements from two 128-bit loads.
  FFT_AVX2_INLINE static Reg pair(const Elem* lo, const Elem* hi) {
    const __m128d l = _mm_loadu_pd(reinterpret_cast<const double*>(lo));
    const __m128d h = _mm_loadu_pd(reinterpret_cast<const double*>(hi));
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(l), h, 1);
  }
  FFT_AVX2_INLINE static Reg gather(const Elem* base, const int32_t* idx, int32_t mask) {
    return pair(base + (idx[0] & mask), base + (idx[1] & mask));
  }
  FFT_AVX2_INLINE static Reg everyOther(const Elem* p) { return pair(p, p + 2); }
  FFT_AVX2_INLINE static void transpose(Reg* r) {
    const Reg a = r[0], b = r[1];
    r[0] = _mm256_permute2f128_pd(a, b, 0x20);
    r[1] = _mm256_permute2f128_pd(a, b, 0x31);
  }
};

}  // namespace fft::amd64::avx2
