// The facade's route for bilinear images under a pure scale and translation
// drawn source-over on the premultiplied pixel format: the row kernels of
// imagespan in place of the per-pixel sampler and the per-pixel blend. Same
// bytes as the general route; anything else is left to it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "renderer/internal/draw2d/base_renderer_adapter.h"
#include "renderer/internal/draw2d/image.h"
#include "renderer/internal/draw2d/modes.h"
#include "renderer/internal/imagespan/imagespan.h"
#include "renderer/internal/pixfmt/pixfmt_rgba.h"
#include "renderer/internal/renderer/scanline/render_scanlines.h"
#include "renderer/internal/span/span_image_filter.h"
#include "renderer/internal/transform/trans_affine.h"

namespace vg::draw2d {

static_assert(sizeof(Color) == 4 && alignof(Color) == 1);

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

  bilinearRowsGenerator(Base* base, std::vector<const uint8_t*> rows, int width,
                        const imagespan::Kernels* kernels)
      : base_(base), rows_(std::move(rows)), width_(width), kernels_(kernels) {}

  void Prepare() {}

  void Generate(std::span<Color> colors, int x, int y, int length) {
    if (length <= 0 || colors.empty()) return;
    const std::span<Color> out = colors.first(std::min(static_cast<size_t>(length), colors.size()));
    const int n = static_cast<int>(out.size());
    const int dx = base_->FilterDxInt(), dy = base_->FilterDyInt();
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
    if (y1 != y2) {
      Interpolator& again = base_->BeginSpan(out, x, y);
      imagePixelFormat& src = base_->GetSource();
      span::internal::SampleSpan(again, out, [&](int px, int py) {
        return span::internal::Bilinear(src, px - dx, py - dy);
      });
      return;
    }
    if (x1 != keyX1_ || x2 != keyX2_ || n != keyN_) {
      keyX1_ = x1;
      keyX2_ = x2;
      keyN_ = n;
      xs_.resize(out.size());
      stepX(x1 - dx, x2 - dx, n);
      for (rowSums& r : sums_) {
        r.row = -1;
        r.h.resize(4 * out.size());
      }
    }
    const int yh = y1 - dy;
    const int last = static_cast<int>(rows_.size()) - 1;
    const int top = std::clamp(yh >> 8, 0, last), bottom = std::clamp((yh >> 8) + 1, 0, last);
    const uint16_t* ht = sumsOf(top, bottom);
    const uint16_t* hb = sumsOf(bottom, top);
    kernels_->verticalRow(reinterpret_cast<uint8_t*>(out.data()), ht, hb, n, yh & 255);
  }

 private:
  struct rowSums {
    int row = -1;
    std::vector<uint16_t> h;
  };

  // The sums across source row r, made in a slot that does not hold row keep.
  const uint16_t* sumsOf(int r, int keep) {
    for (rowSums& s : sums_) {
      if (s.row == r) return s.h.data();
    }
    rowSums& s = sums_[0].row == keep ? sums_[1] : sums_[0];
    s.row = r;
    kernels_->horizontalRow(s.h.data(), xs_.data(), keyN_, rows_[static_cast<size_t>(r)], width_);
    return s.h.data();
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
    int32_t* xs = xs_.data();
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
  std::vector<const uint8_t*> rows_;
  int width_;
  const imagespan::Kernels* kernels_;
  // The ends and length the positions and sums belong to.
  int keyX1_ = 0, keyX2_ = 0, keyN_ = -1;
  std::vector<int32_t> xs_;
  std::array<rowSums, 2> sums_;
};

// The clipping of the base renderer, then the span blend kernel on the
// premultiplied pixel format's row; spans outside the rows go the general way.
class premulImageRenderer {
 public:
  using Adapter = baseRendererAdapter<pixfmt::PixFmtRGBA32Pre, Color>;

  premulImageRenderer(Adapter& ren, pixfmt::PixFmtRGBA32Pre& pf, const imagespan::Kernels* kernels)
      : ren_(&ren), pf_(&pf), kernels_(kernels) {}

  void BlendSolidHspan(int x, int y, int len, const Color& c, renderer::Covers covers) {
    ren_->BlendSolidHspan(x, y, len, c, covers);
  }
  void BlendHline(int x1, int y, int x2, const Color& c, uint8_t cover) {
    ren_->BlendHline(x1, y, x2, c, cover);
  }

