/*
 * Tests ScanlineU8 through its public calls: merging of touching cells, cutting at the ends of the
 * cover array, wide and negative x ranges, and the restartable iterator. Spans copies a row into
 * SpanRec values that hold exactly Len covers, so whole rows can be compared at once. The fixture
 * starts its scanline with the range 0..9.
 */
#include "renderer/internal/scanline/scanline_u8.h"

#include <gtest/gtest.h>

#include <vector>

namespace vg::scanline {
namespace {

struct SpanRec {
  int x;
  std::vector<int> covers;
  friend bool operator==(const SpanRec&, const SpanRec&) = default;
};

void PrintTo(const SpanRec& s, std::ostream* os) {
  *os << "{x " << s.x << " covers";
  for (int c : s.covers) *os << " " << c;
  *os << "}";
}

std::vector<SpanRec> Spans(const ScanlineU8& sl) {
  std::vector<SpanRec> out;
  for (const Span& s : sl.Begin()) {
    SpanRec r{s.X, {}};
    for (int i = 0; i < s.Len; ++i) r.covers.push_back(s.Covers[i]);
    out.push_back(r);
  }
  return out;
}

class ScanlineU8Test : public ::testing::Test {
 protected:
  ScanlineU8Test() { sl.Reset(0, 9); }
  ScanlineU8 sl;
};

TEST_F(ScanlineU8Test, CellsAndSpansMergeByAdjacency) {
  sl.AddCell(3, 10);
  sl.AddCell(4, 20);
  // Cells 3 and 4 and the pixels 5..7 touch and become one span of 5. Nothing is added at x = 8,
  // so the cell at 9 opens the second span.
  sl.AddSpan(5, 3, 30);
  sl.AddCell(9, 0x1FF);  // low 8 bits
  EXPECT_EQ(sl.NumSpans(), 2);
  const std::vector<SpanRec> want = {{3, {10, 20, 30, 30, 30}}, {9, {255}}};
  EXPECT_EQ(Spans(sl), want);
  EXPECT_GT(sl.Begin()[0].Covers.size(), 5u) << "the covers view runs to the end of the array";
}

TEST_F(ScanlineU8Test, OutsideTheCoverArrayIsDroppedOrCut) {
  struct Op {
    bool cell;
    int x, len;
  };
  struct Case {
    std::vector<Op> ops;
    std::vector<SpanRec> want;
  };
  const Case cases[] = {
      {{{true, 10, 0}}, {{10, {7}}}},          // 11 entries: x = 10 is the last
      {{{true, 11, 0}}, {}},
      {{{true, -1, 0}}, {}},
      {{{false, -2, 5}}, {{0, {7, 7, 7}}}},
      {{{false, -5, 5}}, {}},
      {{{false, 8, 10}}, {{8, {7, 7, 7}}}},
      {{{false, 11, 2}}, {}},
      {{{false, 3, 0}}, {}},
      {{{true, 5, 0}, {true, 7, 0}}, {{5, {7}}, {7, {7}}}},
  };
  for (const Case& c : cases) {
    // Forgets the spans but keeps the 0..9 range, so the cases are independent and share the same
    // bounds.
    sl.ResetSpans();
    for (const Op& op : c.ops) {
      if (op.cell) sl.AddCell(op.x, 7); else sl.AddSpan(op.x, op.len, 7);
    }
    EXPECT_EQ(Spans(sl), c.want) << c.ops[0].x;
  }
}

TEST_F(ScanlineU8Test, RowsFarFromZeroAndWiderThan16Bits) {
  ScanlineU8 wide;
  wide.Reset(100000, 170000);
  wide.AddCell(100000, 1);
  wide.AddSpan(100001, 70000, 255);
  // One past maxX still fits, as Reset adds 2 to the difference: index 70001 is the last of 70002
  // entries. The three calls touch, giving 1 + 70000 + 1 pixels in one span.
  wide.AddCell(170001, 2);
  ASSERT_EQ(wide.NumSpans(), 1);
  EXPECT_EQ(wide.Begin()[0].X, 100000);
  EXPECT_EQ(wide.Begin()[0].Len, 70002);
  EXPECT_EQ(wide.Begin()[0].Covers[70001], 2);
}

TEST_F(ScanlineU8Test, IteratorAndReset) {
  EXPECT_EQ(sl.NumSpans(), 0);
  // With no spans, the step to index 1 is already past the end.
  EXPECT_FALSE(sl.BeginIterator().Next());
  sl.AddCell(1, 5);
  sl.AddSpan(4, 2, 6);
  sl.Finalize(42);
  EXPECT_EQ(sl.Y(), 42);
  auto& it = sl.BeginIterator();
  SpanInfo a = it.GetSpan();
  EXPECT_EQ(a.X, 1);
  EXPECT_EQ(a.Len, 1);
  EXPECT_EQ(a.Covers[0], 5);
  ASSERT_TRUE(it.Next());
  SpanInfo b = it.GetSpan();
  EXPECT_EQ(b.X, 4);
  EXPECT_EQ(b.Len, 2);
  EXPECT_FALSE(it.Next());
  EXPECT_EQ(sl.BeginIterator().GetSpan().X, 1) << "every call restarts the iterator";

  sl.ResetSpans();
  EXPECT_EQ(sl.NumSpans(), 0);
  EXPECT_TRUE(sl.Begin().empty());
  // The new minimum moves index 0 to x = -5, so the cell added there is kept.
  sl.Reset(-5, 5);
  EXPECT_EQ(sl.NumSpans(), 0);
  sl.AddCell(-5, 9);
  EXPECT_EQ(Spans(sl), (std::vector<SpanRec>{{-5, {9}}}));
}

TEST(ScanlineU8, ManySpansGrowTheSpanArray) {
  ScanlineU8 sl;
  sl.Reset(0, 0);  // room for 2 covers and 2 span slots
  ScanlineU8 big;
  big.Reset(0, 99);
  // x advances by 2, so no two cells touch and each opens its own span: 100 / 2 = 50.
  for (int x = 0; x < 100; x += 2) big.AddCell(x, x);
  EXPECT_EQ(big.NumSpans(), 50);
  EXPECT_EQ(Spans(big).back(), (SpanRec{98, {98}}));
  EXPECT_TRUE(sl.Begin().empty());
}

TEST(ScanlineU8, EmptyBeforeTheFirstReset) {
  ScanlineU8 sl;
  EXPECT_TRUE(sl.Begin().empty());
  // Nothing has been sized yet, so the bounds checks drop both inputs.
  sl.AddCell(0, 1);
  sl.AddSpan(0, 3, 1);
  EXPECT_EQ(sl.NumSpans(), 0);
}

}  // namespace
}  // namespace vg::scanline
