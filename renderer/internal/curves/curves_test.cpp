/*
 * Checks the flattening of quadratic and cubic curves into line vertices, both by the classes that
 * step along a curve and by those that subdivide it, and the converter that does this inside a
 * stream of path commands. Each test drains a vertex source into a list of records whose last
 * entry is the stop, so the final point sits one place before the end. The expected shape comes
 * from an independent evaluation of the curve, against which the polyline's distance is measured.
 */
#include "renderer/internal/curves/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "renderer/internal/conv/vertex_records_testing.h"
#include "renderer/internal/curves/conv_curve.h"
#include "renderer/internal/path/path_base.h"

namespace vg::curves {
namespace {

using basics::PathCommand;

using conv::testing::Drain;
using conv::testing::Rec;

// A vertex source over a fixed list of records.
class ListSource {
 public:
  explicit ListSource(std::vector<Rec> recs) : recs_(std::move(recs)) {}
  // The id is used directly as the index of the next record, so 0 replays the list from its start.
  void Rewind(unsigned id) { i_ = id; }
  PathCommand Vertex(double* x, double* y) {
    // The index does not move past the end, so further calls keep returning the same stop record.
    if (i_ >= recs_.size()) {
      *x = *y = 0;
      return basics::PathCmdStop;
    }
    *x = recs_[i_].x;
    *y = recs_[i_].y;
    return recs_[i_++].cmd;
  }

