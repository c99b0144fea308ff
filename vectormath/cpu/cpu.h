// The instruction-set levels of the vector-math library and the biquad
// kernels, and whether a processor offers them.
#pragma once

#include <cstdint>
#include <string_view>

#include "pkg/cpuid/cpuid.h"

namespace vectormath::cpu {

// The level a kernel entry needs. Not the FFT library's level type: the values
// are the library's own, and higher values need more of the processor.
enum SIMDLevel : int64_t {
  SIMDGeneric = 0,
  SIMDSSE2 = 1,
  SIMDAVX2 = 3,
};

// "generic", "sse2", "avx2"; any other value "unknown".
std::string_view String(SIMDLevel level);

// Whether a processor with `flags` runs code of `level`. The AVX2 kernels use
// no FMA, so AVX2 (with its register state saved by the operating system) is
// enough. Unknown levels are never supported.
bool Supports(SIMDLevel level, const cpuid::Flags& flags);

// Supports for this processor (cpuid::Host()).
bool HostSupports(SIMDLevel level);

}  // namespace vectormath::cpu
