// Stroke parameters and the geometry of one cap or one join, written as
// points into a vertex consumer.
#pragma once

#include <cmath>

#include "renderer/internal/basics/basics.h"
#include "renderer/internal/basics/math.h"
#include "renderer/internal/vcgen/vertex_dist.h"

namespace vg::vcgen {

// A butt cap ends flush with the end point, a square cap runs half a width past it, and a round
// cap adds a half circle.
enum LineCap : int {
  ButtCap = 0,
  SquareCap = 1,
  RoundCap = 2,
};

// The three miter kinds differ only where the miter limit is exceeded: MiterJoin cuts the tip off,
// MiterJoinRevert falls back to a bevel and MiterJoinRound to an arc.
enum LineJoin : int {
  MiterJoin = 0,
  MiterJoinRevert = 1,
  RoundJoin = 2,
  BevelJoin = 3,
  MiterJoinRound = 4,
};

// Used on the side the path turns towards, where the offset lines cross.
enum InnerJoin : int {
  InnerBevel = 0,
  InnerMiter = 1,
  InnerJag = 2,
  InnerRound = 3,
};

// CalcCap and CalcJoin leave the parameters unchanged and empty the consumer before adding points,
// so one consumer can be reused. Both divide by the segment lengths they are given, which must not
// be zero.
class MathStroke {
 public:
  // w is the full line width; the stroke keeps half of it, signed. A zero
  // width counts as positive.
  void SetWidth(double w) {
    // The four fields change together: SetWidth(10) gives a half width of 5 and an epsilon of 5 /
    // 1024. A negative width puts the offsets on the opposite side.
    width_ = w * 0.5;
    widthAbs_ = std::fabs(width_);
    widthSign_ = width_ < 0 ? -1 : 1;
    widthEps_ = width_ / 1024.0;
  }
  double Width() const { return width_ * 2.0; }

  void SetLineCap(LineCap lc) { lineCap_ = lc; }
  void SetLineJoin(LineJoin lj) { lineJoin_ = lj; }
  void SetInnerJoin(InnerJoin ij) { innerJoin_ = ij; }
  LineCap GetLineCap() const { return lineCap_; }
  LineJoin GetLineJoin() const { return lineJoin_; }
  InnerJoin GetInnerJoin() const { return innerJoin_; }

  void SetMiterLimit(double ml) { miterLimit_ = ml; }
  void SetInnerMiterLimit(double ml) { innerMiterLimit_ = ml; }
  double MiterLimit() const { return miterLimit_; }
  double InnerMiterLimit() const { return innerMiterLimit_; }

  // Larger values make arcs finer, since arcStep allows a deviation of 0.125 / scale.
  void SetApproximationScale(double as) { approxScale_ = as; }
  double ApproximationScale() const { return approxScale_; }

  // The cap polygon at v0 of the segment v0 -> v1 of length len.
  template <basics::VertexConsumer VC>
  void CalcCap(VC& vc, const VertexDist& v0, const VertexDist& v1, double len) const {
    vc.RemoveAll();
    // The differences are swapped on purpose: (dx1, -dy1) is the segment direction turned by a
    // right angle. For (0, 0) -> (10, 0) and half width 0.5 it is (0, -0.5), so a butt cap gives
    // (0, 0.5) and (0, -0.5).
    double dx1 = (v1.Y - v0.Y) / len;
    double dy1 = (v1.X - v0.X) / len;
    dx1 *= width_;
    dy1 *= width_;

    if (lineCap_ != RoundCap) {
      double dx2 = 0;
      double dy2 = 0;
      if (lineCap_ == SquareCap) {
        // This is half a width along the segment; subtracting it moves both points back behind v0.
        // The sign factor cancels a negative width, which would otherwise pull the cap inwards.
        dx2 = dy1 * widthSign_;
        dy2 = dx1 * widthSign_;
      }
      vc.Add(v0.X - dx1 - dx2, v0.Y + dy1 - dy2);
      vc.Add(v0.X + dx1 - dx2, v0.Y - dy1 - dy2);
      return;
    }

    // n inner points split the half circle into n + 1 equal steps, and both end points are added
    // from the exact offsets. With half width 5 and scale 1 the step is about 0.443, so n is 7 and
    // da is kPi / 8.
    const int n = arcSteps(kPi);
    const double da = kPi / (n + 1);
    vc.Add(v0.X - dx1, v0.Y + dy1);
    if (widthSign_ > 0) {
      double a = std::atan2(dy1, -dx1) + da;
      for (int i = 0; i < n; ++i) {
        vc.Add(v0.X + std::cos(a) * width_, v0.Y + std::sin(a) * width_);
        a += da;
      }
    } else {
      // Multiplying by a negative width_ turns a point by half a circle, so the angle starts from
      // the opposite offset and runs backwards.
      double a = std::atan2(-dy1, dx1) - da;
      for (int i = 0; i < n; ++i) {
        vc.Add(v0.X + std::cos(a) * width_, v0.Y + std::sin(a) * width_);
        a -= da;
      }
    }
    vc.Add(v0.X + dx1, v0.Y - dy1);
  }

