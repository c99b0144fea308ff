/*
 * Provides the biquad kernel of the lowest level, built from the shared recurrence and filed in
 * the registry by Init.
 */
#include "dsp/filter/biquad/internal/arch/generic/generic.h"

#include "dsp/filter/biquad/internal/arch/section.h"

namespace dsp::filter::biquad::arch::generic {

namespace {

// Without a target attribute, this uses only the instructions the build enables by default.
registry::BlockState processBlock(registry::Coefficients c, double d0, double d1,
                                  std::span<double> buf) {
  return processSection<2>(c, d0, d1, buf.data(), buf.size());
}

constexpr registry::OpEntry entry{
    .Name = "generic",
    .SIMDLevel = vectormath::cpu::SIMDGeneric,
    .Priority = 0,
    .ProcessBlock = processBlock,
};

}  // namespace

void Init() {
  static const bool registered = (registry::Global.Register(entry), true);
  (void)registered;
}

}  // namespace dsp::filter::biquad::arch::generic
