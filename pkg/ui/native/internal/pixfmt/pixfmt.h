// Conversion of RGBA frames (4 bytes a pixel, red first, top row first) into
// the Z-pixmap layout of an X visual, with nearest-neighbour scaling.
#pragma once

#include <cstdint>
#include <span>

#include "pkg/errs/errors.h"

namespace ui::native::pixfmt {

extern const errs::Error ErrFormat;       // "pixfmt: unsupported pixel format"
extern const errs::Error ErrDestination;  // "pixfmt: destination too small"
extern const errs::Error ErrSource;       // "pixfmt: source too small"

// Half-open pixel rectangle [X0, X1) x [Y0, Y1).
struct Rect {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  int Dx() const { return X1 - X0; }
  int Dy() const { return Y1 - Y0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An RGBA image over bytes it does not own. Row y of the image starts
// (y - Bounds.Y0) * Stride bytes into Pix.
struct Image {
  std::span<const uint8_t> Pix;
  int Stride = 0;
  Rect Bounds;
};

// The pixels of one X visual.
struct Visual {
  uint8_t Depth = 0;
  uint8_t BitsPerPixel = 0;
  uint8_t ScanlinePad = 0;  // in bits; 0 is read as 32
  bool MSBFirst = false;
  uint32_t Red = 0, Green = 0, Bl = 0;

  // Bytes per row of a Z-pixmap `width` pixels wide.
  size_t Stride(int width) const;
  // The bits no colour mask covers at depth 32 (the alpha bits), else 0.
  uint32_t Opaque() const;
  // 32 bits a pixel, LSB first, masks 0xFF0000, 0xFF00, 0xFF.
  bool Fast() const;
  uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) const;

  // Writes rows y0 up to y1 of a width x height Z-pixmap into dst, scaling
  // src to that size. The source's alpha is never read; the pad bytes at the
  // end of each row keep what they held.
  errs::Error Convert(std::span<uint8_t> dst, const Image& src, int width, int height, int y0,
                      int y1) const;
};

// Scales an 8-bit value to the range of `mask` and shifts it into place.
uint32_t Channel(uint32_t mask, uint8_t value);

}  // namespace ui::native::pixfmt