  void BlendColorHspan(int x, int y, int len, std::span<const Color> colors,
                       renderer::Covers covers, uint8_t cover) {
    const auto& rb = ren_->Ren();
    if (y < rb.Ymin() || y > rb.Ymax()) return;
    int64_t s = x, n = len;
    size_t skipped = 0;
    if (s < rb.Xmin()) {
      const int64_t d = rb.Xmin() - s;
      n -= d;
      if (n <= 0) return;
      skipped = static_cast<size_t>(d);
      s = rb.Xmin();
    }
    if (s + n > rb.Xmax()) n = rb.Xmax() - s + 1;
    if (n <= 0 || skipped >= colors.size()) return;
    std::span<const Color> c = colors.subspan(skipped);
    n = std::min<int64_t>(n, static_cast<int64_t>(c.size()));
    const uint8_t* cv = nullptr;
    if (covers) {
      if (skipped >= covers->size()) return;
      n = std::min<int64_t>(n, static_cast<int64_t>(covers->size() - skipped));
      cv = covers->data() + skipped;
    }
    const std::span<uint8_t> row = (y < pf_->Height() && s >= 0) ? pf_->RowData(static_cast<int>(y))
                                                                 : std::span<uint8_t>{};
    if (s + n > pf_->Width() || 4 * (s + n) > static_cast<int64_t>(row.size())) {
      ren_->BlendColorHspan(x, y, len, colors, covers, cover);
      return;
    }
    kernels_->blendPremulSpan(row.data() + 4 * s, reinterpret_cast<const uint8_t*>(c.data()), cv,
                              cover, static_cast<int>(n));
  }

 private:
  Adapter* ren_;
  pixfmt::PixFmtRGBA32Pre* pf_;
  const imagespan::Kernels* kernels_;
};

// Draws the rasterised outline with the fast route and returns true, or
// returns false, drawing nothing, when the route does not apply.
template <typename Rasterizer, typename Scanline, typename Alloc, typename Interpolator>
bool renderImageFast(Rasterizer& ras, Scanline& sl, premulImageRenderer::Adapter& ren,
                     pixfmt::PixFmtRGBA32Pre& pf, Alloc& alloc,
                     span::SpanImageFilter<imagePixelFormat, Interpolator>& base,
                     const transform::TransAffine& mtx, const Image& img, int imageBlendMode,
                     Color imageBlendColor) {
  const imagespan::Kernels* kernels = imagespan::ActiveKernels();
  if (kernels == nullptr || imageBlendMode != BlendDst || imageBlendColor.A != 255) return false;
  if (mtx.SHX != 0 || mtx.SHY != 0) return false;
  const int w = img.Width(), h = img.Height();
  if (w <= 0 || h <= 0) return false;
  std::vector<const uint8_t*> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const std::span<const uint8_t> r = base.GetSource().RowPtr(y);
    if (r.empty()) return false;
    rows[static_cast<size_t>(y)] = r.data();
  }
  bilinearRowsGenerator<Interpolator> gen(&base, std::move(rows), w, kernels);
  premulImageRenderer out(ren, pf, kernels);
  if constexpr (requires { sl.Begin(); }) {
    // The render loop's span handling, with a colour buffer that is not
    // cleared first: every colour is generated.
    if (!ras.RewindScanlines()) return true;
    sl.Reset(ras.MinX(), ras.MaxX());
    std::vector<Color> colors;
    while (ras.SweepScanline(sl)) {
      const int y = sl.Y();
      for (const auto& s : sl.Begin()) {
        if (s.Covers.empty()) continue;
        const int64_t want = s.Len < 0 ? -static_cast<int64_t>(s.Len) : s.Len;
        const int n = static_cast<int>(std::min<int64_t>(want, INT32_MAX));
        if (n <= 0) continue;
        colors.resize(static_cast<size_t>(n));
        gen.Generate(colors, s.X, y, n);
        out.BlendColorHspan(s.X, y, n, colors,
                            s.Len < 0 ? renderer::Covers() : renderer::Covers(s.Covers),
                            s.Covers[0]);
      }
    }
  } else {
    renderer::scanline::RenderScanlinesAA(ras, sl, out, alloc, gen);
  }
  return true;
}

}  // namespace vg::draw2d