  // The join polygon at v1 between v0 -> v1 (length len1) and v1 -> v2
  // (length len2).
  template <basics::VertexConsumer VC>
  void CalcJoin(VC& vc, const VertexDist& v0, const VertexDist& v1, const VertexDist& v2,
                double len1, double len2) const {
    // As in CalcCap, v1 + (dx1, -dy1) and v1 + (dx2, -dy2) are the ends of the two offset segments
    // at the corner.
    const double dx1 = width_ * (v1.Y - v0.Y) / len1;
    const double dy1 = width_ * (v1.X - v0.X) / len1;
    const double dx2 = width_ * (v2.Y - v1.Y) / len2;
    const double dy2 = width_ * (v2.X - v1.X) / len2;
    vc.RemoveAll();

    const double cp = basics::CrossProduct(v0.X, v0.Y, v1.X, v1.Y, v2.X, v2.Y);
    // The turn is inner when it bends towards the offset side, which flips with the sign of the
    // width. A zero product, straight on or doubling back, is handled as an outer join.
    if (cp != 0 && (cp > 0) == (width_ > 0)) {
      // Inner join.
      double limit = (len1 < len2 ? len1 : len2) / widthAbs_;
      if (limit < innerMiterLimit_) limit = innerMiterLimit_;
      switch (innerJoin_) {
        case InnerMiter:
          // The final 0 stands in for dbevel, which the MiterJoinRevert fallback does not read.
          calcMiter(vc, v0, v1, v2, dx1, dy1, dx2, dy2, MiterJoinRevert, limit, 0);
          break;
        case InnerJag:
        case InnerRound: {
          // Squared distance between the two offset points. If it is below both squared leg
          // lengths the miter is tried; otherwise the outline is led through v1.
          const double c = (dx1 - dx2) * (dx1 - dx2) + (dy1 - dy2) * (dy1 - dy2);
          if (c < len1 * len1 && c < len2 * len2) {
            calcMiter(vc, v0, v1, v2, dx1, dy1, dx2, dy2, MiterJoinRevert, limit, 0);
          } else {
            vc.Add(v1.X + dx1, v1.Y - dy1);
            if (innerJoin_ == InnerRound) {
              vc.Add(v1.X, v1.Y);
              // Runs from the second offset back to the first; the points after it return through
              // v1 to the second offset.
              calcArc(vc, v1.X, v1.Y, dx2, -dy2, dx1, -dy1);
            }
            vc.Add(v1.X, v1.Y);
            vc.Add(v1.X + dx2, v1.Y - dy2);
          }
          break;
        }
        default:
          vc.Add(v1.X + dx1, v1.Y - dy1);
          vc.Add(v1.X + dx2, v1.Y - dy2);
          break;
      }
      return;
    }

    // Outer join.
    const double hx = (dx1 + dx2) * 0.5;
    const double hy = (dy1 + dy2) * 0.5;
    // Distance from v1 to the middle of the bevel edge. It equals the half width when the path
    // goes straight on and shrinks as the turn sharpens.
    const double dbevel = std::sqrt(hx * hx + hy * hy);
    if (lineJoin_ == RoundJoin || lineJoin_ == BevelJoin) {
      // No visible bevel: one point where the offset lines meet.
      if (approxScale_ * (widthAbs_ - dbevel) < widthEps_) {
        auto p = basics::CalcIntersection(v0.X + dx1, v0.Y - dy1, v1.X + dx1, v1.Y - dy1,
                                          v1.X + dx2, v1.Y - dy2, v2.X + dx2, v2.Y - dy2);
        if (p) {
          vc.Add(p->X, p->Y);
        } else {
          vc.Add(v1.X + dx1, v1.Y - dy1);
        }
        return;
      }
    }

    switch (lineJoin_) {
      case MiterJoin:
      case MiterJoinRevert:
      case MiterJoinRound:
        calcMiter(vc, v0, v1, v2, dx1, dy1, dx2, dy2, lineJoin_, miterLimit_, dbevel);
        break;
      case RoundJoin:
        calcArc(vc, v1.X, v1.Y, dx1, -dy1, dx2, -dy2);
        break;
      default:
        vc.Add(v1.X + dx1, v1.Y - dy1);
        vc.Add(v1.X + dx2, v1.Y - dy2);
        break;
    }
  }

 private:
  static constexpr double kPi = 3.14159265358979323846;

  // The angle between two arc points.
  double arcStep() const {
    // Equals 2 * acos(r / (r + 0.125 / scale)), so wider lines and larger scales take smaller
    // steps.
    return 2.0 * (kPi / 2.0 - std::asin(widthAbs_ / (widthAbs_ + 0.125 / approxScale_)));
  }
  // Points strictly inside an arc of the given sweep.
  int arcSteps(double sweep) const { return basics::TruncSaturate<int>(sweep / arcStep()); }

