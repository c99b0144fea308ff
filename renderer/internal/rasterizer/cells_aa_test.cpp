/*
 * Checks the cell store against hand-computed cells and against properties that hold for any
 * outline. The fixture gives each test a fresh store, and Cells sorts it and flattens the rows
 * into tuples for comparison. Tests that draw several outlines call Reset between them, because a
 * sorted store ignores further sorting. Separate tests cover clamping, the cell budget and the
 * pointer sort on its own.
 */
#include "renderer/internal/rasterizer/cells_aa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace vg::rasterizer {
namespace {

using CellTuple = std::tuple<int64_t, int64_t, int64_t, int64_t>;  // X, Y, Cover, Area

// All sorted cells, row by row, in ascending x.
std::vector<CellTuple> Cells(RasterizerCellsAASimple& store) {
  store.SortCells();
  std::vector<CellTuple> out;
  if (store.TotalCells() == 0) return out;
  for (int y = store.MinY(); y <= store.MaxY(); ++y) {
    for (const CellAA* c : store.ScanlineCellsView(y)) out.emplace_back(c->X, c->Y, c->Cover, c->Area);
  }
  return out;
}

class CellsTest : public ::testing::Test {
 protected:
  // 256 blocks of 4096 cells, a budget of 1,048,576 cells.
  RasterizerCellsAASimple store{CellBlockPool};
};

TEST_F(CellsTest, SingleEdges) {
  struct Case {
    const char* name;
    int64_t x1, y1, x2, y2;
    std::vector<CellTuple> want;
  };
  // Area is height times the sum of both x fractions: the vertical at 128 gives 256 x (128 + 128)
  // = 65536, and the diagonal gives 256 x (0 + 256), the same. An edge at x = 256 belongs to cell
  // 1 at fraction 0, hence area 0.
  const Case cases[] = {
      {"half-pixel vertical", 128, 0, 128, 256, {{0, 0, 256, 65536}}},
      {"one-pixel diagonal", 0, 0, 256, 256, {{0, 0, 256, 65536}}},
      {"on a pixel boundary", 256, 0, 256, 512, {{1, 0, 256, 0}, {1, 1, 256, 0}}},
      {"upward", 128, 256, 128, 0, {{0, 0, -256, -65536}}},
      {"one subpixel left of 0", -1, 0, -1, 256, {{-1, 0, 256, 2 * 255 * 256}}},
      {"inside one row", 10, 30, 900, 30, {}},
      {"two cells in one row", 128, 0, 384, 128,
       {{0, 0, 64, 64 * (128 + 256)}, {1, 0, 64, 64 * 128}}},
  };
  for (const Case& c : cases) {
    store.Reset();
    store.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Cells(store), c.want) << c.name;
  }
}

TEST_F(CellsTest, RowCoversOfAClosedOutlineSumToZero) {
  const int64_t pts[][2] = {{100, 50}, {3000, 700}, {1500, 2900}, {-400, 1800}};
  for (int i = 0; i < 4; ++i) {
    const auto& a = pts[i];
    const auto& b = pts[(i + 1) % 4];
    store.Line(a[0], a[1], b[0], b[1]);
  }
  store.SortCells();
  ASSERT_GT(store.TotalCells(), 0u);
  // Shows that the zero sums come from opposite covers cancelling, not from edges of one sign
  // being lost.
  bool any_negative = false;
  for (int y = store.MinY(); y <= store.MaxY(); ++y) {
    int64_t sum = 0;
    int64_t last_x = INT64_MIN;
    for (const CellAA* c : store.ScanlineCellsView(y)) {
      // Equal x is allowed, since two edges can leave separate cells for one pixel.
      EXPECT_GE(c->X, last_x) << "row " << y << " is not in ascending x";
      last_x = c->X;
      sum += c->Cover;
      any_negative |= c->Cover < 0;
    }
    EXPECT_EQ(sum, 0) << "row " << y;
  }
  EXPECT_TRUE(any_negative);
}

TEST_F(CellsTest, LongEdgesSplitAtTheFlooredMidpoint) {
  struct Case {
    int64_t x1, y1, x2, y2;
  };
  // The first two widths are exactly the limit, one in each direction; the third is over twice the
  // limit, so its halves split again. In the second case the y midpoint is -995 >> 1 = -498, where
  // truncation would give -497.
  const Case cases[] = {{-1, -3, 0x400000 - 1, 1000}, {0x400000 - 7, 5, -7, -1000}, {-5, 1, 0x900000, 99999}};
  for (const Case& c : cases) {
    store.Reset();
    store.Line(c.x1, c.y1, c.x2, c.y2);
    const auto whole = Cells(store);
    store.Reset();
    const int64_t cx = (c.x1 + c.x2) >> 1;
    const int64_t cy = (c.y1 + c.y2) >> 1;
    store.Line(c.x1, c.y1, cx, cy);
    store.Line(cx, cy, c.x2, c.y2);
    EXPECT_EQ(whole, Cells(store)) << c.x1 << " " << c.x2;
  }
  // Just below the limit the edge is walked in one piece; its cover is the
  // whole height either way.
  store.Reset();
  // One subpixel short of the limit. A height of 256 spread over 16384 pixels leaves most cells at
  // zero, and those are not stored.
  store.Line(0, 0, 0x3FFFFF, 256);
  int64_t cover = 0;
  for (const auto& [x, y, cv, area] : Cells(store)) cover += cv;
  EXPECT_EQ(cover, 256);
}

