/*
 * Checks the affine matrix against known results for composition, mapping one parallelogram to
 * another, inversion, scaling and reset. Matrices are compared coefficient by coefficient through
 * ExpectMatrix, or by moving points, which Transform changes in place. Comparisons are exact where
 * the sample numbers allow it and use a small tolerance elsewhere.
 */
#include "renderer/internal/transform/trans_affine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vg::transform {
namespace {

// With the default tolerance of 0 the coefficients must be equal.
void ExpectMatrix(const TransAffine& m, const TransAffine& want, double tol = 0) {
  EXPECT_NEAR(m.SX, want.SX, tol);
  EXPECT_NEAR(m.SHY, want.SHY, tol);
  EXPECT_NEAR(m.SHX, want.SHX, tol);
  EXPECT_NEAR(m.SY, want.SY, tol);
  EXPECT_NEAR(m.TX, want.TX, tol);
  EXPECT_NEAR(m.TY, want.TY, tol);
}

TEST(TransAffine, MultiplyAppliesTheReceiverFirst) {
  TransAffine m(1, 0, 0, 1, 10, 0);
  // The shift comes first, then the scale: x = (1 + 10) * 2 = 22. The other order would give 1 * 2
  // + 10 = 12.
  m.Multiply(TransAffine(2, 0, 0, 2, 0, 0));
  double x = 1, y = 1;
  m.Transform(&x, &y);
  EXPECT_EQ(x, 22);
  EXPECT_EQ(y, 2);
}

TEST(TransAffine, MultiplyMatchesTransformingTwice) {
  const TransAffine a(1.5, 0.25, -0.75, 2, 3, -4);
  const TransAffine b(0.5, -1, 2, 0.125, -7, 9);
  TransAffine ab = a;
  ab.Multiply(b);
  double x = 3, y = -5;
  ab.Transform(&x, &y);
  double u = 3, v = -5;
  a.Transform(&u, &v);
  b.Transform(&u, &v);
  EXPECT_DOUBLE_EQ(x, u);
  EXPECT_DOUBLE_EQ(y, v);

  TransAffine sq = a;
  sq.Multiply(sq);  // with itself
  TransAffine want = a;
  // The temporary copy keeps the operand fixed while the receiver is written, which gives the
  // result the aliased call has to match.
  want.Multiply(TransAffine(a));
  ExpectMatrix(sq, want);
}

TEST(TransAffine, ParlToParl) {
  // The source edges are unit vectors, so the destination edges (2, 0) and (0, 3) become the
  // scales and its first corner the translation.
  const auto m = NewTransAffineParlToParl({0, 0, 1, 0, 0, 1}, {10, 20, 12, 20, 10, 23});
  ExpectMatrix(m, TransAffine(2, 0, 0, 3, 10, 20));

  // Corner i of a skewed source lands on corner i of the destination.
  const std::array<double, 6> src = {1, 2, 5, 3, 2, 7};
  const std::array<double, 6> dst = {-4, 0, 8, 1, 3, 9};
  const auto k = NewTransAffineParlToParl(src, dst);
  for (int i = 0; i < 3; ++i) {
    double x = src[2 * i], y = src[2 * i + 1];
    k.Transform(&x, &y);
    EXPECT_NEAR(x, dst[2 * i], 1e-12) << i;
    EXPECT_NEAR(y, dst[2 * i + 1], 1e-12) << i;
  }
}

TEST(TransAffine, InvertAndBack) {
  TransAffine s(2, 0, 0, 4, 0, 0);
  s.Invert();
  ExpectMatrix(s, TransAffine(0.5, 0, 0, 0.25, 0, 0));

  const TransAffine start(1.5, 0.25, -0.75, 2, 3, -4);
  TransAffine m = start;
  m.Invert().Invert();
  ExpectMatrix(m, start, 1e-12);

  TransAffine inv = start;
  inv.Invert();
  double x = 7, y = -2;
  start.Transform(&x, &y);
  inv.Transform(&x, &y);
  EXPECT_NEAR(x, 7, 1e-12);
  EXPECT_NEAR(y, -2, 1e-12);
}

TEST(TransAffine, SingularInverseIsNonFiniteWithoutError) {
  TransAffine z(0, 0, 0, 0, 0, 0);
  // The determinant is 0, so its reciprocal is not finite and spoils the coefficients multiplied
  // by it.
  z.Invert();
  EXPECT_FALSE(std::isfinite(z.SX));
  EXPECT_FALSE(std::isfinite(z.SY));
}

TEST(TransAffine, ScaleResetAndScaling) {
  TransAffine m(1, 0, 0, 1, 10, 10);
  // Scaling acts after the existing translation, so (10, 10) becomes (5, 20).
  m.ScaleXY(0.5, 2);
  ExpectMatrix(m, TransAffine(0.5, 0, 0, 2, 5, 20));
  m = TransAffine(3, 4, 0, 2, 1, 1);
  double sx, sy;
  // sy combines the second and fourth coefficients: sqrt(4 * 4 + 2 * 2) = sqrt(20).
  m.GetScalingAbs(&sx, &sy);
  EXPECT_EQ(sx, 3);
  EXPECT_EQ(sy, std::sqrt(20.0));
  m.Reset();
  ExpectMatrix(m, TransAffine());
  EXPECT_EQ(TransAffine(2, 0, 0, 4, 0, 0).DeterminantReciprocal(), 0.125);
}

}  // namespace
}  // namespace vg::transform
