/*
 * Implements the drawing facade: canvas setup, drawing state and image drawing. Attach binds the
 * pixel buffer, resets state and builds the pixel formats and base renderers over it; without them
 * the drawing calls have no target. An image draw replaces the current path with the destination
 * rectangle, derives the matrix from source pixels to canvas, inverts it, and sweeps the outline
 * while a span generator looks up image colours through the inverse. The path, rasteriser,
 * scanline and filter table are shared by successive calls, so each draw starts by resetting the
 * rasteriser.
 */
#include "renderer/internal/draw2d/draw2d.h"

#include <cmath>

#include "renderer/internal/basics/math.h"
#include "renderer/internal/conv/conv_transform.h"
#include "renderer/internal/draw2d/image_fast_path.h"
#include "renderer/internal/renderer/scanline/render_scanlines.h"
#include "renderer/internal/span/span_image_filter.h"

namespace vg::draw2d {

const errs::Error ErrImageNil = errs::New("image is nil");
const errs::Error ErrInvalidSourceRect = errs::New("invalid source rectangle bounds");
const errs::Error ErrImageBufferNil = errs::New("image or image buffer is nil");
const errs::Error ErrParallelogram = errs::New("parallelogram must have exactly 6 elements");
const errs::Error ErrPipelineUninitialized = errs::New("render pipeline is not initialized");

namespace {

bool Finite(const transform::TransAffine& m) {
  return std::isfinite(m.SX) && std::isfinite(m.SHY) && std::isfinite(m.SHX) &&
         std::isfinite(m.SY) && std::isfinite(m.TX) && std::isfinite(m.TY);
}

// The inverse of m, or nothing when m is not finite or not invertible.
std::optional<transform::TransAffine> Inverse(transform::TransAffine m) {
  if (!Finite(m)) return std::nullopt;
  const double det = m.SX * m.SY - m.SHY * m.SHX;
  // The second test catches a determinant that is not zero but too small: for 1e-310 the
  // reciprocal overflows to infinity.
  if (det == 0 || !std::isfinite(1.0 / det)) return std::nullopt;
  m.Invert();
  // Even with a finite reciprocal, the scaled entries of the inverse can overflow, so the result
  // is checked again.
  if (!Finite(m)) return std::nullopt;
  return m;
}

}  // namespace

// Wires the pipeline together from its own members: path to adapter to curve converter to stroker,
// and matrices and colour tables to the gradient interpolators and generators. Members are
// initialised in the order of their declaration, not of this list, so each one must be declared
// after those it is given.
Draw2D::Draw2D()
    : pathAdapter_(path_),
      convCurve_(pathAdapter_),
      convStroke_(convCurve_),
      fillLinearSpanInterpolator_(&fillGradientMatrix_, span::defaultSubpixelShift),
      lineLinearSpanInterpolator_(&lineGradientMatrix_, span::defaultSubpixelShift),
      fillRadialSpanInterpolator_(&fillGradientMatrix_, span::defaultSubpixelShift),
      lineRadialSpanInterpolator_(&lineGradientMatrix_, span::defaultSubpixelShift),
      fillLinearSpanGenerator_(span::NewLinearGradientFromLUT(
          &fillLinearSpanInterpolator_, std::span<const Color>(fillGradientLUT_), 0, 100)),
      lineLinearSpanGenerator_(span::NewLinearGradientFromLUT(
          &lineLinearSpanInterpolator_, std::span<const Color>(lineGradientLUT_), 0, 100)),
      fillRadialSpanGenerator_(span::NewRadialGradientFromLUT(
          &fillRadialSpanInterpolator_, std::span<const Color>(fillGradientLUT_), 0, 100)),
      lineRadialSpanGenerator_(span::NewRadialGradientFromLUT(
          &lineRadialSpanInterpolator_, std::span<const Color>(lineGradientLUT_), 0, 100)) {
  // The table has to match the initial value of imageFilter_, which is set without a call to
  // ImageFilter.
  imageFilterLUT_.Calculate(image::BilinearFilter{}, true);
  // The cast hands the number over unchanged, so the cap and join modes must have the same values
  // as the stroker's own enums.
  convStroke_.SetLineCap(static_cast<vcgen::LineCap>(CapRound));
  convStroke_.SetLineJoin(static_cast<vcgen::LineJoin>(JoinRound));
}

std::unique_ptr<Draw2D> NewDraw2D() { return std::make_unique<Draw2D>(); }

// The order matters: the buffer is bound first, the state is reset next, and the renderers and the
// gamma table are built last because they read both.
void Draw2D::Attach(std::span<uint8_t> bytes, int width, int height, int stride) {
  rbuf_.Attach(bytes, width, height, stride);
  transform_.Reset();
  LineWidth(1);
  lineColor_ = Black;
  lineGradientFlag_ = Solid;
  fillColor_ = White;
  fillGradientFlag_ = Solid;
  textAlignX_ = AlignLeft;
  textAlignY_ = AlignBottom;
  // Stores the box that initializeRendering applies to the renderers it creates; those for the new
  // buffer do not exist yet.
  ClipBox(0, 0, width, height);
  lineCap_ = CapRound;
  lineJoin_ = JoinRound;
  convStroke_.SetLineCap(static_cast<vcgen::LineCap>(lineCap_));
  convStroke_.SetLineJoin(static_cast<vcgen::LineJoin>(lineJoin_));
  flipText_ = false;
  ImageFilter(Bilinear);
  imageResample_ = NoResample;
  affineImageResamplePolicy_ = AffineImageResampleDraw2D;
  masterAlpha_ = 1;
  antiAliasGamma_ = 1;
  blendMode_ = BlendAlpha;
  initializeRendering();
  updateRasterizerGamma();
}

// Rebuilds everything that sits on the buffer. Each adapter keeps a pointer to its pixel format,
// so a format and its adapter have to be replaced together.
void Draw2D::initializeRendering() {
  // The base renderers point at the pixel formats: drop them first.
  renBase_ = std::monostate{};
  renBasePre_.reset();
  renBaseComp_.reset();
  renBaseCompPre_.reset();
  pixfmt_ = std::monostate{};
  pixfmtPre_.reset();
  pixfmtComp_.reset();
  pixfmtCompPre_.reset();
  // With an empty buffer everything stays unset: HasCanvas is false, and clearing or drawing an
  // image has no effect.
  if (rbuf_.Width() <= 0 || rbuf_.Height() <= 0) return;

  if (highPrecisionPlainBlend_) {
    // The format is constructed inside the variant and the adapter receives a reference to that
    // stored object, not to a temporary that would be gone after this line.
    auto& pf = pixfmt_.emplace<PixFmtPlainFixed>(rbuf_);
    renBase_.emplace<baseRendererAdapter<PixFmtPlainFixed, Color>>(pf);
  } else {
    auto& pf = pixfmt_.emplace<PixFmtPlain>(rbuf_);
    renBase_.emplace<baseRendererAdapter<PixFmtPlain, Color>>(pf);
  }
  renBasePre_.emplace(pixfmtPre_.emplace(rbuf_));
  renBaseComp_.emplace(
      pixfmtComp_.emplace(pixfmt::NewPixFmtCompositeRGBA32(rbuf_, blender::CompOpSrcOver)));
  renBaseCompPre_.emplace(
      pixfmtCompPre_.emplace(pixfmt::NewPixFmtCompositeRGBA32Pre(rbuf_, blender::CompOpSrcOver)));

  // The new renderers have not been given the stored clip box yet, so it is applied again.
  ClipBox(clipBox_[0], clipBox_[1], clipBox_[2], clipBox_[3]);
  rasterizer_.Reset();
  // Replaces the rasteriser clip that ClipBox has just set. Attach passes the whole canvas as the
  // box, so both are the same there.
  rasterizer_.ClipBox(0, 0, rbuf_.Width(), rbuf_.Height());
}

// Folds master alpha into the mapping from coverage to opacity. The values are captured by copy,
// so a later change of these fields has no effect until this runs again.
void Draw2D::updateRasterizerGamma() {
  const double alpha = masterAlpha_;
  const double gamma = antiAliasGamma_;
  if (antiAliasOff_) {
    // Any coverage above zero gets the full alpha, which gives hard edges; zero stays zero so that
    // uncovered pixels are left alone.
    rasterizer_.SetGamma([alpha](double a) { return a == 0 ? 0.0 : alpha; });
    return;
  }
  // pow(a, 1) is a (pow is exact where the result is representable), so the
  // default gamma of 1 skips the 254 calls.
  const double exponent = 1.0 / gamma;
  // With gamma 2 and alpha 0.5, a coverage of 0.25 becomes 0.25 to the power 0.5, or 0.5, and then
  // 0.25 after alpha.
  rasterizer_.SetGamma([alpha, exponent](double a) {
    if (a == 0) return 0.0;
    if (a == 1) return alpha;
    return (exponent == 1 ? a : std::pow(a, exponent)) * alpha;
  });
}

void Draw2D::ClearAll(Color c) {
  std::visit(
      [&c](auto& pf) {
        // The empty state has no Clear, so its branch must be removed at compile time; at run time
        // it makes the call do nothing when there is no canvas.
        if constexpr (!std::is_same_v<std::decay_t<decltype(pf)>, std::monostate>) pf.Clear(c);
      },
      pixfmt_);
}

void Draw2D::ClipBox(double x1, double y1, double x2, double y2) {
  // The unconverted values are kept for a later rebuild. The renderers take integers while the
  // rasteriser gets the doubles, fractions included.
  clipBox_ = {x1, y1, x2, y2};
  // A plain cast of a double outside the range of int is undefined, hence the helper.
  const int ix1 = basics::TruncSaturate<int>(x1);
  const int iy1 = basics::TruncSaturate<int>(y1);
  const int ix2 = basics::TruncSaturate<int>(x2);
  const int iy2 = basics::TruncSaturate<int>(y2);
  std::visit(
      [&](auto& ren) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(ren)>, std::monostate>) {
          ren.ClipBox(ix1, iy1, ix2, iy2);
        }
      },
      renBase_);
  // All renderers get the same box, so a change of blend mode does not change the clipping.
  if (renBasePre_) renBasePre_->ClipBox(ix1, iy1, ix2, iy2);
  if (renBaseComp_) renBaseComp_->ClipBox(ix1, iy1, ix2, iy2);
  if (renBaseCompPre_) renBaseCompPre_->ClipBox(ix1, iy1, ix2, iy2);
  rasterizer_.ClipBox(x1, y1, x2, y2);
}