TEST_F(CellsTest, ExtremeCoordinatesAreClamped) {
  store.Line(-0x7FFFFFFFLL - 1, 0, -0x7FFFFFFFLL - 1, 256);
  store.Line(int64_t{1} << 40, 0, int64_t{1} << 40, 256);
  const auto cells = Cells(store);
  ASSERT_EQ(cells.size(), 2u);
  // -0x7FFFFFFF is one subpixel right of the left side of cell -0x800000, so the fraction is 1;
  // the upper clamp lands at fraction 255 of its cell.
  EXPECT_EQ(cells[0], CellTuple(-0x800000, 0, 256, 2 * 1 * 256));
  EXPECT_EQ(cells[1], CellTuple(0x7FFFFF, 0, 256, 2 * 255 * 256));
  EXPECT_EQ(store.MinX(), -0x800000);
  EXPECT_EQ(store.MaxX(), 0x7FFFFF);
}

TEST_F(CellsTest, EmptyCellsSortToNothing) {
  store.Line(0, 10, 5000, 10);
  store.Line(5000, 10, 0, 10);
  store.SortCells();
  EXPECT_TRUE(store.Sorted());
  EXPECT_EQ(store.TotalCells(), 0u);
  // Both edges lie in row 0, so the loop queries a row that is inside the bounds but has no index
  // entry.
  for (int y = store.MinY(); y <= store.MaxY(); ++y) EXPECT_TRUE(store.ScanlineCellsView(y).empty());
}

TEST_F(CellsTest, ViewsOutsideTheBoundsOrUnsortedAreEmpty) {
  store.Line(128, 0, 128, 512);
  EXPECT_TRUE(store.ScanlineCellsView(0).empty()) << "not sorted yet";
  store.SortCells();
  EXPECT_EQ(store.ScanlineCellsView(0).size(), 1u);
  EXPECT_TRUE(store.ScanlineCellsView(-1).empty());
  // The end point y = 512 puts row 2 inside the bounds, so row 3 is the first one past them.
  EXPECT_TRUE(store.ScanlineCellsView(3).empty());
}

TEST_F(CellsTest, SortsOnceUntilReset) {
  store.Line(128, 0, 128, 256);
  store.SortCells();
  const auto view = store.ScanlineCellsView(0);
  ASSERT_EQ(view.size(), 1u);
  const CellAA* first = view[0];
  store.Line(1000, 0, 1000, 256);  // after sorting: never reaches the rows
  store.Line(2000, 0, 2000, 256);
  store.SortCells();
  EXPECT_EQ(store.ScanlineCellsView(0).size(), 1u);

  // The next outline reuses the blocks: its first cell overwrites the old one.
  store.Reset();
  EXPECT_FALSE(store.Sorted());
  EXPECT_EQ(store.TotalCells(), 0u);
  store.Line(640, 0, 640, 256);
  store.SortCells();
  ASSERT_EQ(store.ScanlineCellsView(0).size(), 1u);
  // Same address as before the Reset, so the old pointer now reads the new cell at 640 >> 8 = 2.
  EXPECT_EQ(store.ScanlineCellsView(0)[0], first);
  EXPECT_EQ(first->X, 2);
}

TEST_F(CellsTest, CellBudgetDropsSilently) {
  // A vertical edge at x = 0.5 stores one cell per row: 1,048,577 rows.
  constexpr int64_t kRows = 1048577;
  store.Line(128, 0, 128, kRows * 256);
  store.SortCells();
  EXPECT_EQ(store.TotalCells(), 1048576u);
  // The end point lies on the top of row kRows, one past the last row the edge covers.
  EXPECT_EQ(store.MaxY(), kRows) << "the bounds still hold the edge's end point";
  EXPECT_EQ(store.ScanlineCellsView(0).size(), 1u);
  EXPECT_EQ(store.ScanlineCellsView(kRows - 2).size(), 1u);
  EXPECT_TRUE(store.ScanlineCellsView(kRows - 1).empty()) << "the 1,048,577th cell";
  store.Line(5000, 0, 5000, 256);  // every later cell is dropped too
  store.Reset();
  store.Line(5000, 0, 5000, 256);  // and after a reset the blocks serve again
  EXPECT_EQ(Cells(store).size(), 1u);
}

TEST_F(CellsTest, SmallBudget) {
  RasterizerCellsAASimple tiny(1);
  tiny.Line(128, 0, 128, 5000 * 256);
  tiny.SortCells();
  // One block of 4096 cells for 5000 rows; the remaining 904 are dropped.
  EXPECT_EQ(tiny.TotalCells(), 4096u);
}

TEST(QsortCellsByX, SortsEveryLength) {
  std::mt19937 rng(7);
  for (int n = 0; n < 300; n += (n < 30 ? 1 : 17)) {
    // A spread of 3 gives only the keys -1, 0 and 1, so long runs of equal keys are sorted as
    // well.
    for (int spread : {3, 1000}) {
      std::vector<CellAA> cells(n);
      for (CellAA& c : cells) c = {static_cast<int64_t>(rng() % spread) - spread / 2, 0, 1, 0};
      std::vector<const CellAA*> ptrs;
      for (const CellAA& c : cells) ptrs.push_back(&c);
      qsortCellsByX<CellAA>(ptrs);
      std::vector<int64_t> got, want;
      for (const CellAA* p : ptrs) got.push_back(p->X);
      for (const CellAA& c : cells) want.push_back(c.X);
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << n;
      // Sorting by address puts a repeated pointer next to its twin, so finding no such pair means
      // none was duplicated.
      std::sort(ptrs.begin(), ptrs.end());
      EXPECT_TRUE(std::adjacent_find(ptrs.begin(), ptrs.end()) == ptrs.end()) << "a permutation";
    }
  }
}

}  // namespace
}  // namespace vg::rasterizer
