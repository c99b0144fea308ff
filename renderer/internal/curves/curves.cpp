/*
 * Implements both ways of flattening a Bezier curve. The incremental curves turn the polynomial
 * into forward differences in Init, after which each Vertex call costs a few additions. The
 * subdividing curves compute all their points in Init, halving the curve until a piece is flat
 * enough, and Vertex then only reads the list. In both cases Init must come before Vertex, and the
 * given end points are delivered exactly, without accumulated rounding.
 */
#include "renderer/internal/curves/curves.h"

#include <cmath>
#include <initializer_list>

#include "renderer/internal/basics/math.h"

namespace vg::curves {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A control point counts as off the chord above this distance measure.
constexpr double kCollinearityEpsilon = 1e-30;
// Below this the angle test is off.
constexpr double kAngleToleranceEpsilon = 0.01;

// The difference of two atan2 results can reach 2*pi; this folds it to the turn between the
// directions, 0 to pi. A difference of 1.5*pi becomes 0.5*pi.
double WrapAngle(double da) { return da >= kPi ? 2 * kPi - da : da; }

// A non-finite point fails every flatness test and would subdivide to the
// full recursion depth; such a curve is left as its chord.
bool AllFinite(std::initializer_list<double> v) {
  for (double x : v) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

// One step for every four scaled units of control polygon length, at least 4: a length of 100 at
// scale 1 gives 25 steps, a length of 8 gives 4. The cap keeps the cast to int in range.
int StepCount(double len, double scale) {
  auto n = static_cast<int>(std::min<uint32_t>(basics::URound(0.25 * len * scale), 1u << 30));
  return n < 4 ? 4 : n;
}

}  // namespace

void Curve3Inc::Init(double x1, double y1, double x2, double y2, double x3, double y3) {
  startX_ = x1;
  startY_ = y1;
  endX_ = x3;
  endY_ = y3;

  const double dx1 = x2 - x1;
  const double dy1 = y2 - y1;
  const double dx2 = x3 - x2;
  const double dy2 = y3 - y2;
  const double len = std::sqrt(dx1 * dx1 + dy1 * dy1) + std::sqrt(dx2 * dx2 + dy2 * dy2);
  numSteps_ = StepCount(len, scale_);

  // With d = x1 - 2*x2 + x3 the curve is x1 + 2t(x2 - x1) + t*t*d. Its first difference at step s
  // is 2s(x2 - x1) + s*s*d and its second is the constant 2*s*s*d. For x = 0, 8, 0 and 4 steps
  // these are 3 and -2, giving 0, 3, 4, 3, 0.
  const double s = 1.0 / numSteps_;
  const double s2 = s * s;
  const double tmpx = (x1 - x2 * 2.0 + x3) * s2;
  const double tmpy = (y1 - y2 * 2.0 + y3) * s2;

  fx_ = savedFx_ = x1;
  fy_ = savedFy_ = y1;
  dfx_ = savedDfx_ = tmpx + (x2 - x1) * (2.0 * s);
  dfy_ = savedDfy_ = tmpy + (y2 - y1) * (2.0 * s);
  ddfx_ = tmpx * 2.0;
  ddfy_ = tmpy * 2.0;
  step_ = numSteps_;
}

void Curve4Inc::Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
  startX_ = x1;
  startY_ = y1;
  endX_ = x4;
  endY_ = y4;

  const double len = basics::CalcDistance(x1, y1, x2, y2) + basics::CalcDistance(x2, y2, x3, y3) +
                     basics::CalcDistance(x3, y3, x4, y4);
  numSteps_ = StepCount(len, scale_);

  // The cubic needs a third difference, constant at 6*s*s*s times the t cubed coefficient (tmp2).
  // The second difference therefore changes at each step and, unlike in the quadratic, needs a
  // saved copy for Rewind.
  const double s = 1.0 / numSteps_;
  const double s2 = s * s;
  const double s3 = s2 * s;
  const double pre1 = 3.0 * s;
  const double pre2 = 3.0 * s2;
  const double pre4 = 6.0 * s2;
  const double pre5 = 6.0 * s3;

  const double tmp1x = x1 - x2 * 2.0 + x3;
  const double tmp1y = y1 - y2 * 2.0 + y3;
  const double tmp2x = (x2 - x3) * 3.0 - x1 + x4;
  const double tmp2y = (y2 - y3) * 3.0 - y1 + y4;

