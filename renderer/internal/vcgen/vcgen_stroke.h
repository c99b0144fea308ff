// The stroke generator: walks a polyline forward and back and emits the
// outline of a line of the stroker's width, with caps at open ends and joins
// at the vertices.
#pragma once

#include "renderer/internal/array/pod_bvector.h"
#include "renderer/internal/basics/path_command.h"
#include "renderer/internal/vcgen/math_stroke.h"
#include "renderer/internal/vcgen/vertex_dist.h"

namespace vg::vcgen {

enum Status : int {
  Initial = 0,
  Ready = 1,
  Cap1 = 2,
  Cap2 = 3,
  Outline1 = 4,
  CloseFirst = 5,
  Outline2 = 6,
  OutVertices = 7,
  EndPoly1 = 8,
  EndPoly2 = 9,
  Stop = 10,
};

class VCGenStroke {
 public:
  // Vertex input: vertex commands extend the polyline, an end of polygon
  // records its close flag. The next Rewind prepares the new polyline.
  void AddVertex(double x, double y, basics::PathCommand cmd);
  void RemoveAll();
  // Closes and shortens a freshly filled polyline once; restarts the walk.
  void PrepareSrc();
  void Rewind(unsigned /*pathID*/) { PrepareSrc(); }
  basics::PathCommand Vertex(double* x, double* y);

  void SetWidth(double w) { stroker_.SetWidth(w); }
  double Width() const { return stroker_.Width(); }
  void SetLineCap(LineCap lc) { stroker_.SetLineCap(lc); }
  void SetLineJoin(LineJoin lj) { stroker_.SetLineJoin(lj); }
  void SetInnerJoin(InnerJoin ij) { stroker_.SetInnerJoin(ij); }
  void SetMiterLimit(double ml) { stroker_.SetMiterLimit(ml); }
  void SetInnerMiterLimit(double ml) { stroker_.SetInnerMiterLimit(ml); }
  void SetApproximationScale(double as) { stroker_.SetApproximationScale(as); }
  double ApproximationScale() const { return stroker_.ApproximationScale(); }
  void SetShorten(double s) { shorten_ = s; }
  double Shorten() const { return shorten_; }

  const MathStroke& Stroker() const { return stroker_; }

 private:
  const VertexDist& prevOf(int i) const;
  const VertexDist& nextOf(int i) const;

  MathStroke stroker_;
  VertexDistSequence srcVertices_;
  array::PodBVector<PointD> outVertices_;
  double shorten_ = 0;
  bool closed_ = false;
  Status status_ = Initial;
  Status prevStatus_ = Initial;
  int srcVertex_ = 0;
  int outVertex_ = 0;
};

}  // namespace vg::vcgen
