// The codelet contract over the AVX2 radix-4 codelets (plain and fused), the
// AVX2 radix-8 ladder and the 384-point transform at every size they take,
// and the 384-point transform's portable path on a processor record without
// AVX2.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/dit384.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix4_avx2.h"
#include "fft/internal/kernels/radix8_avx2.h"
#include "fft/internal/kernels/radix8_ladder.h"

namespace fft::kernels {
namespace {

using ffttest::CodeletCase;
using ffttest::SpanRule;

template <typename T, typename A, typename B>
constexpr auto pick(A single, B dbl) {
  if constexpr (std::is_same_v<T, float>) {
    return single;
  } else {
    return dbl;
  }
}

// A case, and whether it runs under a processor record without AVX2 and FMA.
template <typename T>
struct Case {
  CodeletCase<T> c;
  bool portable = false;
  friend std::ostream& operator<<(std::ostream& os, const Case& k) { return os << k.c; }
};

template <typename T>
std::vector<Case<T>> cases() {
  std::vector<Case<T>> out;
  const auto twiddleSize4 = pick<T>(twiddleSizeRadix4AVX2, twiddleSizeRadix4AVX2Complex128);
  const auto prepare4 = pick<T>(prepareTwiddleRadix4AVX2, prepareTwiddleRadix4AVX2Complex128);
  for (int64_t n = radix4AVX2MinSize; n <= radix4AVX2MaxSize; n *= 2) {
    const std::string s = std::to_string(n);
    CodeletCase<T> plain{"radix4_" + s,
                         n,
                         pick<T>(forwardRadix4AVX2Complex64, forwardRadix4AVX2Complex128),
                         pick<T>(inverseRadix4AVX2Complex64, inverseRadix4AVX2Complex128),
                         fftypes::SIMDAVX2,
                         SpanRule::SizeGeneric,
                         twiddleSize4,
                         prepare4};
    CodeletCase<T> fused = plain;
    fused.name = "radix4fused_" + s;
    fused.forward = pick<T>(forwardRadix4AVX2FusedComplex64, forwardRadix4AVX2FusedComplex128);
    fused.inverse = pick<T>(inverseRadix4AVX2FusedComplex64, inverseRadix4AVX2FusedComplex128);
    out.push_back({plain});
    // Fused equals plain bit for bit at every size (radix4_avx2_test).
    if (n <= 4096) out.push_back({fused});
  }
  for (int64_t n = radix8AVX2MinSize; n <= 65536; n *= 2) {
    out.push_back(
        {{"radix8ladder_" + std::to_string(n), n, pick<T>(forwardRadix8AVX2Complex64, forwardRadix8AVX2Complex128),
          pick<T>(inverseRadix8AVX2Complex64, inverseRadix8AVX2Complex128), fftypes::SIMDAVX2, SpanRule::SizeGeneric,
          twiddleSizeRadix8, pick<T>(prepareTwiddleRadix8Complex64, prepareTwiddleRadix8Complex128)}});
  }
  const CodeletCase<T> dit384{"dit384_mixed_avx2", 384,
                              pick<T>(forwardDIT384MixedComplex64, forwardDIT384MixedComplex128),
                              pick<T>(inverseDIT384MixedComplex64, inverseDIT384MixedComplex128), fftypes::SIMDAVX2};
  out.push_back({dit384});
  CodeletCase<T> portable = dit384;
  portable.name = "dit384_mixed_portable";
  portable.level = fftypes::SIMDNone;
  out.push_back({portable, true});
  return out;
}

template <typename T>
void check(const Case<T>& k) {
  Init();
  if (!k.portable) {
    ffttest::CheckContract(k.c);
    return;
  }
  // AVX2 without FMA keeps the transform off its vector steps.
  cpu::Features f = cpu::DetectFeatures();
  f.HasFMA = false;
  const ffttest::ScopedFeatures forced(f);
  ffttest::CheckContract(k.c);
}

class AVX2Contract64 : public testing::TestWithParam<Case<float>> {};
class AVX2Contract128 : public testing::TestWithParam<Case<double>> {};
TEST_P(AVX2Contract64, Holds) { check(GetParam()); }
TEST_P(AVX2Contract128, Holds) { check(GetParam()); }

template <typename T>
std::string caseName(const testing::TestParamInfo<Case<T>>& info) {
  return info.param.c.name;
}
INSTANTIATE_TEST_SUITE_P(Codelets, AVX2Contract64, testing::ValuesIn(cases<float>()), caseName<float>);
INSTANTIATE_TEST_SUITE_P(Codelets, AVX2Contract128, testing::ValuesIn(cases<double>()), caseName<double>);

}  // namespace
}  // namespace fft::kernels
