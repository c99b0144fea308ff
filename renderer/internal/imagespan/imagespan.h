// Row kernels for drawing an image scaled by a pure scale and translation:
// bilinear sampling of one span whose source rows are fixed, and the
// premultiplied source-over blend of a colour span. Every table computes the
// bytes of the generic one, which in turn gives the bytes of the image span
// filter and the premultiplied pixel format. Pixels are 4 bytes R, G, B, A.
#pragma once

#include <cstdint>
#include <string_view>

namespace vg::imagespan {

// out: n pixels. xs: n source x positions in 1/256 pixel, sample offset
// already taken off. top, bottom: the two clamped source rows, width >= 1
// pixels each. fy: the vertical fraction, 0..255. cols: room for 4 x width
// values. Columns outside the row are clamped to its edge pixels.
using BilinearRowFunc = void(uint8_t* out, const int32_t* xs, int n, const uint8_t* top,
                             const uint8_t* bottom, int width, int fy, uint16_t* cols);

// Blends n premultiplied source pixels onto dst, each scaled by its cover
// (covers[i], or cover for all when covers is null); a source with alpha 0
// or a cover of 0 leaves its pixel alone.
using BlendPremulSpanFunc = void(uint8_t* dst, const uint8_t* src, const uint8_t* covers,
                                 uint8_t cover, int n);

struct Kernels {
  std::string_view name;
  BilinearRowFunc* bilinearRow;
  BlendPremulSpanFunc* blendPremulSpan;
};

extern const Kernels genericKernels;
// Only on a CPU with AVX2.
extern const Kernels avx2Kernels;

// The widest table the CPU runs (generic when the span kernels are forced
// generic).
const Kernels& SelectKernels();

// The table the drawing facade uses, chosen once; null means the facade
// draws images through the general image path. Tests may pin another.
const Kernels* ActiveKernels();
void PinKernels(const Kernels* k);
// Back to the table chosen for the CPU.
void UnpinKernels();

BilinearRowFunc bilinearRowGeneric;
BlendPremulSpanFunc blendPremulSpanGeneric;
BilinearRowFunc bilinearRowAVX2;
BlendPremulSpanFunc blendPremulSpanAVX2;

}  // namespace vg::imagespan
