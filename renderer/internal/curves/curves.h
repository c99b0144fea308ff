// Flattening of quadratic and cubic Bezier curves into polylines, by an
// incremental forward-difference stepper or by recursive subdivision.
// A flattened curve is delivered as move-to at its start, line-tos up to and
// including its end, then stop.
#pragma once

#include <cstdint>

#include "renderer/internal/array/pod_bvector.h"
#include "renderer/internal/basics/basics.h"
#include "renderer/internal/basics/path_command.h"

namespace vg::curves {

// Declares the flattening curves and the choice between their two methods. A curve is loaded with
// Init, read with Vertex until stop, and can be read again after Rewind without being recomputed.
// Curve3 and Curve4 hold one object of each method and send Init, Rewind and Vertex to the
// selected one, so the method should be chosen before Init. Scale and tolerances are likewise read
// while Init runs, and changing them later does not alter a curve already loaded.
enum CurveApproximationMethod : unsigned {
  CurveInc = 0,
  CurveDiv = 1,
};

// Levels 0 to 32 are examined; a call at level 33 returns at once.
inline constexpr int CurveRecursionLimit = 32;

// The forward-difference stepper of the incremental curves, over the degree
// of the curve (2 or 3). `step` counts down from numSteps; -1 is exhausted.
template <int Degree>
class CurveIncStepper {
 public:
  // Zero steps marks the absence of a curve, so even a later Rewind leaves the stepper answering
  // stop.
  void Reset() {
    numSteps_ = 0;
    step_ = -1;
  }
  void SetApproximationScale(double s) { scale_ = s; }
  double ApproximationScale() const { return scale_; }
  void Rewind(unsigned pathID);
  basics::PathCommand Vertex(double* x, double* y);

 protected:
  int numSteps_ = 0;
  int step_ = -1;
  double scale_ = 1.0;
  // Kept apart from the stepped values so that the ends come out exactly as given.
  double startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
  // Current point and its first and second differences, advanced by each stepped Vertex call.
  double fx_ = 0, fy_ = 0, dfx_ = 0, dfy_ = 0, ddfx_ = 0, ddfy_ = 0;
  // Values as Init left them, from which Rewind restarts.
  double savedFx_ = 0, savedFy_ = 0, savedDfx_ = 0, savedDfy_ = 0;
  // Cubics only.
  double dddfx_ = 0, dddfy_ = 0, savedDdfx_ = 0, savedDdfy_ = 0;
};

class Curve3Inc : public CurveIncStepper<2> {
 public:
  void Init(double x1, double y1, double x2, double y2, double x3, double y3);
};

class Curve4Inc : public CurveIncStepper<3> {
 public:
  void Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
            double y4);
};

using PointD = basics::Point<double>;

// Holds the whole polyline of a quadratic in a list, so Rewind only resets an index. Before the
// first Init the list is empty and Vertex answers stop.
class Curve3Div {
 public:
  void Reset() {
    points_.RemoveAll();
    count_ = 0;
  }
  void Init(double x1, double y1, double x2, double y2, double x3, double y3);
  void SetApproximationScale(double s) { approximationScale_ = s; }
  double ApproximationScale() const { return approximationScale_; }
  // Radians; below 0.01 the angle test is off.
  void SetAngleTolerance(double a) { angleTolerance_ = a; }
  double AngleTolerance() const { return angleTolerance_; }
  void Rewind(unsigned /*pathID*/) { count_ = 0; }
  basics::PathCommand Vertex(double* x, double* y);

 private:
  void recursiveBezier(double x1, double y1, double x2, double y2, double x3, double y3,
                       int level);

  double approximationScale_ = 1.0;
  double angleTolerance_ = 0.0;
  // Derived from the scale at each Init: the square of 0.5 / scale.
  double distanceToleranceSquare_ = 0.0;
  // Index of the next point to deliver.
  int count_ = 0;
  array::PodBVector<PointD> points_;
};

// Cubic counterpart of Curve3Div, with an added cusp limit.
class Curve4Div {
 public:
  void Reset() {
    points_.RemoveAll();
    count_ = 0;
  }
  void Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
            double y4);
  void SetApproximationScale(double s) { approximationScale_ = s; }
  double ApproximationScale() const { return approximationScale_; }
  // In radians; a value under 0.01 leaves the distance test to decide alone.
  void SetAngleTolerance(double a) { angleTolerance_ = a; }
  double AngleTolerance() const { return angleTolerance_; }
  // 0 switches the cusp test off.
  void SetCuspLimit(double v) { cuspLimit_ = v; }
  double CuspLimit() const { return cuspLimit_; }
  void Rewind(unsigned /*pathID*/) { count_ = 0; }
  basics::PathCommand Vertex(double* x, double* y);

 private:
  void recursiveBezier(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4, int level);

  double approximationScale_ = 1.0;
  double angleTolerance_ = 0.0;
  // Turn in radians above which a control point is treated as the tip of a cusp.
  double cuspLimit_ = 0.0;
  double distanceToleranceSquare_ = 0.0;
  int count_ = 0;
  array::PodBVector<PointD> points_;
};

// Owns both approximators and forwards to the one the method selects.
template <typename Inc, typename Div>
class CurveSelector {
 public:
  // Clears both approximators, so that changing the method afterwards cannot bring back points of
  // an earlier curve.
  void Reset() {
    inc_.Reset();
    div_.Reset();
  }
  // Does not carry a loaded curve across: the other approximator answers with whatever it held
  // before.
  void SetApproximationMethod(CurveApproximationMethod m) { method_ = m; }
  CurveApproximationMethod ApproximationMethod() const { return method_; }
  // Both receive the scale, so it still holds after a change of method.
  void SetApproximationScale(double s) {
    inc_.SetApproximationScale(s);
    div_.SetApproximationScale(s);
  }
  void Rewind(unsigned pathID) {
    // Any value other than CurveInc selects subdivision.
    if (method_ != CurveInc) div_.Rewind(pathID); else inc_.Rewind(pathID);
  }
  basics::PathCommand Vertex(double* x, double* y) {
    return method_ != CurveInc ? div_.Vertex(x, y) : inc_.Vertex(x, y);
  }

  // Options that one method alone has, such as the angle tolerance, are reached through these
  // accessors.
  Inc& Incremental() { return inc_; }
  Div& Subdivision() { return div_; }
  const Inc& Incremental() const { return inc_; }
  const Div& Subdivision() const { return div_; }

 protected:
  CurveApproximationMethod method_ = CurveDiv;
  Inc inc_;
  Div div_;
};

// Adds only Init, because the number of control points differs between the degrees.
class Curve3 : public CurveSelector<Curve3Inc, Curve3Div> {
 public:
  void Init(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (method_ != CurveInc) div_.Init(x1, y1, x2, y2, x3, y3);
    else inc_.Init(x1, y1, x2, y2, x3, y3);
  }
};

class Curve4 : public CurveSelector<Curve4Inc, Curve4Div> {
 public:
  void Init(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
            double y4) {
    // Only the selected approximator is loaded; the other keeps its earlier state.
    if (method_ != CurveInc) div_.Init(x1, y1, x2, y2, x3, y3, x4, y4);
    else inc_.Init(x1, y1, x2, y2, x3, y3, x4, y4);
  }
};

}  // namespace vg::curves
