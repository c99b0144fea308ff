// The cell store of the anti-aliased rasteriser: edges in 24.8 fixed point
// become per-pixel cover and area sums, sorted by row and then by x.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "renderer/internal/array/pod_array.h"
#include "renderer/internal/array/pod_vector.h"

namespace vg::rasterizer {

inline constexpr int CellBlockShift = 12;
inline constexpr int CellBlockSize = 1 << CellBlockShift;  // 4096
inline constexpr int CellBlockMask = CellBlockSize - 1;
inline constexpr int CellBlockPool = 256;
inline constexpr int64_t coordLimit = 0x7FFFFFFF;

// One pixel cell. Cover is the signed height (1/256 pixel) of the edge pieces
// inside the cell, positive toward larger y; Area is the sum over the pieces
// of height x (sum of the piece's two x fractions), so Area / 512 is the part
// of the cell left of the pieces, in 1/256 of a pixel.
struct CellAA {
  int64_t X;
  int64_t Y;
  int64_t Cover;
  int64_t Area;

  static constexpr CellAA Initial() { return {0x7FFFFFFF, 0x7FFFFFFF, 0, 0}; }

  int64_t GetX() const { return X; }
  int64_t GetY() const { return Y; }
  int64_t GetCover() const { return Cover; }
  int64_t GetArea() const { return Area; }
  void SetX(int64_t v) { X = v; }
  void SetY(int64_t v) { Y = v; }
  void SetCover(int64_t v) { Cover = v; }
  void SetArea(int64_t v) { Area = v; }
  void AddCover(int64_t v) { Cover += v; }
  void AddArea(int64_t v) { Area += v; }
  bool NotEqual(int64_t ex, int64_t ey, const CellAA& /*style_cell*/) const { return ex != X || ey != Y; }
};

// One row of the sorted index.
struct SortedY {
  uint32_t Start;
  uint32_t Num;
};

// Receiver of edges in 24.8 fixed point.
template <typename S>
concept LineSink = requires(S& s, int v) { s.Line(v, v, v, v); };

// In-place quicksort of cell pointers by GetX(); insertion sort for runs of
// QuickSortThreshold or fewer. Equal keys end in no particular order.
template <typename Cell>
void qsortCellsByX(std::span<const Cell*> cells) {
  if (cells.size() < 2) return;
  const auto key = [&](std::size_t i) { return cells[i]->GetX(); };
  const auto swap = [&](std::size_t a, std::size_t b) { std::swap(cells[a], cells[b]); };

  // Continuing with the smaller part keeps the depth below log2(n).
  std::pair<std::size_t, std::size_t> stack[80];
  int top = 0;
  std::size_t base = 0;
  std::size_t limit = cells.size();
  for (;;) {
    const std::size_t len = limit - base;
    if (len > static_cast<std::size_t>(array::QuickSortThreshold)) {
      swap(base, base + len / 2);
      std::size_t i = base + 1;
      std::size_t j = limit - 1;
      // Median of three: key(i) <= key(base) <= key(j) bound both scans.
      if (key(j) < key(i)) swap(i, j);
      if (key(base) < key(i)) swap(base, i);
      if (key(j) < key(base)) swap(base, j);
      for (;;) {
        const auto x = key(base);
        do ++i; while (key(i) < x);
        do --j; while (x < key(j));
        if (i > j) break;
        swap(i, j);
      }
      swap(base, j);
      if (j - base > limit - i) {
        stack[top++] = {base, j};
        base = i;
      } else {
        stack[top++] = {i, limit};
        limit = j;
      }
    } else {
      for (std::size_t i = base + 1; i < limit; ++i) {
        for (std::size_t j = i; j > base && key(j) < key(j - 1); --j) swap(j, j - 1);
      }
      if (top == 0) return;
      --top;
      base = stack[top].first;
      limit = stack[top].second;
    }
  }
}

class RasterizerCellsAASimple {
 public:
  // At most cellBlockLimit x 4096 cells are stored; further cells are
  // dropped silently.
  explicit RasterizerCellsAASimple(uint32_t cellBlockLimit);
  RasterizerCellsAASimple(RasterizerCellsAASimple&&) noexcept = default;
  RasterizerCellsAASimple& operator=(RasterizerCellsAASimple&&) noexcept = default;

  // Empties the store; blocks, vectors and scratch arrays stay allocated.
  void Reset();

  // One edge in 24.8 fixed point; coordinates beyond +-0x7FFFFFFF are clamped.
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

  // Flushes the current cell and sorts; nothing when already sorted.
  void SortCells();

  // Row y's cells in ascending x; empty when not sorted or y is outside the
  // bounds. Valid until the next Reset or SortCells after new cells.
  std::span<const CellAA* const> ScanlineCellsView(int y) const;

  int MinX() const { return static_cast<int>(min_x_); }
  int MaxX() const { return static_cast<int>(max_x_); }
  int MinY() const { return static_cast<int>(min_y_); }
  int MaxY() const { return static_cast<int>(max_y_); }
  uint32_t TotalCells() const { return num_cells_; }
  bool Sorted() const { return sorted_; }

 private:
  static int64_t clampCoord(int64_t v);
  void setCurrCell(int64_t x, int64_t y);
  void addCurrCell();
  bool allocateBlock();
  void renderHLine(int64_t ey, int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  void sortCellsByX();
  void Widen(int64_t x, int64_t y);

  uint32_t num_blocks_ = 0;
  uint32_t max_blocks_ = 0;
  uint32_t curr_block_ = 0;
  uint32_t num_cells_ = 0;
  uint32_t cell_block_limit_;
  std::unique_ptr<std::unique_ptr<CellAA[]>[]> cells_;
  array::PodVector<const CellAA*> sorted_cells_;
  array::PodVector<SortedY> sorted_y_;
  std::vector<uint32_t> counts_scratch_;
  std::vector<uint32_t> write_scratch_;
  CellAA curr_cell_ = CellAA::Initial();
  CellAA style_cell_ = CellAA::Initial();
  int64_t min_x_ = 0x7FFFFFFF;
  int64_t min_y_ = 0x7FFFFFFF;
  int64_t max_x_ = -0x7FFFFFFF - 1;
  int64_t max_y_ = -0x7FFFFFFF - 1;
  bool sorted_ = false;
};

}  // namespace vg::rasterizer
