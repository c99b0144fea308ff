// The biquad kernels' one recurrence, unrolled by U samples per loop step;
// each level's kernel instantiates it under its own target attribute. The
// unrolled steps keep the per-sample order, so U changes only speed.
#pragma once

#include <cstddef>

#include "dsp/filter/biquad/internal/arch/registry/registry.h"

namespace dsp::filter::biquad::arch {

template <int U>
[[gnu::always_inline]] inline registry::BlockState processSection(registry::Coefficients c,
                                                                  double d0, double d1, double* buf,
                                                                  size_t n) {
  auto step = [&](double& sample) {
    const double x = sample;
    const double y = x * c.B0 + d0;
    const double feed = x * c.B1 - y * c.A1;
    d0 = feed + d1;
    d1 = x * c.B2 - y * c.A2;
    sample = y;
  };
  size_t i = 0;
  for (; i + U <= n; i += U) {
    for (int u = 0; u < U; ++u) step(buf[i + u]);
  }
  for (; i < n; ++i) step(buf[i]);
  return {d0, d1};
}

}  // namespace dsp::filter::biquad::arch
