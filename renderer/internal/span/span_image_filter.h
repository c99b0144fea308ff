// Image span generators: each destination pixel centre is mapped into the
// source (1/256 pixel) and the source is sampled around that point.
// All arithmetic is integer; weights are 1/16384 (tables) or 1/65536
// (bilinear).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "renderer/internal/basics/math.h"
#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/image/image_filter_lut.h"

namespace vg::span {

using RGBA8 = color::RGBA8<color::Linear>;

// Byte index of each channel within a source pixel.
struct ChannelOrder {
  // An index must stay below 4, since a pixel is checked for four bytes and no more before it is
  // read through these.
  int R = 0;
  int G = 1;
  int B = 2;
  int A = 3;
};

// An image accessor: a pixel is a byte span that begins at the pixel; one
// shorter than four bytes is a missing pixel. Each answer is read before the
// next request, so an accessor may hand out the same buffer every time.
template <typename S>
concept ImageSource = requires(S& s, int x, int y, int len) {
  { s.Span(x, y, len) } -> std::convertible_to<std::span<const uint8_t>>;
  { s.NextX() } -> std::convertible_to<std::span<const uint8_t>>;
  { s.NextY() } -> std::convertible_to<std::span<const uint8_t>>;
  { s.OrderType() } -> std::convertible_to<ChannelOrder>;
};

// Begin comes first, then Coordinates and Next once per pixel. Coordinates must answer in 1/256
// pixel, the unit that Split and the weight tables work in.
template <typename I>
concept SpanInterpolator = requires(I& i, double x, double y, int len, int* cx, int* cy) {
  i.Begin(x, y, len);
  i.Coordinates(cx, cy);
  i.Next();
};

// What every image generator shares: source, interpolator, optional weight
// table and the sample offset (pixel centres by default).
template <ImageSource Source, SpanInterpolator Interpolator>
class SpanImageFilter {
 public:
  // The pointers are kept, not owned, and must outlive the generators built on this object. The
  // filter may be null: the two table filters then leave the span untouched, and the affine
  // resampler falls back to bilinear.
  SpanImageFilter(Source* source, Interpolator* interpolator, const image::ImageFilterLUT* filter)
      : source_(source), interpolator_(interpolator), filter_(filter) {}

  Source& GetSource() const { return *source_; }
  Interpolator* GetInterpolator() const { return interpolator_; }
  const image::ImageFilterLUT* Filter() const { return filter_; }
  double FilterDxDbl() const { return dxDbl_; }
  double FilterDyDbl() const { return dyDbl_; }
  int FilterDxInt() const { return dxInt_; }
  int FilterDyInt() const { return dyInt_; }

  // Both forms must change together: BeginSpan adds the real one before the transform, and the
  // generators combine the integer one with the mapped position. If they differed, the image would
  // shift by the difference.
  void FilterOffset(double dx, double dy) {
    dxDbl_ = dx;
    dyDbl_ = dy;
    dxInt_ = basics::IRound(dx * image::ImageSubpixelScale);
    dyInt_ = basics::IRound(dy * image::ImageSubpixelScale);
  }

  void Prepare() {}

  // Begins the interpolator for the span at (x, y) plus the sample offset.
  Interpolator& BeginSpan(std::span<RGBA8> span, int x, int y) const {
    interpolator_->Begin(x + dxDbl_, y + dyDbl_, static_cast<int>(span.size()));
    return *interpolator_;
  }

