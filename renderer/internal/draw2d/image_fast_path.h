// The facade's route for bilinear images under a pure scale and translation
// drawn source-over on the premultiplied pixel format: the row kernels of
// imagespan in place of the per-pixel sampler and the per-pixel blend, a
// straight blend of source rows where every sample falls on a source pixel
// (an integer translation), and the spans of an outline that is a rectangle
// on whole pixels without the rasteriser. Same bytes as the general route;
// anything else is left to it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "renderer/internal/basics/path_command.h"
#include "renderer/internal/draw2d/base_renderer_adapter.h"
#include "renderer/internal/draw2d/image.h"
#include "renderer/internal/draw2d/modes.h"
#include "renderer/internal/imagespan/imagespan.h"
#include "renderer/internal/pixfmt/pixfmt_rgba.h"
#include "renderer/internal/rasterizer/rasterizer_scanline_aa.h"
#include "renderer/internal/renderer/scanline/render_scanlines.h"
#include "renderer/internal/span/span_image_filter.h"
#include "renderer/internal/span/span_interpolator.h"
#include "renderer/internal/transform/trans_affine.h"

namespace vg::draw2d {

static_assert(sizeof(Color) == 4 && alignof(Color) == 1);

// Pixels x1..x2-1 of rows y1..y2-1.
struct pixelRect {
  int x1, y1, x2, y2;
};

// The outline a vertex source gives the rasteriser (one closed contour of
// four edges), when every corner lies on a pixel corner in the rasteriser's
// 1/256 pixel units and the edges run along the axes. Such an outline covers
// its pixels fully and nothing else, so the sweep would give one span per
// row with the coverage of a full cell. Larger outlines than the limits go
// to the rasteriser, whose cell store they could exhaust.
template <typename VertexSource>
std::optional<pixelRect> alignedRect(VertexSource& vs) {
  constexpr double kMaxCoord = 1 << 22;  // pixels
  constexpr int kMaxRows = 1 << 18;      // two cells a row
  std::array<int, 8> at{};
  vs.Rewind(0);
  double x = 0, y = 0;
  int vertices = 0;
  bool closed = false;
  for (basics::PathCommand cmd; !basics::IsStop(cmd = vs.Vertex(&x, &y));) {
    const basics::PathCommand c = cmd & basics::PathCmdMask;
    const bool vertex =
        c == basics::PathCmdMoveTo || (c >= basics::PathCmdLineTo && c <= basics::PathCmdUbspline);
    if (vertex) {
      const bool move = c == basics::PathCmdMoveTo;
      if (closed || vertices == 4 || move != (vertices == 0)) return std::nullopt;
      if (!(std::fabs(x) <= kMaxCoord && std::fabs(y) <= kMaxCoord)) return std::nullopt;
      const int ux = rasterizer::IntConv::Upscale(x), uy = rasterizer::IntConv::Upscale(y);
      if ((ux & 255) != 0 || (uy & 255) != 0) return std::nullopt;
      at[2 * vertices] = ux >> 8;
      at[2 * vertices + 1] = uy >> 8;
      ++vertices;
    } else if ((cmd & basics::PathFlagsClose) != 0 && vertices == 4 && !closed) {
      closed = true;
    } else {
      return std::nullopt;
    }
  }
  if (!closed) return std::nullopt;
  const auto [x0, y0, x1, y1, x2, y2, x3, y3] = at;
  const bool alongX = y0 == y1 && x1 == x2 && y2 == y3 && x3 == x0;
  const bool alongY = x0 == x1 && y1 == y2 && x2 == x3 && y3 == y0;
  if (!alongX && !alongY) return std::nullopt;
  pixelRect r{std::min(x0, x2), std::min(y0, y2), std::max(x0, x2), std::max(y0, y2)};
  if (r.y2 - r.y1 > kMaxRows) return std::nullopt;
  return r;
}

// The buffers of the fast route, kept from draw to draw.
struct imageFastScratch {
  std::vector<const uint8_t*> rows;           // the image's rows
  std::vector<int32_t> xs;                    // source x of each pixel of a span
  std::vector<int32_t> ys;                    // source y of each row of a rectangle
  std::array<std::vector<uint16_t>, 2> sums;  // across two source rows
  std::vector<Color> colors;
};

// Bilinear colours of SpanImageFilterRGBABilinear over an edge-clamping
// image whose rows all hold their pixels, for an interpolator over a
// transform. The span's ends are mapped as the interpolator's Begin maps
// them and its integer stepping is replayed; a span whose source row changes
// along it goes through the interpolator and the per-pixel sampler. The
// sums across a source row are kept for the next spans with the same ends.
template <typename Interpolator>
class bilinearRowsGenerator {
 public:
  using Base = span::SpanImageFilter<imagePixelFormat, Interpolator>;

