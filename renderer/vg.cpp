/*
 * Turns the public images, colours and drawing calls into calls on the internal facade, and builds
 * the canvas that facade draws into. Images are views over pixel bytes, so each image draw wraps
 * those bytes in a short-lived facade image. NewContext ties the attachment and the canvas image
 * to one buffer, which is why a finished draw can be read through GetImage without a copy.
 */
#include "renderer/vg.h"

#include <algorithm>

#include "renderer/internal/draw2d/draw2d.h"

namespace vg {

// The Filter values from 10 on that pass to the facade unchanged.
static_assert(FilterHamming == draw2d::Hamming && FilterGaussian == draw2d::Gaussian &&
              FilterBessel == draw2d::Bessel);

namespace {

// The Filter series numbers Mitchell, Sinc and Lanczos differently from the
// facade; every other value means the same filter in both.
int FacadeFilter(int filter) {
  switch (filter) {
    case FilterMitchell: return draw2d::Mitchell;
    case FilterSinc: return draw2d::Sinc;
    case FilterLanczos: return draw2d::Lanczos;
    default: return filter;
  }
}

draw2d::Color ToFacade(Color c) { return draw2d::Color{c.R, c.G, c.B, c.A}; }

}  // namespace

Image NewImage(std::span<const uint8_t> bytes, int width, int height, int stride) {
  Image img;
  img.data_ = bytes;
  img.width_ = width;
  img.height_ = height;
  img.stride_ = stride;
  return img;
}

Image NewImageFromStandardImage(const StandardImage& src) {
  const StandardImage::Rect b = src.Bounds();
  // Inverted bounds clamp to 0, which also keeps the size_t product below from wrapping on a
  // negative side.
  const int width = std::max(0, b.MaxX - b.MinX);
  const int height = std::max(0, b.MaxY - b.MinY);
  auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width) * height * 4);
  size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Bounds need not start at 0, so the source is read at an offset while the copy is packed
      // from index 0. The shift truncates: 0x12ff becomes 0x12.
      const StandardImage::RGBA64 c = src.At(b.MinX + x, b.MinY + y);
      (*bytes)[i++] = static_cast<uint8_t>(c.R >> 8);
      (*bytes)[i++] = static_cast<uint8_t>(c.G >> 8);
      (*bytes)[i++] = static_cast<uint8_t>(c.B >> 8);
      (*bytes)[i++] = static_cast<uint8_t>(c.A >> 8);
    }
  }
  // The view is taken before the pointer moves into owned_; the vector itself stays where it is,
  // and copies of the image share it.
  Image img = NewImage(*bytes, width, height, 4 * width);
  img.owned_ = std::move(bytes);
  return img;
}

draw2d::Image Image::ToInternalImage() const {
  return draw2d::NewImage(data_, width_, height_, stride_);
}

Draw2D::Draw2D() : impl_(draw2d::NewDraw2D()) {}
Draw2D::~Draw2D() = default;
Draw2D::Draw2D(Draw2D&&) noexcept = default;
Draw2D& Draw2D::operator=(Draw2D&&) noexcept = default;

Draw2D NewDraw2D() { return Draw2D(); }

void Draw2D::Attach(std::span<uint8_t> bytes, int width, int height, int stride) {
  impl_->Attach(bytes, width, height, stride);
  attachedBuffer_ = bytes;
  attachedWidth_ = width;
  attachedHeight_ = height;
  attachedStride_ = stride;
}

void Draw2D::ClearAll(Color c) {
  impl_->ClearAll(ToFacade(c));
  impl_->ResetPath();
}

void Draw2D::FillColor(Color c) { impl_->FillColor(ToFacade(c)); }
void Draw2D::LineColor(Color c) { impl_->LineColor(ToFacade(c)); }
void Draw2D::LineWidth(double w) { impl_->LineWidth(w); }
void Draw2D::Scale(double sx, double sy) { impl_->Scale(sx, sy); }
void Draw2D::ImageFilter(int filter) { impl_->ImageFilter(FacadeFilter(filter)); }

errs::Error Draw2D::TransformImageSimple(const Image* img, double x1, double y1, double x2,
                                         double y2) {
  if (img == nullptr) return impl_->TransformImageSimple(nullptr, x1, y1, x2, y2);
  const draw2d::Image internal = img->ToInternalImage();
  return impl_->TransformImageSimple(&internal, x1, y1, x2, y2);
}

Context NewContext(int width, int height) {
  Context ctx;
  // One bad side zeroes both, so -3 x 10 becomes 0 x 0 and no negative value reaches the size_t
  // cast.
  const bool empty = width <= 0 || height <= 0;
  ctx.width_ = empty ? 0 : width;
  ctx.height_ = empty ? 0 : height;
  ctx.bytes_ = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(ctx.width_) * ctx.height_ * 4);
  std::span<uint8_t> bytes(*ctx.bytes_);
  ctx.draw2d_.Attach(bytes, ctx.width_, ctx.height_, 4 * ctx.width_);
  ctx.image_ = NewImage(bytes, ctx.width_, ctx.height_, 4 * ctx.width_);
  // Attach resets the drawing state, so colour and line width have to be set after it.
  ctx.SetColor(Black);
  ctx.draw2d_.LineWidth(ctx.lineWidth_);
  return ctx;
}

void Context::Clear(Color c) { draw2d_.ClearAll(c); }

void Context::SetColor(Color c) {
  draw2d_.FillColor(c);
  draw2d_.LineColor(c);
}

void Context::SetImageFilter(int filter) { draw2d_.ImageFilter(filter); }

}  // namespace vg
