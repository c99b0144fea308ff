/*
 * Turns edges into per-pixel cover and area sums and indexes them by row and x. Line clamps an
 * edge, halves it while it is too wide and cuts it at row boundaries; renderHLine cuts each row's
 * piece at pixel boundaries. Both add into curr_cell_, which setCurrCell stores when the pixel
 * position changes. SortCells flushes that last cell, groups cell pointers by row with a counting
 * sort and orders each row by x. ScanlineCellsView returns cells only after SortCells, and a
 * sorted store needs Reset before the next outline.
 */
#include "renderer/internal/rasterizer/cells_aa.h"

#include <algorithm>

#include "renderer/internal/basics/basics.h"

namespace vg::rasterizer {
namespace {

constexpr int64_t kShift = basics::PolySubpixelShift;
constexpr int64_t kScale = basics::PolySubpixelScale;
constexpr int64_t kMask = basics::PolySubpixelMask;

// Horizontal extents of this many subpixels (16384 pixels) or more are split.
constexpr int64_t kDxLimit = int64_t{16384} << kShift;

// Quotient rounded toward negative infinity and the matching remainder in
// 0..d-1; d > 0.
struct DivMod {
  int64_t q;
  int64_t r;
};
// C++ division truncates toward zero and the remainder takes the sign of p, hence the correction:
// -7 / 3 gives q = -2, r = -1, which becomes q = -3, r = 2. The walks below rely on a remainder
// that is never negative.
DivMod FloorDivMod(int64_t p, int64_t d) {
  int64_t q = p / d;
  int64_t r = p % d;
  if (r < 0) {
    --q;
    r += d;
  }
  return {q, r};
}

}  // namespace

RasterizerCellsAASimple::RasterizerCellsAASimple(uint32_t cellBlockLimit)
    : cell_block_limit_(cellBlockLimit) {}

void RasterizerCellsAASimple::Reset() {
  num_cells_ = 0;
  curr_block_ = 0;
  curr_cell_ = CellAA::Initial();
  style_cell_ = CellAA::Initial();
  // Inverted bounds, so the first Widen sets both ends and an untouched store has max below min.
  min_x_ = min_y_ = 0x7FFFFFFF;
  max_x_ = max_y_ = -0x7FFFFFFF - 1;
  sorted_ = false;
}

int64_t RasterizerCellsAASimple::clampCoord(int64_t v) {
  return std::clamp(v, -coordLimit, coordLimit);
}

void RasterizerCellsAASimple::Widen(int64_t x, int64_t y) {
  min_x_ = std::min(min_x_, x);
  max_x_ = std::max(max_x_, x);
  min_y_ = std::min(min_y_, y);
  max_y_ = std::max(max_y_, y);
}

void RasterizerCellsAASimple::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  x1 = clampCoord(x1);
  y1 = clampCoord(y1);
  x2 = clampCoord(x2);
  y2 = clampCoord(y2);

  const int64_t dx = x2 - x1;
  // Halving ends quickly: after clamping dx is below 2^32, so about eleven levels bring it under
  // the limit of 2^22. Both halves share the floored midpoint, which leaves no gap.
  if (dx >= kDxLimit || dx <= -kDxLimit) {
    const int64_t cx = (x1 + x2) >> 1;
    const int64_t cy = (y1 + y2) >> 1;
    Line(x1, y1, cx, cy);
    Line(cx, cy, x2, y2);
    return;
  }

  const int64_t ex1 = x1 >> kShift;
  const int64_t ex2 = x2 >> kShift;
  int64_t ey1 = y1 >> kShift;
  const int64_t ey2 = y2 >> kShift;
  // The shift floors and the mask matches it, also below zero: x = -1 lies in cell -1 at fraction
  // 255.
  const int64_t fy1 = y1 & kMask;
  const int64_t fy2 = y2 & kMask;
  // End points widen the bounds even when the edge stores no cell, so rows inside the bounds can
  // be empty.
  Widen(ex1, ey1);
  Widen(ex2, ey2);

  setCurrCell(ex1, ey1);

  if (ey1 == ey2) {
    renderHLine(ey1, x1, fy1, x2, fy2);
    return;
  }

  int64_t dy = y2 - y1;
  // The y fraction at which the edge leaves a row: 256 going down, 0 going up. The next row is
  // entered at kScale - first.
  int64_t first = kScale;
  int64_t incr = 1;
  if (dy < 0) {
    first = 0;
    incr = -1;
  }

