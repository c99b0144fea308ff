// The codelet contract over the AVX2 radix-4 codelets, the AVX2 radix-8
// ladder and the 384-point transform at every size they take, and over the
// 384-point transform's portable path under a processor record without FMA.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/avx2_cases_test.h"
#include "fft/internal/kernels/init.h"

namespace fft::kernels {
namespace {

using ffttest::CodeletCase;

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
  for (const auto& c : testcases::avx2Cases<T>()) out.push_back({c});
  CodeletCase<T> portable = out.back().c;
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
