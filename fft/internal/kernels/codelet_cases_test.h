// The test cases of the radix-2 codelets, the radix-8 ladder, the
// split-radix and the Stockham transforms, at every size they are filed
// under (the Stockham transform at a few sizes).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/radix2.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/split_radix.h"
#include "fft/internal/kernels/stockham.h"

namespace fft::kernels::testcases {

using ffttest::CodeletCase;
using ffttest::SpanRule;

// The discarded branch takes no part in deducing the return type, so the two arguments may be
// function pointers of different types; a plain if would not compile.
template <typename T, typename A, typename B>
constexpr auto pick(A single, B dbl) {
  if constexpr (std::is_same_v<T, float>) {
    return single;
  } else {
    return dbl;
  }
}
// A macro because the suffix is pasted onto the name: FFT_PICK(float, forwardDIT256) passes
// forwardDIT256Complex64 and forwardDIT256Complex128, so both must be declared whichever is
// chosen.
#define FFT_PICK(T, f) pick<T>(f##Complex64, f##Complex128)

// Row order matters: the contract test pairs row k with entry k of its radix2Forms table, so a row
// added or moved here needs the same change there.
template <typename T>
std::vector<CodeletCase<T>> radix2Cases() {
  return {
      {"dit8_radix2_generic", 8, FFT_PICK(T, forwardDIT8Radix2), FFT_PICK(T, inverseDIT8Radix2)},
      {"dit16_radix2_generic", 16, FFT_PICK(T, forwardDIT16Radix2), FFT_PICK(T, inverseDIT16Radix2)},
      {"dit32_radix2_generic", 32, FFT_PICK(T, forwardDIT32Radix2), FFT_PICK(T, inverseDIT32Radix2)},
      {"dit64_radix2_generic", 64, FFT_PICK(T, forwardDIT64Radix2), FFT_PICK(T, inverseDIT64Radix2)},
      {"dit128_radix2_generic", 128, FFT_PICK(T, forwardDIT128Radix2), FFT_PICK(T, inverseDIT128Radix2)},
      {"dit256_radix2_generic", 256, FFT_PICK(T, forwardDIT256), FFT_PICK(T, inverseDIT256)},
      {"dit512_radix2_generic", 512, FFT_PICK(T, forwardDIT512), FFT_PICK(T, inverseDIT512)},
  };
}

template <typename T>
CodeletCase<T> ladderCase(int64_t n) {
  // The size goes into the name because the contract test uses it as the parameter name, which
  // GoogleTest requires to be unique within a suite.
  CodeletCase<T> c{"dit" + std::to_string(n) + "_radix8ladder_generic", n, FFT_PICK(T, forwardRadix8),
                   FFT_PICK(T, inverseRadix8)};
  c.rule = SpanRule::SizeGeneric;
  // The ladder supplies its own twiddle length and builder; the split-radix cases leave both at
  // their defaults.
  c.twiddleSize = twiddleSizeRadix8;
  c.prepareTwiddle = FFT_PICK(T, prepareTwiddleRadix8);
  return c;
}

template <typename T>
CodeletCase<T> splitRadixCase(int64_t n) {
  CodeletCase<T> c{"dit" + std::to_string(n) + "_splitradix_generic", n, FFT_PICK(T, ForwardSplitRadix),
                   FFT_PICK(T, InverseSplitRadix)};
  c.rule = SpanRule::SizeGeneric;
  return c;
}

template <typename T>
std::vector<CodeletCase<T>> contractCases() {
  std::vector<CodeletCase<T>> cases = radix2Cases<T>();
  // Doubling from 256 to 16384 gives seven sizes in float and six in double.
  for (int64_t n = 256; n <= 16384; n *= 2) {
    if (std::is_same_v<T, double> && n == 1024) continue;  // no double-precision row
    cases.push_back(ladderCase<T>(n));
  }
  for (int64_t n = 256; n <= 32768; n *= 2) cases.push_back(splitRadixCase<T>(n));
  for (int64_t n : {2, 8, 16, 1024}) {
    CodeletCase<T> c{"stockham" + std::to_string(n), n, FFT_PICK(T, forwardStockham)};
    c.rule = SpanRule::SizeGeneric;
    // No inverse is set above, and this flag must agree with that: the allocation test prepares an
    // inverse table unless it is set, but runs the inverse only when the pointer is non-null.
    c.forwardOnly = true;
    cases.push_back(c);
  }
  return cases;
}

}  // namespace fft::kernels::testcases