  // Where the colours of a span come from.
  enum placement {
    perPixel,   // the source row changes along the span
    rowsFixed,  // one pair of source rows along the span
    exact,      // every sample on a source pixel: colour i is pixel
                // (ExactCol() + i, ExactRow()), the column clamped to the image
  };

  // Over the rows in scratch.rows, with scratch's buffers.
  bilinearRowsGenerator(Base* base, imageFastScratch& scratch, int width,
                        const imagespan::Kernels* kernels)
      : base_(base), s_(&scratch), width_(width), kernels_(kernels) {}
  bilinearRowsGenerator(const bilinearRowsGenerator&) = delete;
  bilinearRowsGenerator& operator=(const bilinearRowsGenerator&) = delete;

  void Prepare() {}

  // Maps the ends of the n-pixel span at (x, y), n >= 1.
  placement Place(int x, int y, int n) {
    const Interpolator& in = *base_->GetInterpolator();
    const double scale = 1 << in.SubpixelShift();
    const double sx = x + base_->FilterDxDbl(), sy = y + base_->FilterDyDbl();
    double tx = sx, ty = sy;
    in.Transformer()->Transform(&tx, &ty);
    const int x1 = span::internal::IRound(tx * scale), y1 = span::internal::IRound(ty * scale);
    tx = sx + n;
    ty = sy;
    in.Transformer()->Transform(&tx, &ty);
    const int x2 = span::internal::IRound(tx * scale), y2 = span::internal::IRound(ty * scale);
    x_ = x;
    y_ = y;
    yh_ = y1 - base_->FilterDyInt();
    if (y1 != y2) return perPixel;
    const int a = x1 - base_->FilterDxInt(), b = x2 - base_->FilterDxInt();
    if (x1 != keyX1_ || x2 != keyX2_ || n != keyN_) {
      keyX1_ = x1;
      keyX2_ = x2;
      keyN_ = n;
      s_->xs.resize(static_cast<size_t>(n));
      stepX(a, b, n);
      sumsRow_ = {-1, -1};
    }
    exactX_ = (a & 255) == 0 && int64_t{b} - a == int64_t{256} * n;
    exactCol_ = a >> 8;
    return placedRows();
  }

  // The source y (1/256 pixel, sample offset taken off) of the span of the
  // last Place moved to row y. Without shear the span keeps its source
  // columns on every row (a zero term changes a sum by at most the sign of a
  // zero, which rounds to 0).
  int RowPosition(int y) const {
    const Interpolator& in = *base_->GetInterpolator();
    double tx = x_ + base_->FilterDxDbl(), ty = y + base_->FilterDyDbl();
    in.Transformer()->Transform(&tx, &ty);
    return span::internal::IRound(ty * (1 << in.SubpixelShift())) - base_->FilterDyInt();
  }

  // Place for the span of the last Place moved to row y, whose RowPosition
  // is yh.
  placement PlaceRow(int y, int yh) {
    y_ = y;
    yh_ = yh;
    return placedRows();
  }

  int ExactRow() const { return RowAt(yh_); }
  // Whether the last Place found every sample of its span on a source column.
  bool ExactX() const { return exactX_; }
  // The source row, clamped, of a source y whose fraction is 0.
  int RowAt(int yh) const { return std::clamp(yh >> 8, 0, static_cast<int>(s_->rows.size()) - 1); }
  int ExactCol() const { return exactCol_; }

  // Colours of pixels skip..skip+m-1 of the span last placed, whose rows are
  // fixed.
  void GenerateWindow(uint8_t* out, int skip, int m) {
    if (skip != sumsSkip_ || m != sumsLen_) {
      sumsSkip_ = skip;
      sumsLen_ = m;
      sumsRow_ = {-1, -1};
      for (std::vector<uint16_t>& h : s_->sums) h.resize(4 * static_cast<size_t>(m));
    }
    const int last = static_cast<int>(s_->rows.size()) - 1;
    const int top = std::clamp(yh_ >> 8, 0, last), bottom = std::clamp((yh_ >> 8) + 1, 0, last);
    const uint16_t* ht = sumsOf(top, bottom);
    const uint16_t* hb = sumsOf(bottom, top);
    kernels_->verticalRow(out, ht, hb, m, yh_ & 255);
  }

