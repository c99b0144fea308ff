// The kernels' scalar 8-bit arithmetic. Same results as the colour package's
// RGBA8Multiply, RGBA8Lerp and RGBA8Prelerp, in the forms the vector code
// mirrors.
#pragma once

#include <cstdint>

namespace vg::simd {

constexpr uint8_t rgba8Multiply(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128;
  return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

constexpr uint8_t rgba8Lerp(uint8_t p, uint8_t q, uint8_t alpha) {
  const int32_t t = (int32_t{q} - int32_t{p}) * alpha + 128 - (p > q ? 1 : 0);
  return static_cast<uint8_t>(p + ((t + (t >> 8)) >> 8));
}

constexpr uint8_t rgba8Prelerp(uint8_t p, uint8_t q, uint8_t alpha) {
  return static_cast<uint8_t>(p + q - rgba8Multiply(p, alpha));
}

// Alpha after blending alpha over da.
constexpr uint8_t blendAlpha(uint8_t da, uint8_t alpha) {
  return static_cast<uint8_t>(alpha + da - rgba8Multiply(da, alpha));
}

// Rounded demultiplication; a colour at or above its alpha becomes 255.
constexpr uint8_t demul8u(uint32_t c, uint32_t a) {
  return c < a ? static_cast<uint8_t>((c * 255 + a / 2) / a) : 255;
}

constexpr uint8_t gray(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
}

}  // namespace vg::simd