void Draw2D::FillColor(Color c) {
  fillColor_ = c;
  // A plain colour also ends any gradient: the colour set last decides how fills are painted.
  fillGradientFlag_ = Solid;
}

void Draw2D::LineColor(Color c) {
  lineColor_ = c;
  lineGradientFlag_ = Solid;
}

void Draw2D::LineWidth(double w) {
  lineWidth_ = w;
  convStroke_.SetWidth(w);
}

void Draw2D::ResetPath() {
  path_.RemoveAll();
  path_.Rewind(0);
  // The remembered control point belongs to the path that was just removed.
  hasLastCtrl_ = false;
}

void Draw2D::ImageFilter(int filter) {
  // An unknown value is stored as given. It then differs from Bilinear, so renderImageWith samples
  // it through the table, which holds bilinear weights.
  imageFilter_ = filter;
  switch (filter) {
    case NoFilter:
      break;  // the table keeps what it had
    case Hanning: imageFilterLUT_.Calculate(image::HanningFilter{}, true); break;
    case Hermite: imageFilterLUT_.Calculate(image::HermiteFilter{}, true); break;
    case Quadric: imageFilterLUT_.Calculate(image::QuadricFilter{}, true); break;
    case Bicubic: imageFilterLUT_.Calculate(image::BicubicFilter{}, true); break;
    case Catrom: imageFilterLUT_.Calculate(image::CatromFilter{}, true); break;
    case Spline16: imageFilterLUT_.Calculate(image::Spline16Filter{}, true); break;
    case Spline36: imageFilterLUT_.Calculate(image::Spline36Filter{}, true); break;
    case Blackman: imageFilterLUT_.Calculate(image::NewBlackmanFilter(4), true); break;
    case Hamming: imageFilterLUT_.Calculate(image::HammingFilter{}, true); break;
    case Kaiser: imageFilterLUT_.Calculate(image::NewKaiserFilter(6.33), true); break;
    case Gaussian: imageFilterLUT_.Calculate(image::GaussianFilter{}, true); break;
    case Bessel: imageFilterLUT_.Calculate(image::BesselFilter{}, true); break;
    case Mitchell: imageFilterLUT_.Calculate(image::NewMitchellFilter(0, 0), true); break;
    case Sinc: imageFilterLUT_.Calculate(image::NewSincFilter(4), true); break;
    case Lanczos: imageFilterLUT_.Calculate(image::NewLanczosFilter(4), true); break;
    default:  // Bilinear and every unknown value
      imageFilterLUT_.Calculate(image::BilinearFilter{}, true);
      break;
  }
}