  fx_ = savedFx_ = x1;
  fy_ = savedFy_ = y1;
  dfx_ = savedDfx_ = (x2 - x1) * pre1 + tmp1x * pre2 + tmp2x * s3;
  dfy_ = savedDfy_ = (y2 - y1) * pre1 + tmp1y * pre2 + tmp2y * s3;
  ddfx_ = savedDdfx_ = tmp1x * pre4 + tmp2x * pre5;
  ddfy_ = savedDdfy_ = tmp1y * pre4 + tmp2y * pre5;
  dddfx_ = tmp2x * pre5;
  dddfy_ = tmp2y * pre5;
  step_ = numSteps_;
}

template <int Degree>
void CurveIncStepper<Degree>::Rewind(unsigned /*pathID*/) {
  // No curve has been set since Reset, so stay exhausted; a step of 0 would otherwise pass for a
  // start point.
  if (numSteps_ == 0) {
    step_ = -1;
    return;
  }
  step_ = numSteps_;
  fx_ = savedFx_;
  fy_ = savedFy_;
  dfx_ = savedDfx_;
  dfy_ = savedDfy_;
  // The quadratic's second difference never changes while stepping, so there is nothing to
  // restore.
  if constexpr (Degree == 3) {
    ddfx_ = savedDdfx_;
    ddfy_ = savedDdfy_;
  }
}

// The start, numSteps - 1 stepped points and the exact end.
template <int Degree>
basics::PathCommand CurveIncStepper<Degree>::Vertex(double* x, double* y) {
  if (step_ < 0) {
    *x = 0;
    *y = 0;
    return basics::PathCmdStop;
  }
  // The counter gives numSteps + 1 points: with 4 steps, 4 is the start, 3 to 1 are stepped points
  // and 0 is the end.
  if (step_ == numSteps_) {
    *x = startX_;
    *y = startY_;
    --step_;
    return basics::PathCmdMoveTo;
  }
  if (step_ == 0) {
    *x = endX_;
    *y = endY_;
    --step_;
    return basics::PathCmdLineTo;
  }
  // The order matters: each value must take in the next difference before that difference is
  // itself advanced.
  fx_ += dfx_;
  fy_ += dfy_;
  dfx_ += ddfx_;
  dfy_ += ddfy_;
  if constexpr (Degree == 3) {
    ddfx_ += dddfx_;
    ddfy_ += dddfy_;
  }
  *x = fx_;
  *y = fy_;
  --step_;
  return basics::PathCmdLineTo;
}

// The stepper's Rewind and Vertex are defined in this source file, so each degree in use must be
// instantiated here.
template class CurveIncStepper<2>;
template class CurveIncStepper<3>;

namespace {

// Hands out the point at *count and advances it. At the end of the list the count stays put, so
// further calls keep answering stop.
basics::PathCommand DeliverPoint(const array::PodBVector<PointD>& points, int* count, double* x,
                                 double* y) {
  if (*count >= points.Size()) {
    *x = 0;
    *y = 0;
    return basics::PathCmdStop;
  }
  const PointD& p = points.At(*count);
  *x = p.X;
  *y = p.Y;
  return (*count)++ == 0 ? basics::PathCmdMoveTo : basics::PathCmdLineTo;
}

}  // namespace

void Curve3Div::Init(double x1, double y1, double x2, double y2, double x3, double y3) {
  points_.RemoveAll();
  // Half a unit at scale 1; scale 2 halves it to 0.25, so the squared tolerance drops from 0.25 to
  // 0.0625.
  const double tol = 0.5 / approximationScale_;
  distanceToleranceSquare_ = tol * tol;
  points_.Add(PointD{x1, y1});
  // The recursion adds interior points only; the two ends are added around it, so the list holds
  // at least two points.
  if (AllFinite({x1, y1, x2, y2, x3, y3})) recursiveBezier(x1, y1, x2, y2, x3, y3, 0);
  points_.Add(PointD{x3, y3});
  count_ = 0;
}

basics::PathCommand Curve3Div::Vertex(double* x, double* y) {
  return DeliverPoint(points_, &count_, x, y);
}

