/*
 * Tests stroking at three levels: the cap and join geometry alone, the generator's exact vertex
 * records, and the whole stage rendered to a small coverage grid. Geometry tests gather points in
 * Collect, while record tests drain a generator and compare coordinates and commands. Rendered
 * tests build a path, run it through ConvStroke and the rasterizer, and compare the grid as text
 * or by single pixels.
 */
#include "renderer/internal/vcgen/vcgen_stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "renderer/internal/conv/vertex_records_testing.h"
#include "renderer/internal/path/path_base.h"
#include "renderer/internal/rasterizer/rasterizer_scanline_aa.h"
#include "renderer/internal/scanline/scanline_u8.h"
#include "renderer/internal/vcgen/conv_stroke.h"
#include "renderer/internal/vcgen/math_stroke.h"
#include "renderer/internal/vcgen/vertex_dist.h"

namespace vg::vcgen {
namespace {

using basics::PathCommand;

using conv::testing::Drain;
using conv::testing::Rec;

void ExpectRecs(const std::vector<Rec>& got, const std::vector<Rec>& want) {
  // A size mismatch leaves the helper here, so the loop cannot index past the end of got.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
    EXPECT_EQ(got[i].cmd, want[i].cmd) << i;
  }
}

// The smallest consumer the geometry code accepts. CalcCap and CalcJoin empty it first, so a
// reused one holds the points of the latest call.
struct Collect {
  std::vector<PointD> pts;
  void Add(double x, double y) { pts.push_back({x, y}); }
  void RemoveAll() { pts.clear(); }
};

TEST(VCGenStroke, TooFewVerticesGiveStop) {
  VCGenStroke open;
  open.AddVertex(1, 1, basics::PathCmdMoveTo);
  open.Rewind(0);
  // Drain records the final stop as well, so an empty outline is a single zero record.
  ExpectRecs(Drain(open), {{0, 0, 0}});

  VCGenStroke closed;
  closed.AddVertex(0, 0, basics::PathCmdMoveTo);
  closed.AddVertex(5, 0, basics::PathCmdLineTo);
  closed.AddVertex(0, 0, basics::PathCmdEndPoly | basics::PathFlagsClose);
  closed.Rewind(0);
  // Two vertices are too few to close: stroked as an open segment.
  EXPECT_EQ(Drain(closed).size(), 6u);
}

TEST(VCGenStroke, ButtCappedSegment) {
  VCGenStroke s;
  s.SetWidth(1);
  s.SetLineCap(ButtCap);
  s.AddVertex(0, 0, basics::PathCmdMoveTo);
  s.AddVertex(10, 0, basics::PathCmdLineTo);
  s.Rewind(0);
  // The first cap runs from +0.5 to -0.5, the second sits at x 10 in the opposite order, and
  // together they trace the rectangle in one direction.
  ExpectRecs(Drain(s), {{0, 0.5, basics::PathCmdMoveTo},
                        {0, -0.5, basics::PathCmdLineTo},
                        {10, -0.5, basics::PathCmdLineTo},
                        {10, 0.5, basics::PathCmdLineTo},
                        {0, 0, 0x68},
                        {0, 0, 0}});
  // Stop again until rewound.
  ExpectRecs(Drain(s), {{0, 0, 0}});
}

TEST(MathStroke, Caps) {
  const VertexDist v0{0, 0, 10};
  const VertexDist v1{10, 0, 0};
  MathStroke ms;  // half width 0.5
  Collect vc;

  ms.SetLineCap(SquareCap);
  // CalcCap takes the length as an argument and ignores the Dist fields of the vertices.
  ms.CalcCap(vc, v0, v1, 10);
  ASSERT_EQ(vc.pts.size(), 2u);
  EXPECT_EQ(vc.pts[0], (PointD{-0.5, 0.5}));
  EXPECT_EQ(vc.pts[1], (PointD{-0.5, -0.5}));

  ms.SetLineCap(RoundCap);
  ms.CalcCap(vc, v0, v1, 10);
  // The step is 2 * acos(0.5 / 0.625), about 1.287. It fits twice into half a circle, which gives
  // two inner points besides the two ends.
  ASSERT_EQ(vc.pts.size(), 4u);
  EXPECT_EQ(vc.pts[0], (PointD{0, 0.5}));
  EXPECT_NEAR(vc.pts[3].X, 0, 1e-15);
  EXPECT_NEAR(vc.pts[3].Y, -0.5, 1e-15);
  for (const PointD& p : vc.pts) EXPECT_NEAR(std::hypot(p.X, p.Y), 0.5, 1e-12);
  // The inner points lie at 150 and 210 degrees, both at x of about -0.433.
  EXPECT_LT(vc.pts[1].X, 0);  // the arc bulges away from the segment
  EXPECT_LT(vc.pts[2].X, 0);
}

TEST(MathStroke, StraightContinuationAddsOnePoint) {
  MathStroke ms;
  Collect vc;
  for (LineJoin lj : {MiterJoin, MiterJoinRevert, RoundJoin, BevelJoin, MiterJoinRound}) {
    ms.SetLineJoin(lj);
    // The cross product is 0, so this takes the outer branch. Miter joins find parallel offset
    // lines there; round and bevel joins find a bevel too small to see.
    ms.CalcJoin(vc, VertexDist{0, 0, 5}, VertexDist{5, 0, 5}, VertexDist{10, 0, 0}, 5, 5);
    ASSERT_EQ(vc.pts.size(), 1u) << lj;
    EXPECT_NEAR(vc.pts[0].X, 5, 1e-12);
    EXPECT_NEAR(std::fabs(vc.pts[0].Y), 0.5, 1e-12);
  }
}

TEST(MathStroke, InnerJoinUsesAtLeastTheInnerMiterLimit) {
  // A 10 degree turn with legs of 1 under a half width of 5: min(len) / width
  // is 0.2, raised to 1.01, which admits the inner miter at 5 / cos(5 deg).
  MathStroke ms;
  ms.SetWidth(10);
  Collect vc;
  const double a = 10 * 3.14159265358979323846 / 180;
  const VertexDist v0{0, 0, 1}, v1{1, 0, 1}, v2{1 + std::cos(a), -std::sin(a), 0};
  // The tip is 5 / cos(5 deg), about 5.019, from v1, and the limit is 1.01 * 5 = 5.05.
  ms.CalcJoin(vc, v0, v1, v2, 1, 1);
  ASSERT_EQ(vc.pts.size(), 1u);
  EXPECT_NEAR(std::hypot(vc.pts[0].X - 1, vc.pts[0].Y), 5 / std::cos(a / 2), 1e-9);

  // The limit drops to 5, just short of 5.019, so the join falls back to the two offset points.
  ms.SetInnerMiterLimit(1.0);  // now the miter point lies beyond the limit
  ms.CalcJoin(vc, v0, v1, v2, 1, 1);
  EXPECT_EQ(vc.pts.size(), 2u);
}

TEST(VertexDistSequence, DropsCoincidentAndCloses) {
  VertexDistSequence vs;
  vs.Add({0, 0, 0});
  vs.Add({0, 0, 0});
  vs.Add({10, 0, 0});
  EXPECT_EQ(vs.Size(), 2);

  VertexDistSequence sq;
  for (PointD p : {PointD{0, 0}, PointD{10, 0}, PointD{10, 10}, PointD{0, 0}}) sq.Add({p.X, p.Y, 0});
  // Closing drops the last point because it coincides with the first. The third distance then
  // spans the closing edge from (10, 10) to (0, 0).
  sq.Close(true);
  ASSERT_EQ(sq.Size(), 3);
  EXPECT_EQ(sq.At(0).Dist, 10);
  EXPECT_EQ(sq.At(1).Dist, 10);
  EXPECT_DOUBLE_EQ(sq.At(2).Dist, std::sqrt(200.0));
}

TEST(ShortenPath, CutsFromTheEnd) {
  VertexDistSequence vs;
  for (double x : {0.0, 10.0, 20.0}) vs.Add({x, 0, 0});
  // Closing comes before shortening, the same order PrepareSrc uses.
  vs.Close(false);
  ShortenPath(vs, 5, false);
  ASSERT_EQ(vs.Size(), 3);
  EXPECT_EQ(vs.At(0).Dist, 10);
  // The end moves from 20 back to 15, and the length stored at the vertex before it follows.
  EXPECT_EQ(vs.At(1).Dist, 5);
  EXPECT_EQ(vs.At(2).X, 15);

  VertexDistSequence two;
  for (double x : {0.0, 10.0, 20.0}) two.Add({x, 0, 0});
  two.Close(false);
  ShortenPath(two, 12, false);  // drops the last segment, then cuts 2 more
  ASSERT_EQ(two.Size(), 2);
  EXPECT_EQ(two.At(0).Dist, 8);
  EXPECT_EQ(two.At(1).X, 8);
}

// Rasterises a vertex source into a w x h coverage grid.
template <typename S>
std::vector<int> Render(S& src, int w, int h) {
  rasterizer::RasterizerScanlineAA<> ras;
  src.Rewind(0);
  double x = 0, y = 0;
  // The condition both fetches and tests the vertex, so the stop itself does not reach the
  // rasterizer.
  for (PathCommand cmd; !basics::IsStop(cmd = src.Vertex(&x, &y));) ras.AddVertex(x, y, cmd);
  std::vector<int> grid(static_cast<size_t>(w * h), 0);
  // With nothing to sweep the grid stays at zero coverage.
  if (!ras.RewindScanlines()) return grid;
  scanline::ScanlineU8 sl;
  // The scanline is sized to the shape's x range before the first sweep.
  sl.Reset(ras.MinX(), ras.MaxX());
  while (ras.SweepScanline(sl)) {
    for (const auto& span : sl.Begin()) {
      for (int i = 0; i < span.Len; ++i) {
        const int px = span.X + i;
        // The outline may reach beyond the grid; pixels outside are skipped so the row-major index
        // stays valid.
        if (px >= 0 && px < w && sl.Y() >= 0 && sl.Y() < h) {
          grid[static_cast<size_t>(sl.Y() * w + px)] = span.Covers[static_cast<size_t>(i)];
        }
      }
    }
  }
  return grid;
}

// '#' full, '+' partial, '.' empty.
std::string Picture(const std::vector<int>& grid, int w) {
  std::string s;
  for (size_t i = 0; i < grid.size(); ++i) {
    // The margins at both ends of the scale keep tiny rounding differences in coverage from
    // changing a picture.
    s += grid[i] >= 250 ? '#' : grid[i] > 5 ? '+' : '.';
    if ((i + 1) % static_cast<size_t>(w) == 0) s += '\n';
  }
  return s;
}

// The coverage of the stroked polyline on a w x h grid.
std::vector<int> StrokeCoverage(std::vector<PointD> pts, bool close, double width, LineCap cap,
                                LineJoin join, int w, int h) {
  path::PathStorageStl path;
  // Needs at least one point.
  path.MoveTo(pts[0].X, pts[0].Y);
  for (size_t i = 1; i < pts.size(); ++i) path.LineTo(pts[i].X, pts[i].Y);
  if (close) path.ClosePolygon(0);
  path::PathStorageStlVertexSourceAdapter adapter(path);
  // The stroke keeps a pointer to the adapter, so the adapter has to stay alive until Render
  // returns.
  ConvStroke<path::PathStorageStlVertexSourceAdapter> stroke(adapter);
  stroke.SetWidth(width);
  stroke.SetLineCap(cap);
  stroke.SetLineJoin(join);
  return Render(stroke, w, h);
}

std::string StrokePicture(std::vector<PointD> pts, bool close, double width, LineCap cap,
                          LineJoin join, int w, int h) {
  return Picture(StrokeCoverage(std::move(pts), close, width, cap, join, w, h), w);
}

struct CapCase {
  LineCap cap;
  const char* picture;
};

// A horizontal line from x 3 to 9 on row 2, 2 pixels wide (rows 1 and 2).
TEST(ConvStroke, CapsOnRenderedFixture) {
  // Half a width of 1 around y 2 covers rows 1 and 2. The butt cap fills columns 3 to 8, the
  // square cap adds one column at each end, and the round cap covers those extra columns in part.
  const CapCase cases[] = {
      {ButtCap,
       "............\n"
       "...######...\n"
       "...######...\n"
       "............\n"},
      {SquareCap,
       "............\n"
       "..########..\n"
       "..########..\n"
       "............\n"},
      {RoundCap,
       "............\n"
       "..+######+..\n"
       "..+######+..\n"
       "............\n"},
  };
  for (const CapCase& c : cases) {
    // The join passed here has no effect, since a single segment has no inner vertex.
    EXPECT_EQ(StrokePicture({{3, 2}, {9, 2}}, false, 2, c.cap, MiterJoin, 12, 4), c.picture)
        << "cap " << c.cap;
  }
}

struct JoinCase {
  LineJoin join;
  const char* picture;
};

// An L: down the column x 2 from row 7 to row 2, then right to x 8, 2 pixels
// wide. The outer corner at (1, 1) is square for a miter, cut for a bevel and
// rounded for a round join.
TEST(ConvStroke, JoinsOnRenderedFixture) {
  // The butt caps end flush at y 7 and x 9, so row 7 and column 9 stay empty. The three pictures
  // differ at the corner pixel alone; bevel and round look the same here because '+' stands for
  // partial coverage of either size.
  const JoinCase cases[] = {
      {MiterJoin,
       "..........\n"
       ".########.\n"
       ".########.\n"
       ".##.......\n"
       ".##.......\n"
       ".##.......\n"
       ".##.......\n"
       "..........\n"},
      {BevelJoin,
       "..........\n"
       ".+#######.\n"
       ".########.\n"
       ".##.......\n"
       ".##.......\n"
       ".##.......\n"
       ".##.......\n"
       "..........\n"},
      {RoundJoin,
       "..........\n"
       ".+#######.\n"
       ".########.\n"
       ".##.......\n"
       ".##.......\n"
       ".##.......\n"
       ".##.......\n"
       "..........\n"},
  };
  for (const JoinCase& c : cases) {
    EXPECT_EQ(StrokePicture({{2, 7}, {2, 2}, {9, 2}}, false, 2, ButtCap, c.join, 10, 8),
              c.picture)
        << "join " << c.join;
  }
}

// The corner pixel of the bevel is half covered; the round join covers more.
TEST(ConvStroke, RoundJoinCoversMoreThanBevel) {
  auto corner = [](LineJoin join) {
    // Row 1, column 1 of a grid 10 wide: the pixel between the outer corner (1, 1) and the path
    // vertex (2, 2).
    return StrokeCoverage({{2, 7}, {2, 2}, {9, 2}}, false, 2, ButtCap, join, 10, 8)[1 * 10 + 1];
  };
  EXPECT_NEAR(corner(BevelJoin), 128, 2);
  // At half width 1 the quarter arc gets one inner point at 45 degrees. Its two triangles cover
  // sin(45 deg), about 0.71 of the pixel or 180 of 255, against 128 for the bevel.
  EXPECT_GT(corner(RoundJoin), corner(BevelJoin) + 40);
  EXPECT_EQ(corner(MiterJoin), 255);
}

// A closed square gives two contours, outside and inside: a ring.
TEST(ConvStroke, ClosedPolylineIsARing) {
  // The outer contour spans 1 to 9 and the inner one 3 to 7. They run in opposite directions, so
  // their windings cancel inside and leave a hole of 4 by 4 pixels.
  EXPECT_EQ(StrokePicture({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, true, 2, ButtCap, MiterJoin, 10, 10),
            "..........\n"
            ".########.\n"
            ".########.\n"
            ".##....##.\n"
            ".##....##.\n"
            ".##....##.\n"
            ".##....##.\n"
            ".########.\n"
            ".########.\n"
            "..........\n");
}

TEST(ConvStroke, ClosedPolylineEmitsTwoPolygons) {
  path::PathStorageStl path;
  path.MoveTo(0, 0);
  path.LineTo(10, 0);
  path.LineTo(10, 10);
  path.ClosePolygon(0);
  path::PathStorageStlVertexSourceAdapter adapter(path);
  ConvStroke<path::PathStorageStlVertexSourceAdapter> stroke(adapter);
  stroke.Rewind(0);
  auto recs = Drain(stroke);
  std::vector<PathCommand> ends;
  int moves = 0;
  for (const Rec& r : recs) {
    // The end command carries flag bits, so it is masked before the comparison; the full value is
    // kept to check the direction flags.
    if ((r.cmd & basics::PathCmdMask) == basics::PathCmdEndPoly) ends.push_back(r.cmd);
    if (r.cmd == basics::PathCmdMoveTo) ++moves;
  }
  // The forward contour ends with the CCW flag and the backward one with CW, in that order.
  EXPECT_EQ(ends, (std::vector<PathCommand>{0x58, 0x68}));
  // After the closed polygon the adaptor feeds the old start point once more on its own; a single
  // vertex must not open a third contour.
  EXPECT_EQ(moves, 2);
}

// Two sub-paths are stroked one after the other.
TEST(ConvStroke, EachSubPathIsStroked) {
  path::PathStorageStl path;
  path.MoveTo(0, 0);
  path.LineTo(10, 0);
  path.MoveTo(0, 5);
  path.LineTo(10, 5);
  path::PathStorageStlVertexSourceAdapter adapter(path);
  ConvStroke<path::PathStorageStlVertexSourceAdapter> stroke(adapter);
  stroke.SetLineCap(ButtCap);
  stroke.Rewind(0);
  auto recs = Drain(stroke);
  // Four points and an end of polygon for each line, then one stop. The generator's stop between
  // the two lines must not show up.
  ASSERT_EQ(recs.size(), 11u);
  EXPECT_EQ(recs[0].cmd, basics::PathCmdMoveTo);
  EXPECT_EQ(recs[4].cmd, 0x68u);
  EXPECT_EQ(recs[5].cmd, basics::PathCmdMoveTo);
  // The second outline starts at its own line, y 5 plus the default half width of 0.5.
  EXPECT_EQ(recs[5].y, 5.5);
  EXPECT_EQ(recs[9].cmd, 0x68u);
}

}  // namespace
}  // namespace vg::vcgen
