/*
 * Builds the shared biquad recurrence at two samples per loop step for SSE2 and offers it through
 * the registry once Init has run.
 */
#include "dsp/filter/biquad/internal/arch/amd64/sse2/sse2.h"

#include "dsp/filter/biquad/internal/arch/section.h"

namespace dsp::filter::biquad::arch::amd64::sse2 {

namespace {

[[gnu::target("sse2")]] registry::BlockState processBlock(registry::Coefficients c, double d0,
                                                          double d1, std::span<double> buf) {
  // The template is always inlined, so its loop is compiled under this function's target.
  return processSection<2>(c, d0, d1, buf.data(), buf.size());
}

constexpr registry::OpEntry entry{
    .Name = "sse2",
    .SIMDLevel = vectormath::cpu::SIMDSSE2,
    .Priority = 10,
    .ProcessBlock = processBlock,
};

}  // namespace

void Init() {
  static const bool registered = (registry::Global.Register(entry), true);
  (void)registered;
}

}  // namespace dsp::filter::biquad::arch::amd64::sse2