void Curve3Div::recursiveBezier(double x1, double y1, double x2, double y2, double x3, double y3,
                                int level) {
  // Stops without adding a point; the neighbouring points then span this piece.
  if (level > CurveRecursionLimit) return;

  const double x12 = (x1 + x2) * 0.5;
  const double y12 = (y1 + y2) * 0.5;
  const double x23 = (x2 + x3) * 0.5;
  const double y23 = (y2 + y3) * 0.5;
  const double x123 = (x12 + x23) * 0.5;
  const double y123 = (y12 + y23) * 0.5;

  double dx = x3 - x1;
  double dy = y3 - y1;
  // Twice the area of the control triangle, which is the distance of p2 from the chord times the
  // chord length.
  double d = std::fabs((x2 - x3) * dy - (y2 - y3) * dx);

  if (d > kCollinearityEpsilon) {
    // Both sides carry the squared chord length, which saves a root and a division. For (0,0),
    // (5,0.4), (10,0) at scale 1, d is 4 and 16 <= 25 passes; with p2 at height 1, 100 > 25 and
    // the curve is split.
    if (d * d <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
      if (angleTolerance_ < kAngleToleranceEpsilon) {
        points_.Add(PointD{x123, y123});
        return;
      }
      // Being close to the chord is not enough when an angle tolerance is set: the turn at p2 must
      // be small too.
      double da = std::fabs(std::atan2(y3 - y2, x3 - x2) - std::atan2(y2 - y1, x2 - x1));
      da = WrapAngle(da);
      if (da < angleTolerance_) {
        points_.Add(PointD{x123, y123});
        return;
      }
    }
  } else {
    // All three points lie on one line, or the ends coincide and there is no chord to measure
    // from.
    double e;
    const double da = dx * dx + dy * dy;
    if (da == 0) {
      e = basics::CalcSqDistance(x1, y1, x2, y2);
    } else {
      // Position of p2 along the chord, 0 at p1 and 1 at p3. Outside that range the curve may run
      // past an end, so the overshoot is measured from the nearer end.
      const double t = ((x2 - x1) * dx + (y2 - y1) * dy) / da;
      if (t > 0 && t < 1) return;  // the chord covers the curve
      e = t <= 0 ? basics::CalcSqDistance(x2, y2, x1, y1) : basics::CalcSqDistance(x2, y2, x3, y3);
    }
    if (e < distanceToleranceSquare_) {
      points_.Add(PointD{x2, y2});
      return;
    }
  }

  // Left half before right half keeps the points in curve order. Both halves share the midpoint of
  // the curve, which is not added here.
  recursiveBezier(x1, y1, x12, y12, x123, y123, level + 1);
  recursiveBezier(x123, y123, x23, y23, x3, y3, level + 1);
}

void Curve4Div::Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
  points_.RemoveAll();
  const double tol = 0.5 / approximationScale_;
  distanceToleranceSquare_ = tol * tol;
  points_.Add(PointD{x1, y1});
  if (AllFinite({x1, y1, x2, y2, x3, y3, x4, y4})) {
    recursiveBezier(x1, y1, x2, y2, x3, y3, x4, y4, 0);
  }
  points_.Add(PointD{x4, y4});
  count_ = 0;
}

basics::PathCommand Curve4Div::Vertex(double* x, double* y) {
  return DeliverPoint(points_, &count_, x, y);
}

