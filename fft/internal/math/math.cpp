/*
 * Builds the index tables that reorder transform input, and the table of roots of unity.
 * ComputePermutationIndices turns a radix code into a rule; the named variants pass it a fixed
 * code or, for the radix-8 splits, call the split builder directly. Both digit builders measure n
 * with digitCount, then fill each entry through reverseDigits.
 */
#include "fft/internal/math/math.h"

#include <bit>
#include <cmath>

namespace fft::math {

namespace {

// Digits of n in base radix, or -1 when n is not a power of radix.
int64_t digitCount(int64_t n, int64_t radix) {
  // A radix of 0 would divide by zero and 1 would never end, so callers reject both first. 64 in
  // base 4 gives 3, 1 gives 0, and 12 stops at 3 with -1.
  int64_t digits = 0;
  while (n > 1) {
    if (n % radix != 0) return -1;
    n /= radix;
    ++digits;
  }
  return digits;
}

int64_t bitLength(uint64_t v) { return 64 - std::countl_zero(v); }

}  // namespace

uint64_t ReverseBits(uint64_t x, int64_t nbits) {
  if (nbits <= 0 || nbits > 64) return 0;
  // A shift by 64 is undefined, so the full width skips the mask, which it does not need.
  if (nbits < 64) x &= (uint64_t{1} << nbits) - 1;
  // Swap ever larger bit groups: halves of pairs, of nibbles, ... of the word.
  x = ((x >> 1) & 0x5555555555555555u) | ((x & 0x5555555555555555u) << 1);
  x = ((x >> 2) & 0x3333333333333333u) | ((x & 0x3333333333333333u) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((x & 0x0F0F0F0F0F0F0F0Fu) << 4);
  x = __builtin_bswap64(x);
  // The reversed bits now sit at the top of the word: 6 (110) over 3 bits comes down as 3 (011).
  return x >> (64 - nbits);
}

PermutationTable computeDigitReversal(int64_t n, int64_t radix) {
  if (radix < 2 || n <= 0) return {};
  const int64_t digits = digitCount(n, radix);
  if (digits < 0) return {};
  const int64_t bits = bitLength(static_cast<uint64_t>(radix - 1));
  PermutationTable t(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) t[static_cast<size_t>(i)] = reverseDigits(i, digits, radix, bits);
  return t;
}

PermutationTable computeSplitThenDigitReversal(int64_t n, int64_t radix, int64_t split) {
  if (n <= 0 || radix <= 1 || split <= 1 || n % split != 0) return {};
  const int64_t block = n / split;
  const int64_t digits = digitCount(block, radix);
  // A block of one (0 digits) is refused too, unlike in computeDigitReversal.
  if (digits <= 0) return {};
  const int64_t bits = bitLength(static_cast<uint64_t>(radix - 1));
  PermutationTable t(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    // For n = 8, radix 4, split 2 the block is 4, so i = 5 gives 1 + 2 * 1 = 3.
    t[static_cast<size_t>(i)] = i / block + split * reverseDigits(i % block, digits, radix, bits);
  }
  return t;
}

PermutationTable ComputePermutationIndices(int64_t n, int64_t radix) {
  if (n <= 0) return {};
  switch (radix) {
    case 0: {
      PermutationTable t(static_cast<size_t>(n));
      for (int64_t i = 0; i < n; ++i) t[static_cast<size_t>(i)] = i;
      return t;
    }
    case 2: {
      // Rounds log2 down: n = 6 gives 2 bits, so entry 4 becomes 0 and indices repeat.
      const int64_t bits = bitLength(static_cast<uint64_t>(n)) - 1;
      PermutationTable t(static_cast<size_t>(n));
      for (int64_t i = 0; i < n; ++i) {
        t[static_cast<size_t>(i)] = static_cast<int64_t>(ReverseBits(static_cast<uint64_t>(i), bits));
      }
      return t;
    }
    case 4: {
      if (!std::has_single_bit(static_cast<uint64_t>(n))) return {};
      PermutationTable t = computeDigitReversal(n, 4);
      // Empty here means an odd power of two: 8 takes the split order, while 2 leaves a block of
      // one and stays empty.
      if (t.empty()) t = computeSplitThenDigitReversal(n, 4, 2);
      return t;
    }
    case -24:
      return computeSplitThenDigitReversal(n, 4, 2);
    default:
      return computeDigitReversal(n, radix);
  }
}

PermutationTable ComputeBitReversalIndices(int64_t n) { return ComputePermutationIndices(n, 2); }
PermutationTable ComputeBitReversalIndicesRadix4(int64_t n) { return ComputePermutationIndices(n, 4); }
PermutationTable ComputeBitReversalIndicesRadix8(int64_t n) { return ComputePermutationIndices(n, 8); }
PermutationTable ComputeBitReversalIndicesRadix4Then2(int64_t n) {
  return ComputePermutationIndices(n, -24);
}
PermutationTable ComputeBitReversalIndicesMixed24(int64_t n) {
  return ComputeBitReversalIndicesRadix4Then2(n);
}
PermutationTable ComputeBitReversalIndicesRadix8Then2(int64_t n) {
  return computeSplitThenDigitReversal(n, 8, 2);
}
PermutationTable ComputeBitReversalIndicesRadix8Then4(int64_t n) {
  return computeSplitThenDigitReversal(n, 8, 4);
}

template <typename T>
std::vector<Complex<T>> ComputeTwiddleFactors(int64_t n) {
  if (n < 1) return {};
  std::vector<Complex<T>> t(static_cast<size_t>(n));
  const double dn = static_cast<double>(n);
  for (int64_t k = 0; k < n; ++k) {
    // The tests repeat this expression and compare exactly, so its order of operations must stay.
    // At k = 0 the angle is -0, which gives sin its negative zero.
    const double angle = (static_cast<double>(k) * -6.283185307179586) / dn;
    t[static_cast<size_t>(k)] = ComplexFromFloat64<T>(std::cos(angle), std::sin(angle));
  }
  return t;
}

template std::vector<Complex64> ComputeTwiddleFactors<float>(int64_t);
template std::vector<Complex128> ComputeTwiddleFactors<double>(int64_t);

}  // namespace fft::math
