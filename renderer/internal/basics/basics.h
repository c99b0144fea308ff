// Shared constants and small value types of the vector renderer.
#pragma once

#include <concepts>
#include <utility>

namespace vg::basics {

// Coverage is an 8-bit value.
inline constexpr int CoverShift = 8;
inline constexpr int CoverSize = 1 << CoverShift;  // 256
inline constexpr int CoverMask = CoverSize - 1;    // 255
inline constexpr int CoverNone = 0;
inline constexpr int CoverFull = CoverMask;

// Rasteriser coordinates are 24.8 fixed point (1/256 pixel).
inline constexpr int PolySubpixelShift = 8;
inline constexpr int PolySubpixelScale = 1 << PolySubpixelShift;  // 256
inline constexpr int PolySubpixelMask = PolySubpixelScale - 1;    // 255

enum FillingRule : int {
  FillNonZero = 0,
  FillEvenOdd = 1,
};

// Layer order values.
inline constexpr int LayerUnsorted = 0;
inline constexpr int LayerDirect = 1;
inline constexpr int LayerInverse = 2;

// Clipping flag bits.
inline constexpr unsigned ClippingFlagsX2Clipped = 1;
inline constexpr unsigned ClippingFlagsY2Clipped = 2;
inline constexpr unsigned ClippingFlagsX1Clipped = 4;
inline constexpr unsigned ClippingFlagsY1Clipped = 8;
inline constexpr unsigned ClippingFlagsXClipped = ClippingFlagsX1Clipped | ClippingFlagsX2Clipped;
inline constexpr unsigned ClippingFlagsYClipped = ClippingFlagsY1Clipped | ClippingFlagsY2Clipped;

template <typename T>
struct Point {
  T X{};
  T Y{};

  friend constexpr bool operator==(const Point&, const Point&) = default;
};

// All four bounds inclusive when used as a clip box.
template <typename T>
struct Rect {
  T X1{};
  T Y1{};
  T X2{};
  T Y2{};

  // Puts the two ends of each axis in ascending order.
  constexpr Rect& Normalize() {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    return *this;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Receiver of the points that the stroke geometry writes.
template <typename V>
concept VertexConsumer = requires(V& v, double x, double y) {
  v.Add(x, y);
  v.RemoveAll();
};

}  // namespace vg::basics
