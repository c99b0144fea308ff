// Maps the pixel centres of a span through an affine transform into source
// coordinates in 1/256 pixel, by transforming the two ends of the span and
// stepping linearly between them in integers.
#pragma once

#include <concepts>

namespace vg::span {

inline constexpr int defaultSubpixelShift = 8;
inline constexpr int defaultSubpixelScale = 1 << defaultSubpixelShift;

// Steps from y1 to y2 in cnt equal integer steps, spreading the remainder.
class Dda2LineInterpolator {
 public:
  void Init(int y1, int y2, int count) {
    cnt_ = count > 0 ? count : 1;
    lft_ = (y2 - y1) / cnt_;
    rem_ = (y2 - y1) % cnt_;
    mod_ = rem_;
    y_ = y1;
    if (mod_ <= 0) {
      mod_ += cnt_;
      rem_ += cnt_;
      lft_ -= 1;
    }
    mod_ -= cnt_;
  }

  void Inc() {
    mod_ += rem_;
    y_ += lft_;
    if (mod_ > 0) {
      mod_ -= cnt_;
      y_ += 1;
    }
  }

  int Y() const { return y_; }

 private:
  int cnt_ = 1;
  int lft_ = 0;
  int rem_ = 0;
  int mod_ = 0;
  int y_ = 0;
};

// What the interpolator needs of its transformer: an in-place point mapping.
template <typename T>
concept Transformer = requires(const T& t, double* x, double* y) { t.Transform(x, y); };

namespace internal {
// Half away from zero. Values are held within +-2^30 so that the difference
// of two ends still fits an int; NaN counts as 0.
inline int IRound(double v) {
  constexpr double kLimit = 1073741823.0;
  if (!(v > -kLimit)) return v != v ? 0 : -static_cast<int>(kLimit);
  if (v > kLimit) return static_cast<int>(kLimit);
  return static_cast<int>(v < 0.0 ? v - 0.5 : v + 0.5);
}
}  // namespace internal

// Transformer is used through a pointer, as the owner keeps the matrix.
template <Transformer T>
class SpanInterpolatorLinear {
 public:
  using TransformerType = T;

  SpanInterpolatorLinear(const T* transformer, int subpixelShift)
      : transformer_(transformer),
        subpixelShift_(subpixelShift),
        subpixelScale_(1 << subpixelShift) {}

  void Begin(double x, double y, int length) {
    const double scale = subpixelScale_;
    double tx = x;
    double ty = y;
    transformer_->Transform(&tx, &ty);
    int x1 = internal::IRound(tx * scale);
    int y1 = internal::IRound(ty * scale);

    tx = x + length;
    ty = y;
    transformer_->Transform(&tx, &ty);
    int x2 = internal::IRound(tx * scale);
    int y2 = internal::IRound(ty * scale);

    liX_.Init(x1, x2, length);
    liY_.Init(y1, y2, length);
  }

  void Coordinates(int* x, int* y) const {
    *x = liX_.Y();
    *y = liY_.Y();
  }

  void Next() {
    liX_.Inc();
    liY_.Inc();
  }

  int SubpixelShift() const { return subpixelShift_; }
  const T* Transformer() const { return transformer_; }

 private:
  const T* transformer_;
  int subpixelShift_;
  int subpixelScale_;
  Dda2LineInterpolator liX_;
  Dda2LineInterpolator liY_;
};

template <Transformer T>
SpanInterpolatorLinear<T> NewSpanInterpolatorLinear(const T* transformer, int subpixelShift) {
  return SpanInterpolatorLinear<T>(transformer, subpixelShift);
}

template <Transformer T>
SpanInterpolatorLinear<T> NewSpanInterpolatorLinearDefault(const T* transformer) {
  return SpanInterpolatorLinear<T>(transformer, defaultSubpixelShift);
}

}  // namespace vg::span
