/*
 * Checks the basis table against known rows, structural properties and the cosine identity, then
 * uses it to test the conversion and the evaluator. Several expectations compare doubles exactly,
 * because the table holds integers and the chosen weights are exact binary fractions.
 */
#include "dsp/effects/chebyshev.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace dsp::effects {
namespace {

// These are evaluated while compiling, which also proves the table is usable as a constant.
static_assert(chebyshevPowerBasis[2][0] == -1 && chebyshevPowerBasis[2][2] == 2);
static_assert(chebyshevPowerBasis[24][24] == 8388608);

TEST(ChebyshevPowerBasis, KnownRows) {
  struct row {
    int n;
    // May stop short of the full row; columns beyond the list are not compared, as with row 24.
    std::vector<double> leading;
  };
  const row rows[] = {
      {0, {1}},
      {1, {0, 1}},
      {2, {-1, 0, 2}},
      {3, {0, -3, 0, 4}},
      {4, {1, 0, -8, 0, 8}},
      {24, {1, 0, -288}},
  };
  for (const row& r : rows) {
    for (size_t j = 0; j < r.leading.size(); ++j) {
      EXPECT_EQ(chebyshevPowerBasis[r.n][j], r.leading[j]) << "row " << r.n << " column " << j;
    }
  }
  EXPECT_EQ(chebyshevPowerBasis[24][24], 8388608.0);
}

TEST(ChebyshevPowerBasis, ShapeOfEveryRow) {
  double largest = 0;
  for (int n = 0; n < maxChebyshevPowerTerms; ++n) {
    double sum = 0;
    double alternating = 0;
    for (int j = 0; j < maxChebyshevPowerTerms; ++j) {
      const double v = chebyshevPowerBasis[n][j];
      // T_n contains powers of the same parity as n and none above n. The remainder can be -1 when
      // j is below n, so it is compared with 0 and not with 1.
      if (j > n || (j - n) % 2 != 0) {
        EXPECT_EQ(v, 0) << n << "," << j;
      }
      EXPECT_EQ(v, std::trunc(v));
      largest = std::max(largest, std::fabs(v));
      sum += v;
      alternating += (j % 2 ? -v : v);
    }
    // T_n(1) = 1 and T_n(-1) = (-1)^n.
    EXPECT_EQ(sum, 1) << n;
    EXPECT_EQ(alternating, n % 2 ? -1 : 1) << n;
    if (n > 0) {
      // The recurrence doubles the top coefficient at each step from T_1 = x, so row 24 ends in
      // 2^23 = 8388608.
      EXPECT_EQ(chebyshevPowerBasis[n][n], std::ldexp(1.0, n - 1)) << n;
    }
  }
  // Below 2^28 = 268435456 and far under the 2^53 limit up to which a double holds integers
  // exactly.
  EXPECT_EQ(largest, 199229440);
}

TEST(ChebyshevPowerBasis, RowsAreCosinesOfMultipleAngles) {
  for (int n = 0; n < maxChebyshevPowerTerms; ++n) {
    // Cut to the n + 1 meaningful coefficients, leaving out the zero tail.
    std::span<const double> row(chebyshevPowerBasis[n].data(), n + 1);
    for (double t = 0; t < std::numbers::pi; t += 0.37) {
      // T_n(cos t) equals cos(n t). The tolerance leaves room for cancellation: coefficients near
      // 2e8 with a relative rounding of about 2e-16 give errors around 4e-8.
      EXPECT_NEAR(EvaluatePowerPolynomial(row, std::cos(t)), std::cos(n * t), 1e-6)
          << "n " << n << " t " << t;
    }
  }
}

TEST(ChebyshevPowerCoefficients, Examples) {
  struct example {
    std::vector<double> weights;
    std::vector<double> want;
  };
  // The fifth case by hand: 0.5x + 0.25(4x^3 - 3x) = -0.25x + x^3. In the last one the constants
  // cancel: 0.5 + 0.5(2x^2 - 1) = x^2.
  const example examples[] = {
      {{0, 1}, {0, 1}},
      {{1}, {1}},
      {{0, 0, 1}, {-1, 0, 2}},
      {{0, 0, 0, 1}, {0, -3, 0, 4}},
      {{0, 0.5, 0, 0.25}, {0, -0.25, 0, 1}},
      {{0.5, 0, 0.5}, {0, 0, 1}},
  };
  for (const example& e : examples) {
    // Three spare elements hold 42, so a write past the number of weights would be noticed.
    std::vector<double> dst(e.weights.size() + 3, 42);
    ASSERT_FALSE(ChebyshevPowerCoefficients(dst, e.weights));
    for (size_t j = 0; j < e.want.size(); ++j) EXPECT_EQ(dst[j], e.want[j]) << j;
    for (size_t j = e.weights.size(); j < dst.size(); ++j) EXPECT_EQ(dst[j], 42) << j;
  }
}

TEST(ChebyshevPowerCoefficients, MatchesTheChebyshevSum) {
  std::vector<double> weights(maxChebyshevPowerTerms);
  // Gives nonzero weights of both signs at all 25 orders, so that the whole table takes part.
  for (size_t k = 0; k < weights.size(); ++k) weights[k] = std::sin(1.0 + 3.0 * k) / (k + 1);
  std::vector<double> coefficients(weights.size());
  ASSERT_FALSE(ChebyshevPowerCoefficients(coefficients, weights));
  for (double t = 0.05; t < std::numbers::pi; t += 0.3) {
    double want = 0;
    for (size_t k = 0; k < weights.size(); ++k) want += weights[k] * std::cos(k * t);
    EXPECT_NEAR(EvaluatePowerPolynomial(coefficients, std::cos(t)), want, 1e-6) << t;
  }
}

TEST(ChebyshevPowerCoefficients, ErrorsLeaveTheDestinationAlone) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> huge(maxChebyshevPowerTerms, 0);
  // The weight is finite and passes the first check, but times 8388608 it reaches about 8.4e309,
  // above the double maximum of about 1.8e308.
  huge[24] = 1e303;
  struct failure {
    const char* what;
    std::vector<double> weights;
    size_t dstSize;
    const errs::Error* want;
  };
  const failure failures[] = {
      {"no weights", {}, 4, &errChebyshevPowerLength},
      {"26 weights", std::vector<double>(26, 1), 30, &errChebyshevPowerLength},
      {"short destination", {0, 1, 0}, 2, &errChebyshevPowerLength},
      {"NaN weight", {0, nan}, 4, &errChebyshevPowerFinite},
      {"infinite weight", {0, 1, -inf}, 4, &errChebyshevPowerFinite},
      {"coefficient overflow", huge, 25, &errChebyshevPowerFinite},
  };
  for (const failure& f : failures) {
    std::vector<double> dst(f.dstSize, 42);
    const errs::Error err = ChebyshevPowerCoefficients(dst, f.weights);
    EXPECT_TRUE(err.Is(*f.want)) << f.what << ": " << err.Message();
    // Each failure must leave the 42s in place, including the overflow, which is found after the
    // sums are complete.
    for (double v : dst) EXPECT_EQ(v, 42) << f.what;
  }
  EXPECT_EQ(errChebyshevPowerLength.Message(),
            "Chebyshev transform requires 1 to 25 weights and a destination of at least that "
            "length");
  EXPECT_EQ(errChebyshevPowerFinite.Message(),
            "Chebyshev transform requires finite weights and coefficients");
}

TEST(EvaluatePowerPolynomial, HornerFromTheTop) {
  EXPECT_EQ(EvaluatePowerPolynomial({}, 3), 0);
  const std::vector<double> c = {1, -2, 3};  // 1 - 2x + 3x^2
  // Traced from the top: 3 * 2 - 2 = 4, then 4 * 2 + 1 = 9. For -1 the steps give -5 and then 6.
  EXPECT_EQ(EvaluatePowerPolynomial(c, 2), 9);
  EXPECT_EQ(EvaluatePowerPolynomial(c, -1), 6);
  // (1 + 2^-30)^2 - (1 + 2^-29) is 2^-60 when fused, 0 when the product is rounded first.
  const double a = 1 + std::ldexp(1.0, -30);
  const std::vector<double> r = {-(1 + std::ldexp(1.0, -29)), a};
  EXPECT_EQ(EvaluatePowerPolynomial(r, a), 0);
}

}  // namespace
}  // namespace dsp::effects
