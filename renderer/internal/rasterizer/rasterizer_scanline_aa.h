// The anti-aliased scanline rasteriser: outlines in floating-point pixels go
// through a clipper into the cell store, and the sorted cells are swept row
// by row into a scanline as 8-bit coverage.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <utility>

#include "renderer/internal/basics/basics.h"
#include "renderer/internal/basics/math.h"
#include "renderer/internal/basics/path_command.h"
#include "renderer/internal/rasterizer/cells_aa.h"
#include "renderer/internal/scanline/scanline.h"

namespace vg::rasterizer {

inline constexpr int AAShift = 8;
inline constexpr int AAScale = 1 << AAShift;  // 256
inline constexpr int AAMask = AAScale - 1;
inline constexpr int AAScale2 = AAScale * 2;  // 512
inline constexpr int AAMask2 = AAScale2 - 1;

enum Status : uint32_t {
  StatusInitial = 0,
  StatusMoveTo = 1,
  StatusLineTo = 2,
  StatusClosed = 3,
};

// Pixel coordinates to 24.8 fixed point and back.
struct IntConv {
  // Rounds half away from zero; saturates (NaN gives 0).
  static int Upscale(double v) { return basics::IRound(v * basics::PolySubpixelScale); }
  // Truncates toward zero.
  static int Downscale(int64_t v) { return static_cast<int>(v / basics::PolySubpixelScale); }
};

// The pass-through clipper.
class RasterizerSlNoClip {
 public:
  void ClipBox(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
  template <LineSink Sink>
  void LineTo(Sink& sink, int x2, int y2) {
    sink.Line(x1_, y1_, x2, y2);
    x1_ = x2;
    y1_ = y2;
  }
  void MoveTo(int x1, int y1) {
    x1_ = x1;
    y1_ = y1;
  }
  void ResetClipping() {}

 private:
  int x1_ = 0;
  int y1_ = 0;
};

template <typename C>
concept Clipper = requires(C& c, RasterizerCellsAASimple& sink, int v) {
  c.ClipBox(v, v, v, v);
  c.LineTo(sink, v, v);
  c.MoveTo(v, v);
  c.ResetClipping();
};

template <typename Coord = int, typename Conv = IntConv, Clipper Clip = RasterizerSlNoClip>
class RasterizerScanlineAA {
 public:
  RasterizerScanlineAA() : RasterizerScanlineAA(Conv{}, Clip{}) {}
  RasterizerScanlineAA(Conv conv, Clip clipper)
      : outline_(CellBlockPool), clipper_(std::move(clipper)), conv_(conv) {
    for (int i = 0; i < AAScale; ++i) gamma_[i] = static_cast<uint8_t>(i);
  }

  void Reset() {
    outline_.Reset();
    status_ = StatusInitial;
  }

  void FillingRule(basics::FillingRule rule) { filling_rule_ = rule; }

  // gamma[i] = f(i / 255) x 255, clamped to 0..255 and truncated; NaN gives 0.
  template <typename F>
    requires std::invocable<F&, double>
  void SetGamma(F&& gamma_func) {
    for (int i = 0; i < AAScale; ++i) {
      const double v = static_cast<double>(gamma_func(i / 255.0)) * 255.0;
      gamma_[i] = basics::TruncSaturate<uint8_t>(v);
    }
  }
  const std::array<uint8_t, AAScale>& GammaTable() const { return gamma_; }

  void ClipBox(double x1, double y1, double x2, double y2) {
    Reset();
    clipper_.ClipBox(conv_.Upscale(x1), conv_.Upscale(y1), conv_.Upscale(x2), conv_.Upscale(y2));
  }

  // Starts a contour; a sorted outline from an earlier sweep is emptied first.
  void MoveToD(double x, double y) {
    if (outline_.Sorted()) Reset();
    if (auto_close_) ClosePolygon();
    start_x_ = conv_.Upscale(x);
    start_y_ = conv_.Upscale(y);
    clipper_.MoveTo(start_x_, start_y_);
    status_ = StatusMoveTo;
  }
  void LineToD(double x, double y) {
    clipper_.LineTo(outline_, conv_.Upscale(x), conv_.Upscale(y));
    status_ = StatusLineTo;
  }

