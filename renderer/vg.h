// The 2D vector renderer's public face: RGBA8 images, a drawing wrapper
// around the renderer's facade, and a canvas (Context) that owns its pixel
// bytes.
//
//   vg::Context ctx = vg::NewContext(688, 592);
//   ctx.Clear(vg::Color{40, 40, 40, 255});
//   ctx.GetDraw2D().Scale(688 / 344.0, 592 / 296.0);
//   ctx.SetImageFilter(vg::FilterBilinear);
//   errs::Error err = ctx.GetDraw2D().TransformImageSimple(&dial, x, y, x + 48, y + 48);
//   std::span<const uint8_t> rgba = ctx.GetImage().Data();  // stride 4 x width, top row first
//
// Everything here belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pkg/errs/errors.h"
#include "renderer/internal/draw2d/modes.h"

namespace vg {

namespace draw2d {
class Draw2D;
class Image;
}  // namespace draw2d

// Straight alpha.
struct Color {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t A = 0;
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Black{0, 0, 0, 255};

// Blend modes, image filters 0 to 9 (NoFilter .. Blackman144 and
// ImageFilterBilinear .. ImageFilterBlackman), resampling, gradients (Solid,
// Linear, Radial), line caps and joins, text alignment, font cache kinds,
// path drawing, directions and view-box alignment: the facade's names and
// values.
using namespace draw2d::modes;

inline constexpr int SolidGradient = Solid;
inline constexpr int LinearGradient = Linear;
inline constexpr int RadialGradient = Radial;

inline constexpr int ResampleNearest = 0;
inline constexpr int ResampleBilinear = 1;
inline constexpr int ResampleBicubic = 2;

// Path commands.
inline constexpr unsigned PathCmdStop = 0;
inline constexpr unsigned PathCmdMoveTo = 1;
inline constexpr unsigned PathCmdLineTo = 2;
inline constexpr unsigned PathCmdCurve3 = 3;
inline constexpr unsigned PathCmdCurve4 = 4;
inline constexpr unsigned PathCmdEndPoly = 8;
inline constexpr unsigned GSVPathCmdStop = 0;
inline constexpr unsigned GSVPathCmdMoveTo = 1;
inline constexpr unsigned GSVPathCmdLineTo = 2;

// Image filters by their second set of names, and the Filter series, whose
// values from 11 on are its own. Each Filter name selects the filter it
// names.
inline constexpr int ImageFilterNoFilter = NoFilter;
inline constexpr int ImageFilterBlackman144 = Blackman144;
inline constexpr int FilterNoFilter = NoFilter;
inline constexpr int FilterBilinear = Bilinear;
inline constexpr int FilterHanning = Hanning;
inline constexpr int FilterHermite = Hermite;
inline constexpr int FilterQuadric = Quadric;
inline constexpr int FilterBicubic = Bicubic;
inline constexpr int FilterCatrom = Catrom;
inline constexpr int FilterSpline16 = Spline16;
inline constexpr int FilterSpline36 = Spline36;
inline constexpr int FilterBlackman = Blackman;
inline constexpr int FilterBlackman144 = Blackman144;
inline constexpr int FilterHamming = 10;
inline constexpr int FilterMitchell = 11;
inline constexpr int FilterGaussian = 12;
inline constexpr int FilterBessel = 13;
inline constexpr int FilterSinc = 14;
inline constexpr int FilterLanczos = 15;

// An image that reports its bounds and, per pixel, four 16-bit channels
// premultiplied by alpha (decoded artwork arrives this way).
class StandardImage {
 public:
  struct Rect {
    int MinX = 0;
    int MinY = 0;
    int MaxX = 0;  // exclusive
    int MaxY = 0;  // exclusive
  };
  struct RGBA64 {
    uint16_t R = 0;
    uint16_t G = 0;
    uint16_t B = 0;
    uint16_t A = 0;
  };

  virtual ~StandardImage() = default;
  virtual Rect Bounds() const = 0;
  virtual RGBA64 At(int x, int y) const = 0;
};

// RGBA8 pixel bytes (R, G, B, A per pixel, premultiplied for drawing) with a
// size and a stride in bytes (negative for bottom-up rows). An image made
// over caller bytes does not copy them: they must outlive every draw, and
// their owner may keep writing them.
class Image {
 public:
  Image() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  std::span<const uint8_t> Data() const { return data_; }

  // A facade image over the same bytes.
  draw2d::Image ToInternalImage() const;

 private:
  friend Image NewImage(std::span<const uint8_t> bytes, int width, int height, int stride);
  friend Image NewImageFromStandardImage(const StandardImage& src);

  std::span<const uint8_t> data_;
  std::shared_ptr<const std::vector<uint8_t>> owned_;  // set when the image made its own bytes
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

// Wraps the bytes; nothing is validated or copied.
Image NewImage(std::span<const uint8_t> bytes, int width, int height, int stride);

// A packed copy (stride 4 x width) holding the high byte of each 16-bit
// channel, so premultiplied as the source is. Empty bounds give an image
// without bytes.
Image NewImageFromStandardImage(const StandardImage& src);

// The drawing wrapper: the facade and the buffer it last attached.
class Draw2D {
 public:
  Draw2D();
  ~Draw2D();
  Draw2D(Draw2D&&) noexcept;
  Draw2D& operator=(Draw2D&&) noexcept;

  // Binds a canvas (stride in bytes) and resets the drawing state; the bytes
  // must outlive the attachment.
  void Attach(std::span<uint8_t> bytes, int width, int height, int stride);
  // Fills the whole canvas with the colour's bytes and empties the path.
  void ClearAll(Color c);
  void FillColor(Color c);
  void LineColor(Color c);
  void LineWidth(double w);
  // Appends a scaling to the current transform (until the next Attach).
  void Scale(double sx, double sy);
  void ImageFilter(int filter);
  // Draws the whole image into the rectangle (world coordinates). Fails
  // with "image is nil" for no image; a degenerate draw does nothing.
  errs::Error TransformImageSimple(const Image* img, double x1, double y1, double x2, double y2);

  std::span<uint8_t> AttachedBuffer() const { return attachedBuffer_; }
  int AttachedWidth() const { return attachedWidth_; }
  int AttachedHeight() const { return attachedHeight_; }
  int AttachedStride() const { return attachedStride_; }

  // The facade itself, for diagnostics and tests.
  const draw2d::Draw2D& Facade() const { return *impl_; }

 private:
  std::unique_ptr<draw2d::Draw2D> impl_;
  std::span<uint8_t> attachedBuffer_;
  int attachedWidth_ = 0;
  int attachedHeight_ = 0;
  int attachedStride_ = 0;
};

Draw2D NewDraw2D();

// A canvas of width x height pixels that owns its bytes (zero on creation,
// stride 4 x width, top row first), with the facade drawing into them and an
// image over them. Movable, not copyable.
class Context {
 public:
  Context(Context&&) noexcept = default;
  Context& operator=(Context&&) noexcept = default;

  Draw2D& GetDraw2D() { return draw2d_; }
  // The canvas bytes; drawing changes them in place.
  const Image& GetImage() const { return image_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear(Color c);
  // Fill and line colour.
  void SetColor(Color c);
  void SetImageFilter(int filter);

 private:
  friend Context NewContext(int width, int height);
  Context() = default;

  Draw2D draw2d_;
  std::unique_ptr<std::vector<uint8_t>> bytes_;
  Image image_;
  int width_ = 0;
  int height_ = 0;
  double lineWidth_ = 1;
};

// A non-positive size gives a canvas without pixels.
Context NewContext(int width, int height);

}  // namespace vg
