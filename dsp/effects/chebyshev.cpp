/*
 * Converts Chebyshev weights to ordinary polynomial coefficients through a precomputed table, and
 * evaluates such polynomials.
 */
#include "dsp/effects/chebyshev.h"

#include <cmath>

namespace dsp::effects {

const errs::Error errChebyshevPowerLength = errs::New(
    "Chebyshev transform requires 1 to 25 weights and a destination of at least that length");
const errs::Error errChebyshevPowerFinite =
    errs::New("Chebyshev transform requires finite weights and coefficients");

errs::Error ChebyshevPowerCoefficients(std::span<double> dst, std::span<const double> weights) {
  const size_t m = weights.size();
  if (m == 0 || m > maxChebyshevPowerTerms || dst.size() < m) return errChebyshevPowerLength;

  // Sums build up here, so dst stays untouched until the final copy, after the last check.
  std::array<double, maxChebyshevPowerTerms> acc{};
  for (size_t k = 0; k < m; ++k) {
    const double w = weights[k];
    if (!std::isfinite(w)) return errChebyshevPowerFinite;
    if (w == 0) continue;
    const auto& row = chebyshevPowerBasis[k];
    // Row k has no terms above power k.
    for (size_t p = 0; p <= k; ++p) {
      const double product = row[p] * w;
      acc[p] = product + acc[p];
    }
  }
  for (size_t p = 0; p < m; ++p) {
    // Finite weights can still overflow: 1e303 times 8388608 exceeds the double range.
    if (!std::isfinite(acc[p])) return errChebyshevPowerFinite;
  }
  for (size_t p = 0; p < m; ++p) dst[p] = acc[p];
  return {};
}

double EvaluatePowerPolynomial(std::span<const double> coefficients, double x) {
  const size_t n = coefficients.size();
  if (n == 0) return 0;
  double s = coefficients[n - 1];
  // The test decrements i before the body, so the first index is n - 2 and a single coefficient
  // skips the loop.
  for (size_t i = n - 1; i-- > 0;) {
    const double product = s * x;
    s = product + coefficients[i];
  }
  return s;
}

}  // namespace dsp::effects
