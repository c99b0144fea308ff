#include "fft/internal/kernels/radix8_avx512.h"

#include <algorithm>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/span_overlap.h"

namespace fft::kernels {

using fftypes::Complex;

namespace {

template <typename T>
bool ladder(Radix8Driver<T> driver, bool inverse, std::span<Complex<T>> dst, std::span<const Complex<T>> src,
            std::span<const Complex<T>> twiddle, std::span<Complex<T>> scratch) {
  const int64_t n = static_cast<int64_t>(src.size());
  if (n < (sizeof(T) == 4 ? radix8AVX512MinSize64 : radix8AVX512MinSize128)) return false;
  const Radix8Size size = radix8Limit(n);
  if (!size.ok) return false;
  const size_t un = static_cast<size_t>(n), tw = static_cast<size_t>(twiddleSizeRadix8(n));
  if (twiddle.size() < tw || overlapping(twiddle.data(), tw, dst.data(), std::min(dst.size(), un)) ||
      overlapping(twiddle.data(), tw, scratch.data(), std::min(scratch.size(), un))) {
    return false;
  }
  const std::span<const int32_t> groups = radix8GroupIndices(n);
  if (groups.size() != un / 8) return false;
  const T scale = inverse ? T(1) / static_cast<T>(n) : T(1);
  return driver(dst, src, twiddle, scratch, groups, radix8GroupOrder(n), size.limit, inverse, scale);
}

}  // namespace

bool radix8AVX512(Radix8Driver<float> driver, bool inverse, std::span<fftypes::Complex64> dst,
                  std::span<const fftypes::Complex64> src, std::span<const fftypes::Complex64> twiddle,
                  std::span<fftypes::Complex64> scratch) {
  return ladder<float>(driver, inverse, dst, src, twiddle, scratch);
}
bool radix8AVX512(Radix8Driver<double> driver, bool inverse, std::span<fftypes::Complex128> dst,
                  std::span<const fftypes::Complex128> src, std::span<const fftypes::Complex128> twiddle,
                  std::span<fftypes::Complex128> scratch) {
  return ladder<double>(driver, inverse, dst, src, twiddle, scratch);
}

bool forwardRadix8AVX512Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return ladder<float>(amd64::Radix8AVX512Complex64, false, dst, src, twiddle, scratch);
}
bool inverseRadix8AVX512Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return ladder<float>(amd64::Radix8AVX512Complex64, true, dst, src, twiddle, scratch);
}
bool forwardRadix8AVX512Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                   std::span<const fftypes::Complex128> twiddle,
                                   std::span<fftypes::Complex128> scratch) {
  return ladder<double>(amd64::Radix8AVX512Complex128, false, dst, src, twiddle, scratch);
}
bool inverseRadix8AVX512Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                   std::span<const fftypes::Complex128> twiddle,
                                   std::span<fftypes::Complex128> scratch) {
  return ladder<double>(amd64::Radix8AVX512Complex128, true, dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