 private:
  Source* source_;
  Interpolator* interpolator_;
  const image::ImageFilterLUT* filter_;
  double dxDbl_ = 0.5;
  double dyDbl_ = 0.5;
  // Half a pixel, 128, the integer form of the 0.5 above.
  int dxInt_ = image::ImageSubpixelScale / 2;
  int dyInt_ = image::ImageSubpixelScale / 2;
};

namespace internal {

inline bool HasPixel(std::span<const uint8_t> p) { return p.size() >= 4; }

inline uint8_t Clamp255(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

// Alpha limited to 255, colours to alpha; for the table filters.
inline RGBA8 LimitPremultiplied(int64_t r, int64_t g, int64_t b, int64_t a) {
  // Alpha is limited first because the colours are then held to the limited value: (300, 90, 20,
  // 270) becomes (255, 90, 20, 255). There is no lower limit, so callers must clear negative sums
  // beforehand or the casts would wrap.
  if (a > 255) a = 255;
  if (r > a) r = a;
  if (g > a) g = a;
  if (b > a) b = a;
  return RGBA8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
               static_cast<uint8_t>(a)};
}

// A source position in 1/256 pixel as a pixel and a fraction (0..255).
struct Position {
  int xl, yl;
  int fx, fy;
};
// The shift rounds down and the mask keeps the fraction positive, so positions left of or above
// the image split correctly too: -1 gives pixel -1 and fraction 255, as -256 + 255 = -1.
inline Position Split(int xh, int yh) {
  return {xh >> image::ImageSubpixelShift, yh >> image::ImageSubpixelShift,
          xh & image::ImageSubpixelMask, yh & image::ImageSubpixelMask};
}

// Stores sample(cx, cy) in every pixel of the span, (cx, cy) being the
// interpolated source position in 1/256 pixel.
template <typename Interpolator, typename F>
void SampleSpan(Interpolator& in, std::span<RGBA8> span, F&& sample) {
  // The interpolator must already have begun for this span. Coordinates is read before Next, so
  // the first pixel gets the starting position.
  for (RGBA8& out : span) {
    int cx = 0, cy = 0;
    in.Coordinates(&cx, &cy);
    out = sample(cx, cy);
    in.Next();
  }
}

// acc[k] += p[k] x w for the four bytes of a pixel; a missing pixel adds nothing.
template <typename Acc, typename W>
void Accumulate(Acc (&acc)[4], std::span<const uint8_t> p, W w) {
  // The weight of a missing pixel is not handed to its neighbours, so samples across the image
  // border fade toward transparent.
  if (!HasPixel(p)) return;
  for (int k = 0; k < 4; ++k) acc[k] += p[static_cast<size_t>(k)] * w;
}

// Bilinear sample at source position (cx, cy) in 1/256 pixel, sample offset
// already subtracted.
template <typename Source>
RGBA8 Bilinear(Source& src, int xh, int yh) {
  const Position at = Split(xh, yh);
  const int xl = at.xl, yl = at.yl;
  // 255 x 65536 + 0x8000 fits 32 bits.
  const uint32_t fx = static_cast<uint32_t>(at.fx);
  const uint32_t fy = static_cast<uint32_t>(at.fy);
  // The four weights sum to 256 x 256 = 65536. Fractions 64 and 128 give 24576 and 8192 for the
  // top row and the same for the bottom one.
  const uint32_t s = image::ImageSubpixelScale;
  // Starting at half of 65536 makes the final shift by 16 round to nearest instead of down.
  uint32_t acc[4] = {0x8000, 0x8000, 0x8000, 0x8000};
  // Sources that can hand out a whole 2 x 2 block inside the image skip the
  // pixel-by-pixel walk; the bytes and so the result are the same.
  if constexpr (requires(Source& cs, const uint8_t* p) { cs.Block2x2(0, 0, &p, &p); }) {
    // On success top and bottom each point at eight readable bytes, the pixels xl and xl + 1 of
    // rows yl and yl + 1. On refusal nothing has been added to acc yet, so the walk below starts
    // clean.
    const uint8_t* top = nullptr;
    const uint8_t* bottom = nullptr;
    if (src.Block2x2(xl, yl, &top, &bottom)) {
      const uint32_t w00 = (s - fx) * (s - fy), w10 = fx * (s - fy);
      const uint32_t w01 = (s - fx) * fy, w11 = fx * fy;
      for (int k = 0; k < 4; ++k) {
        acc[k] += top[k] * w00 + top[4 + k] * w10 + bottom[k] * w01 + bottom[4 + k] * w11;
      }
      return RGBA8{static_cast<uint8_t>(acc[0] >> 16), static_cast<uint8_t>(acc[1] >> 16),
                   static_cast<uint8_t>(acc[2] >> 16), static_cast<uint8_t>(acc[3] >> 16)};
    }
  }
  // The order of requests fixes which weight belongs to which pixel: top left, top right, then
  // NextY back to the left column one row down, then bottom right. Each pixel is added before the
  // next request, as the accessor may reuse its buffer.
  Accumulate(acc, src.Span(xl, yl, 2), (s - fx) * (s - fy));
  Accumulate(acc, src.NextX(), fx * (s - fy));
  Accumulate(acc, src.NextY(), (s - fx) * fy);
  Accumulate(acc, src.NextX(), fx * fy);
  return RGBA8{static_cast<uint8_t>(std::min<uint32_t>(acc[0] >> 16, 255)),
               static_cast<uint8_t>(std::min<uint32_t>(acc[1] >> 16, 255)),
               static_cast<uint8_t>(std::min<uint32_t>(acc[2] >> 16, 255)),
               static_cast<uint8_t>(std::min<uint32_t>(acc[3] >> 16, 255))};
}

}  // namespace internal

// Takes the source pixel that contains the mapped point, without blending. The sample offset is
// not subtracted, because rounding down from the pixel centre already lands in the right pixel:
// 10.5 is 2688, and 2688 >> 8 is 10.
template <ImageSource Source, SpanInterpolator Interpolator>
class SpanImageFilterRGBANN {
 public:
  explicit SpanImageFilterRGBANN(SpanImageFilter<Source, Interpolator>* base) : base_(base) {}