  // The same in 24.8 fixed point, passed on unchanged.
  void MoveTo(Coord x, Coord y) {
    if (outline_.Sorted()) Reset();
    if (auto_close_) ClosePolygon();
    start_x_ = conv_.Downscale(static_cast<int64_t>(x) * basics::PolySubpixelScale);
    start_y_ = conv_.Downscale(static_cast<int64_t>(y) * basics::PolySubpixelScale);
    clipper_.MoveTo(start_x_, start_y_);
    status_ = StatusMoveTo;
  }
  void LineTo(Coord x, Coord y) {
    clipper_.LineTo(outline_, conv_.Downscale(static_cast<int64_t>(x) * basics::PolySubpixelScale),
                    conv_.Downscale(static_cast<int64_t>(y) * basics::PolySubpixelScale));
    status_ = StatusLineTo;
  }

  void ClosePolygon() {
    if (status_ == StatusLineTo || status_ == StatusMoveTo) {
      clipper_.LineTo(outline_, start_x_, start_y_);
      status_ = StatusClosed;
    }
  }

  // Move-to starts a contour, every other vertex command adds an edge, and a
  // non-vertex command with the close flag closes the contour.
  void AddVertex(double x, double y, basics::PathCommand cmd) {
    const basics::PathCommand c = cmd & basics::PathCmdMask;
    if (c == basics::PathCmdMoveTo) {
      MoveToD(x, y);
    } else if (c >= basics::PathCmdLineTo && c <= basics::PathCmdUbspline) {
      LineToD(x, y);
    } else if (cmd & basics::PathFlagsClose) {
      ClosePolygon();
    }
  }

  // False when there is nothing to draw.
  bool RewindScanlines() {
    if (auto_close_) ClosePolygon();
    outline_.SortCells();
    if (outline_.TotalCells() == 0) return false;
    scan_y_ = outline_.MinY();
    return true;
  }

  // Fills the next non-empty row into sl; false when no row is left.
  template <scanline::Scanline Sl>
  bool SweepScanline(Sl& sl) {
    for (;;) {
      if (scan_y_ > outline_.MaxY()) return false;
      sl.ResetSpans();
      const auto cells = outline_.ScanlineCellsView(scan_y_);
      int64_t cover = 0;  // coverage of everything left of the walk position
      std::size_t k = 0;
      while (k < cells.size()) {
        const CellAA* cur = cells[k];
        int64_t x = cur->X;
        int64_t area = cur->Area;
        cover += cur->Cover;
        for (++k; k < cells.size() && cells[k]->X == x; ++k) {
          area += cells[k]->Area;
          cover += cells[k]->Cover;
        }
        if (area != 0) {
          const unsigned alpha = CalculateAlpha((cover << (AAShift + 1)) - area);
          if (alpha != 0) sl.AddCell(static_cast<int>(x), alpha);
          ++x;
        }
        if (k < cells.size() && cells[k]->X > x) {
          const unsigned alpha = CalculateAlpha(cover << (AAShift + 1));
          if (alpha != 0) sl.AddSpan(static_cast<int>(x), static_cast<int>(cells[k]->X - x), alpha);
        }
      }
      const int y = scan_y_++;
      if (sl.NumSpans() > 0) {
        sl.Finalize(y);
        return true;
      }
    }
  }

  // Area in 1/512 subpixel units to gamma-corrected 8-bit coverage.
  unsigned CalculateAlpha(int64_t area) const {
    int64_t a = area >> (AAShift + 1);
    if (a < 0) a = -a;
    if (filling_rule_ == basics::FillEvenOdd) {
      a &= AAMask2;
      if (a > AAScale) a = AAScale2 - a;
    }
    if (a > AAMask) a = AAMask;
    return gamma_[static_cast<std::size_t>(a)];
  }

  int MinX() const { return outline_.MinX(); }
  int MaxX() const { return outline_.MaxX(); }

 private:
  RasterizerCellsAASimple outline_;
  Clip clipper_;
  Conv conv_;
  std::array<uint8_t, AAScale> gamma_{};
  basics::FillingRule filling_rule_ = basics::FillNonZero;
  bool auto_close_ = true;
  Coord start_x_ = 0;
  Coord start_y_ = 0;
  Status status_ = StatusInitial;
  int scan_y_ = 0;
};

}  // namespace vg::rasterizer
