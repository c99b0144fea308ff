// The per-sample loop of the waveshaper: every input sample goes through one
// power-basis polynomial and a gain. Several instruction-set kernels run the
// loop; all of them give the same bits as the scalar reference.
#pragma once

#include <cstddef>
#include <span>

namespace dsp::effects {

// out[k] = float(P(double(in[k])) * volume) for k < n, where P(x) is evaluated
// by Horner's rule from coefficients[terms-1] down, each product and sum
// rounded to 64 bits (never fused). terms >= 1. `in` and `out` may be the same
// buffer but must not overlap otherwise.
using ShaperFunc = void (*)(const double* coefficients, size_t terms, double volume,
                            const float* in, float* out, size_t n);

struct ShaperKernel {
  const char* name;  // "scalar", "sse2", "avx2", "avx512f"
  ShaperFunc shape;
};

// The kernels this machine and its operating system can run, the scalar
// reference first and the widest last.
std::span<const ShaperKernel> AvailableShaperKernels();

// The widest available kernel, chosen once per process.
const ShaperKernel& ChosenShaperKernel();

// Shapes min(in.size(), out.size()) samples with the chosen kernel. No
// coefficients make the polynomial 0. Allocates nothing and takes no lock
// after the first call.
void ShapeSamples(std::span<const double> coefficients, double volume,
                  std::span<const float> in, std::span<float> out);

// The same with the scalar reference loop.
void ShapeSamplesScalar(std::span<const double> coefficients, double volume,
                        std::span<const float> in, std::span<float> out);

}  // namespace dsp::effects