  void Generate(std::span<RGBA8> span, int x, int y) {
    if (span.empty()) return;
    Source& src = base_->GetSource();
    const ChannelOrder o = src.OrderType();
    Interpolator& in = base_->BeginSpan(span, x, y);
    internal::SampleSpan(in, span, [&](int cx, int cy) {
      auto p = src.Span(cx >> image::ImageSubpixelShift, cy >> image::ImageSubpixelShift, 1);
      // Tested before the channel indices are used, which would otherwise read past a short span.
      // The output pixel is still written, with the default colour.
      if (!internal::HasPixel(p)) return RGBA8{};
      return RGBA8{p[static_cast<size_t>(o.R)], p[static_cast<size_t>(o.G)],
                   p[static_cast<size_t>(o.B)], p[static_cast<size_t>(o.A)]};
    });
  }

 private:
  SpanImageFilter<Source, Interpolator>* base_;
};

// Blends the four source pixels around the mapped point, using the fraction itself as weight and
// no table.
template <ImageSource Source, SpanInterpolator Interpolator>
class SpanImageFilterRGBABilinear {
 public:
  explicit SpanImageFilterRGBABilinear(SpanImageFilter<Source, Interpolator>* base)
      : base_(base) {}

  void Generate(std::span<RGBA8> span, int x, int y) {
    if (span.empty()) return;
    Source& src = base_->GetSource();
    // Subtracting the offset makes fraction 0 mean a source pixel centre. Unscaled, destination
    // pixel 10 maps to 2688, less 128 is 2560: pixel 10 with fraction 0, so the source pixel comes
    // through unchanged.
    const int dx = base_->FilterDxInt(), dy = base_->FilterDyInt();
    Interpolator& in = base_->BeginSpan(span, x, y);
    internal::SampleSpan(in, span,
                         [&](int cx, int cy) { return internal::Bilinear(src, cx - dx, cy - dy); });
  }

 private:
  SpanImageFilter<Source, Interpolator>* base_;
};

// 2 x 2 taps weighted by a table of diameter 2.
template <ImageSource Source, SpanInterpolator Interpolator>
class SpanImageFilterRGBA2x2 {
 public:
  explicit SpanImageFilterRGBA2x2(SpanImageFilter<Source, Interpolator>* base) : base_(base) {}

