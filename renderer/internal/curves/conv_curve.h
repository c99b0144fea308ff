// The vertex-source stage that flattens the curve commands of its source, so
// that the stages after it see polylines only.
#pragma once

#include "renderer/internal/basics/path_command.h"
#include "renderer/internal/conv/vertex_source.h"
#include "renderer/internal/curves/curves.h"

namespace vg::curves {

// Pulls commands from a source and replaces each curve command with the line-tos of its flattened
// form, passing other commands through. Vertex first drains whichever curve still holds points and
// asks the source again only when both are exhausted. The last delivered point is remembered,
// because a curve command carries its control and end points but not its start. Call Rewind before
// reading a path, so that no points or position remain from an earlier one. The source is not
// owned and must outlive its use here.
template <conv::VertexSource Source>
class ConvCurve {
 public:
  explicit ConvCurve(Source& source) : source_(&source) {}

  // Curve points still pending from the old source are delivered first unless Rewind is called.
  void Attach(Source& source) { source_ = &source; }

  // Read when a curve is initialised, so a curve already being drained keeps its points.
  void SetApproximationScale(double s) {
    curve3_.SetApproximationScale(s);
    curve4_.SetApproximationScale(s);
  }
  double ApproximationScale() const { return curve4_.Subdivision().ApproximationScale(); }

  void SetApproximationMethod(CurveApproximationMethod m) {
    curve3_.SetApproximationMethod(m);
    curve4_.SetApproximationMethod(m);
  }
  void SetAngleTolerance(double a) {
    curve3_.Subdivision().SetAngleTolerance(a);
    curve4_.Subdivision().SetAngleTolerance(a);
  }
  double AngleTolerance() const { return curve4_.Subdivision().AngleTolerance(); }
  // Only the cubic subdivision has a cusp test, so the quadratic gets nothing here.
  void SetCuspLimit(double v) { curve4_.Subdivision().SetCuspLimit(v); }
  double CuspLimit() const { return curve4_.Subdivision().CuspLimit(); }

  void Rewind(unsigned pathID) {
    source_->Rewind(pathID);
    lastX_ = 0;
    lastY_ = 0;
    curve3_.Reset();
    curve4_.Reset();
  }

  basics::PathCommand Vertex(double* x, double* y) {
    basics::PathCommand cmd = curve3_.Vertex(x, y);
    if (!basics::IsStop(cmd)) return Deliver(cmd, x, y);
    cmd = curve4_.Vertex(x, y);
    if (!basics::IsStop(cmd)) return Deliver(cmd, x, y);
    return Next(x, y);
  }

 private:
  // A point of the curve being drained.
  basics::PathCommand Deliver(basics::PathCommand cmd, const double* x, const double* y) {
    lastX_ = *x;
    lastY_ = *y;
    return cmd == basics::PathCmdMoveTo ? basics::PathCmdMoveTo : basics::PathCmdLineTo;
  }

  basics::PathCommand Next(double* x, double* y) {
    basics::PathCommand cmd = source_->Vertex(x, y);
    if (cmd == basics::PathCmdCurve3) {
      double ex = 0, ey = 0;
      // A quadratic arrives as two records, control point then end point; the command of the
      // second is not looked at.
      source_->Vertex(&ex, &ey);
      curve3_.Init(lastX_, lastY_, *x, *y, ex, ey);
      curve3_.Vertex(x, y);  // the move-to at the start point
      // Overwrites the start, which was already delivered as the previous vertex, with the first
      // flattened point. A curve holds at least its start and end, so this point exists.
      curve3_.Vertex(x, y);
      lastX_ = *x;
      lastY_ = *y;
      return basics::PathCmdLineTo;
    }
    if (cmd == basics::PathCmdCurve4) {
      double c2x = 0, c2y = 0, ex = 0, ey = 0;
      source_->Vertex(&c2x, &c2y);
      source_->Vertex(&ex, &ey);
      curve4_.Init(lastX_, lastY_, *x, *y, c2x, c2y, ex, ey);
      curve4_.Vertex(x, y);
      curve4_.Vertex(x, y);
      lastX_ = *x;
      lastY_ = *y;
      return basics::PathCmdLineTo;
    }
    // Stop and end-of-polygon records leave the remembered position alone, since their coordinates
    // are not a point of the path.
    if (basics::IsVertex(cmd)) {
      lastX_ = *x;
      lastY_ = *y;
    }
    return cmd;
  }

  Source* source_;
  double lastX_ = 0;
  double lastY_ = 0;
  Curve3 curve3_;
  Curve4 curve4_;
};

}  // namespace vg::curves