void Draw2D::Scale(double sx, double sy) {
  transform_.ScaleXY(sx, sy);
  // The path is flattened before it is transformed, so the tolerance has to follow the new scale
  // or enlarged curves would show corners.
  updateApproximationScales();
}

// Transforms the diagonal from (0, 0) to (s, s) and divides its length by the square root of 2;
// taking a difference cancels the translation. A scaling by 3 and 4 gives 5 / 1.414, about 3.54,
// for s = 1.
double Draw2D::WorldToScreenScalar(double s) const {
  double x1 = 0, y1 = 0, x2 = s, y2 = s;
  transform_.Transform(&x1, &y1);
  transform_.Transform(&x2, &y2);
  return basics::CalcDistance(x1, y1, x2, y2) / 1.4142135623730951;
}

void Draw2D::updateApproximationScales() {
  const double s = WorldToScreenScalar(1);
  convCurve_.SetApproximationScale(s);
  convStroke_.SetApproximationScale(s);
}

errs::Error Draw2D::TransformImageSimple(const Image* img, double x1, double y1, double x2,
                                         double y2) {
  // Checked here as well because the next line reads the image's size.
  if (img == nullptr) return ErrImageNil;
  return TransformImage(img, 0, 0, img->Width(), img->Height(), x1, y1, x2, y2);
}

