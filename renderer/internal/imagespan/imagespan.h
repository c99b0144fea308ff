// Row kernels for drawing an image scaled by a pure scale and translation:
// bilinear sampling of a span whose source rows are fixed, and the
// premultiplied source-over blend of a colour span. Every table computes the
// bytes of the generic one, which in turn gives the bytes of the image span
// filter and the premultiplied pixel format. Pixels are 4 bytes R, G, B, A.
#pragma once

#include <cstdint>
#include <string_view>

namespace vg::imagespan {

// The bilinear sum of a 2 x 2 block is taken in two passes that keep the
// integer exact: across each source row, then between two rows.
//
// h: n x 4 sums (256 - fx) p[xl] + fx p[xl + 1] of one source row, each at
// most 255 x 256. xs: n source x positions in 1/256 pixel, sample offset
// already taken off, split into xl and fx; columns outside the row (width
// >= 1 pixels) are clamped to its edge pixels.
using HorizontalRowFunc = void(uint16_t* h, const int32_t* xs, int n, const uint8_t* row,
                               int width);

// out: n pixels, ((256 - fy) top + fy bottom + 0x8000) >> 16 for each of the
// 4 x n sums; fy is 0..255.
using VerticalRowFunc = void(uint8_t* out, const uint16_t* top, const uint16_t* bottom, int n,
                             int fy);

// Blends n premultiplied source pixels onto dst, each scaled by its cover
// (covers[i], or cover for all when covers is null); a source with alpha 0
// or a cover of 0 leaves its pixel alone.
using BlendPremulSpanFunc = void(uint8_t* dst, const uint8_t* src, const uint8_t* covers,
                                 uint8_t cover, int n);

struct Kernels {
  std::string_view name;
  HorizontalRowFunc* horizontalRow;
  VerticalRowFunc* verticalRow;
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

HorizontalRowFunc horizontalRowGeneric;
VerticalRowFunc verticalRowGeneric;
BlendPremulSpanFunc blendPremulSpanGeneric;
HorizontalRowFunc horizontalRowAVX2;
VerticalRowFunc verticalRowAVX2;
BlendPremulSpanFunc blendPremulSpanAVX2;

}  // namespace vg::imagespan
