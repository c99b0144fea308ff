// The generator of the editor's embedded art: the caption tiles of the three
// art sets, the RGBA dial strip and its opaque twin, and the family panel's
// window-function menu. Everything is drawn deterministically: dials
// analytically with 8 x 8 supersampling, text through the font store.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"

namespace tessaran::artgen {

inline constexpr int tileWidth = 48, tileHeight = 16, tileCount = 24, setCount = 3;
inline constexpr int dialSize = 48, dialFrames = 65;
inline constexpr int menuWidth = 144, menuRowHeight = 17, menuRows = 21;
inline constexpr uint8_t background[3] = {88, 109, 116};

// 3 sets x 24 tiles x 16 rows x 48 pixels x (R, G, B): 165,888 bytes.
errs::Result<std::vector<uint8_t>> CaptionTiles();
// 3120 x 48 straight RGBA, frame k at x = 48 k.
std::vector<uint8_t> DialStrip();
// 3120 x 48 RGB, the same frames drawn on the background.
std::vector<uint8_t> LegacyDialStrip();
// 144 x 357 RGB: 21 rows of 17 pixels, black names on white, access key underlined.
errs::Result<std::vector<uint8_t>> WindowChoices();
// The menu's names and the index of each one's underlined character.
std::vector<std::string> WindowChoiceNames();
std::vector<int> AccessKeys(const std::vector<std::string>& names);

// Encoders: gzip without name or extra fields; 8-bit PNG of 3 or 4 channels,
// `colourChunks` adding gAMA, cHRM and sRGB.
errs::Result<std::vector<uint8_t>> Gzip(std::span<const uint8_t> data);
errs::Result<std::vector<uint8_t>> EncodePNG(std::span<const uint8_t> pix, int width, int height,
                                             int channels, bool colourChunks);

}  // namespace tessaran::artgen
