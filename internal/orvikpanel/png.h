// Decoding of the family's embedded PNG art into straight 8-bit RGBA. The
// file's gamma and colour chunks are not applied; 16-bit channels keep their
// high byte; files without alpha come out opaque.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pkg/errs/errors.h"

namespace orvikpanel {

struct RGBAImage {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pix;  // R, G, B, A per pixel, stride 4 x Width, top row first
};

errs::Result<RGBAImage> DecodePNG(std::span<const uint8_t> png);

}  // namespace orvikpanel