 private:
  std::vector<Rec> recs_;
  size_t i_ = 0;
};

TEST(ConvCurve, PathWithoutCurvesPassesUnchanged) {
  path::PathStorageStl path;
  path.MoveTo(1, 2);
  path.LineTo(5, 2);
  path.LineTo(5, 7);
  path.LineTo(1, 7);
  path.ClosePolygon(0);
  path::PathStorageStlVertexSourceAdapter adapter(path);
  ConvCurve<path::PathStorageStlVertexSourceAdapter> conv(adapter);
  conv.Rewind(0);
  // The commands are written as raw numbers: 1 is a move, 2 a line, 0x48 the end of a polygon with
  // the close flag, 0 the stop.
  const std::vector<Rec> want = {{1, 2, 1}, {5, 2, 2}, {5, 7, 2}, {1, 7, 2}, {0, 0, 0x48}, {0, 0, 0}};
  EXPECT_EQ(Drain(conv), want);
  // One more call after the stop must yield the stop again rather than start the path over.
  Rec again{};
  again.cmd = conv.Vertex(&again.x, &again.y);
  EXPECT_EQ(again, (Rec{0, 0, 0}));
}

TEST(Curve3Inc, StraightCurveSteps) {
  Curve3Inc c;
  c.Init(0, 0, 50, 0, 100, 0);
  auto pts = Drain(c);
  ASSERT_EQ(pts.size(), 27u);  // 26 points and stop
  EXPECT_EQ(pts[0], (Rec{0, 0, basics::PathCmdMoveTo}));
  // With the control point halfway between the ends, x is 100t. The 25 steps are therefore 4 units
  // each: index 24 is at 96 and index 25 at 100.
  for (int i = 1; i < 25; ++i) {
    EXPECT_NEAR(pts[i].x, 4.0 * i, 1e-9) << i;
    EXPECT_EQ(pts[i].cmd, basics::PathCmdLineTo);
  }
  // Compared exactly, unlike the inner points: the end must carry no rounding left over from the
  // steps.
  EXPECT_EQ(pts[25], (Rec{100, 0, basics::PathCmdLineTo}));
  // Rewind replays the same points.
  c.Rewind(0);
  EXPECT_EQ(Drain(c), pts);
}

TEST(CurveInc, ShortCurvesUseFourSteps) {
  Curve3Inc q;
  q.Init(0, 0, 1, 1, 2, 0);
  // Four steps make five points, and the stop is the sixth record.
  EXPECT_EQ(Drain(q).size(), 6u);
  Curve4Inc c;
  c.Init(0, 0, 1, 1, 2, 1, 3, 0);
  auto pts = Drain(c);
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_EQ(pts[4], (Rec{3, 0, basics::PathCmdLineTo}));
}

// A cubic's second differences change from step to step: Rewind restores
// them as well, so the replay is exact.
TEST(CurveInc, RewindReplaysACubicExactly) {
  Curve4Inc c;
  c.Init(0, 0, 30, 90, 70, -40, 100, 10);
  const auto pts = Drain(c);
  // More than six records means more than four steps, so the replay below covers a run in which
  // the differences change many times.
  ASSERT_GT(pts.size(), 6u);
  c.Rewind(0);
  EXPECT_EQ(Drain(c), pts);
  // Reset drops the curve itself, so even a rewind afterwards finds only the stop.
  c.Reset();
  c.Rewind(0);
  EXPECT_EQ(Drain(c), (std::vector<Rec>{{0, 0, basics::PathCmdStop}}));
}

TEST(Curve3Div, StraightCurveAddsNothing) {
  Curve3Div c;
  c.Init(0, 0, 50, 0, 100, 0);
  const std::vector<Rec> want = {{0, 0, 1}, {100, 0, 2}, {0, 0, 0}};
  EXPECT_EQ(Drain(c), want);
}

// The third point coincides with the end and so has no distance from the chord, yet the curve is
// far from flat: at t = 0.5 its y is 3 * 0.125 * 100 = 37.5.
TEST(Curve4Div, ControlPointOnTheChordStillSubdivides) {
  Curve4Div c;
  c.Init(0, 0, 50, 100, 100, 0, 100, 0);
  EXPECT_GT(Drain(c).size(), 10u);
}

TEST(CurveDiv, NonFinitePointsGiveTheChord) {
  const double nan = std::nan("");
  Curve3Div q;
  // Comparisons with NaN are false, so a flatness test cannot be relied on to end the subdivision.
  // The expected result is start, end and stop.
  q.Init(0, 0, nan, 5, 10, 0);
  EXPECT_EQ(Drain(q).size(), 3u);
  Curve4Div c;
  c.Init(0, 0, 1, HUGE_VAL, 2, 0, 10, 0);
  EXPECT_EQ(Drain(c).size(), 3u);
}

// The reference curve, of a degree given by the number of control points: three for a quadratic,
// four for a cubic. The list must not be empty, because At returns its first element.
struct Bezier {
  std::vector<basics::Point<double>> p;
  // Interpolates between neighbours until one point is left. For (0, 0), (100, 200), (200, 0) at t
  // = 0.5 the first pass gives (50, 100) and (150, 100), the second (100, 100).
  basics::Point<double> At(double t) const {
    std::vector<basics::Point<double>> q = p;
    for (size_t n = q.size(); n > 1; --n) {
      for (size_t i = 0; i + 1 < n; ++i) {
        // Working in place is possible because q[i + 1] still holds the value of the previous pass
        // when q[i] is replaced.
        q[i].X = q[i].X + (q[i + 1].X - q[i].X) * t;
        q[i].Y = q[i].Y + (q[i + 1].Y - q[i].Y) * t;
      }
    }
    return q[0];
  }
};

double DistanceToSegment(basics::Point<double> p, Rec a, Rec b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // A segment of no length would divide zero by zero; t = 0 measures the distance to its single
  // point instead.
  double t = len2 == 0 ? 0 : ((p.X - a.x) * dx + (p.Y - a.y) * dy) / len2;
  // Keeps the nearest point on the segment. For p = (5, 3) and a segment from (0, 0) to (4, 0), t
  // is 1.25 and becomes 1, so the distance is taken to (4, 0).
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.X - (a.x + t * dx), p.Y - (a.y + t * dy));
}

// The largest distance from the true curve to the flattened polyline.
double Deviation(const Bezier& b, const std::vector<Rec>& pts) {
  double worst = 0;
  for (int i = 0; i <= 2000; ++i) {
    auto p = b.At(i / 2000.0);
    // With fewer than two points there is no segment, and this huge value remains and fails the
    // caller's check.
    double best = 1e300;
    // The bound leaves out the pair made of the last point and the stop record, whose zero
    // coordinates are not part of the line.
    for (size_t k = 0; k + 2 < pts.size(); ++k) best = std::min(best, DistanceToSegment(p, pts[k], pts[k + 1]));
    worst = std::max(worst, best);
  }
  return worst;
}

TEST(CurveDiv, FlattensWithinTheDistanceTolerance) {
  const Bezier curves[] = {
      {{{0, 0}, {100, 200}, {200, 0}}},
      {{{10, 10}, {300, 20}, {40, 90}}},
      {{{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
      {{{0, 0}, {150, 120}, {-50, 120}, {100, 0}}},  // a loop
      {{{0, 50}, {60, -40}, {40, 140}, {100, 50}}},   // an S
  };
  for (double scale : {1.0, 4.0, 0.25}) {
    for (const Bezier& b : curves) {
      std::vector<Rec> pts;
      if (b.p.size() == 3) {
        Curve3Div c;
        c.SetApproximationScale(scale);
        c.Init(b.p[0].X, b.p[0].Y, b.p[1].X, b.p[1].Y, b.p[2].X, b.p[2].Y);
        pts = Drain(c);
      } else {
        Curve4Div c;
        c.SetApproximationScale(scale);
        c.Init(b.p[0].X, b.p[0].Y, b.p[1].X, b.p[1].Y, b.p[2].X, b.p[2].Y, b.p[3].X, b.p[3].Y);
        pts = Drain(c);
      }
      ASSERT_GE(pts.size(), 3u);
      EXPECT_EQ(pts.front().x, b.p.front().X);
      EXPECT_EQ(pts[pts.size() - 2].x, b.p.back().X);
      // The allowed distance shrinks as the scale grows: 0.5 at scale 1, 0.125 at 4 and 2 at 0.25.
      EXPECT_LE(Deviation(b, pts), 0.5 / scale) << "scale " << scale << " points " << pts.size();
    }
  }
}

TEST(CurveInc, FollowsTheCurve) {
  Bezier b{{{0, 0}, {40, 120}, {160, -40}, {200, 80}}};
  Curve4Inc c;
  c.Init(0, 0, 40, 120, 160, -40, 200, 80);
  auto pts = Drain(c);
  // Stepped points lie on the curve at equal parameter steps.
  const int steps = static_cast<int>(pts.size()) - 2;
  // A list of 27 records, for example, holds 26 points and so 25 steps; the loop includes both
  // ends.
  for (int i = 0; i <= steps; ++i) {
    auto p = b.At(static_cast<double>(i) / steps);
    EXPECT_NEAR(pts[i].x, p.X, 1e-9);
    EXPECT_NEAR(pts[i].y, p.Y, 1e-9);
  }
}

TEST(ConvCurve, CurvesBecomeLineTos) {
  // A curve record carries a control point, and the end point comes from the record after the last
  // control point, here written as a line. The start is the vertex before the curve.
  ListSource src({{10, 10, basics::PathCmdMoveTo},
                  {60, 110, basics::PathCmdCurve3},
                  {110, 10, basics::PathCmdLineTo},
                  {120, 20, basics::PathCmdCurve4},
                  {130, 0, basics::PathCmdCurve4},
                  {140, 10, basics::PathCmdLineTo},
                  {0, 0, basics::PathCmdEndPoly | basics::PathFlagsClose}});
  ConvCurve<ListSource> conv(src);
  conv.Rewind(0);
  auto out = Drain(conv);
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out.front(), (Rec{10, 10, basics::PathCmdMoveTo}));
  // Skips the move at the front and the end-of-polygon and stop records at the back; no curve
  // command may remain in between.
  for (size_t i = 1; i + 2 < out.size(); ++i) EXPECT_EQ(out[i].cmd, basics::PathCmdLineTo) << i;
  // The quadratic ends at (110, 10), the cubic at (140, 10).
  auto q_end = std::find(out.begin(), out.end(), Rec{110, 10, basics::PathCmdLineTo});
  EXPECT_NE(q_end, out.end());
  EXPECT_EQ(out[out.size() - 3], (Rec{140, 10, basics::PathCmdLineTo}));
  EXPECT_EQ(out[out.size() - 2], (Rec{0, 0, 0x48}));
}

TEST(ConvCurve, CurveAtTheStartBeginsAtTheOrigin) {
  ListSource src({{50, 100, basics::PathCmdCurve3}, {100, 0, basics::PathCmdLineTo}});
  ConvCurve<ListSource> conv(src);
  conv.SetApproximationScale(1);
  conv.Rewind(0);
  auto out = Drain(conv);
  // The first flattened point already lies past the start at (0, 0).
  ASSERT_GE(out.size(), 3u);
  EXPECT_GT(out[0].x, 0);
  EXPECT_LT(out[0].x, 50);
  Bezier b{{{0, 0}, {50, 100}, {100, 0}}};
  // The converter emits no vertex for the implied start, so it is put in front here. Without it
  // the curve near t = 0 would be measured against a line that begins too late.
  out.insert(out.begin(), Rec{0, 0, basics::PathCmdMoveTo});
  EXPECT_LE(Deviation(b, out), 0.5);
}

}  // namespace
}  // namespace vg::curves
