// The stroke stage of a vertex pipeline: a generic adaptor that feeds each
// sub-path of its source to a vertex generator and delivers what the
// generator makes of it, paired with the stroke generator.
#pragma once

#include "renderer/internal/basics/path_command.h"
#include "renderer/internal/conv/vertex_source.h"
#include "renderer/internal/vcgen/vcgen_stroke.h"

namespace vg::vcgen {

// Markers that record nothing.
struct NullMarkers {
  // The empty bodies let the adaptor call its markers unconditionally.
  void RemoveAll() {}
  void AddVertex(double, double, basics::PathCommand) {}
  void PrepareSrc() {}
  void Rewind(unsigned) {}
  basics::PathCommand Vertex(double* x, double* y) {
    *x = 0;
    *y = 0;
    return basics::PathCmdStop;
  }
};

// Initial fetches the first vertex, Accumulate fills the generator with one sub-path, and Generate
// drains it before going back to Accumulate.
enum AdaptorStatus : int {
  StatusInitial = 0,
  StatusAccumulate = 1,
  StatusGenerate = 2,
};

// The source is held by pointer and must outlive the adaptor. A sub-path's end is noticed only
// when the next move-to has been read, so that point is kept in startX_ and startY_ for the
// following round.
template <conv::VertexSource Source, typename Generator, typename Markers = NullMarkers>
class ConvAdaptorVCGen {
 public:
  explicit ConvAdaptorVCGen(Source& source) : source_(&source) {}

  // Leaves the status and the recorded start point alone, so call Rewind before reading from the
  // new source.
  void Attach(Source& source) { source_ = &source; }
  Generator& GetGenerator() { return generator_; }
  const Generator& GetGenerator() const { return generator_; }
  Markers& GetMarkers() { return markers_; }

  void Rewind(unsigned pathID) {
    source_->Rewind(pathID);
    status_ = StatusInitial;
  }

  // Loops until the generator yields a vertex or the source is used up. x and y also serve as
  // scratch space while the source is read.
  basics::PathCommand Vertex(double* x, double* y) {
    for (;;) {
      switch (status_) {
        case StatusInitial:
          // Markers are cleared once per rewind and gather points across sub-paths, while
          // accumulate clears the generator for each sub-path.
          markers_.RemoveAll();
          lastCmd_ = source_->Vertex(&startX_, &startY_);
          status_ = StatusAccumulate;
          [[fallthrough]];

        case StatusAccumulate:
          // The status stays at Accumulate here, so further calls return stop again until Rewind.
          if (basics::IsStop(lastCmd_)) {
            *x = 0;
            *y = 0;
            return basics::PathCmdStop;
          }
          accumulate(x, y);
          // Must follow the filling, because rewinding is what makes the generator prepare its new
          // input.
          generator_.Rewind(0);
          status_ = StatusGenerate;
          [[fallthrough]];

        case StatusGenerate: {
          const basics::PathCommand cmd = generator_.Vertex(x, y);
          // A stop from the generator ends one sub-path, not the whole path, so it is held back
          // and the next sub-path is tried.
          if (!basics::IsStop(cmd)) return cmd;
          status_ = StatusAccumulate;
          break;
        }
      }
    }
  }

 private:
  // Feeds one sub-path, from the recorded start point up to the next move-to,
  // end of polygon or stop.
  void accumulate(double* x, double* y) {
    generator_.RemoveAll();
    // The start point enters as a move-to whatever command the source gave it.
    generator_.AddVertex(startX_, startY_, basics::PathCmdMoveTo);
    markers_.AddVertex(startX_, startY_, basics::PathCmdMoveTo);
    for (;;) {
      const basics::PathCommand cmd = source_->Vertex(x, y);
      if (basics::IsVertex(cmd)) {
        lastCmd_ = cmd;
        if ((cmd & basics::PathCmdMask) == basics::PathCmdMoveTo) {
          // This point belongs to the next sub-path; it is saved because the source will not
          // deliver it again.
          startX_ = *x;
          startY_ = *y;
          return;
        }
        generator_.AddVertex(*x, *y, cmd);
        markers_.AddVertex(*x, *y, basics::PathCmdLineTo);
      } else if (basics::IsStop(cmd)) {
        // The points gathered so far are still generated; Vertex reports the stop on its next
        // round.
        lastCmd_ = basics::PathCmdStop;
        return;
      } else if ((cmd & basics::PathCmdMask) == basics::PathCmdEndPoly) {
        // The start point stays as it was. If a move-to or stop follows, the next round holds that
        // one point and VCGenStroke yields nothing for it; a line-to would continue from the old
        // start.
        generator_.AddVertex(*x, *y, cmd);
        return;
      }
    }
  }

  Source* source_;
  Generator generator_;
  Markers markers_;
  AdaptorStatus status_ = StatusInitial;
  basics::PathCommand lastCmd_ = basics::PathCmdStop;
  double startX_ = 0;
  double startY_ = 0;
};

// Setters write straight through to the generator, and caps and joins are computed lazily during
// Vertex. Set the parameters before reading, or one outline may mix old and new values.
template <conv::VertexSource Source>
class ConvStroke {
 public:
  explicit ConvStroke(Source& source) : adaptor_(source) {}

  void Attach(Source& source) { adaptor_.Attach(source); }

  void SetWidth(double w) { strokeGen().SetWidth(w); }
  double Width() const { return adaptor_.GetGenerator().Width(); }
  void SetLineCap(LineCap lc) { strokeGen().SetLineCap(lc); }
  void SetLineJoin(LineJoin lj) { strokeGen().SetLineJoin(lj); }
  void SetInnerJoin(InnerJoin ij) { strokeGen().SetInnerJoin(ij); }
  void SetMiterLimit(double ml) { strokeGen().SetMiterLimit(ml); }
  void SetInnerMiterLimit(double ml) { strokeGen().SetInnerMiterLimit(ml); }
  void SetApproximationScale(double as) { strokeGen().SetApproximationScale(as); }
  double ApproximationScale() const { return adaptor_.GetGenerator().ApproximationScale(); }
  // Read when a sub-path is prepared, so a change in the middle of one takes effect from the next.
  void SetShorten(double s) { strokeGen().SetShorten(s); }

  const VCGenStroke& Generator() const { return adaptor_.GetGenerator(); }

  void Rewind(unsigned pathID) { adaptor_.Rewind(pathID); }
  basics::PathCommand Vertex(double* x, double* y) { return adaptor_.Vertex(x, y); }

 private:
  VCGenStroke& strokeGen() { return adaptor_.GetGenerator(); }

  ConvAdaptorVCGen<Source, VCGenStroke, NullMarkers> adaptor_;
};

}  // namespace vg::vcgen
