// The editor's art and painting: the embedded caption tiles and dial strips
// turned once into drawable images per edition, the value-to-frame mapping
// of the dials, and the painting of one editor frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/plugin/editor.h"
#include "renderer/vg.h"

namespace tessaran {

// 0 base, 1 Pallidor, 2 Fallow, 3 Gossamer.
using waveshaperClass = uint8_t;
inline constexpr int editionCount = 4;

// Layout in logical pixels.
inline constexpr int editorWidth = 344, editorHeight = 296;
inline constexpr int dialSize = 48, captionHeight = 16;
inline constexpr int dialsPerRow = 6, dialStepX = 56, dialStepY = 72, dialLeft = 8, dialTop = 8;
inline constexpr int dialCount = 24;
inline constexpr int dialFrames = 65;
inline constexpr vg::Color dialBackground{88, 109, 116, 255};
inline constexpr int captionBytes = 165888;  // 3 sets x 24 tiles x 48 x 16 x RGB

struct dialPoint {
  int X, Y;
};
// Top-left corner of dial i's 48 x 48 cell; its caption lies right below.
constexpr dialPoint dialOrigin(int i) {
  return {i % dialsPerRow * dialStepX + dialLeft, i / dialsPerRow * dialStepY + dialTop};
}

// The signed square of a normalised value: 0.5 at the middle.
float dialPosition(double normalized);
// The strip frame 0..64 that shows a normalised value.
int dialFrame(waveshaperClass edition, double normalized);

// The frames of the 24 dials, from the parameters' current values.
using dialSnapshot = std::array<uint8_t, dialCount>;
dialSnapshot snapshot(waveshaperClass edition, const plugin::EditorParameters& params);

// One colour channel of a partly transparent strip pixel composited on the
// background: rule A for edition 2, rule B for edition 3; -1 for any other.
int dialChannel(int edition, int bg, int fg, int alpha);

// Inflated caption tiles, exactly captionBytes long.
errs::Result<std::vector<uint8_t>> inflateCaptions(std::span<const uint8_t> gz);

struct captionArt {
  std::vector<uint8_t> rgba;  // every tile's bytes; the images point into it
  std::array<std::array<vg::Image, dialCount>, editionCount> images;
};
struct dialArt {
  std::array<std::array<vg::Image, dialFrames>, editionCount> images;
};

errs::Result<captionArt> buildCaptionImages(std::span<const uint8_t> gz);
errs::Result<dialArt> loadDialImages(std::span<const uint8_t> png,
                                     std::span<const uint8_t> legacyPNG);

// The embedded art, built once on first use and kept for the life of the
// module; a failure is printed once and remembered.
const errs::Result<captionArt>& captionImages();
const errs::Result<dialArt>& dialImages();
// Both of the above; the first failure.
errs::Error artReady();

// Paints the editor at W x H pixels into a new canvas (the embedded art must
// be ready).
vg::Context dialCanvas(waveshaperClass edition, const dialSnapshot& frames, int width, int height);
vg::Context renderBitmap(const captionArt& captions, const dialArt& dials, waveshaperClass edition,
                         const dialSnapshot& frames, int width, int height);

// The embedded files.
std::span<const uint8_t> captionResource();
std::span<const uint8_t> dialPNG();
std::span<const uint8_t> legacyDialPNG();

}  // namespace tessaran
