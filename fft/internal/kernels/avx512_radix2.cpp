#include "fft/internal/kernels/avx512_radix2.h"

#include <algorithm>
#include <vector>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/kernels/span_overlap.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

namespace {

std::span<const int64_t> checkedPermutation(const math::PermutationTable& t, int64_t n) {
  if (static_cast<int64_t>(t.size()) != n) return {};
  std::vector<bool> seen(static_cast<size_t>(n));
  for (int64_t v : t) {
    if (v < 0 || v >= n || seen[static_cast<size_t>(v)]) return {};
    seen[static_cast<size_t>(v)] = true;
  }
  return t;
}

}  // namespace

std::span<const int64_t> avx512CodeletBitrev(int64_t n) {
  switch (n) {
    case 1024: {
      static const std::span<const int64_t> t = checkedPermutation(Tables().bitrevSize1024Radix2, n);
      return t;
    }
    case 4096: {
      static const std::span<const int64_t> t = checkedPermutation(Tables().bitrevSize4096Radix2, n);
      return t;
    }
    case 8192: {
      static const std::span<const int64_t> t = checkedPermutation(Tables().bitrevSize8192Radix2, n);
      return t;
    }
    case 16384: {
      static const std::span<const int64_t> t = checkedPermutation(Tables().bitrevSize16384Radix2, n);
      return t;
    }
    default:
      return {};
  }
}

bool avx512Radix2(Radix2Driver driver, std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  const size_t n = src.size();
  const std::span<const int64_t> bitrev = avx512CodeletBitrev(static_cast<int64_t>(n));
  if (bitrev.empty() || twiddle.size() < n || overlapping(twiddle.data(), n, dst.data(), std::min(dst.size(), n)) ||
      overlapping(twiddle.data(), n, scratch.data(), std::min(scratch.size(), n))) {
    return false;
  }
  return driver(dst, src, twiddle, scratch, bitrev);
}

bool forwardAVX512Radix2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return avx512Radix2(amd64::ForwardAVX512Complex64, dst, src, twiddle, scratch);
}
bool inverseAVX512Radix2Complex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return avx512Radix2(amd64::InverseAVX512Complex64, dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
