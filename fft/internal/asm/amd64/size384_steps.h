// The steps of the 384-point transform (3 x 128) on 256-bit AVX2 vectors:
// data is read as three rows of 128, row k column j at entry j + 128 k.
// Callable only where the processor has AVX2 and FMA and the operating system
// keeps the AVX state. Each step works in place on data[0..383]; a data span
// shorter than 384, or a twiddle span shorter than 255 (the twiddle steps read
// entries 0..127 and the even entries up to 254), makes it return untouched.
#pragma once

#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64::avx2 {

using fftypes::Complex128;
using fftypes::Complex64;

// Row 1 column j times twiddle[j], row 2 column j times twiddle[2j], twiddle
// being the 384-point forward table; the product w x is
// (w.re x.re - (w.im x.im), w.im x.re + (w.re x.im)), the bracketed product
// rounded first. The Conj forms use each twiddle's conjugate.
void ApplyTwiddle384Complex64(std::span<Complex64> data, std::span<const Complex64> twiddle);
void ApplyConjTwiddle384Complex64(std::span<Complex64> data, std::span<const Complex64> twiddle);
void ApplyTwiddle384Complex128(std::span<Complex128> data, std::span<const Complex128> twiddle);
void ApplyConjTwiddle384Complex128(std::span<Complex128> data, std::span<const Complex128> twiddle);

// 128 radix-3 butterflies across the rows, unscaled: s = x1 + x2, d = x1 - x2;
// x0 + s, m + v and m - v with m = x0 + (-0.5 s) and v = (rho d) sqrt(3)/2,
// rho = -i forward and +i inverse (one rounded product each).
void Radix3Butterflies384ForwardComplex64(std::span<Complex64> data);
void Radix3Butterflies384InverseComplex64(std::span<Complex64> data);
void Radix3Butterflies384ForwardComplex128(std::span<Complex128> data);
void Radix3Butterflies384InverseComplex128(std::span<Complex128> data);


// Two steps in one pass, src into dst (dst may be src; a span shorter than
// 384, or a twiddle span shorter than 255, leaves dst untouched): the forward
// radix-3 butterflies then the twiddles; the conjugate twiddles, the inverse
// radix-3 butterflies, then both parts of every result times scale (one
// rounded product). The same bits as the steps one after another.
void Radix3Twiddle384ForwardComplex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                      std::span<const Complex64> twiddle);
void Radix3Twiddle384ForwardComplex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                       std::span<const Complex128> twiddle);
void ConjTwiddleRadix3Inverse384Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                          std::span<const Complex64> twiddle, float scale);
void ConjTwiddleRadix3Inverse384Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                           std::span<const Complex128> twiddle, double scale);

// The three rows as columns: dst[3 k1 + k2] = src[128 k2 + k1]
// (Interleave) and back: dst[128 k2 + k1] = src[3 k1 + k2] (Deinterleave),
// k1 < 128, k2 < 3. dst and src do not overlap; a span shorter than 384
// leaves dst untouched.
void Interleave384Complex64(std::span<Complex64> dst, std::span<const Complex64> src);
void Interleave384Complex128(std::span<Complex128> dst, std::span<const Complex128> src);
void Deinterleave384Complex64(std::span<Complex64> dst, std::span<const Complex64> src);
void Deinterleave384Complex128(std::span<Complex128> dst, std::span<const Complex128> src);

}  // namespace fft::amd64::avx2
