/*
 * Intersects two lines by solving for a position along the first, and evaluates Bessel functions
 * by repeating a downward recurrence until two results agree.
 */
#include "renderer/internal/basics/math.h"

#include <algorithm>
#include <cmath>

namespace vg::basics {

std::optional<Point<double>> CalcIntersection(double ax, double ay, double bx, double by,
                                              double cx, double cy, double dx, double dy) {
  const double den = (dy - cy) * (bx - ax) - (dx - cx) * (by - ay);
  if (std::fabs(den) < 1e-30) return std::nullopt;
  // Position along AB: 0 is A, 1 is B, and values outside 0..1 lie beyond the segment.
  const double r = ((ay - cy) * (dx - cx) - (ax - cx) * (dy - cy)) / den;
  return Point<double>{ax + r * (bx - ax), ay + r * (by - ay)};
}

double BesselJ(double x, int n) {
  if (n < 0) return 0;
  constexpr double kEps = 1e-6;
  const double ax = std::fabs(x);
  if (ax <= kEps) return n == 0 ? 1 : 0;
  // The starting order grows with |x|; without a finite x the recurrence
  // would never end.
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return 0;

  int m1 = TruncSaturate<int>(ax) + 6;
  if (ax > 5) m1 = TruncSaturate<int>(std::fabs(1.4 * x + 60 / x));
  int m2 = TruncSaturate<int>(2.0 + n + 0.25 * ax);
  // For x = 10, n = 1 this is max(20, 5) = 20.
  m2 = std::max(m1, m2);

  double b = 0;
  double b1 = 0;
  for (;;) {
    double c3 = 0;
    // An arbitrary tiny seed; dividing by c4, the sum J0 + 2(J2 + J4 + ...) that should equal 1,
    // removes its scale.
    double c2 = 1e-30;
    double c4 = 0;
    int m8 = (m2 & 1) ? 1 : -1;
    const int imax = m2 - 2;
    for (int i = 1; i <= imax; ++i) {
      const double c6 = 2 * (m2 - i) * c2 / x - c3;
      c3 = c2;
      c2 = c6;
      if (m2 - i - 1 == n) b = c6;
      m8 = -m8;
      if (m8 > 0) c4 += 2 * c6;
    }
    const double c6 = 2 * c2 / x - c3;
    if (n == 0) b = c6;
    c4 += c6;
    b /= c4;
    if (std::fabs(b - b1) < kEps) return b;
    b1 = b;
    m2 += 3;
  }
}

}  // namespace vg::basics