  if (dx == 0) {
    // Vertical: one cell per row, all at the same x fraction.
    const int64_t ex = ex1;
    const int64_t two_fx = (x1 & kMask) << 1;
    int64_t delta = first - fy1;
    curr_cell_.Cover += delta;
    curr_cell_.Area += two_fx * delta;
    int64_t ey = ey1 + incr;
    setCurrCell(ex, ey);
    delta = first + first - kScale;
    const int64_t area = two_fx * delta;
    while (ey != ey2) {
      // Plain assignment is enough because setCurrCell has just moved to a new row and zeroed the
      // sums.
      curr_cell_.Cover = delta;
      curr_cell_.Area = area;
      ey += incr;
      setCurrCell(ex, ey);
    }
    delta = fy2 - kScale + first;
    curr_cell_.Cover += delta;
    curr_cell_.Area += two_fx * delta;
    return;
  }

  // General edge: walk row by row, splitting x in proportion to the height.
  int64_t p = (kScale - fy1) * dx;
  // Going up, the first boundary is fy1 away. dy turns positive because FloorDivMod needs a
  // positive divisor; the direction lives on in first and incr.
  if (dy < 0) {
    p = fy1 * dx;
    dy = -dy;
  }
  auto [delta, mod] = FloorDivMod(p, dy);
  int64_t x_from = x1 + delta;
  renderHLine(ey1, x1, fy1, x_from, first);
  ey1 += incr;
  setCurrCell(x_from >> kShift, ey1);

  if (ey1 != ey2) {
    const auto [lift, rem] = FloorDivMod(kScale * dx, dy);
    // Biasing mod by -dy turns the carry test into a sign test. From (0, 0) to (100, 768) each row
    // advances 33 with remainder 256 of 768, so the x steps are 33, 33 and 34 and end exactly at
    // 100.
    mod -= dy;
    while (ey1 != ey2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) {
        mod -= dy;
        ++delta;
      }
      const int64_t x_to = x_from + delta;
      renderHLine(ey1, x_from, kScale - first, x_to, first);
      x_from = x_to;
      ey1 += incr;
      setCurrCell(x_from >> kShift, ey1);
    }
  }
  // The last piece ends at x2 itself, so no rounding error is left over.
  renderHLine(ey1, x_from, kScale - first, x2, fy2);
}

// Adds one row's piece of an edge; y1 and y2 are fractions 0..256 within row ey. curr_cell_ must
// already be the cell of x1, since the first sums go in without a setCurrCell.
void RasterizerCellsAASimple::renderHLine(int64_t ey, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  int64_t ex1 = x1 >> kShift;
  const int64_t ex2 = x2 >> kShift;
  const int64_t fx1 = x1 & kMask;
  const int64_t fx2 = x2 & kMask;

  if (y1 == y2) {
    setCurrCell(ex2, ey);
    return;
  }
  if (ex1 == ex2) {
    const int64_t delta = y2 - y1;
    curr_cell_.Cover += delta;
    curr_cell_.Area += (fx1 + fx2) * delta;
    return;
  }

  int64_t dx = x2 - x1;
  int64_t p = (kScale - fx1) * (y2 - y1);
  int64_t first = kScale;
  int64_t incr = 1;
  if (dx < 0) {
    p = fx1 * (y2 - y1);
    first = 0;
    incr = -1;
    dx = -dx;
  }
  auto [delta, mod] = FloorDivMod(p, dx);
  curr_cell_.Cover += delta;
  curr_cell_.Area += (fx1 + first) * delta;

  ex1 += incr;
  setCurrCell(ex1, ey);
  // y1 now holds the height reached, which is why the division below adds delta back.
  y1 += delta;

  if (ex1 != ex2) {
    // 256 times the row's whole height change.
    const auto [lift, rem] = FloorDivMod(kScale * (y2 - y1 + delta), dx);
    mod -= dx;
    while (ex1 != ex2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) {
        mod -= dx;
        ++delta;
      }
      curr_cell_.Cover += delta;
      // The piece crosses the full cell, so its two x fractions are 0 and 256 and sum to kScale.
      curr_cell_.Area += kScale * delta;
      y1 += delta;
      ex1 += incr;
      setCurrCell(ex1, ey);
    }
  }
  // The last cell takes whatever height remains, so the row's covers sum exactly to the height
  // change.
  const int64_t delta_end = y2 - y1;
  curr_cell_.Cover += delta_end;
  curr_cell_.Area += (fx2 + kScale - first) * delta_end;
}

void RasterizerCellsAASimple::setCurrCell(int64_t x, int64_t y) {
  // Staying in the same pixel keeps accumulating, so consecutive edges meeting there share one
  // cell.
  if (!curr_cell_.NotEqual(x, y, style_cell_)) return;
  addCurrCell();
  curr_cell_.X = x;
  curr_cell_.Y = y;
  curr_cell_.Cover = 0;
  curr_cell_.Area = 0;
}

