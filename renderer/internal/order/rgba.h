// Channel orders of 4-byte pixels.
#pragma once

namespace vg::order {

// Red, green, blue, alpha at bytes 0..3.
struct RGBA {
  static constexpr int IdxR() { return 0; }
  static constexpr int IdxG() { return 1; }
  static constexpr int IdxB() { return 2; }
  static constexpr int IdxA() { return 3; }
};

}  // namespace vg::order
