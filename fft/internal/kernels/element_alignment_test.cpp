// An array of complex values needs only its parts' alignment: 4 bytes for
// complex64, 8 for complex128. Every registry row, and the complex64 AVX2
// driver paths and 384-point steps no row reaches, with each span at the
// least alignment its element allows give the bits of 64-byte aligned spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "fft/internal/asm/amd64/radix_drivers.h"
#include "fft/internal/asm/amd64/size384_steps.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix4_avx2.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {
namespace {

using ffttest::CodeletCase;
using fftypes::Complex64;
using Src = std::span<const Complex64>;
using Dst = std::span<Complex64>;

// The drivers with no group order, whose first stage gathers each group by
// its index: the complex64 rows always pass an order.
template <bool Inverse, bool Fused>
bool radix4ByIndex(Dst dst, Src src, Src twiddle, Dst scratch) {
  const int64_t n = static_cast<int64_t>(src.size());
  return amd64::avx2::Radix4Complex64(dst, src, twiddle, scratch, radix4GroupIndices(n), {}, radix4AVX2Limit(n).limit,
                                      Inverse, Fused, Inverse ? 1.0f / static_cast<float>(n) : 1.0f);
}
template <bool Inverse>
bool radix8ByIndex(Dst dst, Src src, Src twiddle, Dst scratch) {
  const int64_t n = static_cast<int64_t>(src.size());
  return amd64::avx2::Radix8Complex64(dst, src, twiddle, scratch, radix8GroupIndices(n), {}, radix8Limit(n).limit,
                                      Inverse, Inverse ? 1.0f / static_cast<float>(n) : 1.0f);
}

// The in-place 384-point steps that no row calls, on src copied to dst.
void copyIn(Dst dst, Src src) {
  if (dst.data() != src.data()) std::copy_n(src.data(), 384, dst.data());
}
template <bool Conj>
bool twiddle384(Dst dst, Src src, Src twiddle, Dst) {
  copyIn(dst, src);
  (Conj ? amd64::avx2::ApplyConjTwiddle384Complex64 : amd64::avx2::ApplyTwiddle384Complex64)(dst, twiddle);
  return true;
}
template <bool Inverse>
bool radix3Step384(Dst dst, Src src, Src, Dst) {
  copyIn(dst, src);
  (Inverse ? amd64::avx2::Radix3Butterflies384InverseComplex64
           : amd64::avx2::Radix3Butterflies384ForwardComplex64)(dst);
  return true;
}

template <typename T>
struct AlignmentCase {
  CodeletCase<T> codelet;
  bool portable = false;  // under a processor record without AVX2 and FMA

  friend std::ostream& operator<<(std::ostream& os, const AlignmentCase& c) { return os << c.codelet; }
};

template <typename T>
std::vector<AlignmentCase<T>> cases() {
  Init();
  std::vector<AlignmentCase<T>> out;
  for (CodeletCase<T>& c : ffttest::CasesFromRegistry(registry::Registry<T>())) {
    // The generic 384-point row runs the vector steps where it can, and its
    // portable path elsewhere.
    if (c.name == "dit384_mixed_generic") out.push_back({c, true});
    out.push_back({std::move(c)});
  }
  if constexpr (sizeof(T) == 4) {
    const auto add = [&](std::string name, int64_t n, fftypes::CodeletFunc<float> forward,
                         fftypes::CodeletFunc<float> inverse, registry::TwiddleSizeFunc size,
                         registry::PrepareTwiddleFunc<float> prepare) {
      out.push_back(
          {{std::move(name), n, forward, inverse, fftypes::SIMDAVX2, ffttest::SpanRule::SizeGeneric, size, prepare}});
    };
    add("radix4_by_index_64", 64, radix4ByIndex<false, false>, radix4ByIndex<true, false>, twiddleSizeRadix4AVX2,
        prepareTwiddleRadix4AVX2);
    add("radix4_by_index_128", 128, radix4ByIndex<false, false>, radix4ByIndex<true, false>, twiddleSizeRadix4AVX2,
        prepareTwiddleRadix4AVX2);
    add("radix4fused_by_index_128", 128, radix4ByIndex<false, true>, radix4ByIndex<true, true>, twiddleSizeRadix4AVX2,
        prepareTwiddleRadix4AVX2);
    // Tails 1, 2 and 4.
    for (int64_t n : {64, 128, 256}) {
      add("radix8ladder_by_index_" + std::to_string(n), n, radix8ByIndex<false>, radix8ByIndex<true>, twiddleSizeRadix8,
          prepareTwiddleRadix8Complex64);
    }
    add("twiddle384_step", 384, twiddle384<false>, twiddle384<true>, nullptr, nullptr);
    add("radix3_384_step", 384, radix3Step384<false>, radix3Step384<true>, nullptr, nullptr);
  }
  return out;
}

template <typename T>
void check(const AlignmentCase<T>& c) {
  cpu::Features portable = cpu::DetectFeatures();
  portable.HasAVX2 = portable.HasFMA = false;
  std::optional<ffttest::ScopedFeatures> forced;
  if (c.portable) forced.emplace(portable);
  ffttest::CheckElementAlignment(c.codelet);
}

class Alignment64 : public testing::TestWithParam<AlignmentCase<float>> {};
class Alignment128 : public testing::TestWithParam<AlignmentCase<double>> {};

TEST_P(Alignment64, LeastElementAlignmentGivesTheAlignedBits) { check(GetParam()); }
TEST_P(Alignment128, LeastElementAlignmentGivesTheAlignedBits) { check(GetParam()); }

template <typename T>
std::string caseName(const testing::TestParamInfo<AlignmentCase<T>>& info) {
  return info.param.codelet.name + (info.param.portable ? "_portable" : "");
}
INSTANTIATE_TEST_SUITE_P(Rows, Alignment64, testing::ValuesIn(cases<float>()), caseName<float>);
INSTANTIATE_TEST_SUITE_P(Rows, Alignment128, testing::ValuesIn(cases<double>()), caseName<double>);

}  // namespace
}  // namespace fft::kernels
