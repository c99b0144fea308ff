/*
 * Checks the rasteriser from path input to swept 8-bit coverage. Most tests build contours with
 * Rect or direct calls, and Sweep then rewinds, sweeps all rows and records each span for an exact
 * comparison. Others look at the fill rules, the gamma table and the fixed-point conversion
 * directly. A randomised test compares total coverage with the polygon's area, and a counting
 * scanline handles rows too wide to store comfortably.
 */
#include "renderer/internal/rasterizer/rasterizer_scanline_aa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "renderer/internal/path/path_base.h"
#include "renderer/internal/scanline/scanline_u8.h"

namespace vg::rasterizer {
namespace {

using Ras = RasterizerScanlineAA<>;

// One horizontal run of pixels with a cover for each; the defaulted comparison lets whole vectors
// be compared.
struct SpanRec {
  int y, x;
  std::vector<int> covers;
  friend bool operator==(const SpanRec&, const SpanRec&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print spans in failure
// messages.
void PrintTo(const SpanRec& s, std::ostream* os) {
  *os << "{y " << s.y << " x " << s.x << " covers";
  for (int c : s.covers) *os << " " << c;
  *os << "}";
}

// Every swept span of the outline.
std::vector<SpanRec> Sweep(Ras& ras) {
  std::vector<SpanRec> out;
  // Rewinding comes first: it closes the open contour and sorts the cells, and the x range read
  // below is final only after that.
  if (!ras.RewindScanlines()) return out;
  scanline::ScanlineU8 sl;
  sl.Reset(ras.MinX(), ras.MaxX());
  while (ras.SweepScanline(sl)) {
    for (const scanline::Span& s : sl.Begin()) {
      SpanRec r{sl.Y(), s.X, {}};
      // The covers are copied out because the next SweepScanline resets the spans of sl.
      for (int i = 0; i < s.Len; ++i) r.covers.push_back(s.Covers[i]);
      out.push_back(r);
    }
  }
  return out;
}

// The right side runs toward larger y and the left side back, so covers inside are negative;
// CalculateAlpha takes the absolute value.
void Rect(Ras& ras, double x1, double y1, double x2, double y2) {
  ras.MoveToD(x1, y1);
  ras.LineToD(x2, y1);
  ras.LineToD(x2, y2);
  ras.LineToD(x1, y2);
  ras.ClosePolygon();
}

TEST(RasterizerScanlineAA, NothingToDraw) {
  Ras ras;
  EXPECT_FALSE(ras.RewindScanlines());
  ras.MoveToD(3, 4);  // closed with a zero-length edge
  EXPECT_FALSE(ras.RewindScanlines());
  scanline::ScanlineU8 sl;
  // The bounds hold row 4 from the zero-length edge while scan_y_ is still 0, so the sweep passes
  // rows 0 to 4, all empty, before it returns false.
  EXPECT_FALSE(ras.SweepScanline(sl));
}

TEST(RasterizerScanlineAA, PixelAlignedSquareGivesFullSpans) {
  Ras ras;
  // Each row has a cell at x = 0 with cover -256 and one at x = 2 with +256, both of area 0. The
  // pixels between them become one span whose 256 is capped to 255.
  Rect(ras, 0, 0, 2, 2);
  const std::vector<SpanRec> want = {{0, 0, {255, 255}}, {1, 0, {255, 255}}};
  EXPECT_EQ(Sweep(ras), want);
}

TEST(RasterizerScanlineAA, HalfCoveredCellThenSpan) {
  Ras ras;
  Rect(ras, 0.5, 0, 3, 1);
  // The left cell has cover -256 and area -65536: (-131072 + 65536) >> 9 = -128, so alpha is 128.
  // The adjoining full span is expected to join it as one run.
  const std::vector<SpanRec> want = {{0, 0, {128, 255, 255}}};
  EXPECT_EQ(Sweep(ras), want);
}

TEST(RasterizerScanlineAA, CalculateAlpha) {
  struct Case {
    int64_t area;
    basics::FillingRule rule;
    unsigned want;
  };
  // 384 is capped to 255 under non-zero, while even-odd folds it back to 512 - 384 = 128. An area
  // of -1 gives 1 because the right shift rounds down to -1 before the sign is removed.
  const Case cases[] = {
      {384 * 512, basics::FillNonZero, 255}, {384 * 512, basics::FillEvenOdd, 128},
      {-1, basics::FillNonZero, 1},          {256 * 512, basics::FillNonZero, 255},
      {512 * 512, basics::FillEvenOdd, 0},   {-128 * 512, basics::FillNonZero, 128},
      {0, basics::FillEvenOdd, 0},
  };
  Ras ras;
  for (const Case& c : cases) {
    ras.FillingRule(c.rule);
    EXPECT_EQ(ras.CalculateAlpha(c.area), c.want) << c.area << " rule " << c.rule;
  }
}

TEST(RasterizerScanlineAA, OverlapUnderBothFillRules) {
  for (const auto rule : {basics::FillNonZero, basics::FillEvenOdd}) {
    Ras ras;
    ras.FillingRule(rule);
    Rect(ras, 0, 0, 2, 1);
    // The outline is not sorted yet, so this move-to adds a second contour instead of emptying the
    // store.
    Rect(ras, 1, 0, 3, 1);
    const std::vector<SpanRec> nonzero = {{0, 0, {255, 255, 255}}};
    // The middle pixel is covered twice: 512 & 511 = 0 under even-odd, so no span is emitted and
    // the row splits in two.
    const std::vector<SpanRec> evenodd = {{0, 0, {255}}, {0, 2, {255}}};
    EXPECT_EQ(Sweep(ras), rule == basics::FillNonZero ? nonzero : evenodd);
  }
}

TEST(IntConv, UpscaleRoundsHalfAwayAndSaturates) {
  struct Case {
    double in;
    int want;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.5 / 256, 1}, {-0.5 / 256, -1}, {0.49 / 256, 0}, {1.0, 256}, {-2.25, -576},
      {1e300, std::numeric_limits<int>::max()}, {-inf, std::numeric_limits<int>::min()},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IntConv::Upscale(c.in), c.want) << c.in;
  // Division truncates toward zero; a right shift would give -2 here.
  EXPECT_EQ(IntConv::Downscale(-511), -1);
  EXPECT_EQ(IntConv::Downscale(511), 1);
}

TEST(RasterizerScanlineAA, AddVertexCommands) {
  // After the command an edge to (0, 4) extends the open contour to the
  // square, or, once the command closed it, starts from the start point.
  Ras tri;
  tri.MoveToD(0, 0);
  tri.LineToD(4, 0);
  tri.LineToD(4, 4);
  Ras square;
  Rect(square, 0, 0, 4, 4);
  const auto triangle_spans = Sweep(tri);
  const auto square_spans = Sweep(square);
  // The cases below tell closing from non-closing commands only by these two results, so they must
  // differ.
  ASSERT_NE(triangle_spans, square_spans);

  struct Case {
    basics::PathCommand cmd;
    bool closes;
  };
  // In this table the commands with bit 0x40 set close the contour and the others leave it open.
  const Case cases[] = {{0x48, true}, {0x08, false}, {0x00, false}, {0x49, true},
                        {0x4F, true}, {0x0F, false}, {0x58, true},  {0x68, true}};
  for (const Case& c : cases) {
    Ras ras;
    ras.AddVertex(0, 0, basics::PathCmdMoveTo);
    ras.AddVertex(4, 0, basics::PathCmdCurve3);  // every vertex command adds an edge
    ras.AddVertex(4, 4, basics::PathCmdUbspline);
    // Neither outcome may use the point (9, 9); an edge to it would change the spans.
    ras.AddVertex(9, 9, c.cmd);
    // After a close this edge runs from (0, 0) to (0, 4), and the automatic close runs back along
    // it, so their covers cancel and the triangle remains.
    ras.LineToD(0, 4);
    EXPECT_EQ(Sweep(ras), c.closes ? triangle_spans : square_spans) << c.cmd;
  }
}

TEST(RasterizerScanlineAA, AutoCloseFillsAnOpenContour) {
  Ras open;
  open.MoveToD(0.25, 0.5);
  open.LineToD(5.5, 1);
  open.LineToD(2, 6.75);
  Ras closed;
  closed.MoveToD(0.25, 0.5);
  closed.LineToD(5.5, 1);
  closed.LineToD(2, 6.75);
  // The explicit return to the start makes the automatic close a zero-length edge, which adds no
  // cells.
  closed.LineToD(0.25, 0.5);
  const auto spans = Sweep(open);
  EXPECT_FALSE(spans.empty());
  EXPECT_EQ(spans, Sweep(closed));
}

TEST(RasterizerScanlineAA, NewMoveToAfterASweepStartsClean) {
  Ras ras;
  Rect(ras, 0, 0, 2, 2);
  EXPECT_EQ(Sweep(ras).size(), 2u);
  // The first sweep left the outline sorted, so the move-to in Rect empties it and the old square
  // does not reappear.
  Rect(ras, 5, 5, 6, 6);
  const std::vector<SpanRec> want = {{5, 5, {255}}};
  EXPECT_EQ(Sweep(ras), want);

  ras.MoveTo(0, 0);  // 24.8 input passes unchanged
  ras.LineTo(512, 0);
  ras.LineTo(512, 256);
  // The contour stays open here; rewinding closes it.
  ras.LineTo(0, 256);
  const std::vector<SpanRec> fixed = {{0, 0, {255, 255}}};
  EXPECT_EQ(Sweep(ras), fixed);

  Rect(ras, 0, 0, 2, 2);
  ras.ClipBox(0, 0, 10, 10);  // empties the outline
  // ClipBox also resets the contour status, so rewinding adds no closing edge either.
  EXPECT_FALSE(ras.RewindScanlines());
}

TEST(RasterizerScanlineAA, GammaTable) {
  Ras ras;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ras.GammaTable()[i], i);
  ras.SetGamma([](double a) { return a * a; });
  EXPECT_EQ(ras.GammaTable()[0], 0);
  EXPECT_EQ(ras.GammaTable()[128], 64);  // 128^2 / 255 = 64.25
  EXPECT_EQ(ras.GammaTable()[255], 255);
  // The switch falls between 127 / 255 = 0.498 and 128 / 255 = 0.502; the results -255 and 510 are
  // clamped to 0 and 255.
  ras.SetGamma([](double a) { return a < 0.5 ? -1.0 : 2.0; });
  EXPECT_EQ(ras.GammaTable()[127], 0);
  EXPECT_EQ(ras.GammaTable()[128], 255);
  ras.SetGamma([](double) { return std::nan(""); });
  EXPECT_EQ(ras.GammaTable()[200], 0);

