/*
 * Turns a stored polyline into a stroke outline through a state machine that Vertex advances until
 * it has a point or an end of polygon to return. Caps and joins are computed one at a time into
 * outVertices_ and handed out singly, while prevStatus_ holds the state to resume once that buffer
 * is empty. An open line gives one polygon: cap, joins forward, cap, joins back. A closed one
 * gives two, the forward pass and the backward pass.
 */
#include "renderer/internal/vcgen/vcgen_stroke.h"

namespace vg::vcgen {

void VCGenStroke::AddVertex(double x, double y, basics::PathCommand cmd) {
  // New input makes the previous preparation stale, so the next PrepareSrc works on the polyline
  // again.
  status_ = Initial;
  if (basics::IsVertex(cmd)) {
    // The distance enters as 0; the sequence itself fills in the length that caps and joins divide
    // by.
    srcVertices_.Add(VertexDist{x, y, 0});
  } else if ((cmd & basics::PathCmdMask) == basics::PathCmdEndPoly) {
    closed_ = (cmd & basics::PathFlagsClose) != 0;
  }
}

void VCGenStroke::RemoveAll() {
  srcVertices_.RemoveAll();
  closed_ = false;
  status_ = Initial;
}

void VCGenStroke::PrepareSrc() {
  // Rewinding again must skip this block, or the path would be shortened a second time.
  if (status_ == Initial) {
    srcVertices_.Close(closed_);
    if (shorten_ > 0 && srcVertices_.Size() > 1) ShortenPath(srcVertices_, shorten_, closed_);
    // Checked last, because closing and shortening can both remove vertices. Fewer than three
    // cannot form a ring and are stroked as an open line.
    if (srcVertices_.Size() < 3) closed_ = false;
  }
  status_ = Ready;
  srcVertex_ = 0;
  outVertex_ = 0;
}

// Wraps around on a closed polyline and clamps to the first vertex on an open one; nextOf mirrors
// this at the other end.
const VertexDist& VCGenStroke::prevOf(int i) const {
  const int n = srcVertices_.Size();
  if (i > 0) return srcVertices_.At(i - 1);
  return srcVertices_.At(closed_ && n > 1 ? n - 1 : 0);
}

const VertexDist& VCGenStroke::nextOf(int i) const {
  const int n = srcVertices_.Size();
  if (i < n - 1) return srcVertices_.At(i + 1);
  return srcVertices_.At(closed_ && n > 1 ? 0 : n - 1);
}

basics::PathCommand VCGenStroke::Vertex(double* x, double* y) {
  basics::PathCommand cmd = basics::PathCmdLineTo;
  while (!basics::IsStop(cmd)) {
    const int n = srcVertices_.Size();
    switch (status_) {
      case Initial:
        PrepareSrc();
        break;

      case Ready:
        if (n < 2 + (closed_ ? 1 : 0)) {
          cmd = basics::PathCmdStop;
          break;
        }
        status_ = closed_ ? Outline1 : Cap1;
        // Kept in the local cmd while the loop computes the first cap or join, so the first point
        // goes out as a move-to.
        cmd = basics::PathCmdMoveTo;
        srcVertex_ = 0;
        outVertex_ = 0;
        break;

      case Cap1: {
        PodBVectorConsumer vc(&outVertices_);
        stroker_.CalcCap(vc, srcVertices_.At(0), srcVertices_.At(1), srcVertices_.At(0).Dist);
        // Vertex 0 has its cap, so joins start at vertex 1.
        srcVertex_ = 1;
        prevStatus_ = Outline1;
        status_ = OutVertices;
        outVertex_ = 0;
        break;
      }

      case Cap2: {
        PodBVectorConsumer vc(&outVertices_);
        // Looks from the last vertex back to its neighbour, so the cap faces outwards. The segment
        // length is stored with the earlier vertex, n - 2.
        stroker_.CalcCap(vc, srcVertices_.At(n - 1), srcVertices_.At(n - 2),
                         srcVertices_.At(n - 2).Dist);
        prevStatus_ = Outline2;
        status_ = OutVertices;
        outVertex_ = 0;
        break;
      }

      case Outline1:
        if (closed_) {
          if (srcVertex_ >= n) {
            prevStatus_ = CloseFirst;
            status_ = EndPoly1;
            break;
          }
        } else if (srcVertex_ >= n - 1) {
          status_ = Cap2;
          break;
        }
        {
          PodBVectorConsumer vc(&outVertices_);
          const VertexDist& prev = prevOf(srcVertex_);
          const VertexDist& curr = srcVertices_.At(srcVertex_);
          stroker_.CalcJoin(vc, prev, curr, nextOf(srcVertex_), prev.Dist, curr.Dist);
        }
        ++srcVertex_;
        prevStatus_ = Outline1;
        status_ = OutVertices;
        outVertex_ = 0;
        break;

      case CloseFirst:
        status_ = Outline2;
        // Makes the first point of the second contour a move-to. srcVertex_ still equals n, and
        // Outline2 decrements it before use.
        cmd = basics::PathCmdMoveTo;
        [[fallthrough]];

      case Outline2: {
        // A closed line goes down to vertex 0; an open one stops after vertex 1, since vertex 0
        // was covered by the first cap.
        if (srcVertex_ <= (closed_ ? 0 : 1)) {
          status_ = EndPoly2;
          prevStatus_ = Stop;
          break;
        }
        --srcVertex_;
        PodBVectorConsumer vc(&outVertices_);
        const VertexDist& prev = prevOf(srcVertex_);
        const VertexDist& curr = srcVertices_.At(srcVertex_);
        // Swapping the neighbours and their lengths reverses the direction, which puts the offset
        // on the other side of the line.
        stroker_.CalcJoin(vc, nextOf(srcVertex_), curr, prev, curr.Dist, prev.Dist);
        prevStatus_ = Outline2;
        status_ = OutVertices;
        outVertex_ = 0;
        break;
      }

      case OutVertices:
        if (outVertex_ >= outVertices_.Size()) {
          status_ = prevStatus_;
        } else {
          const PointD& p = outVertices_.At(outVertex_++);
          *x = p.X;
          *y = p.Y;
          return cmd;
        }
        break;

      case EndPoly1:
        status_ = prevStatus_;
        *x = 0;
        *y = 0;
        return basics::PathCmdEndPoly | basics::PathFlagsClose | basics::PathFlagsCCW;

      case EndPoly2:
        status_ = prevStatus_;
        *x = 0;
        *y = 0;
        // Also ends the single polygon of an open line.
        return basics::PathCmdEndPoly | basics::PathFlagsClose | basics::PathFlagsCW;

      case Stop:
        cmd = basics::PathCmdStop;
        break;
    }
  }
  *x = 0;
  *y = 0;
  return basics::PathCmdStop;
}

}  // namespace vg::vcgen
