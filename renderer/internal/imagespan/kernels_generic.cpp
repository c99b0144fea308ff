/*
 * Scalar row routines for RGBA8 spans. Bilinear sampling takes two passes: the horizontal one
 * mixes neighbouring source pixels into 16-bit sums scaled by 256, and the vertical one mixes two
 * such rows and rounds back to bytes. A third routine composites a premultiplied row over a
 * destination.
 */
#include <algorithm>
#include <cstring>

#include "renderer/internal/imagespan/imagespan.h"
#include "renderer/internal/simd/arith.h"

namespace vg::imagespan {

void horizontalRowGeneric(uint16_t* h, const int32_t* xs, int n, const uint8_t* row, int width) {
  const int last = width - 1;
  for (int i = 0; i < n; ++i) {
    // The shift rounds down, so a negative position keeps a fraction of 0..255: -64 is pixel -1
    // with fx 192.
    const uint32_t fx = static_cast<uint32_t>(xs[i] & 255);
    const uint8_t* a = row + 4 * std::clamp(xs[i] >> 8, 0, last);
    const uint8_t* b = row + 4 * std::clamp((xs[i] >> 8) + 1, 0, last);
    // The weights sum to 256, so the largest value, 255 * 256 = 65280, fits in 16 bits.
    for (int k = 0; k < 4; ++k) h[4 * i + k] = static_cast<uint16_t>((256 - fx) * a[k] + fx * b[k]);
  }
}

void verticalRowGeneric(uint8_t* out, const uint16_t* top, const uint16_t* bottom, int n, int fy) {
  const uint32_t wt = 256 - static_cast<uint32_t>(fy), wb = static_cast<uint32_t>(fy);
  for (int j = 0; j < 4 * n; ++j) {
    // The largest input gives (65280 * 256 + 0x8000) >> 16 = 255, so no clamp is needed.
    out[j] = static_cast<uint8_t>((wt * top[j] + wb * bottom[j] + 0x8000) >> 16);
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
