// Gradient spans: each pixel takes the colour of a precomputed table at its
// distance along a linear or radial gradient. Distances are in 1/16 pixel.
#pragma once

#include <cstdint>
#include <span>

#include "renderer/internal/basics/math.h"
#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/span/span_interpolator.h"

namespace vg::span {

// Turns a position along a gradient into a table colour for each pixel of a span. The interpolator
// gives the mapped position of a pixel centre, SpanGradient shifts it down to 1/16 pixel, the
// gradient functor reduces it to one distance, and that distance, placed between d1 and d2, picks
// an entry of the colour table. Interpolator and table stay with the caller and must outlive the
// generator. Generate begins the interpolator anew for each span, so a span does not depend on the
// one before it.
inline constexpr int GradientSubpixelShift = 4;
inline constexpr int GradientSubpixelScale = 1 << GradientSubpixelShift;
inline constexpr int GradientSubpixelMask = GradientSubpixelScale - 1;

// Distance along x.
struct GradientLinearX {
  static int Calculate(int x, int /*y*/, int /*d2*/) { return x; }
};

// Distance from the origin; the square is taken in its low 32 bits.
struct GradientRadial {
  static int Calculate(int x, int y, int /*d2*/) {
    // Unsigned products wrap where signed overflow would be undefined, and a negative coordinate
    // still squares correctly. With x = 48 and y = 64, 3 and 4 pixels, the sum is 6400 and the
    // distance about 80, which is 5 pixels.
    const auto xx = static_cast<uint32_t>(x) * static_cast<uint32_t>(x);
    const auto yy = static_cast<uint32_t>(y) * static_cast<uint32_t>(y);
    return static_cast<int>(basics::FastSqrt(xx + yy));
  }
};

// A colour table shared with its owner, not copied.
template <typename C>
class GradientPrebuiltColor {
 public:
  explicit GradientPrebuiltColor(std::span<const C> table) : table_(table) {}
  // No bounds check: i must lie in 0..Size() - 1, which Generate ensures by its clamp.
  C ColorAt(int i) const { return table_[static_cast<size_t>(i)]; }
  int Size() const { return static_cast<int>(table_.size()); }

 private:
  std::span<const C> table_;
};

using GradientPrebuiltColorRGBA8 = GradientPrebuiltColor<color::RGBA8<color::Linear>>;

// The table is only viewed, so a temporary array passed here would dangle.
template <typename C>
GradientPrebuiltColor<C> NewGradientPrebuiltColor(std::span<const C> table) {
  return GradientPrebuiltColor<C>(table);
}

template <typename C, typename Interpolator, typename GradientF, typename ColorF>
class SpanGradient {
 public:
  SpanGradient(Interpolator* interpolator, GradientF gradient, ColorF colors, double d1, double d2)
      : interpolator_(interpolator),
        gradient_(gradient),
        colors_(colors),
        d1_(internal::IRound(d1 * GradientSubpixelScale)),
        d2_(internal::IRound(d2 * GradientSubpixelScale)) {
    // An interpolator with 8 subpixel bits gives a shift of 4: 2560 becomes 160, both meaning 10
    // pixels. One coarser than 1/16 would give a negative shift count, which is undefined, hence
    // the floor at 0.
    downscaleShift_ = interpolator->SubpixelShift() - GradientSubpixelShift;
    if (downscaleShift_ < 0) downscaleShift_ = 0;
  }

  void Prepare() {}

  void Generate(std::span<C> span, int x, int y, int length) {
    // An empty table has no colour to give; a span shorter than length is
    // filled as far as it goes.
    if (length <= 0 || colors_.Size() <= 0) return;
    // Cut before Begin, so the interpolator is set up for the number of pixels really written.
    if (static_cast<size_t>(length) > span.size()) length = static_cast<int>(span.size());
    int dd = d2_ - d1_;
    // Equal distances would divide by zero. With 1 instead the gradient becomes a hard step: the
    // first colour up to d1, the last beyond it.
    if (dd < 1) dd = 1;
    const int size = colors_.Size();
    interpolator_->Begin(x + 0.5, y + 0.5, length);
    for (int i = 0; i < length; ++i) {
      int cx = 0;
      int cy = 0;
      interpolator_->Coordinates(&cx, &cy);
      int d = gradient_.Calculate(cx >> downscaleShift_, cy >> downscaleShift_, d2_);
      // 64-bit: the table size times a distance may pass the int range.
      int64_t k = static_cast<int64_t>(size) * (static_cast<int64_t>(d) - d1_) / dd;
      // Distances outside d1..d2 take the end colours. With 256 entries, d1 = 0 and d2 = 1600, d =
      // 800 gives entry 128, while d = 1600 gives 256 and is pulled back to 255.
      if (k < 0) k = 0;
      if (k >= size) k = size - 1;
      span[static_cast<size_t>(i)] = colors_.ColorAt(static_cast<int>(k));
      interpolator_->Next();
    }
  }

  int D1() const { return d1_; }
  int D2() const { return d2_; }

 private:
  Interpolator* interpolator_;
  GradientF gradient_;
  ColorF colors_;
  int d1_;
  int d2_;
  int downscaleShift_ = 0;
};

template <typename C, typename Interpolator, typename GradientF, typename ColorF>
SpanGradient<C, Interpolator, GradientF, ColorF> NewSpanGradient(Interpolator* interpolator,
                                                                GradientF gradient, ColorF colors,
                                                                double d1, double d2) {
  return SpanGradient<C, Interpolator, GradientF, ColorF>(interpolator, gradient, colors, d1, d2);
}

template <typename Interpolator>
using LinearGradientRGBA8 = SpanGradient<color::RGBA8<color::Linear>, Interpolator,
                                         GradientLinearX, GradientPrebuiltColorRGBA8>;
template <typename Interpolator>
using RadialGradientRGBA8 = SpanGradient<color::RGBA8<color::Linear>, Interpolator,
                                         GradientRadial, GradientPrebuiltColorRGBA8>;

template <typename Interpolator>
LinearGradientRGBA8<Interpolator> NewLinearGradientFromLUT(
    Interpolator* interpolator, std::span<const color::RGBA8<color::Linear>> lut, double d1,
    double d2) {
  return LinearGradientRGBA8<Interpolator>(interpolator, GradientLinearX{},
                                           GradientPrebuiltColorRGBA8(lut), d1, d2);
}

template <typename Interpolator>
RadialGradientRGBA8<Interpolator> NewRadialGradientFromLUT(
    Interpolator* interpolator, std::span<const color::RGBA8<color::Linear>> lut, double d1,
    double d2) {
  return RadialGradientRGBA8<Interpolator>(interpolator, GradientRadial{},
                                           GradientPrebuiltColorRGBA8(lut), d1, d2);
}

}  // namespace vg::span