  void Generate(std::span<RGBA8> span, int x, int y) {
    if (span.empty()) return;
    const image::ImageFilterLUT* lut = base_->Filter();
    // Without a table the span keeps its former contents, so the caller must not count on it being
    // written.
    if (lut == nullptr) return;
    Source& src = base_->GetSource();
    Interpolator& in = base_->BeginSpan(span, x, y);
    const std::span<const int16_t> w = lut->WeightArray();
    // Skips to the middle two pixels of a wider table: diameter 2 gives 0, diameter 4 gives 256. A
    // diameter below 2 gives a negative offset and is turned away by the next check.
    const int off = (lut->Diameter() / 2 - 1) * image::ImageSubpixelScale;
    // The highest entry read is off + 511.
    if (w.empty() || off < 0 || static_cast<size_t>(off + 2 * image::ImageSubpixelScale) > w.size())
      return;
    auto W = [&w](int i) -> int64_t { return w[static_cast<size_t>(i)]; };
    // Product of two weights in 1/16384, rounded back to that unit: 8192 x 8192, a half times a
    // half, gives 4096, a quarter.
    auto mul = [](int64_t a, int64_t b) {
      return (a * b + (image::ImageFilterScale / 2)) >> image::ImageFilterShift;
    };
    const int dx = base_->FilterDxInt(), dy = base_->FilterDyInt();
    internal::SampleSpan(in, span, [&](int cx, int cy) {
      const internal::Position at = internal::Split(cx - dx, cy - dy);
      const int fx = at.fx, fy = at.fy;
      int64_t acc[4] = {0, 0, 0, 0};
      const int s = image::ImageSubpixelScale;
      // The table's centre is entry off + 256. The left or upper pixel lies fx or fy away from the
      // point and reads that far past the centre; the other lies 256 less the fraction away on the
      // opposite side, which is entry off + fraction. With off = 0 and fx = 64 the entries are 320
      // and 64, at distances 64 and 192.
      internal::Accumulate(acc, src.Span(at.xl, at.yl, 2), mul(W(off + s + fx), W(off + s + fy)));
      internal::Accumulate(acc, src.NextX(), mul(W(off + fx), W(off + s + fy)));
      internal::Accumulate(acc, src.NextY(), mul(W(off + s + fx), W(off + fy)));
      internal::Accumulate(acc, src.NextX(), mul(W(off + fx), W(off + fy)));
      for (int64_t& a : acc) a >>= image::ImageFilterShift;
      // No limit at zero here.
      int64_t alpha = std::min<int64_t>(acc[3], 255);
      return RGBA8{static_cast<uint8_t>(std::min(acc[0], alpha)),
                   static_cast<uint8_t>(std::min(acc[1], alpha)),
                   static_cast<uint8_t>(std::min(acc[2], alpha)), static_cast<uint8_t>(alpha)};
    });
  }

 private:
  SpanImageFilter<Source, Interpolator>* base_;
};

// diameter x diameter taps weighted by a table of any diameter.
template <ImageSource Source, SpanInterpolator Interpolator>
class SpanImageFilterRGBA {
 public:
  explicit SpanImageFilterRGBA(SpanImageFilter<Source, Interpolator>* base) : base_(base) {}

  void Generate(std::span<RGBA8> span, int x, int y) {
    if (span.empty()) return;
    const image::ImageFilterLUT* lut = base_->Filter();
    if (lut == nullptr) return;
    Source& src = base_->GetSource();
    Interpolator& in = base_->BeginSpan(span, x, y);
    const std::span<const int16_t> w = lut->WeightArray();
    const int d = lut->Diameter();
    const int start = lut->Start();
    // A table holds 256 entries for each pixel of its diameter. This check covers the index walk
    // below, whose highest entry is 255 + 256 x (d - 1).
    if (w.empty() || d <= 0 || static_cast<size_t>(d * image::ImageSubpixelScale) > w.size())
      return;
    const int dx = base_->FilterDxInt(), dy = base_->FilterDyInt();
    internal::SampleSpan(in, span, [&](int cx, int cy) {
      const internal::Position at = internal::Split(cx - dx, cy - dy);
      int64_t acc[4] = {0, 0, 0, 0};
      // Start is the offset from the pixel under the point to the first tap, so the d x d block
      // surrounds the point.
      auto p = src.Span(at.xl + start, at.yl + start, d);
      // Each further tap lies one pixel, 256 entries, on. With d = 4 and fraction 0 the entries
      // are 255, 511, 767 and 1023; a larger fraction moves them all toward the start of the
      // table.
      int yIndex = image::ImageSubpixelMask - at.fy;
      for (int row = 0; row < d; ++row) {
        const int64_t wy = w[static_cast<size_t>(yIndex)];
        int xIndex = image::ImageSubpixelMask - at.fx;
        for (int col = 0; col < d; ++col) {
          const int64_t wt =
              (wy * w[static_cast<size_t>(xIndex)] + image::ImageFilterScale / 2) >>
              image::ImageFilterShift;
          internal::Accumulate(acc, p, wt);
          // No step after the last column, so the accessor is not asked for a pixel outside the
          // block. Rows are handled alike, and NextY returns to the first column, matching the
          // restart of xIndex.
          if (col + 1 < d) {
            p = src.NextX();
            xIndex += image::ImageSubpixelScale;
          }
        }
        if (row + 1 < d) {
          p = src.NextY();
          yIndex += image::ImageSubpixelScale;
        }
      }
      // Weights are signed, so a sum can fall below zero. It is cleared here because
      // LimitPremultiplied sets upper limits only.
      for (int64_t& a : acc) {
        a >>= image::ImageFilterShift;
        if (a < 0) a = 0;
      }
      return internal::LimitPremultiplied(acc[0], acc[1], acc[2], acc[3]);
    });
  }