  ras.SetGamma([](double a) { return a * 0.5; });
  Rect(ras, 0, 0, 1, 1);
  // Full coverage looks up entry 255, where 0.5 x 255 = 127.5 is truncated to 127.
  EXPECT_EQ(Sweep(ras), (std::vector<SpanRec>{{0, 0, {127}}}));
}

TEST(RasterizerScanlineAA, CoverageAddsUpToTheArea) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> radius(5, 40);
  for (int trial = 0; trial < 20; ++trial) {
    // A star-shaped polygon around (50.3, 60.7): simple, of either orientation.
    const int n = 3 + trial * 3;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
      // Alternating the sign of the angle gives both orientations; the absolute value taken of the
      // area below makes them comparable.
      const double t = (trial % 2 ? 1 : -1) * 2 * M_PI * i / n;
      const double r = radius(rng);
      pts.emplace_back(50.3 + r * std::cos(t), 60.7 + r * std::sin(t));
    }
    double area = 0;
    double perimeter = 0;
    for (int i = 0; i < n; ++i) {
      const auto [x1, y1] = pts[static_cast<std::size_t>(i)];
      const auto [x2, y2] = pts[static_cast<std::size_t>((i + 1) % n)];
      // Shoelace sum, twice the signed area, hence the halving after the loop.
      area += x1 * y2 - x2 * y1;
      perimeter += std::hypot(x2 - x1, y2 - y1);
    }
    area = std::fabs(area) / 2;

