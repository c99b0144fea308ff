// The AVX2 fixed-size codelets, 4 to 64 points. Each is a CodeletFunc of its
// size N: false, with nothing read or written, unless src holds exactly N
// elements and dst, twiddle and scratch at least N; twiddle is the plain
// forward table of N entries for both directions; an inverse conjugates what
// it reads, turns -i into +i and scales by 1/N; dst may start at src. Callers
// reach them only on a processor with AVX2 and FMA (the registry's avx2 level).
//
// Work buffers: "registers" members load all of src before their first store
// and never touch scratch; "dst or scratch" members compute in dst, or in
// scratch when dst starts at src, and copy back; "scratch" members always
// compute through scratch.
#pragma once

#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64 {

using fftypes::Complex128;
using fftypes::Complex64;

#define FFT_AVX2_CODELET(name, T) \
  bool name(std::span<T> dst, std::span<const T> src, std::span<const T> twiddle, std::span<T> scratch)

// 4 points, one radix-4 butterfly; reads no twiddle entry. Registers.
FFT_AVX2_CODELET(ForwardAVX2Size4Radix4Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size4Radix4Complex64, Complex64);

// 8 points, three radix-2 stages, every product taken (w0 too). Registers.
FFT_AVX2_CODELET(ForwardAVX2Size8Radix2Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size8Radix2Complex64, Complex64);
// 8 points, two 4-point butterflies and a radix-2 combine; w2 unfused.
// Dst or scratch.
FFT_AVX2_CODELET(ForwardAVX2Size8Radix4Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size8Radix4Complex64, Complex64);
// 8 points, one radix-8 butterfly, products by w0..w3. Registers.
FFT_AVX2_CODELET(ForwardAVX2Size8Radix8Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size8Radix8Complex64, Complex64);

// complex128 8-point members; no product by w0. Registers, except radix 4:
// dst or scratch.
FFT_AVX2_CODELET(ForwardAVX2Size8Radix2Complex128, Complex128);
FFT_AVX2_CODELET(InverseAVX2Size8Radix2Complex128, Complex128);
FFT_AVX2_CODELET(ForwardAVX2Size8Radix4Complex128, Complex128);
FFT_AVX2_CODELET(InverseAVX2Size8Radix4Complex128, Complex128);
FFT_AVX2_CODELET(ForwardAVX2Size8Radix8Complex128, Complex128);
FFT_AVX2_CODELET(InverseAVX2Size8Radix8Complex128, Complex128);

// 16 points: four radix-2 stages in four vectors; or 4 x 4 (reads w0..w4, w6).
// Registers.
FFT_AVX2_CODELET(ForwardAVX2Size16Radix2Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size16Radix2Complex64, Complex64);
FFT_AVX2_CODELET(ForwardAVX2Size16Radix16Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size16Radix16Complex64, Complex64);

// 32 points: five radix-2 stages in eight vectors (dst or scratch); or 4 x 8
// through scratch[0..31] on every call (filed as radix 32).
FFT_AVX2_CODELET(ForwardAVX2Size32Radix2Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size32Radix2Complex64, Complex64);
FFT_AVX2_CODELET(ForwardAVX2Size32Radix32Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size32Radix32Complex64, Complex64);

// 64 points, six radix-2 stages. Dst or scratch.
FFT_AVX2_CODELET(ForwardAVX2Size64Radix2Complex64, Complex64);
FFT_AVX2_CODELET(InverseAVX2Size64Radix2Complex64, Complex64);

#undef FFT_AVX2_CODELET

}  // namespace fft::amd64
