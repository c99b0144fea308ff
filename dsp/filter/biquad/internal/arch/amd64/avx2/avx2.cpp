/*
 * Builds the shared biquad recurrence at four samples per loop step for AVX2 and files it in the
 * registry, where lookups can find it once Init has run.
 */
#include "dsp/filter/biquad/internal/arch/amd64/avx2/avx2.h"

#include "dsp/filter/biquad/internal/arch/section.h"

namespace dsp::filter::biquad::arch::amd64::avx2 {

namespace {

[[gnu::target("avx2")]] registry::BlockState processBlock(registry::Coefficients c, double d0,
                                                          double d1, std::span<double> buf) {
  return processSection<4>(c, d0, d1, buf.data(), buf.size());
}

constexpr registry::OpEntry entry{
    .Name = "avx2",
    .SIMDLevel = vectormath::cpu::SIMDAVX2,
    .Priority = 20,
    .ProcessBlock = processBlock,
};

}  // namespace

void Init() {
  // The static's initializer runs once, even with concurrent callers; the comma expression gives
  // it a value.
  static const bool registered = (registry::Global.Register(entry), true);
  (void)registered;
}

}  // namespace dsp::filter::biquad::arch::amd64::avx2
