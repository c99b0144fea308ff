// The generic radix-2 decimation-in-time codelets, 8 to 512 points: fixed-size
// codelets of the library's codelet contract (fftypes.h) over the plain
// forward twiddle table of their size.
//
// One engine serves every member; the members differ only in how they hold
// the stages and where the inverse applies its 1/N:
//   8, 32, 64    unrolled: every stage but the last in locals, the last into
//                work (dst, or scratch in place); twiddle[0] is never read
//   16           unrolled over the caller's buffers: src -> scratch -> dst ->
//                scratch -> dst; 1/N on each operand of the last stage
//   128, 512     staged: the stages sweep work in place, every butterfly
//                multiplies by its factor, twiddle[0] included
//   256          staged, with multiplication-free first butterflies in the
//                stages of span 4, 8 and 16
// In place means dst and src start at the same element (8 and 32 points) or
// are the same span (64 points and up); the 16-point members need no test.
// The inverse's 1/N: a pass over dst after the copy-back (8, 32, 128, 256,
// 512), a pass over work before it (64), or inside the last stage (16).
#pragma once

#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

#define FFT_KERNELS_RADIX2_DECL(name, T)                                                         \
  bool name(std::span<fftypes::Complex<T>> dst, std::span<const fftypes::Complex<T>> src,         \
            std::span<const fftypes::Complex<T>> twiddle, std::span<fftypes::Complex<T>> scratch);

FFT_KERNELS_RADIX2_DECL(forwardDIT8Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(inverseDIT8Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(forwardDIT8Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(inverseDIT8Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(forwardDIT16Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(inverseDIT16Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(forwardDIT16Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(inverseDIT16Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(forwardDIT32Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(inverseDIT32Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(forwardDIT32Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(inverseDIT32Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(forwardDIT64Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(inverseDIT64Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(forwardDIT64Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(inverseDIT64Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(forwardDIT128Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(inverseDIT128Radix2Complex64, float)
FFT_KERNELS_RADIX2_DECL(forwardDIT128Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(inverseDIT128Radix2Complex128, double)
FFT_KERNELS_RADIX2_DECL(forwardDIT256Complex64, float)
FFT_KERNELS_RADIX2_DECL(inverseDIT256Complex64, float)
FFT_KERNELS_RADIX2_DECL(forwardDIT256Complex128, double)
FFT_KERNELS_RADIX2_DECL(inverseDIT256Complex128, double)
FFT_KERNELS_RADIX2_DECL(forwardDIT512Complex64, float)
FFT_KERNELS_RADIX2_DECL(inverseDIT512Complex64, float)
FFT_KERNELS_RADIX2_DECL(forwardDIT512Complex128, double)
FFT_KERNELS_RADIX2_DECL(inverseDIT512Complex128, double)

#undef FFT_KERNELS_RADIX2_DECL

}  // namespace fft::kernels