errs::Error Draw2D::TransformImage(const Image* img, int sx1, int sy1, int sx2, int sy2,
                                   double dx1, double dy1, double dx2, double dy2) {
  if (img == nullptr) return ErrImageNil;
  // Rejects a rectangle that reaches outside the image. An empty one passes and ends in
  // renderImage, where its matrix has no inverse.
  if (sx1 < 0 || sy1 < 0 || sx2 > img->Width() || sy2 > img->Height()) {
    return ErrInvalidSourceRect;
  }
  setImagePathRect(dx1, dy1, dx2, dy2);
  // Three corners fix the parallelogram: top left, top right, bottom right. For (10, 20) to (110,
  // 70) they are 10, 20, 110, 20, 110, 70.
  const std::array<double, 6> parl{dx1, dy1, dx2, dy1, dx2, dy2};
  return renderImage(img, sx1, sy1, sx2, sy2, parl);
}

void Draw2D::setImagePathRect(double x1, double y1, double x2, double y2) {
  ResetPath();
  path_.MoveTo(x1, y1);
  path_.LineTo(x2, y1);
  path_.LineTo(x2, y2);
  path_.LineTo(x1, y2);
  path_.ClosePolygon(0);
}

// Adds to whatever the rasteriser already holds, so the caller resets it first. Points stay in
// world coordinates until the transform here.
void Draw2D::addCurrentPathToRasterizer() {
  if (path_.TotalVertices() == 0) return;
  conv::ConvTransform<Curve, transform::TransAffine> trans(convCurve_, transform_);
  trans.Rewind(0);
  double x = 0, y = 0;
  // The stop command ends the loop before it reaches the rasteriser.
  for (basics::PathCommand cmd; !basics::IsStop(cmd = trans.Vertex(&x, &y));) {
    rasterizer_.AddVertex(x, y, cmd);
  }
}

errs::Error Draw2D::renderImage(const Image* img, int x1, int y1, int x2, int y2,
                                std::span<const double> parl) {
  if (img == nullptr || img->RenBuf() == nullptr) return ErrImageBufferNil;
  // Must come before the six elements are read below.
  if (parl.size() != 6) return ErrParallelogram;

  // Maps the same three corners of the source onto the destination. From (0, 0)-(100, 50) to (10,
  // 20)-(210, 120), a point (x, y) goes to (2x + 10, 2y + 20).
  transform::TransAffine mtx = transform::NewTransAffineParlToParl(
      {static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
       static_cast<double>(y1), static_cast<double>(x2), static_cast<double>(y2)},
      {parl[0], parl[1], parl[2], parl[3], parl[4], parl[5]});
  // Adds the world transform, so the matrix leads from source pixels to the canvas; sampling needs
  // the opposite direction.
  mtx.Multiply(transform_);
  // An empty source or destination, or a transform that is not finite or not
  // invertible, has no image to draw.
  const std::optional<transform::TransAffine> inv = Inverse(mtx);
  if (!inv) return {};

  rasterizer_.Reset();
  rasterizer_.FillingRule(evenOddFlag_ ? basics::FillEvenOdd : basics::FillNonZero);

  // Each route adds the outline to the rasteriser when it sweeps one;
  // without a buffer nothing sweeps it.
  if (blendMode_ == BlendAlpha || !renBaseCompPre_) {
    if (renBasePre_) renderImageWith(*renBasePre_, *img, *inv);
  } else {
    renderImageWith(*renBaseCompPre_, *img, *inv);
  }
  return {};
}

