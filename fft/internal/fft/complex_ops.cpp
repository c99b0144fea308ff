/*
 * Multiplies and scales complex spans in place, trying a vector kernel first and running a scalar
 * loop when that declines. The vector helpers return true when the whole span is done and false
 * when nothing was touched, so a fallback never processes an element twice. Features are read on
 * each call, so a forced record takes effect at once. The float and double entry points are thin
 * instantiations of the same templates.
 */
#include "fft/internal/fft/complex_ops.h"

#include <string>

#include "fft/internal/asm/amd64/elementwise.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/math/math.h"
#include "fft/internal/registry/registry.h"

namespace fft::driver {

namespace {

// Complex elements in one 32-byte AVX2 register: four of 8 bytes or two of 16.
template <typename T>
constexpr size_t vectorWidth = sizeof(T) == 4 ? 4 : 2;

void checkSource(size_t dst, size_t src) {
  if (src < dst) {
    fftypes::Fatal("spectrel: complex multiply source of " + std::to_string(src) +
                   " elements is shorter than its destination of " + std::to_string(dst));
  }
}

// Callers have checked that src is at least as long as dst.
template <typename T>
bool mulVector(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
  // Only the minimum is tested; a length such as 5 is still handed to the kernel whole.
  if (dst.size() < vectorWidth<T> || !registry::CPUSupports(cpu::DetectFeatures(), fftypes::SIMDAVX2)) return false;
  if constexpr (sizeof(T) == 4) {
    amd64::ComplexMulArrayInPlaceComplex64AVX2(dst, src);
  } else {
    amd64::ComplexMulArrayInPlaceComplex128AVX2(dst, src);
  }
  return true;
}

template <typename T>
void mulScalar(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
  // Bounded by dst alone, so callers must have checked src; extra source elements are ignored.
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = math::Mul(dst[i], src[i]);
}

template <typename T>
void mul(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
  checkSource(dst.size(), src.size());
  if (!mulVector<T>(dst, src)) mulScalar<T>(dst, src);
}

template <typename T>
bool scaleVector(std::span<Complex<T>> dst, T scale) {
  const cpu::Features f = cpu::DetectFeatures();
  // Tested before the empty span, so a forced generic record gets false even when there is nothing
  // to scale.
  if (f.ForceGeneric) return false;
  if (dst.empty()) return true;
  // Spans below the AVX2 minimum go on to SSE2, which has no minimum here: three complex64
  // elements take that path.
  if (f.HasAVX2 && dst.size() >= vectorWidth<T>) {
    if constexpr (sizeof(T) == 4) {
      amd64::ScaleComplex64AVX2(dst, scale);
    } else {
      amd64::ScaleComplex128AVX2(dst, scale);
    }
    return true;
  }
  if (f.HasSSE2) {
    if constexpr (sizeof(T) == 4) {
      amd64::ScaleComplex64SSE2(dst, scale);
    } else {
      amd64::ScaleComplex128SSE2(dst, scale);
    }
    return true;
  }
  return false;
}

template <typename T>
void scale(std::span<Complex<T>> dst, T s) {
  // A NaN factor compares unequal to 1 and so is still applied.
  if (s == 1) return;
  if (scaleVector<T>(dst, s)) return;
  if constexpr (sizeof(T) == 4) {
    for (Complex<T>& v : dst) v = {v.re * s, v.im * s};
  } else {
    // The full product with s + 0i: an infinite part turns the other into NaN.
    for (Complex<T>& v : dst) v = math::Mul(v, Complex<T>{s, 0});
  }
}

}  // namespace

void ComplexMulArrayInPlaceComplex64(std::span<Complex64> dst, std::span<const Complex64> src) { mul<float>(dst, src); }
void ComplexMulArrayInPlaceComplex128(std::span<Complex128> dst, std::span<const Complex128> src) { mul<double>(dst, src); }

bool complexMulArrayInPlaceComplex64SIMD(std::span<Complex64> dst, std::span<const Complex64> src) {
  // The length test comes first, turning a short source into false instead of a fatal error.
  return src.size() >= dst.size() && mulVector<float>(dst, src);
}
bool complexMulArrayInPlaceComplex128SIMD(std::span<Complex128> dst, std::span<const Complex128> src) {
  return src.size() >= dst.size() && mulVector<double>(dst, src);
}

void complexMulArrayInPlaceComplex64Generic(std::span<Complex64> dst, std::span<const Complex64> src) {
  // This entry point bypasses mul, so it has to make the length check itself.
  checkSource(dst.size(), src.size());
  mulScalar<float>(dst, src);
}
void complexMulArrayInPlaceComplex128Generic(std::span<Complex128> dst, std::span<const Complex128> src) {
  checkSource(dst.size(), src.size());
  mulScalar<double>(dst, src);
}

void ScaleComplex64InPlace(std::span<Complex64> dst, float s) { scale<float>(dst, s); }
void ScaleComplex128InPlace(std::span<Complex128> dst, double s) { scale<double>(dst, s); }
bool scaleComplex64SIMD(std::span<Complex64> dst, float s) { return scaleVector<float>(dst, s); }
bool scaleComplex128SIMD(std::span<Complex128> dst, double s) { return scaleVector<double>(dst, s); }

}  // namespace fft::driver
