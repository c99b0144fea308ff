#include "fft/internal/kernels/radix8_avx2.h"

#include <algorithm>
#include <type_traits>

#include "fft/internal/asm/amd64/radix_drivers.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/span_overlap.h"

namespace fft::kernels {

using fftypes::Complex;

namespace {

template <typename T, bool Inverse>
bool radix8AVX2(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                std::span<Complex<T>> scratch) {
  const int64_t n = static_cast<int64_t>(src.size());
  if (n < radix8AVX2MinSize) return false;
  const Radix8Size size = radix8Limit(n);
  if (!size.ok) return false;
  const size_t un = static_cast<size_t>(n), tw = static_cast<size_t>(twiddleSizeRadix8(n));
  if (twiddle.size() < tw || overlapping(twiddle.data(), tw, dst.data(), std::min(dst.size(), un)) ||
      overlapping(twiddle.data(), tw, scratch.data(), std::min(scratch.size(), un))) {
    return false;
  }
  const std::span<const int32_t> groups = radix8GroupIndices(n);
  if (groups.size() != un / 8) return false;
  const T scale = Inverse ? T(1) / static_cast<T>(n) : T(1);
  if constexpr (std::is_same_v<T, float>) {
    return amd64::avx2::Radix8Complex64(dst, src, twiddle, scratch, groups, radix8GroupOrder(n), size.limit, Inverse,
                                        scale);
  } else {
    return amd64::avx2::Radix8Complex128(dst, src, twiddle, scratch, groups, radix8GroupOrder(n), size.limit, Inverse,
                                         scale);
  }
}

}  // namespace

bool forwardRadix8AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return radix8AVX2<float, false>(dst, src, twiddle, scratch);
}
bool inverseRadix8AVX2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return radix8AVX2<float, true>(dst, src, twiddle, scratch);
}
bool forwardRadix8AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return radix8AVX2<double, false>(dst, src, twiddle, scratch);
}
bool inverseRadix8AVX2Complex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return radix8AVX2<double, true>(dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
