// The weights of a separable image filter for 256 subpixel phases, in 14-bit
// fixed point. Entry j * 256 + i is the weight of tap j at phase i; after
// normalisation every phase sums to exactly 16384, so a flat colour stays flat.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "renderer/internal/array/pod_array.h"
#include "renderer/internal/basics/math.h"
#include "renderer/internal/image/image_filters.h"

namespace vg::image {

class ImageFilterLUT {
 public:
  ImageFilterLUT() = default;

  template <FilterFunction F>
  void Calculate(const F& filter, bool normalization) {
    reallocLUT(filter.Radius());
    const int pivot = diameter_ << (ImageSubpixelShift - 1);
    for (int i = 0; i < pivot; ++i) {
      double x = static_cast<double>(i) * (1.0 / ImageSubpixelScale);
      double y = filter.CalcWeight(x);
      auto w = static_cast<int16_t>(basics::IRound(static_cast<double>(ImageFilterScale) * y));
      weights_.ValueAt(pivot + i) = w;
      weights_.ValueAt(pivot - i) = w;
    }
    const int end = (diameter_ << ImageSubpixelShift) - 1;
    weights_.ValueAt(0) = weights_.ValueAt(end);
    if (normalization) Normalize();
  }

  // Spreads each phase's rounding residue one unit at a time from the centre
  // tap outwards, alternating sides.
  void Normalize();

  double Radius() const { return radius_; }
  int Diameter() const { return diameter_; }
  int Start() const { return start_; }
  // All entries; only the first Diameter() * 256 belong to the current filter
  // (the array keeps the size of the widest filter computed).
  std::span<const int16_t> WeightArray() const { return weights_.Data(); }

 private:
  void reallocLUT(double radius);

  double radius_ = 0;
  int diameter_ = 0;
  int start_ = 0;
  array::PodArray<int16_t> weights_;
};

template <FilterFunction F>
ImageFilterLUT NewImageFilterLUTWithFilter(const F& filter, bool normalization) {
  ImageFilterLUT lut;
  lut.Calculate(filter, normalization);
  return lut;
}

}  // namespace vg::image