  // Colours of the whole span last placed through the interpolator and the
  // per-pixel sampler.
  void GeneratePerPixel(std::span<Color> out) {
    const int dx = base_->FilterDxInt(), dy = base_->FilterDyInt();
    Interpolator& again = base_->BeginSpan(out, x_, y_);
    imagePixelFormat& src = base_->GetSource();
    span::internal::SampleSpan(again, out, [&](int px, int py) {
      return span::internal::Bilinear(src, px - dx, py - dy);
    });
  }

  void Generate(std::span<Color> colors, int x, int y, int length) {
    if (length <= 0 || colors.empty()) return;
    const std::span<Color> out = colors.first(std::min(static_cast<size_t>(length), colors.size()));
    const int n = static_cast<int>(out.size());
    if (Place(x, y, n) == perPixel) {
      GeneratePerPixel(out);
    } else {
      // Exact spans too: zero fractions give the source pixels.
      GenerateWindow(reinterpret_cast<uint8_t*>(out.data()), 0, n);
    }
  }

  const uint8_t* Row(int r) const { return s_->rows[static_cast<size_t>(r)]; }
  int Width() const { return width_; }

 private:
  placement placedRows() const { return exactX_ && (yh_ & 255) == 0 ? exact : rowsFixed; }

  // The sums across source row r for the window, made in a slot that does
  // not hold row keep.
  const uint16_t* sumsOf(int r, int keep) {
    for (size_t k = 0; k < 2; ++k) {
      if (sumsRow_[k] == r) return s_->sums[k].data();
    }
    const size_t k = sumsRow_[0] == keep ? 1 : 0;
    sumsRow_[k] = r;
    kernels_->horizontalRow(s_->sums[k].data(), s_->xs.data() + sumsSkip_, sumsLen_, Row(r),
                            width_);
    return s_->sums[k].data();
  }

  // The steps of Dda2LineInterpolator from a to b in n pixels: a linear run
  // when n divides b - a, else its carry loop without branches.
  void stepX(int a, int b, int n) {
    int lft = (b - a) / n, rem = (b - a) % n, mod = rem;
    if (mod <= 0) {
      mod += n;
      rem += n;
      lft -= 1;
    }
    mod -= n;
    int32_t* xs = s_->xs.data();
    if (rem == n) {
      const int step = lft + 1;
      int v = a;
      for (int i = 0; i < n; ++i, v += step) xs[i] = v;
      return;
    }
    int v = a;
    for (int i = 0; i < n; ++i) {
      xs[i] = v;
      mod += rem;
      v += lft;
      const int carry = mod > 0 ? 1 : 0;
      mod -= carry * n;
      v += carry;
    }
  }

  Base* base_;
  imageFastScratch* s_;
  int width_;
  const imagespan::Kernels* kernels_;
  // The span last placed.
  int x_ = 0, y_ = 0, yh_ = 0, exactCol_ = 0;
  bool exactX_ = false;
  // The ends and length the positions belong to, and the window of the sums.
  int keyX1_ = 0, keyX2_ = 0, keyN_ = -1;
  int sumsSkip_ = 0, sumsLen_ = -1;
  std::array<int, 2> sumsRow_ = {-1, -1};  // the source row each sums buffer holds
};

// The clipping of the base renderer, then the colours of the pixels that
// remain, blended by the span blend kernel onto the premultiplied pixel
// format's row; spans outside the rows go the general way.
template <typename Interpolator>
class bilinearSpanPainter {
 public:
  using Adapter = baseRendererAdapter<pixfmt::PixFmtRGBA32Pre, Color>;
  using Generator = bilinearRowsGenerator<Interpolator>;

  bilinearSpanPainter(Adapter& ren, pixfmt::PixFmtRGBA32Pre& pf, Generator& gen,
                      const imagespan::Kernels* kernels, imageFastScratch& scratch)
      : ren_(&ren),
        pf_(&pf),
        gen_(&gen),
        kernels_(kernels),
        colors_(&scratch.colors),
        ys_(&scratch.ys) {}

  // The render loop's span: n pixels from (x, y) with coverSize covers
  // (covers null: cover for all).
  void Paint(int x, int y, int n, const uint8_t* covers, size_t coverSize, uint8_t cover) {
    const auto& rb = ren_->Ren();
    if (n <= 0 || y < rb.Ymin() || y > rb.Ymax()) return;
    const std::optional<window> w = clip(x, n, covers, coverSize);
    if (!w) return;
    uint8_t* d = rowPixels(y, *w);
    if (d == nullptr) {
      paintGeneral(x, y, n, covers, coverSize, cover);
      return;
    }
    paint(d, n, gen_->Place(x, y, n), *w, covers, cover);
  }

