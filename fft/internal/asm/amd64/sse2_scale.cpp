/*
 * Multiplies complex spans in place by one real factor, so both parts of an element scale alike.
 */
#include <emmintrin.h>

#include "fft/internal/asm/amd64/elementwise.h"

namespace fft::amd64 {

[[gnu::target("sse2")]] void ScaleComplex64SSE2(std::span<Complex64> dst, float scale) {
  const size_t n = dst.size();
  float* d = reinterpret_cast<float*>(dst.data());
  const __m128 k = _mm_set1_ps(scale);
  size_t i = 0;
  // A vector holds two elements. With n = 5 this loop handles 0 to 3 and leaves index 4 to the
  // scalar loop.
  for (; i + 2 <= n; i += 2) _mm_storeu_ps(d + 2 * i, _mm_mul_ps(_mm_loadu_ps(d + 2 * i), k));
  for (; i < n; ++i) dst[i] = {dst[i].re * scale, dst[i].im * scale};
}

[[gnu::target("sse2")]] void ScaleComplex128SSE2(std::span<Complex128> dst, double scale) {
  double* d = reinterpret_cast<double*>(dst.data());
  const __m128d k = _mm_set1_pd(scale);
  for (size_t i = 0; i < dst.size(); ++i) _mm_storeu_pd(d + 2 * i, _mm_mul_pd(_mm_loadu_pd(d + 2 * i), k));
}

}  // namespace fft::amd64