 private:
  SpanImageFilter<Source, Interpolator>* base_;
};

// Area resampling for reduced images: the filter is stretched by the
// transform's scale and the result normalised by the total weight.
template <ImageSource Source, SpanInterpolator Interpolator>
class SpanImageResampleAffine {
 public:
  explicit SpanImageResampleAffine(SpanImageFilter<Source, Interpolator>* base) : base_(base) {}

  // Derives the stretch and the table step from the current transform. Must run again after the
  // transform or the scale limit changes, since Generate reads only the stored results. Without a
  // transformer the earlier values stay, at first those of scale 1.
  void Prepare() {
    Interpolator* in = base_->GetInterpolator();
    if (in == nullptr || in->Transformer() == nullptr) return;
    const auto& m = *in->Transformer();
    // Root of the squares, so that rotation does not change the scale: SX = 0 with SHX = 2 counts
    // as 2, just like SX = 2 with SHX = 0.
    double sx = std::sqrt(m.SX * m.SX + m.SHX * m.SHX);
    double sy = std::sqrt(m.SHY * m.SHY + m.SY * m.SY);
    const double product = sx * sy;
    // Bounds the work per pixel, which grows with the product. Both scales shrink by one factor
    // and keep their ratio: 40 and 20 make 800, so with a limit of 200 the factor is 0.25 and they
    // become 10 and 5.
    if (product > scaleLimit_) {
      const double k = scaleLimit_ / product;
      sx *= k;
      sy *= k;
    }
    // An enlarged image has a scale below 1, which would make the filter narrower than its table;
    // it is used at its own width instead.
    if (sx < 1) sx = 1;
    if (sy < 1) sy = 1;
    if (sx > scaleLimit_) sx = scaleLimit_;
    if (sy > scaleLimit_) sy = scaleLimit_;
    sx *= blurX_;
    sy *= blurY_;
    // A blur factor below 1 may have taken the scale under 1 again.
    if (sx < 1) sx = 1;
    if (sy < 1) sy = 1;
    // rx is the stretch in 1/256, rxInv the number of table entries to advance per source pixel. A
    // scale of 2.5 gives 640 and 102. A very large scale can round the step to 0, which Generate
    // tests for.
    rx_ = static_cast<int>(basics::URound(image::ImageSubpixelScale * sx));
    rxInv_ = static_cast<int>(basics::URound(image::ImageSubpixelScale / sx));
    ry_ = static_cast<int>(basics::URound(image::ImageSubpixelScale * sy));
    ryInv_ = static_cast<int>(basics::URound(image::ImageSubpixelScale / sy));
  }

  SpanImageFilter<Source, Interpolator>* Base() const { return base_; }
  int RX() const { return rx_; }
  int RY() const { return ry_; }
  int RXInv() const { return rxInv_; }
  int RYInv() const { return ryInv_; }
  double BlurX() const { return blurX_; }
  double BlurY() const { return blurY_; }
  double ScaleLimit() const { return scaleLimit_; }
  // Takes effect at the next Prepare.
  void SetScaleLimit(int limit) { scaleLimit_ = limit; }

 private:
  SpanImageFilter<Source, Interpolator>* base_;
  double scaleLimit_ = 200;
  double blurX_ = 1.0;
  double blurY_ = 1.0;
  int rx_ = image::ImageSubpixelScale;
  int ry_ = image::ImageSubpixelScale;
  int rxInv_ = image::ImageSubpixelScale;
  int ryInv_ = image::ImageSubpixelScale;
};

template <ImageSource Source, SpanInterpolator Interpolator>
class SpanImageResampleRGBAAffine {
 public:
  explicit SpanImageResampleRGBAAffine(SpanImageResampleAffine<Source, Interpolator>* base)
      : base_(base) {}

  // Has to precede Generate, which takes the radii and steps from the base.
  void Prepare() { base_->Prepare(); }

