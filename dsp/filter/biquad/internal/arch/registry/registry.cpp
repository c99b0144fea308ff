/*
 * Defines the registry that the kernels' Init functions fill.
 */
#include "dsp/filter/biquad/internal/arch/registry/registry.h"

namespace dsp::filter::biquad::arch::registry {

constinit OpRegistry Global;

}  // namespace dsp::filter::biquad::arch::registry