  template <basics::VertexConsumer VC>
  void calcArc(VC& vc, double x, double y, double dx1, double dy1, double dx2,
               double dy2) const {
    // The sign factor makes the angles fit points computed as cos(a) * width_ with a signed
    // width_.
    double a1 = std::atan2(dy1 * widthSign_, dx1 * widthSign_);
    double a2 = std::atan2(dy2 * widthSign_, dx2 * widthSign_);
    vc.Add(x + dx1, y + dy1);
    if (widthSign_ > 0) {
      // Keeps the sweep from turning negative across the half-circle break of atan2: from 3 to -3,
      // the end becomes 3.283 and the sweep 0.283.
      if (a1 > a2) a2 += 2 * kPi;
      const int n = arcSteps(a2 - a1);
      const double da = (a2 - a1) / (n + 1);
      a1 += da;
      for (int i = 0; i < n; ++i) {
        vc.Add(x + std::cos(a1) * width_, y + std::sin(a1) * width_);
        a1 += da;
      }
    } else {
      if (a1 < a2) a2 -= 2 * kPi;
      const int n = arcSteps(a1 - a2);
      const double da = (a1 - a2) / (n + 1);
      a1 -= da;
      for (int i = 0; i < n; ++i) {
        vc.Add(x + std::cos(a1) * width_, y + std::sin(a1) * width_);
        a1 -= da;
      }
    }
    vc.Add(x + dx2, y + dy2);
  }

  template <basics::VertexConsumer VC>
  void calcMiter(VC& vc, const VertexDist& v0, const VertexDist& v1, const VertexDist& v2,
                 double dx1, double dy1, double dx2, double dy2, LineJoin lj, double mlimit,
                 double dbevel) const {
    double xi = v1.X;
    double yi = v1.Y;
    double di = 1;
    // The limit is a distance from v1. At half width 1 and limit 4, a right angle puts the tip at
    // 1.414, so the single point is kept.
    const double lim = widthAbs_ * mlimit;
    bool exceeded = true;
    bool intersectionFailed = true;

    auto p = basics::CalcIntersection(v0.X + dx1, v0.Y - dy1, v1.X + dx1, v1.Y - dy1,
                                      v1.X + dx2, v1.Y - dy2, v2.X + dx2, v2.Y - dy2);
    if (p) {
      xi = p->X;
      yi = p->Y;
      di = basics::CalcDistance(v1.X, v1.Y, xi, yi);
      if (di <= lim) {
        vc.Add(xi, yi);
        exceeded = false;
      }
      intersectionFailed = false;
    } else {
      // Parallel offset lines: when the path goes straight on, one point.
      const double x2 = v1.X + dx1;
      const double y2 = v1.Y - dy1;
      // The offset point lies on the same side of both segments when the path goes straight on.
      // When it doubles back the sides differ and the limit handling below takes over.
      if ((basics::CrossProduct(v0.X, v0.Y, v1.X, v1.Y, x2, y2) < 0.0) ==
          (basics::CrossProduct(v1.X, v1.Y, v2.X, v2.Y, x2, y2) < 0.0)) {
        vc.Add(v1.X + dx1, v1.Y - dy1);
        exceeded = false;
      }
    }

    if (!exceeded) return;
    switch (lj) {
      case MiterJoinRevert:
        vc.Add(v1.X + dx1, v1.Y - dy1);
        vc.Add(v1.X + dx2, v1.Y - dy2);
        break;
      case MiterJoinRound:
        calcArc(vc, v1.X, v1.Y, dx1, -dy1, dx2, -dy2);
        break;
      default:
        if (intersectionFailed) {
          // The path doubles back, so there is no tip to cut. Both sides are extended past v1 by
          // mlimit half widths, which gives a squared end.
          const double m = mlimit * widthSign_;
          vc.Add(v1.X + dx1 + dy1 * m, v1.Y - dy1 + dx1 * m);
          vc.Add(v1.X + dx2 - dy2 * m, v1.Y - dy2 - dx2 * m);
        } else {
          const double x1 = v1.X + dx1;
          const double y1 = v1.Y - dy1;
          const double x2 = v1.X + dx2;
          const double y2 = v1.Y - dy2;
          // Slides both bevel corners towards the tip until the middle of the cut is lim away from
          // v1. With half width 1, limit 4, dbevel 0.2 and a tip at 5, k is 3.8 / 4.8, about 0.79.
          const double k = (lim - dbevel) / (di - dbevel);
          vc.Add(x1 + (xi - x1) * k, y1 + (yi - y1) * k);
          vc.Add(x2 + (xi - x2) * k, y2 + (yi - y2) * k);
        }
        break;
    }
  }

  // Signed half width; the defaults match SetWidth(1).
  double width_ = 0.5;
  double widthAbs_ = 0.5;
  double widthEps_ = 0.5 / 1024.0;
  int widthSign_ = 1;
  double miterLimit_ = 4.0;
  double innerMiterLimit_ = 1.01;
  double approxScale_ = 1.0;
  LineCap lineCap_ = ButtCap;
  LineJoin lineJoin_ = MiterJoin;
  InnerJoin innerJoin_ = InnerMiter;
};

}  // namespace vg::vcgen
