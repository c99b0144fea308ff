// The AVX-512 kernels' view of the instruction set. The library build takes
// the compiler's intrinsics, and every kernel function carries the target
// "avx512f" alone, so that an intrinsic of a later extension (DQ, VL, BW) is a
// compile error. The test build FFT_AVX512_EMULATED compiles the same kernel
// sources once more against a portable implementation of the same intrinsics
// (emulated/avx512f.h), in namespace fft::amd64::emulated, so that their logic
// runs on any processor. That build is never linked into the module.
//
// Kernel sources open their namespace as FFT_AVX512_NS, name vector types
// m512, m512d, m512i, m128i, mmask8 and mmask16, mark entry points
// FFT_AVX512_TARGET and helpers FFT_AVX512_INLINE, and keep their helpers in
// a namespace avx512 (so that every function holding EVEX code has AVX512 in
// its name or its namespace).
#pragma once

#if defined(FFT_AVX512_EMULATED)

#include "fft/internal/asm/amd64/emulated/avx512f.h"

#define FFT_AVX512_NS fft::amd64::emulated
#define FFT_AVX512_TARGET
#define FFT_AVX512_INLINE inline

#else

// GCC 12 takes the AVX-512 headers' own idiom for an undefined vector (a
// self-initialised local) for an uninitialised read once it is inlined;
// the report is about the header's lines, so it is silenced for them alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#define FFT_AVX512_NS fft::amd64
#define FFT_AVX512_TARGET [[gnu::target("avx512f"), gnu::flatten]]
#define FFT_AVX512_INLINE [[gnu::target("avx512f"), gnu::always_inline]] inline

namespace fft::amd64 {
using m512 = __m512;
using m512d = __m512d;
using m512i = __m512i;
using m128i = __m128i;
using mmask8 = __mmask8;
using mmask16 = __mmask16;
}  // namespace fft::amd64

#endif
