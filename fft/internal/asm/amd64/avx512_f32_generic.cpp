// The any-size radix-2 complex64 transform: a permutation pass through the
// caller's bit-reversal table, then log2 n radix-2 stages over the work
// buffer. Stages of span 2, 4 and 8 take one column at a time, the others
// eight: the last stage reads its eight twiddles as one vector, the earlier
// ones fetch entries j step .. (j+7) step one by one.
#include <algorithm>
#include <bit>
#include <cmath>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/avx512_ops.h"
#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"

namespace FFT_AVX512_NS {

namespace {

// x w forward, x conj(w) inverse, with the second product of each part
// rounded first and the rest fused.
template <bool Inverse>
FFT_AVX512_INLINE Complex64 mulScalar(Complex64 x, Complex64 w) {
  if constexpr (Inverse) {
    return {std::fma(x.re, w.re, x.im * w.im), std::fma(x.im, w.re, -(x.re * w.im))};
  } else {
    return {std::fma(x.re, w.re, -(x.im * w.im)), std::fma(x.im, w.re, x.re * w.im)};
  }
}

// tw[j step], tw[(j+1) step], ... tw[(j+7) step] in one vector.
FFT_AVX512_INLINE m512 strided(const Complex64* tw, size_t j, size_t step) {
  using avx512::bits64;
  return _mm512_castpd_ps(_mm512_set_pd(bits64(tw[(j + 7) * step]), bits64(tw[(j + 6) * step]),
                                        bits64(tw[(j + 5) * step]), bits64(tw[(j + 4) * step]),
                                        bits64(tw[(j + 3) * step]), bits64(tw[(j + 2) * step]),
                                        bits64(tw[(j + 1) * step]), bits64(tw[j * step])));
}

template <bool Inverse>
FFT_AVX512_INLINE bool radix2(std::span<Complex64> dst, std::span<const Complex64> src,
                              std::span<const Complex64> twiddle, std::span<Complex64> scratch,
                              std::span<const int64_t> bitrev) {
  const size_t n = src.size();
  if (n == 0) return true;
  if (dst.size() < n || twiddle.size() < n || scratch.size() < n || bitrev.size() < n) return false;
  if (n == 1) {
    dst[0] = src[0];
    return true;
  }
  if (!std::has_single_bit(n) || n < 16) return false;
  Complex64* work = fftypes::SameFirst(dst, src) ? scratch.data() : dst.data();
  for (size_t i = 0; i < n; ++i) work[i] = src[static_cast<size_t>(bitrev[i])];
  const Complex64* tw = twiddle.data();
  for (size_t size = 2; size <= n; size *= 2) {
    const size_t half = size / 2, step = n / size;
    for (size_t b = 0; b < n; b += size) {
      Complex64* lo = work + b;
      Complex64* hi = work + b + half;
      if (half < 8) {
        for (size_t j = 0; j < half; ++j) {
          const Complex64 u = lo[j], v = mulScalar<Inverse>(hi[j], tw[j * step]);
          lo[j] = {u.re + v.re, u.im + v.im};
          hi[j] = {u.re - v.re, u.im - v.im};
        }
        continue;
      }
      for (size_t j = 0; j < half; j += 8) {
        const m512 w = step == 1 ? avx512::load(tw + j) : strided(tw, j, step);
        const m512 u = avx512::load(lo + j);
        const m512 v = avx512::mulInterleaved<Inverse>(avx512::load(hi + j), w);
        avx512::store(lo + j, _mm512_add_ps(u, v));
        avx512::store(hi + j, _mm512_sub_ps(u, v));
      }
    }
  }
  if (work != dst.data()) std::copy_n(work, n, dst.data());
  if constexpr (Inverse) {
    const m512 scale = _mm512_set1_ps(one32 / static_cast<float>(n));
    for (size_t i = 0; i < n; i += 8) avx512::store(dst.data() + i, _mm512_mul_ps(avx512::load(dst.data() + i), scale));
  }
  return true;
}

}  // namespace

FFT_AVX512_TARGET bool ForwardAVX512Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                              std::span<const Complex64> twiddle, std::span<Complex64> scratch,
                                              std::span<const int64_t> bitrev) {
  return radix2<false>(dst, src, twiddle, scratch, bitrev);
}

FFT_AVX512_TARGET bool InverseAVX512Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                              std::span<const Complex64> twiddle, std::span<Complex64> scratch,
                                              std::span<const int64_t> bitrev) {
  return radix2<true>(dst, src, twiddle, scratch, bitrev);
}

}  // namespace FFT_AVX512_NS