void RasterizerCellsAASimple::addCurrCell() {
  // Cells without any effect are not stored, among them the initial placeholder. A cell with zero
  // cover but nonzero area is kept.
  if ((curr_cell_.Area | curr_cell_.Cover) == 0) return;
  // A block is requested only at a block boundary with none left from before a Reset. Once
  // refused, num_cells_ stays on that boundary, so later cells are refused too.
  if ((num_cells_ & CellBlockMask) == 0 && (num_cells_ >> CellBlockShift) >= num_blocks_) {
    if (!allocateBlock()) return;  // over the budget: dropped
  }
  curr_block_ = num_cells_ >> CellBlockShift;
  cells_[curr_block_][num_cells_ & CellBlockMask] = curr_cell_;
  ++num_cells_;
  Widen(curr_cell_.X, curr_cell_.Y);
}

bool RasterizerCellsAASimple::allocateBlock() {
  if (num_blocks_ >= cell_block_limit_) return false;
  if (num_blocks_ >= max_blocks_) {
    auto fresh = std::make_unique<std::unique_ptr<CellAA[]>[]>(max_blocks_ + CellBlockPool);
    // Only the block pointers move; the cells keep their addresses.
    std::move(cells_.get(), cells_.get() + num_blocks_, fresh.get());
    cells_ = std::move(fresh);
    max_blocks_ += CellBlockPool;
  }
  cells_[num_blocks_] = std::make_unique_for_overwrite<CellAA[]>(CellBlockSize);
  ++num_blocks_;
  return true;
}

void RasterizerCellsAASimple::SortCells() {
  if (sorted_) return;
  addCurrCell();

  if (num_cells_ == 0 || max_y_ < min_y_) {
    sorted_cells_.RemoveAll();
    sorted_y_.RemoveAll();
    sorted_ = true;
    return;
  }

  const std::size_t rows = static_cast<std::size_t>(max_y_ - min_y_ + 1);
  if (counts_scratch_.size() < rows) counts_scratch_.resize(rows);
  // The scratch array may be longer than needed and hold old counts, so the rows in use are
  // zeroed.
  std::fill_n(counts_scratch_.begin(), rows, 0u);

  // Visits the stored cells in storage order.
  const auto for_each_cell = [&](auto&& f) {
    uint32_t left = num_cells_;
    for (uint32_t b = 0; left > 0; ++b) {
      const uint32_t n = std::min<uint32_t>(left, CellBlockSize);
      const CellAA* block = cells_[b].get();
      for (uint32_t k = 0; k < n; ++k) f(block[k]);
      left -= n;
    }
  };
  const auto in_range = [&](const CellAA& c) { return c.Y >= min_y_ && c.Y <= max_y_; };

  uint32_t total = 0;
  for_each_cell([&](const CellAA& c) {
    if (!in_range(c)) return;
    ++counts_scratch_[static_cast<std::size_t>(c.Y - min_y_)];
    ++total;
  });

  sorted_y_.Resize(static_cast<int>(rows));
  const std::span<SortedY> sorted_y = sorted_y_.Data();
  uint32_t start = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    // Running sum of the counts: rows with 2, 0 and 3 cells start at 0, 2 and 2.
    sorted_y[r] = {start, counts_scratch_[r]};
    start += counts_scratch_[r];
  }

  sorted_cells_.Resize(static_cast<int>(total));
  const std::span<const CellAA*> sorted_cells = sorted_cells_.Data();
  if (write_scratch_.size() < rows) write_scratch_.resize(rows);
  std::fill_n(write_scratch_.begin(), rows, 0u);
  for_each_cell([&](const CellAA& c) {
    if (!in_range(c)) return;
    const std::size_t r = static_cast<std::size_t>(c.Y - min_y_);
    sorted_cells[sorted_y[r].Start + write_scratch_[r]++] = &c;
  });

  sortCellsByX();
  sorted_ = true;
}

// Cells of the same pixel are not merged; sorting only makes them neighbours, and the reader has
// to add them up.
void RasterizerCellsAASimple::sortCellsByX() {
  const std::span<const CellAA*> cells = sorted_cells_.Data();
  for (const SortedY& row : sorted_y_.Data()) {
    if (row.Num >= 2) qsortCellsByX<CellAA>(cells.subspan(row.Start, row.Num));
  }
}

std::span<const CellAA* const> RasterizerCellsAASimple::ScanlineCellsView(int y) const {
  if (!sorted_ || y < min_y_ || y > max_y_) return {};
  const std::size_t r = static_cast<std::size_t>(y - min_y_);
  // A horizontal edge sets the bounds without storing a cell, so y can pass the test above while
  // the row index is empty.
  if (r >= static_cast<std::size_t>(sorted_y_.Size())) return {};  // no cells at all
  const SortedY& row = sorted_y_.Data()[r];
  return sorted_cells_.Data().subspan(row.Start, row.Num);
}

}  // namespace vg::rasterizer
