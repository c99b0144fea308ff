// The stateful drawing facade over one attached RGBA8 canvas: one complete
// scanline pipeline (path, converters, rasteriser, pixel formats and base
// renderers, span machinery, filter table) and the drawing state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>

#include "pkg/errs/errors.h"
#include "renderer/internal/blender/blender_rgba8.h"
#include "renderer/internal/blender/composite_blender.h"
#include "renderer/internal/buffer/rendering_buffer.h"
#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/curves/conv_curve.h"
#include "renderer/internal/draw2d/base_renderer_adapter.h"
#include "renderer/internal/draw2d/image.h"
#include "renderer/internal/draw2d/image_fast_path.h"
#include "renderer/internal/draw2d/modes.h"
#include "renderer/internal/image/image_filter_lut.h"
#include "renderer/internal/order/rgba.h"
#include "renderer/internal/path/path_base.h"
#include "renderer/internal/pixfmt/pixfmt_composite.h"
#include "renderer/internal/pixfmt/pixfmt_rgba.h"
#include "renderer/internal/rasterizer/rasterizer_scanline_aa.h"
#include "renderer/internal/scanline/scanline_u8.h"
#include "renderer/internal/span/span_allocator.h"
#include "renderer/internal/span/span_gradient.h"
#include "renderer/internal/span/span_interpolator.h"
#include "renderer/internal/transform/trans_affine.h"
#include "renderer/internal/vcgen/conv_stroke.h"

namespace vg::draw2d {

inline constexpr Color White{255, 255, 255, 255};
inline constexpr Color Black{0, 0, 0, 255};

// Image filters beyond the shared 0..9, and their ImageFilter names.
inline constexpr int Hamming = 10;
// These numbers share one switch with the values 0..9 in ImageFilter, so each must stay unique.
inline constexpr int Kaiser = 11;
inline constexpr int Gaussian = 12;
inline constexpr int Bessel = 13;
inline constexpr int Mitchell = 14;
inline constexpr int Sinc = 15;
inline constexpr int Lanczos = 16;
inline constexpr int ImageFilterHamming = Hamming;
inline constexpr int ImageFilterKaiser = Kaiser;
inline constexpr int ImageFilterGaussian = Gaussian;
inline constexpr int ImageFilterBessel = Bessel;
inline constexpr int ImageFilterMitchell = Mitchell;
inline constexpr int ImageFilterSinc = Sinc;
inline constexpr int ImageFilterLanczos = Lanczos;

// Without extern, a const at namespace scope would be a separate object in every source file; this
// way all users share the one defined in draw2d.cpp.
extern const errs::Error ErrImageNil;               // "image is nil"
extern const errs::Error ErrInvalidSourceRect;      // "invalid source rectangle bounds"
extern const errs::Error ErrImageBufferNil;         // "image or image buffer is nil"
extern const errs::Error ErrParallelogram;          // "parallelogram must have exactly 6 elements"
extern const errs::Error ErrPipelineUninitialized;  // "render pipeline is not initialized"

// BlendClear .. BlendExclusion give the operator one lower; everything else
// (BlendAlpha, BlendSrcOver, out of range) gives source-over.
constexpr blender::CompOp blendModeToCompOp(int mode) {
  // The subtraction relies on modes and operators running in the same order without gaps, so a
  // mode inserted in one list needs its counterpart in the other.
  if (mode >= BlendClear && mode <= BlendExclusion) return mode - 1;
  return blender::CompOpSrcOver;
}

using CompositeBlenderRGBA = blender::CompositeBlender<color::Linear, order::RGBA>;

// Span generator for images: the sample filter's colours, optionally
// composited with a blend colour and scaled by its alpha.
template <typename Sample>
class imageSpanGenerator {
 public:
  // The sample is not owned and must outlive the generator. BlendDst leaves the sampled colours as
  // they are, so no blender is set up for it; every other mode gets one.
  imageSpanGenerator(Sample* sample, int blendMode, Color blendColor)
      : sample_(sample), blendMode_(blendMode), blendColor_(blendColor) {
    if (blendMode != BlendDst) {
      compBlender_ = CompositeBlenderRGBA(blendModeToCompOp(blendMode));
      hasCompOp_ = true;
    }
  }

  void Prepare() {
    // Decided at compile time, so a sampler without a Prepare method can be used too.
    if constexpr (requires(Sample& s) { s.Prepare(); }) {
      if (sample_ != nullptr) sample_->Prepare();
    }
  }

