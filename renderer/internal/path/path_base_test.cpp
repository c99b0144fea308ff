/*
 * Checks how path records are stored and read back. The fixture appends to a path and pulls
 * records through an adapter that advances the path's own iterator, so each pull continues where
 * the previous one stopped until Rewind moves it. Two further tests drive the vertex storage
 * directly, covering empty, short and out-of-range access. Commands are compared as raw numbers,
 * for instance 0x48 for an end of polygon with the close flag.
 */
#include "renderer/internal/path/path_base.h"

#include <gtest/gtest.h>

#include <vector>

namespace vg::path {
namespace {

using basics::PathCommand;

struct Rec {
  double x, y;
  PathCommand cmd;
  friend bool operator==(const Rec&, const Rec&) = default;
};

void PrintTo(const Rec& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ", " << r.cmd << ")"; }

// Pulls `n` records through the adapter.
std::vector<Rec> Pull(PathStorageStlVertexSourceAdapter& src, int n) {
  std::vector<Rec> out;
  for (int i = 0; i < n; ++i) {
    Rec r{};
    r.cmd = src.Vertex(&r.x, &r.y);
    out.push_back(r);
  }
  return out;
}

// src points at path, so building the path and reading it act on the same object and the same
// iterator.
class PathTest : public ::testing::Test {
 protected:
  void Rectangle(double x1, double y1, double x2, double y2) {
    path.RemoveAll();
    path.MoveTo(x1, y1);
    path.LineTo(x2, y1);
    path.LineTo(x2, y2);
    path.LineTo(x1, y2);
    path.ClosePolygon(0);
  }

  PathStorageStl path;
  PathStorageStlVertexSourceAdapter src{path};
};

TEST_F(PathTest, RectangleReadsAsFiveRecordsThenStop) {
  Rectangle(1, 2, 5, 7);
  EXPECT_EQ(path.TotalVertices(), 5u);
  src.Rewind(0);
  const std::vector<Rec> want = {{1, 2, 1}, {5, 2, 2}, {5, 7, 2}, {1, 7, 2}, {0, 0, 0x48},
                                 {0, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(Pull(src, 7), want);

  // The argument is a record index: 3 skips the move and two lines, leaving the last corner and
  // the closing record.
  src.Rewind(3);
  const std::vector<Rec> tail = {{1, 7, 2}, {0, 0, 0x48}, {0, 0, 0}};
  EXPECT_EQ(Pull(src, 3), tail);
}

TEST_F(PathTest, EndPolyOnlyAfterAVertex) {
  path.EndPoly(0);
  EXPECT_EQ(path.TotalVertices(), 0u);
  path.MoveTo(3, 4);
  // The flag is merged into the command, 0x08 | 0x10 = 0x18, and the two later calls add nothing.
  path.EndPoly(0x10);
  path.EndPoly(0);  // directly after another end of polygon
  path.ClosePolygon(0);
  ASSERT_EQ(path.TotalVertices(), 2u);
  src.Rewind(0);
  const std::vector<Rec> want = {{3, 4, 1}, {0, 0, 0x18}, {0, 0, 0}};
  EXPECT_EQ(Pull(src, 3), want);
  // The last record is the end of polygon stored at (0, 0), not the vertex at x = 3.
  EXPECT_EQ(path.LastX(), 0);
}

TEST_F(PathTest, AppendingWhileReading) {
  path.MoveTo(1, 1);
  src.Rewind(0);
  EXPECT_EQ(Pull(src, 2), (std::vector<Rec>{{1, 1, 1}, {0, 0, 0}}));
  // Reading a stop leaves the iterator at the end, so the new record is the next one delivered.
  path.LineTo(2, 3);
  EXPECT_EQ(Pull(src, 2), (std::vector<Rec>{{2, 3, 2}, {0, 0, 0}}));
}

TEST(VertexStlStorage, OutOfRangeAccessIsHarmless) {
  VertexStlStorage<double> s;
  double x = 9, y = 9;
  EXPECT_EQ(s.LastCommand(), 0u);
  EXPECT_EQ(s.LastVertex(&x, &y), 0u);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(s.LastX(), 0);
  s.AddVertex(1, 2, basics::PathCmdMoveTo);
  x = y = 9;
  // With a single record, size - 2 wraps to a huge index, which takes the out-of-range branch and
  // zeroes the outputs.
  EXPECT_EQ(s.PrevVertex(&x, &y), 0u);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(s.Vertex(1, &x, &y), 0u);
  EXPECT_EQ(s.Command(1), 0u);
  s.ModifyVertex(1, 5, 5);
  s.ModifyCommand(7, 2);
  s.SwapVertices(0, 1);
  EXPECT_EQ(s.Vertex(0, &x, &y), 1u);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(s.TotalVertices(), 1u);
}

TEST(VertexStlStorage, ModifiersAndSwap) {
  VertexStlStorage<double> s;
  s.AddVertex(1, 2, basics::PathCmdMoveTo);
  s.AddVertex(3, 4, basics::PathCmdLineTo);
  s.ModifyVertex(0, 10, 20);
  s.ModifyCommand(1, basics::PathCmdCurve3);
  s.SwapVertices(0, 1);
  double x, y;
  EXPECT_EQ(s.Vertex(0, &x, &y), basics::PathCmdCurve3);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(s.PrevVertex(&x, &y), basics::PathCmdCurve3);
  EXPECT_EQ(s.LastVertex(&x, &y), basics::PathCmdMoveTo);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  s.ModifyVertexAndCommand(1, 7, 8, basics::PathCmdEndPoly | basics::PathFlagsClose);
  EXPECT_EQ(s.LastCommand(), 0x48u);
  // The coordinates passed with an end-of-polygon command are stored like those of a vertex.
  EXPECT_EQ(s.LastY(), 8);
  s.RemoveAll();
  EXPECT_EQ(s.TotalVertices(), 0u);
  s.FreeAll();
  EXPECT_EQ(s.TotalVertices(), 0u);
}

}  // namespace
}  // namespace vg::path
