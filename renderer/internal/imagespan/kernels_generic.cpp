#include <algorithm>
#include <climits>
#include <cstring>

#include "renderer/internal/imagespan/imagespan.h"
#include "renderer/internal/simd/arith.h"

namespace vg::imagespan {

// The 2 x 2 bilinear sum, 0x8000 + sum of p x (256 - fx or fx) x (256 - fy
// or fy), taken as the vertical sums v = (256 - fy) top + fy bottom of each
// column (at most 255 x 256, so 16 bits), then across the two columns. The
// integer is the same, so is its top byte.
void bilinearRowGeneric(uint8_t* out, const int32_t* xs, int n, const uint8_t* top,
                        const uint8_t* bottom, int width, int fy, uint16_t* cols) {
  if (n <= 0 || width <= 0) return;
  int lo = INT_MAX, hi = INT_MIN;
  for (int i = 0; i < n; ++i) {
    const int xl = xs[i] >> 8;
    lo = std::min(lo, xl);
    hi = std::max(hi, xl);
  }
  const int last = width - 1;
  const int c0 = std::clamp(lo, 0, last);
  const int c1 = std::clamp(hi + 1, 0, last);
  const uint32_t wt = 256 - static_cast<uint32_t>(fy), wb = static_cast<uint32_t>(fy);
  for (int c = c0; c <= c1; ++c) {
    for (int k = 0; k < 4; ++k) {
      const size_t at = static_cast<size_t>(4 * c + k);
      cols[4 * (c - c0) + k] = static_cast<uint16_t>(wt * top[at] + wb * bottom[at]);
    }
  }
  for (int i = 0; i < n; ++i) {
    const int xl = xs[i] >> 8;
    const uint32_t fx = static_cast<uint32_t>(xs[i] & 255);
    const uint16_t* a = cols + 4 * (std::clamp(xl, 0, last) - c0);
    const uint16_t* b = cols + 4 * (std::clamp(xl + 1, 0, last) - c0);
    for (int k = 0; k < 4; ++k) {
      out[4 * i + k] = static_cast<uint8_t>(((256 - fx) * a[k] + fx * b[k] + 0x8000) >> 16);
    }
  }
}

// An opaque source under full cover replaces the pixel: x * 255 / 255 is x,
// so d + s - d.
void blendPremulSpanGeneric(uint8_t* dst, const uint8_t* src, const uint8_t* covers, uint8_t cover,
                            int n) {
  for (int i = 0; i < n; ++i) {
    const uint8_t* s = src + 4 * i;
    const uint8_t cv = covers != nullptr ? covers[i] : cover;
    if (s[3] == 0 || cv == 0) continue;
    uint8_t* d = dst + 4 * i;
    if (cv == 255 && s[3] == 255) {
      std::memcpy(d, s, 4);
      continue;
    }
    const uint8_t alpha = simd::rgba8Multiply(s[3], cv);
    const uint8_t cr = simd::rgba8Multiply(s[0], cv), cg = simd::rgba8Multiply(s[1], cv),
                  cb = simd::rgba8Multiply(s[2], cv);
    if ((alpha | cr | cg | cb) == 0) continue;
    d[0] = simd::rgba8Prelerp(d[0], cr, alpha);
    d[1] = simd::rgba8Prelerp(d[1], cg, alpha);
    d[2] = simd::rgba8Prelerp(d[2], cb, alpha);
    d[3] = simd::blendAlpha(d[3], alpha);
  }
}

}  // namespace vg::imagespan