  // Works in a fixed order: sample the image, composite the blend colour, then scale by the blend
  // colour's alpha. Without a sample or any room in the span, the colours stay untouched.
  void Generate(std::span<Color> colors, int x, int y, int length) {
    if (sample_ == nullptr || length <= 0 || colors.empty()) return;
    // Never writes past the span, even if the requested length is greater.
    const size_t n = std::min(static_cast<size_t>(length), colors.size());
    const std::span<Color> out = colors.first(n);
    sample_->Generate(out, x, y);
    if (hasCompOp_) {
      for (Color& c : out) {
        // Treats the colour as four raw bytes, which requires Color to be laid out as R, G, B, A
        // without padding, as order::RGBA expects.
        blender::Pixel px(reinterpret_cast<uint8_t*>(&c), 4);
        // The sampled pixel is the destination and the blend colour the source. It is applied at
        // full strength here because its own alpha follows below.
        compBlender_.BlendPix(px, blendColor_.R, blendColor_.G, blendColor_.B, 255, 255);
      }
    }
    // Applies in BlendDst mode too, so this alpha acts as an opacity for the image. All four
    // channels are scaled, as premultiplied colours need: with 128, an opaque (200, 100, 0, 255)
    // becomes about (100, 50, 0, 128). At 255 nothing would change, so the loop is skipped.
    if (blendColor_.A != 255) {
      const uint8_t a = blendColor_.A;
      for (Color& c : out) {
        c = Color{color::RGBA8Multiply(c.R, a), color::RGBA8Multiply(c.G, a),
                  color::RGBA8Multiply(c.B, a), color::RGBA8Multiply(c.A, a)};
      }
    }
  }

  int BlendMode() const { return blendMode_; }
  bool HasCompOp() const { return hasCompOp_; }

 private:
  Sample* sample_;
  int blendMode_;
  Color blendColor_;
  CompositeBlenderRGBA compBlender_;
  // While this is false, compBlender_ is only default-constructed and is not used.
  bool hasCompOp_ = false;
};

class Draw2D {
 public:
  using PixFmtPlain = pixfmt::PixFmtRGBA32Plain;
  using PixFmtPlainFixed = pixfmt::PixFmtRGBA32PlainFixed;
  using PixFmtPre = pixfmt::PixFmtRGBA32Pre;
  using PixFmtComp = pixfmt::PixFmtCompositeRGBA32;
  using PixFmtCompPre = pixfmt::PixFmtCompositeRGBA32Pre;
  using Rasterizer = rasterizer::RasterizerScanlineAA<>;
  using PathAdapter = path::PathStorageStlVertexSourceAdapter;
  using Curve = curves::ConvCurve<PathAdapter>;
  using Stroke = vcgen::ConvStroke<Curve>;
  using GradientInterpolator = span::SpanInterpolatorLinear<transform::TransAffine>;
  using LinearGradient = span::LinearGradientRGBA8<GradientInterpolator>;
  using RadialGradient = span::RadialGradientRGBA8<GradientInterpolator>;

  // A facade with the default state and no canvas.
  Draw2D();
  // The converters, interpolators and generators are set up with references to sibling members,
  // which in a copy would still lead to the source object. Deleting the copy also rules out
  // moving.
  Draw2D(const Draw2D&) = delete;
  Draw2D& operator=(const Draw2D&) = delete;

  // Binds the canvas (stride in bytes, negative for bottom-up rows) and
  // resets the drawing state. The bytes must outlive the attachment.
  void Attach(std::span<uint8_t> bytes, int width, int height, int stride);

  // Fills the whole canvas with the colour's bytes, whatever the clip box.
  void ClearAll(Color c);
  // Takes canvas coordinates; the world transform is not applied to them.
  void ClipBox(double x1, double y1, double x2, double y2);
  void FillColor(Color c);
  void LineColor(Color c);
  void LineWidth(double w);
  void ResetPath();
  // Recalculates the weight table on each call, except for NoFilter, which samples without one.
  void ImageFilter(int filter);
  // Appends a scaling: points go through the old transform, then the scaling.
  void Scale(double sx, double sy);
  double WorldToScreenScalar(double s) const;

  // Draws the source rectangle of the image into the destination rectangle
  // (world coordinates).
  errs::Error TransformImage(const Image* img, int sx1, int sy1, int sx2, int sy2, double dx1,
                             double dy1, double dx2, double dy2);
  // Uses the whole image as the source rectangle.
  errs::Error TransformImageSimple(const Image* img, double x1, double y1, double x2, double y2);

  int GetImageFilter() const { return imageFilter_; }
  double GetLineWidth() const { return lineWidth_; }
  const transform::TransAffine& Transform() const { return transform_; }
  const image::ImageFilterLUT& FilterLUT() const { return imageFilterLUT_; }
  const std::array<uint8_t, 256>& RasterizerGamma() const { return rasterizer_.GammaTable(); }
  const path::PathStorageStl& Path() const { return path_; }
  // The premultiplied format stands for all of them, since they are created and dropped together.
  bool HasCanvas() const { return pixfmtPre_.has_value(); }

 private:
  void initializeRendering();
  void updateRasterizerGamma();
  void updateApproximationScales();
  void setImagePathRect(double x1, double y1, double x2, double y2);
  void addCurrentPathToRasterizer();
  errs::Error renderImage(const Image* img, int x1, int y1, int x2, int y2,
                          std::span<const double> parl);
  // Defined in draw2d.cpp, so it can be instantiated only from there.
  template <typename Ren>
  void renderImageWith(Ren& ren, const Image& img, const transform::TransAffine& mtx);