  // The spans of n pixels from x on rows top..bottom, every pixel with
  // cover: the outline of a rectangle, under a transform without shear.
  void PaintRows(int x, int top, int bottom, int n, uint8_t cover) {
    const auto& rb = ren_->Ren();
    top = std::max(top, rb.Ymin());
    bottom = std::min(bottom, rb.Ymax());
    if (n <= 0 || top > bottom) return;
    const std::optional<window> w = clip(x, n, nullptr, 0);
    if (!w) return;
    const typename Generator::placement first = gen_->Place(x, top, n);
    // The rows' source positions first, in a loop of their own.
    std::vector<int32_t>& ys = *ys_;
    ys.resize(static_cast<size_t>(bottom - top) + 1);
    for (int y = top; y <= bottom; ++y) ys[static_cast<size_t>(y - top)] = gen_->RowPosition(y);
    // Exact rows whose columns all lie inside the image blend straight
    // from the source row: what paint would do, decided once for the
    // rectangle instead of placed row by row (measurably faster).
    const int64_t col = int64_t{gen_->ExactCol()} + w->skipped;
    const bool straight = gen_->ExactX() && col >= 0 && col + w->count <= gen_->Width();
    for (int y = top; y <= bottom; ++y) {
      uint8_t* d = rowPixels(y, *w);
      if (d == nullptr) {
        paintGeneral(x, y, n, nullptr, 0, cover);
        continue;
      }
      const int yh = ys[static_cast<size_t>(y - top)];
      if (straight && (yh & 255) == 0) {
        kernels_->blendPremulSpan(d, gen_->Row(gen_->RowAt(yh)) + 4 * col, nullptr, cover,
                                  w->count);
        continue;
      }
      paint(d, n, y == top ? first : gen_->PlaceRow(y, yh), *w, nullptr, cover);
    }
  }

 private:
  // The pixels of a span left by the base renderer's clipping: count from
  // start, the first skipped ones cut off.
  struct window {
    int64_t start;
    int count, skipped;
  };

  std::optional<window> clip(int x, int n, const uint8_t* covers, size_t coverSize) const {
    const auto& rb = ren_->Ren();
    int64_t s = x, m = n;
    int skipped = 0;
    if (s < rb.Xmin()) {
      const int64_t d = rb.Xmin() - s;
      m -= d;
      if (m <= 0) return std::nullopt;
      skipped = static_cast<int>(d);
      s = rb.Xmin();
    }
    if (s + m > rb.Xmax()) m = rb.Xmax() - s + 1;
    if (m <= 0) return std::nullopt;
    if (covers != nullptr) {
      if (static_cast<size_t>(skipped) >= coverSize) return std::nullopt;
      m = std::min<int64_t>(m, static_cast<int64_t>(coverSize) - skipped);
    }
    return window{s, static_cast<int>(m), skipped};
  }

  // The window's first pixel in row y, or null when the row does not hold it.
  uint8_t* rowPixels(int y, const window& w) const {
    if (y >= pf_->Height() || w.start < 0 || w.start + w.count > pf_->Width()) return nullptr;
    const std::span<uint8_t> row = pf_->RowData(y);
    if (4 * (w.start + w.count) > static_cast<int64_t>(row.size())) return nullptr;
    return row.data() + 4 * w.start;
  }

  // The general route's blend of the span, for rows outside the pixel format.
  void paintGeneral(int x, int y, int n, const uint8_t* covers, size_t coverSize, uint8_t cover) {
    colors_->resize(static_cast<size_t>(n));
    gen_->Generate(*colors_, x, y, n);
    ren_->BlendColorHspan(
        x, y, n, *colors_,
        covers != nullptr ? renderer::Covers(std::span(covers, coverSize)) : renderer::Covers(),
        cover);
  }

  // Blends the window of the n-pixel span just placed onto d; covers as in
  // Paint, null when cover is every pixel's.
  void paint(uint8_t* d, int n, typename Generator::placement p, const window& w,
             const uint8_t* covers, uint8_t cover) {
    const uint8_t* cv = covers != nullptr ? covers + w.skipped : nullptr;
    if (p == Generator::perPixel) {
      colors_->resize(static_cast<size_t>(n));
      gen_->GeneratePerPixel(*colors_);
      kernels_->blendPremulSpan(d, reinterpret_cast<const uint8_t*>(colors_->data() + w.skipped),
                                cv, cover, w.count);
    } else if (p == Generator::exact) {
      blendRow(d, gen_->Row(gen_->ExactRow()), int64_t{gen_->ExactCol()} + w.skipped, cv, cover,
               w.count);
    } else {
      colors_->resize(static_cast<size_t>(w.count));
      gen_->GenerateWindow(reinterpret_cast<uint8_t*>(colors_->data()), w.skipped, w.count);
      kernels_->blendPremulSpan(d, reinterpret_cast<const uint8_t*>(colors_->data()), cv, cover,
                                w.count);
    }
  }