  void Generate(std::span<RGBA8> span, int x, int y) {
    if (span.empty()) return;
    SpanImageFilter<Source, Interpolator>& f = *base_->Base();
    Source& src = f.GetSource();
    const image::ImageFilterLUT* lut = f.Filter();
    if (lut == nullptr) {
      // Without a table: plain bilinear at pixel centres.
      const int half = image::ImageSubpixelScale / 2;
      // Begins at the fixed pixel centre instead of through BeginSpan, because half is what gets
      // subtracted below; a changed sample offset has no part in this path.
      Interpolator& in = *f.GetInterpolator();
      in.Begin(x + 0.5, y + 0.5, static_cast<int>(span.size()));
      internal::SampleSpan(in, span, [&](int cx, int cy) {
        return internal::Bilinear(src, cx - half, cy - half);
      });
      return;
    }

    Interpolator& in = f.BeginSpan(span, x, y);
    const std::span<const int16_t> w = lut->WeightArray();
    const int d = lut->Diameter();
    // The number of entries that may be read, limited by both the array and the diameter. A
    // diameter of 0 or less gives 0, so the loops below do not run.
    const int S = static_cast<int>(std::min<size_t>(
        w.size(), static_cast<size_t>(std::max(d, 0)) * image::ImageSubpixelScale));
    const int scale = d * image::ImageSubpixelScale;
    const int rx = base_->RX();
    const int ry = base_->RY();
    const int rxInv = base_->RXInv();
    const int ryInv = base_->RYInv();
    // Half the stretched filter width in 1/256 pixel. With d = 2 and rx = 512 it is 512, two
    // pixels to each side, and lenX is (1024 + 255) >> 8 = 4 pixels.
    const int radiusX = (d * rx) >> 1;
    const int radiusY = (d * ry) >> 1;
    const int lenX = (d * rx + image::ImageSubpixelMask) >> image::ImageSubpixelShift;
    const ChannelOrder o = src.OrderType();

    internal::SampleSpan(in, span, [&](int cx, int cy) {
      // Upper left corner of the area that the stretched filter covers; the walk starts at the
      // pixel containing it.
      const int X = cx + f.FilterDxInt() - radiusX;
      const int Y = cy + f.FilterDyInt() - radiusY;
      int64_t acc[4] = {0, 0, 0, 0};
      int64_t total = 0;
      auto p = src.Span(X >> image::ImageSubpixelShift, Y >> image::ImageSubpixelShift, lenX);
      // The first entry, scaled to the shortened step. With d = 2, rxInv = 128 and fraction 0,
      // xStart is 128 x 255 >> 8 = 127, and the walk reads 127, 255, 383 and 511: four taps, as
      // many as lenX.
      int yIndex = (ryInv * (image::ImageSubpixelMask - (Y & image::ImageSubpixelMask))) >>
                   image::ImageSubpixelShift;
      const int xStart = (rxInv * (image::ImageSubpixelMask - (X & image::ImageSubpixelMask))) >>
                         image::ImageSubpixelShift;
      // A zero step could never leave the loops.
      if (rxInv > 0 && ryInv > 0) {
        while (yIndex < S) {
          const int64_t wy = w[static_cast<size_t>(yIndex)];
          int xIndex = xStart;
          while (xIndex < S) {
            const int64_t wt =
                (wy * w[static_cast<size_t>(xIndex)] + image::ImageFilterScale / 2) >>
                image::ImageFilterShift;
            if (internal::HasPixel(p)) {
              acc[0] += p[static_cast<size_t>(o.R)] * wt;
              acc[1] += p[static_cast<size_t>(o.G)] * wt;
              acc[2] += p[static_cast<size_t>(o.B)] * wt;
              acc[3] += p[static_cast<size_t>(o.A)] * wt;
            }
            // Counted for missing pixels too, so the result fades at the image border instead of
            // being scaled up from the pixels that exist.
            total += wt;
            xIndex += rxInv;
            // Left before NextX, so no pixel is requested that has no weight. The row loop does
            // the same before NextY.
            if (xIndex >= scale) break;
            p = src.NextX();
          }
          yIndex += ryInv;
          if (yIndex >= scale) break;
          p = src.NextY();
        }
      }
      // Stretching adds taps, so the weights no longer sum to 16384: at scale 2 both ways they
      // come to about four times that. Dividing by the actual sum restores the brightness, and the
      // test avoids a division by zero when no weight was gathered.
      if (total > 0) {
        for (int64_t& a : acc) a /= total;
      }
      for (int64_t& a : acc) {
        if (a < 0) a = 0;
      }
      return internal::LimitPremultiplied(acc[0], acc[1], acc[2], acc[3]);
    });
  }

 private:
  SpanImageResampleAffine<Source, Interpolator>* base_;
};

}  // namespace vg::span
