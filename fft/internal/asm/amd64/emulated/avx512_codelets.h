// The emulated twins of the AVX-512 kernels (avx512_codelets.h): the same
// sources compiled against the portable intrinsics, callable on any processor.
// Test-only.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64::emulated {
#include "fft/internal/asm/amd64/avx512_codelets.inc"
}  // namespace fft::amd64::emulated
