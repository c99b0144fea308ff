// 8-bit colour arithmetic shared by every byte-level blend of the renderer,
// and the RGBA8 colour record. All blends must reproduce these formulas to
// the bit: the pixel formats, the SIMD kernels and the composite blenders
// compare their bytes against them.
#pragma once

#include <cstdint>

namespace vg::color {

inline constexpr int RGBA8BaseShift = 8;
inline constexpr int RGBA8BaseMask = 255;
inline constexpr int RGBA8BaseMSB = 128;

// a*b/255 rounded to nearest.
constexpr uint8_t RGBA8Multiply(uint8_t a, uint8_t b) {
  const uint32_t t = uint32_t{a} * b;
  return static_cast<uint8_t>((t + ((t + RGBA8BaseMSB) >> RGBA8BaseShift) + RGBA8BaseMSB) >>
                              RGBA8BaseShift);
}

constexpr uint8_t RGBA8MultCover(uint8_t c, uint8_t cover) { return RGBA8Multiply(c, cover); }

// p (destination) moved toward q (source) by a/255, rounded to nearest.
// The shifts are arithmetic; the result is kept to its low 8 bits.
constexpr uint8_t RGBA8Lerp(uint8_t p, uint8_t q, uint8_t a) {
  const int32_t v = (int32_t{q} - int32_t{p}) * a - (p > q ? 1 : 0);
  return static_cast<uint8_t>(
      p + ((v + ((v + RGBA8BaseMSB) >> RGBA8BaseShift) + RGBA8BaseMSB) >> RGBA8BaseShift));
}

// Source-over of an already scaled source byte q with alpha a onto p, low 8
// bits. Stays in 0..255 for a valid premultiplied source (q <= a).
constexpr uint8_t RGBA8Prelerp(uint8_t p, uint8_t q, uint8_t a) {
  return static_cast<uint8_t>(int32_t{p} + q - RGBA8Multiply(p, a));
}

// r, g, b and a each multiplied by cover, as a premultiplied blend weights
// its source; a cover of 255 leaves them as they are.
constexpr void RGBA8ScaleByCover(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a, uint8_t cover) {
  if (cover == 255) return;
  r = RGBA8Multiply(r, cover);
  g = RGBA8Multiply(g, cover);
  b = RGBA8Multiply(b, cover);
  a = RGBA8Multiply(a, cover);
}

// The only colour space: selects code, changes no arithmetic.
struct Linear {};

// Four bytes in the order R, G, B, A with no gaps, so an array of colours is
// also an RGBA byte array.
template <typename CS>
struct RGBA8 {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t A = 0;

  static constexpr RGBA8 Transparent() { return RGBA8{}; }

  constexpr bool IsTransparent() const { return A == 0; }
  constexpr bool IsOpaque() const { return A == RGBA8BaseMask; }
  constexpr double GetOpacity() const { return A / double{RGBA8BaseMask}; }
  constexpr void Clear() { *this = RGBA8{}; }

  constexpr RGBA8 Premultiply() const {
    return RGBA8{RGBA8Multiply(R, A), RGBA8Multiply(G, A), RGBA8Multiply(B, A), A};
  }

  // Rounded inverse of Premultiply; a channel above the alpha becomes 255.
  constexpr RGBA8 Demultiply() const {
    if (A == 0) return RGBA8{};
    auto d = [a = uint32_t{A}](uint8_t c) -> uint8_t {
      return c >= a ? 255 : static_cast<uint8_t>((c * 255u + a / 2) / a);
    };
    return RGBA8{d(R), d(G), d(B), A};
  }

  friend constexpr bool operator==(const RGBA8&, const RGBA8&) = default;
};

}  // namespace vg::color