void Curve4Div::recursiveBezier(double x1, double y1, double x2, double y2, double x3, double y3,
                                double x4, double y4, int level) {
  if (level > CurveRecursionLimit) return;

  const double x12 = (x1 + x2) * 0.5;
  const double y12 = (y1 + y2) * 0.5;
  const double x23 = (x2 + x3) * 0.5;
  const double y23 = (y2 + y3) * 0.5;
  const double x34 = (x3 + x4) * 0.5;
  const double y34 = (y3 + y4) * 0.5;
  const double x123 = (x12 + x23) * 0.5;
  const double y123 = (y12 + y23) * 0.5;
  const double x234 = (x23 + x34) * 0.5;
  const double y234 = (y23 + y34) * 0.5;
  const double x1234 = (x123 + x234) * 0.5;
  const double y1234 = (y123 + y234) * 0.5;

  const double dx = x4 - x1;
  const double dy = y4 - y1;
  // As in the quadratic, each value is a distance from the chord times the chord length.
  double d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
  double d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
  // Bit 2 stands for p2 and bit 1 for p3, so the switch covers the four combinations.
  const int offChord = (d2 > kCollinearityEpsilon ? 2 : 0) + (d3 > kCollinearityEpsilon ? 1 : 0);
  double da1 = 0;
  double da2 = 0;

  switch (offChord) {
    case 0: {
      double k = dx * dx + dy * dy;
      if (k == 0) {
        d2 = basics::CalcSqDistance(x1, y1, x2, y2);
        d3 = basics::CalcSqDistance(x4, y4, x3, y3);
      } else {
        k = 1 / k;
        da1 = x2 - x1;
        da2 = y2 - y1;
        // da1 and da2 serve as plain vector components here, not angles; d2 and d3 become
        // positions along the chord, 0 at p1 and 1 at p4.
        d2 = k * (da1 * dx + da2 * dy);
        da1 = x3 - x1;
        da2 = y3 - y1;
        d3 = k * (da1 * dx + da2 * dy);
        if (d2 > 0 && d2 < 1 && d3 > 0 && d3 < 1) return;  // the chord covers the curve
        // From here d2 and d3 change meaning from positions to squared distances from the nearest
        // point of the chord.
        if (d2 <= 0) d2 = basics::CalcSqDistance(x2, y2, x1, y1);
        else if (d2 >= 1) d2 = basics::CalcSqDistance(x2, y2, x4, y4);
        else d2 = basics::CalcSqDistance(x2, y2, x1 + d2 * dx, y1 + d2 * dy);

        if (d3 <= 0) d3 = basics::CalcSqDistance(x3, y3, x1, y1);
        else if (d3 >= 1) d3 = basics::CalcSqDistance(x3, y3, x4, y4);
        else d3 = basics::CalcSqDistance(x3, y3, x1 + d3 * dx, y1 + d3 * dy);
      }
      // Testing the larger distance covers both control points, and only the farther one is added.
      if (d2 > d3) {
        if (d2 < distanceToleranceSquare_) {
          points_.Add(PointD{x2, y2});
          return;
        }
      } else if (d3 < distanceToleranceSquare_) {
        points_.Add(PointD{x3, y3});
        return;
      }
      break;
    }

    case 1:  // only p3 off the chord
      if (d3 * d3 <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
        if (angleTolerance_ < kAngleToleranceEpsilon) {
          points_.Add(PointD{x23, y23});
          return;
        }
        // With p2 on the chord, the turn at p3 is the one that counts.
        da1 = WrapAngle(std::fabs(std::atan2(y4 - y3, x4 - x3) - std::atan2(y3 - y2, x3 - x2)));
        if (da1 < angleTolerance_) {
          points_.Add(PointD{x2, y2});
          points_.Add(PointD{x3, y3});
          return;
        }
        // A turn sharper than the limit is taken as a cusp: its control point is added as the tip
        // and the splitting ends.
        if (cuspLimit_ != 0.0 && da1 > cuspLimit_) {
          points_.Add(PointD{x3, y3});
          return;
        }
      }
      break;

    case 2:  // only p2 off the chord
      if (d2 * d2 <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
        if (angleTolerance_ < kAngleToleranceEpsilon) {
          points_.Add(PointD{x23, y23});
          return;
        }
        da1 = WrapAngle(std::fabs(std::atan2(y3 - y2, x3 - x2) - std::atan2(y2 - y1, x2 - x1)));
        if (da1 < angleTolerance_) {
          points_.Add(PointD{x2, y2});
          points_.Add(PointD{x3, y3});
          return;
        }
        if (cuspLimit_ != 0.0 && da1 > cuspLimit_) {
          points_.Add(PointD{x2, y2});
          return;
        }
      }
      break;

    case 3:  // both off the chord
      // The distances are summed, so two moderate deviations can force a split that either alone
      // would not.
      if ((d2 + d3) * (d2 + d3) <= distanceToleranceSquare_ * (dx * dx + dy * dy)) {
        if (angleTolerance_ < kAngleToleranceEpsilon) {
          points_.Add(PointD{x23, y23});
          return;
        }
        // The direction of the middle leg is shared by the turns at p2 and p3, whose sum is held
        // against the tolerance.
        const double k = std::atan2(y3 - y2, x3 - x2);
        da1 = WrapAngle(std::fabs(k - std::atan2(y2 - y1, x2 - x1)));
        da2 = WrapAngle(std::fabs(std::atan2(y4 - y3, x4 - x3) - k));
        if (da1 + da2 < angleTolerance_) {
          points_.Add(PointD{x23, y23});
          return;
        }
        if (cuspLimit_ != 0.0) {
          if (da1 > cuspLimit_) {
            points_.Add(PointD{x2, y2});
            return;
          }
          if (da2 > cuspLimit_) {
            points_.Add(PointD{x3, y3});
            return;
          }
        }
      }
      break;
  }

  // Reached when no case accepted the piece; the depth limit bounds the splitting even if the
  // tests never pass.
  recursiveBezier(x1, y1, x12, y12, x123, y123, x1234, y1234, level + 1);
  recursiveBezier(x1234, y1234, x234, y234, x34, y34, x4, y4, level + 1);
}

}  // namespace vg::curves
