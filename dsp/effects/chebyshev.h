// Chebyshev polynomials of the first kind in the power basis: turning a set of
// harmonic levels into the coefficients of one ordinary polynomial, and
// evaluating that polynomial.
#pragma once

#include <array>
#include <span>

#include "pkg/errs/errors.h"

namespace dsp::effects {

// The most weights (orders 0 to 24) one conversion accepts.
inline constexpr int maxChebyshevPowerTerms = 25;

using chebyshevBasisTable =
    std::array<std::array<double, maxChebyshevPowerTerms>, maxChebyshevPowerTerms>;

namespace internal {
// T_0 = 1, T_1 = x, T_n = 2x T_(n-1) - T_(n-2); every entry is an integer of
// magnitude below 2^28, so the table is exact.
constexpr chebyshevBasisTable buildChebyshevPowerBasis() {
  chebyshevBasisTable t{};
  t[0][0] = 1;
  t[1][1] = 1;
  for (int n = 2; n < maxChebyshevPowerTerms; ++n) {
    for (int j = 0; j <= n - 1; ++j) t[n][j + 1] = 2 * t[n - 1][j];
    for (int j = 0; j <= n - 2; ++j) t[n][j] = t[n][j] - t[n - 2][j];
  }
  return t;
}
}  // namespace internal

// Row n holds the coefficients of T_n(x); column j the coefficient of x^j.
inline constexpr chebyshevBasisTable chebyshevPowerBasis = internal::buildChebyshevPowerBasis();

// "Chebyshev transform requires 1 to 25 weights and a destination of at least that length"
extern const errs::Error errChebyshevPowerLength;
// "Chebyshev transform requires finite weights and coefficients"
extern const errs::Error errChebyshevPowerFinite;

// Writes the power-basis coefficients of sum_k weights[k] T_k(x) into
// dst[0 .. len(weights)-1]. On error dst is not written at all. The sums run by
// increasing order k, within k by increasing power, each product and sum
// rounded separately; that order fixes the result to the last bit. Allocates
// nothing and may run on the audio thread.
errs::Error ChebyshevPowerCoefficients(std::span<double> dst, std::span<const double> weights);

// Horner's rule from the highest coefficient, each product and sum rounded to
// 64 bits (never fused); 0 for no coefficients.
double EvaluatePowerPolynomial(std::span<const double> coefficients, double x);

}  // namespace dsp::effects
