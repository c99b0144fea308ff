// The facade's route for bilinear images under a pure scale and translation
// drawn source-over on the premultiplied pixel format: the rows kernels of
// imagespan in place of the per-pixel sampler and the per-pixel blend. Same
// bytes as the general route; anything else is left to it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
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
// image whose rows all hold their pixels. A span whose source row changes
// along it goes through the per-pixel sampler.
template <typename Interpolator>
class bilinearRowsGenerator {
 public:
  using Base = span::SpanImageFilter<imagePixelFormat, Interpolator>;

  bilinearRowsGenerator(Base* base, std::vector<const uint8_t*> rows, int width,
                        const imagespan::Kernels* kernels)
      : base_(base),
        rows_(std::move(rows)),
        width_(width),
        kernels_(kernels),
        cols_(static_cast<size_t>(4 * width)) {}

  void Prepare() {}

  void Generate(std::span<Color> colors, int x, int y, int length) {
    if (length <= 0 || colors.empty()) return;
    const std::span<Color> out = colors.first(std::min(static_cast<size_t>(length), colors.size()));
    const int n = static_cast<int>(out.size());
    const int dx = base_->FilterDxInt(), dy = base_->FilterDyInt();
    // A copy keeps the stepping in registers; the next span begins afresh.
    Interpolator in = base_->BeginSpan(out, x, y);
    xs_.resize(out.size());
    int cx = 0, cy = 0;
    in.Coordinates(&cx, &cy);
    const int cy0 = cy;
    bool flat = true;
    for (int i = 0; i < n; ++i) {
      in.Coordinates(&cx, &cy);
      xs_[static_cast<size_t>(i)] = cx - dx;
      flat = flat && cy == cy0;
      in.Next();
    }
    if (!flat) {
      Interpolator& again = base_->BeginSpan(out, x, y);
      imagePixelFormat& src = base_->GetSource();
      span::internal::SampleSpan(again, out, [&](int sx, int sy) {
        return span::internal::Bilinear(src, sx - dx, sy - dy);
      });
      return;
    }
    const int yh = cy0 - dy;
    const int last = static_cast<int>(rows_.size()) - 1;
    const uint8_t* top = rows_[static_cast<size_t>(std::clamp(yh >> 8, 0, last))];
    const uint8_t* bottom = rows_[static_cast<size_t>(std::clamp((yh >> 8) + 1, 0, last))];
    kernels_->bilinearRow(reinterpret_cast<uint8_t*>(out.data()), xs_.data(), n, top, bottom,
                          width_, yh & 255, cols_.data());
  }

 private:
  Base* base_;
  std::vector<const uint8_t*> rows_;
  int width_;
  const imagespan::Kernels* kernels_;
  std::vector<uint16_t> cols_;
  std::vector<int32_t> xs_;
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
  renderer::scanline::RenderScanlinesAA(ras, sl, out, alloc, gen);
  return true;
}

}  // namespace vg::draw2d