  buffer::RenderingBuffer<uint8_t> rbuf_;
  // Kept as passed in, so the box can be applied again when the renderers are rebuilt.
  std::array<double, 4> clipBox_{0, 0, 0, 0};
  int blendMode_ = BlendAlpha;
  // Separate from blendMode_: this one mixes the image with imageBlendColor_ before the result is
  // blended onto the canvas by blendMode_.
  int imageBlendMode_ = BlendDst;
  // An alpha of 255 leaves the image's opacity as it is.
  Color imageBlendColor_{0, 0, 0, 255};
  scanline::ScanlineU8 scanline_;
  Rasterizer rasterizer_;

  // Holds one of the two plain formats, chosen by highPrecisionPlainBlend_, or the empty state
  // when there is no canvas.
  std::variant<std::monostate, PixFmtPlain, PixFmtPlainFixed> pixfmt_;
  std::optional<PixFmtPre> pixfmtPre_;
  std::optional<PixFmtComp> pixfmtComp_;
  std::optional<PixFmtCompPre> pixfmtCompPre_;
  // The adapters point into the formats above. Being declared later, they are destroyed first.
  std::variant<std::monostate, baseRendererAdapter<PixFmtPlain, Color>,
               baseRendererAdapter<PixFmtPlainFixed, Color>>
      renBase_;
  std::optional<baseRendererAdapter<PixFmtPre, Color>> renBasePre_;
  std::optional<baseRendererAdapter<PixFmtComp, Color>> renBaseComp_;
  std::optional<baseRendererAdapter<PixFmtCompPre, Color>> renBaseCompPre_;

  // Reaches image drawing through the rasteriser's gamma table, so a new value counts only after
  // updateRasterizerGamma.
  double masterAlpha_ = 1;
  double antiAliasGamma_ = 1;
  bool antiAliasOff_ = false;
  // Read while the pixel formats are being built, so a change shows from the next rebuild on.
  bool highPrecisionPlainBlend_ = false;
  Color fillColor_ = White;
  Color lineColor_ = Black;
  std::array<Color, 256> fillGradient_{};
  std::array<Color, 256> lineGradient_{};
  int fillGradientFlag_ = Solid;
  int lineGradientFlag_ = Solid;
  // Both the linear and the radial fill interpolator are given this matrix's address, so it has to
  // be declared before them.
  transform::TransAffine fillGradientMatrix_;
  transform::TransAffine lineGradientMatrix_;
  double fillGradientD1_ = 0;
  double lineGradientD1_ = 0;
  double fillGradientD2_ = 100;
  double lineGradientD2_ = 100;
  int lineCap_ = CapRound;
  int lineJoin_ = JoinRound;
  double lineWidth_ = 1;
  double textAngle_ = 0;
  int textAlignX_ = AlignLeft;
  int textAlignY_ = AlignBottom;
  bool textHints_ = true;
  bool textForceAutohint_ = false;
  bool flipText_ = false;
  unsigned resolution_ = 72;
  double fontHeight_ = 0;
  double fontAscent_ = 0;
  double fontDescent_ = 0;
  int fontCacheType_ = RasterFontCache;
  bool gsvFontMode_ = false;
  int imageFilter_ = Bilinear;
  int imageResample_ = NoResample;
  int affineImageResamplePolicy_ = AffineImageResampleDraw2D;
  // Has to agree with imageFilter_ whenever that names a table filter; ImageFilter sets both.
  image::ImageFilterLUT imageFilterLUT_;
  bool evenOddFlag_ = false;

  // From here to the stroker, each stage is built on an earlier member, so the order of these
  // declarations must be kept.
  path::PathStorageStl path_;
  transform::TransAffine transform_;
  PathAdapter pathAdapter_;
  Curve convCurve_;
  Stroke convStroke_;
  // Kept between draws together with the scratch data below, and passed to each image draw.
  span::SpanAllocator<Color> spanAllocator_;
  imageFastScratch fastScratch_;

  // The gradient generators are constructed with spans over these arrays, so the arrays must be
  // declared before the generators.
  std::array<Color, 256> fillGradientLUT_{};
  std::array<Color, 256> lineGradientLUT_{};
  GradientInterpolator fillLinearSpanInterpolator_;
  GradientInterpolator lineLinearSpanInterpolator_;
  GradientInterpolator fillRadialSpanInterpolator_;
  GradientInterpolator lineRadialSpanInterpolator_;
  LinearGradient fillLinearSpanGenerator_;
  LinearGradient lineLinearSpanGenerator_;
  RadialGradient fillRadialSpanGenerator_;
  RadialGradient lineRadialSpanGenerator_;
  bool fillGradientLUTDirty_ = true;
  bool lineGradientLUTDirty_ = true;

  // The coordinates count only while hasLastCtrl_ is true; ResetPath clears the flag and leaves
  // the numbers.
  double lastCtrlX_ = 0;
  double lastCtrlY_ = 0;
  bool hasLastCtrl_ = false;
};

// Returns the object on the heap, where its address stays fixed while ownership is passed on.
std::unique_ptr<Draw2D> NewDraw2D();

}  // namespace vg::draw2d
