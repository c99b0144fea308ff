// The test cases of the AVX2 radix-4 codelets (plain at every size they take,
// fused up to 4096 points: beyond, fused equals plain bit for bit), the AVX2
// radix-8 ladder and the 384-point transform.
#pragma once

#include <string>
#include <vector>

#include "fft/internal/kernels/codelet_cases_test.h"
#include "fft/internal/kernels/dit384.h"
#include "fft/internal/kernels/radix4_avx2.h"
#include "fft/internal/kernels/radix8_avx2.h"

namespace fft::kernels::testcases {

template <typename T>
std::vector<CodeletCase<T>> avx2Cases() {
  std::vector<CodeletCase<T>> out;
  for (int64_t n = radix4AVX2MinSize; n <= radix4AVX2MaxSize; n *= 2) {
    const std::string s = std::to_string(n);
    CodeletCase<T> plain{"radix4_" + s,
                         n,
                         FFT_PICK(T, forwardRadix4AVX2),
                         FFT_PICK(T, inverseRadix4AVX2),
                         fftypes::SIMDAVX2,
                         SpanRule::SizeGeneric,
                         pick<T>(twiddleSizeRadix4AVX2, twiddleSizeRadix4AVX2Complex128),
                         pick<T>(prepareTwiddleRadix4AVX2, prepareTwiddleRadix4AVX2Complex128)};
    out.push_back(plain);
    if (n > 4096) continue;
    plain.name = "radix4fused_" + s;
    plain.forward = FFT_PICK(T, forwardRadix4AVX2Fused);
    plain.inverse = FFT_PICK(T, inverseRadix4AVX2Fused);
    out.push_back(plain);
  }
  for (int64_t n = radix8AVX2MinSize; n <= 65536; n *= 2) {
    out.push_back({"radix8ladder_" + std::to_string(n), n, FFT_PICK(T, forwardRadix8AVX2),
                   FFT_PICK(T, inverseRadix8AVX2), fftypes::SIMDAVX2, SpanRule::SizeGeneric, twiddleSizeRadix8,
                   FFT_PICK(T, prepareTwiddleRadix8)});
  }
  out.push_back(
      {"dit384_mixed_avx2", 384, FFT_PICK(T, forwardDIT384Mixed), FFT_PICK(T, inverseDIT384Mixed), fftypes::SIMDAVX2});
  return out;
}

}  // namespace fft::kernels::testcases
