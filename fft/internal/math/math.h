// Index tables that put a transform's input into its butterflies' order, the
// twiddle table, and the complex arithmetic the codelets share.
#pragma once

#include <cstdint>
#include <vector>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::math {

using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;

// n indices; a codelet gathers work[i] = src[table[i]]. Empty answers an
// impossible request: callers compare the length with n.
using PermutationTable = std::vector<int64_t>;

// Radix codes: 0 identity, 2 bit reversal, 4 base-4 digit reversal (with the
// split order for odd powers of two), 8 base-8 digit reversal, -24 the split
// order (even inputs, then odd inputs, each half base-4 digit-reversed).
PermutationTable ComputePermutationIndices(int64_t n, int64_t radix);

PermutationTable ComputeBitReversalIndices(int64_t n);
PermutationTable ComputeBitReversalIndicesRadix4(int64_t n);
PermutationTable ComputeBitReversalIndicesRadix8(int64_t n);
PermutationTable ComputeBitReversalIndicesRadix4Then2(int64_t n);
PermutationTable ComputeBitReversalIndicesMixed24(int64_t n);
PermutationTable ComputeBitReversalIndicesRadix8Then2(int64_t n);
PermutationTable ComputeBitReversalIndicesRadix8Then4(int64_t n);

// Base-radix digit reversal of 0..n-1; empty unless n is a power of radix.
PermutationTable computeDigitReversal(int64_t n, int64_t radix);
// Entry i = i / block + split * reverseDigits(i mod block), block = n / split.
PermutationTable computeSplitThenDigitReversal(int64_t n, int64_t radix, int64_t split);
// The low `digits` digits of x (bit fields of bitsPerDigit bits) in reverse order.
constexpr int64_t reverseDigits(int64_t x, int64_t digits, int64_t radix, int64_t bitsPerDigit) {
  int64_t result = 0;
  for (int64_t d = 0; d < digits; ++d) {
    result = (result * radix) | (x & (radix - 1));
    x >>= bitsPerDigit;
  }
  return result;
}

// The low nbits bits of x in reverse order; 0 when nbits is 0, negative or
// above 64.
uint64_t ReverseBits(uint64_t x, int64_t nbits);

// An element from two double-precision parts, each rounded once to T.
template <typename T>
constexpr Complex<T> ComplexFromFloat64(double re, double im) {
  return {static_cast<T>(re), static_cast<T>(im)};
}

// Entry k = exp(-2 pi i k / n), computed in double precision; entry 0 is
// (1, -0). Empty for n < 1.
template <typename T>
std::vector<Complex<T>> ComputeTwiddleFactors(int64_t n);
extern template std::vector<Complex64> ComputeTwiddleFactors<float>(int64_t);
extern template std::vector<Complex128> ComputeTwiddleFactors<double>(int64_t);

// (a.re b.re - a.im b.im, a.re b.im + a.im b.re), each product and sum
// rounded on its own in T.
template <typename T>
constexpr Complex<T> Mul(Complex<T> a, Complex<T> b) {
  const T rr = a.re * b.re;
  const T ii = a.im * b.im;
  const T ri = a.re * b.im;
  const T ir = a.im * b.re;
  return {rr - ii, ri + ir};
}
constexpr Complex64 MulComplex64(Complex64 a, Complex64 b) { return Mul(a, b); }
constexpr Complex128 MulComplex128(Complex128 a, Complex128 b) { return Mul(a, b); }

template <typename T>
constexpr Complex<T> Conj(Complex<T> v) {
  return {v.re, -v.im};
}

}  // namespace fft::math