  // Blends pixels col..col+count-1 of a source row onto dst, columns outside
  // the row repeating its edge pixels.
  void blendRow(uint8_t* dst, const uint8_t* src, int64_t col, const uint8_t* cv, uint8_t cover,
                int count) {
    const int64_t w = gen_->Width();
    int i = 0;
    auto one = [&](const uint8_t* p) {
      kernels_->blendPremulSpan(dst + 4 * i, p, cv != nullptr ? cv + i : nullptr, cover, 1);
      ++i;
    };
    while (i < count && col + i < 0) one(src);
    const int inside = static_cast<int>(std::clamp<int64_t>(w - (col + i), 0, count - i));
    if (inside > 0) {
      kernels_->blendPremulSpan(dst + 4 * i, src + 4 * (col + i), cv != nullptr ? cv + i : nullptr,
                                cover, inside);
      i += inside;
    }
    while (i < count) one(src + 4 * (w - 1));
  }

  Adapter* ren_;
  pixfmt::PixFmtRGBA32Pre* pf_;
  Generator* gen_;
  const imagespan::Kernels* kernels_;
  std::vector<Color>* colors_;
  std::vector<int32_t>* ys_;
};

// Draws the image with the fast route and returns true, or returns false,
// drawing nothing and leaving the rasteriser alone, when the route does not
// apply. outline is the vertex source the rasteriser would get: a rectangle
// that alignedRect finds is painted without it; otherwise addOutline adds it
// to the rasteriser, whose sweep gives the spans.
template <typename Rasterizer, typename Scanline, typename Alloc, typename Interpolator,
          typename VertexSource, typename AddOutline>
bool renderImageFast(Rasterizer& ras, Scanline& sl,
                     typename bilinearSpanPainter<Interpolator>::Adapter& ren,
                     pixfmt::PixFmtRGBA32Pre& pf, Alloc& alloc,
                     span::SpanImageFilter<imagePixelFormat, Interpolator>& base,
                     const transform::TransAffine& mtx, const Image& img, int imageBlendMode,
                     Color imageBlendColor, VertexSource& outline, imageFastScratch& scratch,
                     AddOutline&& addOutline) {
  const imagespan::Kernels* kernels = imagespan::ActiveKernels();
  if (kernels == nullptr || imageBlendMode != BlendDst || imageBlendColor.A != 255) return false;
  // PaintRows needs the rows to share their source columns.
  if (mtx.SHX != 0 || mtx.SHY != 0) return false;
  const int w = img.Width(), h = img.Height();
  if (w <= 0 || h <= 0) return false;
  scratch.rows.resize(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const std::span<const uint8_t> r = base.GetSource().RowPtr(y);
    if (r.empty()) return false;
    scratch.rows[static_cast<size_t>(y)] = r.data();
  }
  bilinearRowsGenerator<Interpolator> gen(&base, scratch, w, kernels);
  bilinearSpanPainter<Interpolator> painter(ren, pf, gen, kernels, scratch);
  if (const std::optional<pixelRect> rect = alignedRect(outline)) {
    // The sweep's span for a full cell: the coverage table's last entry.
    const uint8_t cover =
        ras.CalculateAlpha(int64_t{rasterizer::AAScale} << (rasterizer::AAShift + 1));
    const int n = rect->x2 - rect->x1;
    if (cover == 0 || n <= 0) return true;
    painter.PaintRows(rect->x1, rect->y1, rect->y2 - 1, n, cover);
    return true;
  }
  addOutline();
  if constexpr (requires { sl.Begin(); }) {
    // The render loop's span handling without its colour buffer.
    if (!ras.RewindScanlines()) return true;
    sl.Reset(ras.MinX(), ras.MaxX());
    while (ras.SweepScanline(sl)) {
      const int y = sl.Y();
      for (const auto& s : sl.Begin()) {
        if (s.Covers.empty()) continue;
        const int64_t want = s.Len < 0 ? -static_cast<int64_t>(s.Len) : s.Len;
        const int n = static_cast<int>(std::min<int64_t>(want, INT32_MAX));
        painter.Paint(s.X, y, n, s.Len < 0 ? nullptr : s.Covers.data(), s.Covers.size(),
                      s.Covers[0]);
      }
    }
  } else {
    renderer::scanline::RenderScanlinesAA(ras, sl, ren, alloc, gen);
  }
  return true;
}

}  // namespace vg::draw2d
