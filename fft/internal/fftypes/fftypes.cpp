/*
 * Turns codelet kinds and instruction-set levels into short names, and raises contract violations
 * as FatalError exceptions.
 */
#include "fft/internal/fftypes/fftypes.h"

namespace fft::fftypes {

std::string_view String(KernelType t) {
  switch (t) {
    case KernelTypeCore:
      return "core";
    case KernelTypeDIT:
      return "dit";
  }
  return "unknown";
}

std::string_view String(SIMDLevel level) {
  switch (level) {
    case SIMDNone:
      return "generic";
    case SIMDSSE2:
      return "sse2";
    case SIMDSSE3:
      return "sse3";
    case SIMDAVX2:
      return "avx2";
    case SIMDAVX512:
      return "avx512";
    case SIMDNEON:
      return "neon";
  }
  // A value without an enumerator, such as 255 cast to SIMDLevel, matches no case and ends here.
  return "unknown";
}

void Fatal(std::string message) { throw FatalError(std::move(message)); }

}  // namespace fft::fftypes
