// Pointer shapes and their glyphs in the X cursor font.
#pragma once

#include <array>
#include <cstdint>

namespace ui::native {

enum Cursor : uint8_t {
  CursorArrow = 0,
  CursorHand = 1,
  CursorIBeam = 2,
  CursorResizeH = 3,
  CursorResizeV = 4,
  CursorCrosshair = 5,
  CursorHidden = 6,  // no glyph
};

// Glyph of each shown cursor, by Cursor value.
inline constexpr std::array<uint16_t, 6> x11CursorGlyphs = {68, 60, 152, 108, 116, 34};

}  // namespace ui::native
