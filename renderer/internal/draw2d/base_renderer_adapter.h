// A base renderer with the pixel format it clips for, in the form the
// scanline render loop expects.
#pragma once

#include <cstdint>
#include <span>

#include "renderer/internal/renderer/pixel_format.h"
#include "renderer/internal/renderer/renderer_base.h"

namespace vg::draw2d {

template <typename PixFmt, typename C>
class baseRendererAdapter {
 public:
  // The pixel format is not owned and must outlive the adapter.
  explicit baseRendererAdapter(PixFmt& pf) : pf_(&pf), ren_(pf) {}

  void BlendSolidHspan(int x, int y, int len, const C& c, renderer::Covers covers) {
    ren_.BlendSolidHspan(x, y, len, c, covers);
  }
  void BlendColorHspan(int x, int y, int len, std::span<const C> colors, renderer::Covers covers,
                       uint8_t cover) {
    ren_.BlendColorHspan(x, y, len, colors, covers, cover);
  }
  void BlendHline(int x1, int y, int x2, const C& c, uint8_t cover) {
    ren_.BlendHline(x1, y, x2, c, cover);
  }
  void BlendPixel(int x, int y, const C& c, uint8_t cover) { ren_.BlendPixel(x, y, c, cover); }
  void CopyPixel(int x, int y, const C& c) { ren_.CopyPixel(x, y, c); }
  void Clear(const C& c) { ren_.Clear(c); }
  bool ClipBox(int x1, int y1, int x2, int y2) { return ren_.ClipBox(x1, y1, x2, y2); }

  int Width() const { return pf_->Width(); }
  int Height() const { return pf_->Height(); }

  const renderer::RendererBase<PixFmt, C>& Ren() const { return ren_; }

 private:
  PixFmt* pf_;
  renderer::RendererBase<PixFmt, C> ren_;
};

}  // namespace vg::draw2d
