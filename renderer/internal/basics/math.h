// Numeric routines of the renderer. Every float-to-integer conversion here
// saturates: NaN gives 0, values beyond the target range give its nearest end.
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

#include "renderer/internal/basics/basics.h"

namespace vg::basics {

// v truncated toward zero, saturated to the range of I; NaN gives 0.
template <std::integral I>
constexpr I TruncSaturate(double v) {
  if (v != v) return 0;
  // 2^digits is the first value above the range (exact in a double).
  constexpr double kHi = [] {
    double h = 1;
    for (int i = 0; i < std::numeric_limits<I>::digits; ++i) h *= 2;
    return h;
  }();
  if (v >= kHi) return std::numeric_limits<I>::max();
  if constexpr (std::is_signed_v<I>) {
    if (v < -kHi) return std::numeric_limits<I>::min();
  } else {
    if (v < 0) return 0;
  }
  return static_cast<I>(v);
}

// Rounds half away from zero.
constexpr int IRound(double v) { return TruncSaturate<int>(v < 0 ? v - 0.5 : v + 0.5); }

// 0 for negative values, else rounds half up.
constexpr uint32_t URound(double v) { return v < 0 ? 0 : TruncSaturate<uint32_t>(v + 0.5); }

constexpr int IMin(int a, int b) { return a < b ? a : b; }

inline double CalcSqDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return dx * dx + dy * dy;
}

inline double CalcDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt(CalcSqDistance(x1, y1, x2, y2));
}

// Positive on one side of the directed line (x1, y1) -> (x2, y2), negative on
// the other, zero on it.
constexpr double CrossProduct(double x1, double y1, double x2, double y2, double x, double y) {
  return (x - x2) * (y2 - y1) - (y - y2) * (x2 - x1);
}

// Intersection of line AB with line CD; nothing for (nearly) parallel lines.
std::optional<Point<double>> CalcIntersection(double ax, double ay, double bx, double by,
                                              double cx, double cy, double dx, double dy);

namespace internal {

constexpr uint32_t ISqrt(uint64_t n) {
  uint64_t lo = 0, hi = 1u << 16;
  while (hi - lo > 1) {
    const uint64_t mid = (lo + hi) / 2;
    if (mid * mid <= n) lo = mid; else hi = mid;
  }
  return static_cast<uint32_t>(lo);
}

}  // namespace internal

// Entry i is sqrt(i) * 2048, rounded to nearest.
inline constexpr std::array<uint16_t, 1024> gSqrtTable = [] {
  std::array<uint16_t, 1024> t{};
  for (uint64_t i = 0; i < t.size(); ++i) {
    const uint64_t n = i << 22;  // (sqrt(i) * 2048)^2
    const uint64_t r = internal::ISqrt(n);
    // sqrt(n) is never exactly r + 0.5, so this is round-to-nearest.
    t[i] = static_cast<uint16_t>(n - r * r > r ? r + 1 : r);
  }
  return t;
}();

// Entry i is floor(log2(i)); entry 0 is 0.
inline constexpr std::array<int32_t, 256> gElderBitTable = [] {
  std::array<int32_t, 256> t{};
  for (int i = 2; i < 256; ++i) t[i] = t[i / 2] + 1;
  return t;
}();

// Approximate integer square root by table look-up and shifts.
constexpr uint32_t FastSqrt(uint32_t val) {
  int bit;
  if (val >= (1u << 24)) {
    bit = gElderBitTable[val >> 24] + 24;
  } else if ((val >> 16) & 255) {
    bit = gElderBitTable[(val >> 16) & 255] + 16;
  } else if ((val >> 8) & 255) {
    bit = gElderBitTable[(val >> 8) & 255] + 8;
  } else {
    bit = gElderBitTable[val];
  }
  bit -= 9;
  int shift = 11;
  if (bit > 0) {
    bit = (bit >> 1) + (bit & 1);
    val >>= 2 * bit;
    shift = 11 - bit;
  }
  return gSqrtTable[val] >> shift;
}

// Bessel function of the first kind of order n, by downward recurrence.
// A non-finite x gives NaN for NaN and 0 for an infinity (the limit).
double BesselJ(double x, int n);

}  // namespace vg::basics
