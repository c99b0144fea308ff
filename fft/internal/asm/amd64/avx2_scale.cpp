/*
 * Multiplies both parts of each complex element by one real factor in place, whole vectors first,
 * then any leftover elements singly.
 */
#include <immintrin.h>

#include "fft/internal/asm/amd64/elementwise.h"

namespace fft::amd64 {

[[gnu::target("avx2,fma")]] void ScaleComplex64AVX2(std::span<Complex64> dst, float scale) {
  const size_t n = dst.size();
  float* d = reinterpret_cast<float*>(dst.data());
  const __m256 k = _mm256_set1_ps(scale);
  size_t i = 0;
  // Floats sit at 2 * i because i counts complex elements; n = 6 takes 0..3 here, leaving 4 and 5.
  for (; i + 4 <= n; i += 4) _mm256_storeu_ps(d + 2 * i, _mm256_mul_ps(_mm256_loadu_ps(d + 2 * i), k));
  for (; i < n; ++i) dst[i] = {dst[i].re * scale, dst[i].im * scale};
}

[[gnu::target("avx2,fma")]] void ScaleComplex128AVX2(std::span<Complex128> dst, double scale) {
  const size_t n = dst.size();
  double* d = reinterpret_cast<double*>(dst.data());
  const __m256d k = _mm256_set1_pd(scale);
  size_t i = 0;
  // Unaligned access, two elements per vector; an odd n leaves one.
  for (; i + 2 <= n; i += 2) _mm256_storeu_pd(d + 2 * i, _mm256_mul_pd(_mm256_loadu_pd(d + 2 * i), k));
  for (; i < n; ++i) dst[i] = {dst[i].re * scale, dst[i].im * scale};
}

}  // namespace fft::amd64
