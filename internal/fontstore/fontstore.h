// The family's fallback fonts: Liberation Sans Regular and Bold embedded in
// the module, rendered by FreeType at any pixel size, the manifest of the
// external font files, and the once-per-product notice that the fallback is
// in use. Safe to call from any thread.
//
// Broken embedded data is reported as an error (printed once on standard
// error the first time it is found) instead of stopping the process.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pkg/errs/errors.h"

namespace fontstore {

// The embedded TrueType files.
std::span<const uint8_t> LiberationSansRegular();
std::span<const uint8_t> LiberationSansBold();

// Integer rectangle, Min inclusive, Max exclusive.
struct Rect {
  int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  int Width() const { return MaxX - MinX; }
  int Height() const { return MaxY - MinY; }
  bool Empty() const { return MinX >= MaxX || MinY >= MaxY; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Glyph {
  int Advance = 0;  // pixels
  Rect Bounds;      // relative to the pen on the baseline; y grows downwards
  // 8-bit alpha, Bounds.Width() x Bounds.Height(), top row first; empty for
  // a blank glyph.
  std::vector<uint8_t> Coverage;
};

// One external font file of the manifest.
struct Entry {
  std::string SHA256;
  int64_t Size = 0;
  std::string Store;   // path under $ZELMOR_FONT_DIR
  std::string Staged;  // path in a staged build
  friend bool operator==(const Entry&, const Entry&) = default;
};

// 26.6 fixed point to whole pixels: ascent and descent round up, advances
// to the nearest pixel.
constexpr int CeilPixels(int64_t v) { return static_cast<int>((v + 63) >> 6); }
constexpr int RoundPixels(int64_t v) { return static_cast<int>((v + 32) >> 6); }

// (ascent, descent) of the face at `size` pixels, in whole pixels.
errs::Result<std::pair<int, int>> Metrics(bool bold, double size);

// The glyph of `c` with the pen at (0, 0); "?" when the face lacks it.
errs::Result<Glyph> RenderGlyph(char32_t c, bool bold, double size);

// Draws UTF-8 `text` into an 8-bit mask of `rows` rows of `stride` bytes,
// pen from (x, baseline), keeping the larger coverage where glyphs meet;
// whatever falls outside the mask is dropped. Returns the advance width.
errs::Result<int> Draw(std::span<uint8_t> mask, int stride, int rows, int x, int baseline,
                       std::string_view text, double size, bool bold);

// A zeroed width x height mask with `text` drawn into it; with more than one
// channel each byte is repeated `channels` times.
errs::Result<std::vector<uint8_t>> Cell(std::string_view text, bool bold, int width, int height,
                                        int x, int baseline, int channels, double size);

// The rows of a manifest text: SHA-256, size, store path, staged path;
// blank lines and lines starting with "#" are skipped but counted.
errs::Result<std::vector<Entry>> ParseManifest(std::string_view text);

// The embedded manifest and its rows, parsed once.
std::string_view ManifestText();
const errs::Result<std::vector<Entry>>& Manifest();

// Notes once per product, on standard error, that captions use the fallback.
void Fallback(std::string_view product);

}  // namespace fontstore
