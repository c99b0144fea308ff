// The AVX-512 vector layer of the shared driver sources (the interface of
// avx2_vector.h): complex64 eight to a 512-bit vector, complex128 four, real
// part first and lanes in memory order. Every operation is one of the
// AVX-512 kernels' force-inlined helpers (avx512_ops.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fft/internal/asm/amd64/avx512_ops.h"

namespace FFT_AVX512_NS::avx512 {

struct F32 {
  using Real = float;
  using Elem = fftypes::Complex64;
  using Reg = m512;
  static constexpr size_t lanes = 8;
  // The ladder's first stage reads one group index per group.
  static constexpr bool ladderPairsGroups = false;

  FFT_AVX512_INLINE static Reg load(const Elem* p) { return avx512::load(p); }
  FFT_AVX512_INLINE static void store(Elem* p, Reg v) { avx512::store(p, v); }
  FFT_AVX512_INLINE static Reg add(Reg a, Reg b) { return _mm512_add_ps(a, b); }
  FFT_AVX512_INLINE static Reg sub(Reg a, Reg b) { return _mm512_sub_ps(a, b); }
  FFT_AVX512_INLINE static Reg mul(Reg a, Reg b) { return _mm512_mul_ps(a, b); }
  FFT_AVX512_INLINE static Reg broadcast(Real r) { return _mm512_set1_ps(r); }
  FFT_AVX512_INLINE static Reg swap(Reg v) { return swapParts(v); }
  FFT_AVX512_INLINE static Reg flip(Reg v, Reg mask) { return flipSigns(v, _mm512_castps_si512(mask)); }
  FFT_AVX512_INLINE static Reg signOdd() { return _mm512_castsi512_ps(imagSignsPS()); }
  FFT_AVX512_INLINE static Reg signEven() { return _mm512_castsi512_ps(realSignsPS()); }
  FFT_AVX512_INLINE static Reg rotate(Reg v, Reg mask) { return flip(swap(v), mask); }
  FFT_AVX512_INLINE static Reg cmul(Reg a, Reg b) { return mulInterleaved<false>(a, b); }
  // Eight elements through eight 32-bit indices, each read as one 64-bit
  // value: eight loads run faster here than one gather instruction.
  FFT_AVX512_INLINE static Reg gather(const Elem* base, const int32_t* idx, int32_t mask) {
    return _mm512_castpd_ps(_mm512_set_pd(bits64(base[idx[7] & mask]), bits64(base[idx[6] & mask]),
                                          bits64(base[idx[5] & mask]), bits64(base[idx[4] & mask]),
                                          bits64(base[idx[3] & mask]), bits64(base[idx[2] & mask]),
                                          bits64(base[idx[1] & mask]), bits64(base[idx[0] & mask])));
  }
  FFT_AVX512_INLINE static void transpose(Reg* r) { transpose8x8(r); }
};

struct F64 {
  using Real = double;
  using Elem = fftypes::Complex128;
  using Reg = m512d;
  static constexpr size_t lanes = 4;
  static constexpr bool ladderPairsGroups = false;

  FFT_AVX512_INLINE static Reg load(const Elem* p) { return avx512::load(p); }
  FFT_AVX512_INLINE static void store(Elem* p, Reg v) { avx512::store(p, v); }
  FFT_AVX512_INLINE static Reg add(Reg a, Reg b) { return _mm512_add_pd(a, b); }
  FFT_AVX512_INLINE static Reg sub(Reg a, Reg b) { return _mm512_sub_pd(a, b); }
  FFT_AVX512_INLINE static Reg mul(Reg a, Reg b) { return _mm512_mul_pd(a, b); }
  FFT_AVX512_INLINE static Reg broadcast(Real r) { return _mm512_set1_pd(r); }
  FFT_AVX512_INLINE static Reg swap(Reg v) { return swapParts(v); }
  FFT_AVX512_INLINE static Reg flip(Reg v, Reg mask) { return flipSigns(v, _mm512_castpd_si512(mask)); }
  FFT_AVX512_INLINE static Reg signOdd() { return _mm512_castsi512_pd(loadInts(negImagPD512)); }
  FFT_AVX512_INLINE static Reg signEven() { return _mm512_castsi512_pd(loadInts(negRealPD512)); }
  FFT_AVX512_INLINE static Reg rotate(Reg v, Reg mask) { return flip(swap(v), mask); }
  FFT_AVX512_INLINE static Reg cmul(Reg a, Reg b) { return mulInterleaved<false>(a, b); }
  // Four elements through four indices: each read whole into its lane.
  FFT_AVX512_INLINE static Reg gather(const Elem* base, const int32_t* idx, int32_t mask) {
    const Elem& a = base[idx[0] & mask];
    const Elem& b = base[idx[1] & mask];
    const Elem& c = base[idx[2] & mask];
    const Elem& d = base[idx[3] & mask];
    return _mm512_set_pd(d.im, d.re, c.im, c.re, b.im, b.re, a.im, a.re);
  }
  FFT_AVX512_INLINE static void transpose(Reg* r) { transpose4x4(r[0], r[1], r[2], r[3]); }
};

}  // namespace FFT_AVX512_NS::avx512
