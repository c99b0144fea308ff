// Path commands: a command in the low four bits, flags in bits 4..7.
#pragma once

#include <cstdint>

namespace vg::basics {

using PathCommand = uint32_t;

inline constexpr PathCommand PathCmdStop = 0;
inline constexpr PathCommand PathCmdMoveTo = 1;
inline constexpr PathCommand PathCmdLineTo = 2;
inline constexpr PathCommand PathCmdCurve3 = 3;
inline constexpr PathCommand PathCmdCurve4 = 4;
inline constexpr PathCommand PathCmdCurveN = 5;
inline constexpr PathCommand PathCmdCatrom = 6;
inline constexpr PathCommand PathCmdUbspline = 7;
inline constexpr PathCommand PathCmdEndPoly = 8;
inline constexpr PathCommand PathCmdMask = 0x0F;

inline constexpr PathCommand PathFlagsNone = 0;
inline constexpr PathCommand PathFlagsCCW = 0x10;
inline constexpr PathCommand PathFlagsCW = 0x20;
inline constexpr PathCommand PathFlagsClose = 0x40;
inline constexpr PathCommand PathFlagClose = PathFlagsClose;
inline constexpr PathCommand PathFlagsMask = 0xF0;

// Both tests look at the whole value, flags included.
constexpr bool IsStop(PathCommand cmd) { return cmd == PathCmdStop; }
constexpr bool IsVertex(PathCommand cmd) { return cmd >= PathCmdMoveTo && cmd < PathCmdEndPoly; }

}  // namespace vg::basics
