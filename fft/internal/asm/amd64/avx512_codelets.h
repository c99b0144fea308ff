// The AVX-512 kernels: fixed-size codelets, the any-size radix-2 driver and
// the radix-8 ladder driver. They need AVX-512 Foundation (and nothing more);
// the registry hands the codelets out only on such a processor, and the
// drivers' callers test for it first.
//
// Every codelet keeps the vector contract (contract.h): src exactly N
// elements, dst, twiddle and scratch at least N each, false with nothing
// written otherwise; the plain forward table of N entries in both directions,
// the inverse conjugating what it reads and scaled by 1/N; natural order in
// and out. Members that hold the whole transform in registers write dst
// directly, in place too, and never touch scratch; the 128-point complex128
// and 256-point complex64 members work in scratch for an in-place call only.
//
// The declarations are in avx512_codelets.inc, opened here in the namespace
// of the build (fft::amd64, or fft::amd64::emulated in the emulated test
// build, avx512_intrinsics.h); tests reach the emulated twins through
// emulated/avx512_codelets.h.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/asm/amd64/avx512_intrinsics.h"
#include "fft/internal/fftypes/fftypes.h"

namespace FFT_AVX512_NS {
#include "fft/internal/asm/amd64/avx512_codelets.inc"
}  // namespace FFT_AVX512_NS