// Here mtx is the inverse, from canvas to image. The tests run from the most specific setting
// down: no filter, resampling, a table filter, then bilinear. Each sampler is a local that the
// generator points to, so run has to finish before its block ends.
template <typename Ren>
void Draw2D::renderImageWith(Ren& ren, const Image& img, const transform::TransAffine& mtx) {
  using Interp = span::SpanInterpolatorLinear<transform::TransAffine>;
  using Base = span::SpanImageFilter<imagePixelFormat, Interp>;
  Interp interp(&mtx, span::defaultSubpixelShift);
  imagePixelFormat source(&img);

  auto run = [&](auto& sample) {
    // The outline is added only when a route is about to sweep it, because the fast path below
    // receives its own callback for this.
    addCurrentPathToRasterizer();
    imageSpanGenerator<std::remove_reference_t<decltype(sample)>> gen(&sample, imageBlendMode_,
                                                                      imageBlendColor_);
    renderer::scanline::RenderScanlinesAA(rasterizer_, scanline_, ren, spanAllocator_, gen);
  };

  if (imageFilter_ == NoFilter) {
    Base base(&source, &interp, nullptr);
    span::SpanImageFilterRGBANN<imagePixelFormat, Interp> sample(&base);
    run(sample);
    return;
  }

  bool resample = imageResample_ == ResampleAlways;
  if (imageResample_ == ResampleOnZoomOut) {
    // The matrix is inverted, so values above 1 mean shrinking. An image drawn at half size gives
    // 2 and is resampled; at 90 percent it gives about 1.11 and is not.
    resample = std::sqrt(mtx.SX * mtx.SX + mtx.SHX * mtx.SHX) > 1.125 ||
               std::sqrt(mtx.SHY * mtx.SHY + mtx.SY * mtx.SY) > 1.125;
  }
  if (resample || affineImageResamplePolicy_ == AffineImageResamplePreferFiltered) {
    Base base(&source, &interp, &imageFilterLUT_);
    span::SpanImageResampleAffine<imagePixelFormat, Interp> affine(&base);
    span::SpanImageResampleRGBAAffine<imagePixelFormat, Interp> sample(&affine);
    run(sample);
    return;
  }
  if (imageFilter_ != Bilinear) {
    Base base(&source, &interp, &imageFilterLUT_);
    // A kernel of diameter 2 touches only two by two pixels, which has its own sampler; wider ones
    // take the general loop.
    if (imageFilterLUT_.Diameter() == 2) {
      span::SpanImageFilterRGBA2x2<imagePixelFormat, Interp> sample(&base);
      run(sample);
    } else {
      span::SpanImageFilterRGBA<imagePixelFormat, Interp> sample(&base);
      run(sample);
    }
    return;
  }
  Base base(&source, &interp, nullptr);
  // The fast path needs the premultiplied pixel format itself, so it is compiled for that renderer
  // only.
  if constexpr (std::is_same_v<Ren, baseRendererAdapter<PixFmtPre, Color>>) {
    conv::ConvTransform<Curve, transform::TransAffine> outline(convCurve_, transform_);
    // A true result means the image is done; otherwise the general bilinear sampler below draws
    // it.
    if (renderImageFast(rasterizer_, scanline_, ren, *pixfmtPre_, spanAllocator_, base, mtx, img,
                        imageBlendMode_, imageBlendColor_, outline, fastScratch_,
                        [this] { addCurrentPathToRasterizer(); })) {
      return;
    }
  }
  span::SpanImageFilterRGBABilinear<imagePixelFormat, Interp> sample(&base);
  run(sample);
}

}  // namespace vg::draw2d
