/*
 * Puts a size and twiddle check in front of a radix-2 driver. The two codelets differ only in the
 * driver they pass; avx512Radix2 takes n from src, finds the bit-reversal table for it, refuses
 * unsuitable arguments and hands everything else to the driver, whose result it returns unchanged.
 * The tables come from the shared load-time set, and the spans returned here only view them.
 */
#include "fft/internal/kernels/avx512_radix2.h"

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/kernels/span_overlap.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

// The load-time tables, each checked at load to be a permutation of 0..n-1.
std::span<const int64_t> avx512CodeletBitrev(int64_t n) {
  const LoadTimeTables& t = Tables();
  switch (n) {
    case 1024:
      return t.bitrevSize1024Radix2;
    case 4096:
      return t.bitrevSize4096Radix2;
    case 8192:
      return t.bitrevSize8192Radix2;
    case 16384:
      return t.bitrevSize16384Radix2;
    default:
      // The empty span is the signal for an unsupported size; avx512Radix2 turns it into a
      // refusal.
      return {};
  }
}

bool avx512Radix2(Radix2Driver driver, std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                  std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  const size_t n = src.size();
  const std::span<const int64_t> bitrev = avx512CodeletBitrev(static_cast<int64_t>(n));
  // Both checks come before the driver call, so a refusal here leaves dst and scratch untouched.
  if (bitrev.empty() || unusableTwiddle(twiddle, n, dst, scratch, n)) return false;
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
