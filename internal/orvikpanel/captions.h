// Pre-rendered caption text for the family's editors (cells drawn at four
// times their size from the font store's fallback faces) and the art of the
// window-function popup menu. Each is made once, on first request.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"

namespace orvikpanel {

inline constexpr int captionPoints[3] = {10, 12, 13};  // point size of caption sizes 0, 1, 2
inline constexpr int glyphPadding = 8;                 // pixels left and right of a cell's text
inline constexpr int captionSamples = 4;               // cells are drawn at 4x
inline constexpr uint8_t captionColor[3] = {222, 219, 217};

// Geometry of the family's popup menu.
inline constexpr int menuMaxWidth = 165;
inline constexpr int menuMaxItems = 21;
inline constexpr int menuRowHeight = 17;
inline constexpr int menuTextLeft = 19;
inline constexpr int menuTextTop = 3;
inline constexpr int menuSeparatorH = 9;
inline constexpr int menuSeparatorAt = -2;

struct captionGlyph {
  int advance = 0;
  int drawAdvance = 0;
  // (advance + 2 x glyphPadding) x font height cells of `channels` bytes a
  // pixel: with one channel 1 where covered (coverage of 128 or more), else
  // the caption colour scaled by the coverage.
  std::vector<uint8_t> pixels;
};

struct captionFont {
  int height = 0;  // ascent + descent, pixels
  int channels = 0;
  std::array<captionGlyph, 256> glyphs;        // by Latin-1 byte; only size 1 has them
  std::map<std::string, captionGlyph> chunks;  // texts (Latin-1) rendered whole
};

// [density 1x, 2x][caption size 0, 1, 2]
using captionFontSet = std::array<std::array<captionFont, 3>, 2>;

// Channels 1 (masks) or 3 (RGB); more is an error.
errs::Result<captionFontSet> loadFonts(int channels);
const errs::Result<captionFontSet>& captionFonts();  // 1 channel
const errs::Result<captionFontSet>& colorFonts();    // 3 channels

// The glyph set of caption size 1 and the texts of each size.
std::span<const uint8_t> captionGlyphSet();
std::span<const std::string> captionChunks(int size);

struct Menu {
  int Width = 0;
  std::vector<uint8_t> RGB;  // R, G, B per pixel, rows top to bottom
};

errs::Result<Menu> DecodeMenu(std::span<const uint8_t> png);
// The window functions' names, in menu order.
const std::vector<std::string>& WindowChoiceNames();
// The embedded window-function menu.
std::span<const uint8_t> windowChoicesPNG();
const errs::Result<Menu>& WindowChoicesMenu();

}  // namespace orvikpanel
