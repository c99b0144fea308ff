/*
 * Sizes the weight table for a filter's radius and corrects rounding so that the taps of a phase
 * add up to 16384. Normalize works on weights Calculate has already filled in: it rescales a
 * phase, hands out the remainder, and mirrors the lower half onto the upper at the end.
 */
#include "renderer/internal/image/image_filter_lut.h"

namespace vg::image {

void ImageFilterLUT::reallocLUT(double radius) {
  radius_ = radius;
  diameter_ = static_cast<int>(std::ceil(radius)) * 2;
  // A radius of 1.5 gives diameter 4 and start -1.
  start_ = -(diameter_ / 2 - 1);
  const int size = diameter_ << ImageSubpixelShift;
  if (weights_.Size() < size) weights_.Resize(size);
}

void ImageFilterLUT::Normalize() {
  if (diameter_ <= 0) return;
  int flip = 1;
  for (int i = 0; i < ImageSubpixelScale; ++i) {
    for (;;) {
      int sum = 0;
      for (int j = 0; j < diameter_; ++j) sum += weights_.ValueAt(j * ImageSubpixelScale + i);
      if (sum == ImageFilterScale) break;
      // A phase that sums to zero has no scale to restore; leave it as it is.
      if (sum == 0) break;

      double k = static_cast<double>(ImageFilterScale) / static_cast<double>(sum);
      int total = 0;
      for (int j = 0; j < diameter_; ++j) {
        int16_t& w = weights_.ValueAt(j * ImageSubpixelScale + i);
        w = static_cast<int16_t>(basics::IRound(k * static_cast<double>(w)));
        total += w;
      }

      int residue = total - ImageFilterScale;
      int inc = residue > 0 ? -1 : 1;
      for (int j = 0; j < diameter_ && residue != 0; ++j) {
        flip ^= 1;
        // With diameter 4 the taps come as 2, 2, then 1 and 3 in either order, since flip carries
        // over between phases.
        int idx = flip ? diameter_ / 2 + j / 2 : diameter_ / 2 - j / 2;
        int16_t& w = weights_.ValueAt(idx * ImageSubpixelScale + i);
        if (w < ImageFilterScale) {
          w = static_cast<int16_t>(w + inc);
          residue += inc;
        }
      }
    }
  }

  const int pivot = diameter_ << (ImageSubpixelShift - 1);
  for (int i = 0; i < pivot; ++i) weights_.ValueAt(pivot + i) = weights_.ValueAt(pivot - i);
  const int end = (diameter_ << ImageSubpixelShift) - 1;
  // Entry 0 has no mirror partner inside the table, so it takes the last entry's weight.
  weights_.ValueAt(0) = weights_.ValueAt(end);
}

}  // namespace vg::image