    Ras ras;
    ras.MoveToD(pts[0].first, pts[0].second);
    for (int i = 1; i < n; ++i) ras.LineToD(pts[static_cast<std::size_t>(i)].first, pts[static_cast<std::size_t>(i)].second);
    double covered = 0;
    for (const SpanRec& s : Sweep(ras)) {
      for (int c : s.covers) covered += c / 255.0;
    }
    // Each edge pixel may be off by a little over 1/256.
    EXPECT_NEAR(covered, area, area * 0.005 + perimeter * 0.02 + 1) << "trial " << trial;
  }
}

// Counts what a sweep produces without storing covers.
struct CountingScanline {
  // Present only to satisfy the Scanline concept; SweepScanline does not ask for an iterator.
  struct NoIter {
    scanline::SpanInfo GetSpan() const { return {}; }
    bool Next() { return false; }
  };
  void AddCell(int, unsigned) { ++pixels; ++spans; }
  void AddSpan(int, int len, unsigned) { pixels += len; ++spans; }
  NoIter BeginIterator() { return {}; }
  void Finalize(int y_) { y = y_; }
  int NumSpans() const { return spans; }
  void Reset(int, int) {}
  // Runs at the start of every row, so spans counts one row, which decides whether the row is
  // returned, while pixels adds up over the whole sweep.
  void ResetSpans() { spans = 0; }
  int Y() const { return y; }

  int spans = 0;
  int y = 0;
  long long pixels = 0;
};
static_assert(scanline::Scanline<CountingScanline>);

TEST(RasterizerScanlineAA, NonFiniteAndHugeCoordinatesStayBounded) {
  const double inf = std::numeric_limits<double>::infinity();
  Ras ras;
  Rect(ras, -1e12, 0, inf, 2);
  // NaN converts to 0, so this adds an edge to (0, 0) along y = 0. It is horizontal and stores no
  // cell.
  ras.AddVertex(std::nan(""), std::nan(""), basics::PathCmdLineTo);
  ASSERT_TRUE(ras.RewindScanlines());
  EXPECT_EQ(ras.MinX(), -0x800000);
  EXPECT_EQ(ras.MaxX(), 0x7FFFFF);
  CountingScanline sl;
  int rows = 0;
  while (ras.SweepScanline(sl)) ++rows;
  EXPECT_EQ(rows, 2);
  // Cells -0x800000 to 0x7FFFFF make 2^24 = 16777216 pixels per row; the bound leaves out the two
  // partly covered end pixels.
  EXPECT_GE(sl.pixels, 2 * 16777214LL);
}

}  // namespace
}  // namespace vg::rasterizer
