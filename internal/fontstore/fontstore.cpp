/*
 * Renders text into 8-bit coverage masks with two embedded faces and parses the font manifest.
 * Cell allocates a mask and hands it to Draw, which decodes one character at a time and asks
 * RenderGlyph for its pixels. RenderGlyph and Metrics hold faceMutex while they find or open the
 * sized face and copy out what they need, so no FreeType object leaves the lock. The font check
 * and the manifest parse run once in function-local statics, and a failure is kept and returned to
 * later callers.
 */
#include "internal/fontstore/fontstore.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <set>

#include "pkg/text/text.h"

namespace fontstore {

extern const unsigned char LiberationSansRegularData[];
extern const std::size_t LiberationSansRegularDataSize;
extern const unsigned char LiberationSansBoldData[];
extern const std::size_t LiberationSansBoldDataSize;
extern const unsigned char fontManifest[];
extern const std::size_t fontManifestSize;

// The span borrows static data. FreeType reads a memory face from these bytes for as long as the
// face is open, so they must outlive the cached faces.
std::span<const uint8_t> LiberationSansRegular() {
  return {LiberationSansRegularData, LiberationSansRegularDataSize};
}
std::span<const uint8_t> LiberationSansBold() {
  return {LiberationSansBoldData, LiberationSansBoldDataSize};
}

std::string_view ManifestText() {
  return {reinterpret_cast<const char*>(fontManifest), fontManifestSize};
}

namespace {

// One dated line on standard error.
void logLine(std::string_view message) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct, where localtime would share one buffer between threads.
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  // A string_view need not end in a zero byte, so the length is passed as the precision.
  std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(message.size()), message.data());
}

// Broken embedded data is printed once, where it is found.
errs::Error reportOnce(errs::Error e) {
  std::fprintf(stderr, "%s\n", e.Message().c_str());
  return e;
}

std::mutex faceMutex;  // guards the library, the cache and every use of a sized face

struct fallbackFaces {
  FT_Library library = nullptr;
};

// Checks once that both embedded faces parse; keeps the FreeType library
// that the sized faces are opened with. Called with faceMutex held.
const errs::Result<fallbackFaces>& fallbackFonts() {
  // The static initializer runs once, so a failure is final for the process and printed a single
  // time. The library is kept open because the cached faces belong to it.
  static const errs::Result<fallbackFaces> fonts = []() -> errs::Result<fallbackFaces> {
    fallbackFaces f;
    if (FT_Init_FreeType(&f.library) != 0) {
      return errs::Fail(reportOnce(errs::New("fontstore: cannot start FreeType")));
    }
    for (auto font : {LiberationSansRegular(), LiberationSansBold()}) {
      FT_Face face = nullptr;
      const FT_Error err =
          FT_New_Memory_Face(f.library, font.data(), static_cast<FT_Long>(font.size()), 0, &face);
      if (err != 0) {
        return errs::Fail(reportOnce(
            errs::New(text::Cat("fontstore: invalid embedded font (FreeType error ", err, ")"))));
      }
      // This face only proves that the data parses; lockedFace opens its own for each size.
      FT_Done_Face(face);
    }
    return f;
  }();
  return fonts;
}

// The defaulted comparison orders by size, then bold, and gives the map its key order.
struct faceKey {
  double size = 0;  // pixels
  bool bold = false;
  friend auto operator<=>(const faceKey&, const faceKey&) = default;
};

std::map<faceKey, FT_Face> faces;  // never evicted

// The sized face of (size, bold); faceMutex must be held.
errs::Result<FT_Face> lockedFace(bool bold, double size) {
  const auto& fonts = fallbackFonts();
  if (!fonts) return errs::Fail(fonts.error());
  const faceKey key{size, bold};
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  const auto font = bold ? LiberationSansBold() : LiberationSansRegular();
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(fonts->library, font.data(), static_cast<FT_Long>(font.size()), 0,
                         &face) != 0) {
    return errs::Fail(errs::New("fontstore: cannot open the embedded font"));
  }
  // 72 dots per inch, so that the size counts pixels; rounded to 1/64 pixel.
  const double scaled = std::floor(0.5 + size * 64);
  if (!(scaled >= 1 && scaled < 1 << 24) ||
      FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(scaled), 72, 72) != 0) {
    // The face is not in the cache yet, so it has to be closed here.
    FT_Done_Face(face);
    return errs::Fail(errs::New(text::Cat("fontstore: invalid font size ", size)));
  }
  // From here the cache owns the face. The key is the size as given, so two sizes that round to
  // the same 1/64 pixel still get separate faces.
  faces.emplace(key, face);
  return face;
}

// The caller must hold faceMutex: a face has one glyph slot, and each load overwrites it. The
// pixels are therefore copied into the Glyph before returning.
errs::Result<Glyph> lockedGlyph(FT_Face face, char32_t c) {
  FT_UInt index = FT_Get_Char_Index(face, c);
  // Index 0 means that the face has no glyph for the character.
  if (index == 0) index = FT_Get_Char_Index(face, U'?');
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return errs::Fail(errs::New("fontstore: cannot render glyph"));
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  Glyph g;
  g.Advance = RoundPixels(slot->advance.x);
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // FreeType counts bitmap_top upwards from the baseline, while Bounds grows downwards, hence the
  // sign. A top of 12 with 15 rows gives MinY -12 and MaxY 3.
  g.Bounds = {slot->bitmap_left, -slot->bitmap_top, slot->bitmap_left + w, -slot->bitmap_top + h};
  if (bm.buffer != nullptr && w > 0 && h > 0) {
    g.Coverage.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      // The pitch is the byte step between bitmap rows and can be larger than the width; Coverage
      // is packed without gaps, so rows are copied one by one.
      const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      std::copy(row, row + w, g.Coverage.begin() + static_cast<ptrdiff_t>(y) * w);
    }
  }
  return g;
}

}  // namespace

errs::Result<std::pair<int, int>> Metrics(bool bold, double size) {
  std::lock_guard lock(faceMutex);
  auto face = lockedFace(bold, size);
  if (!face) return errs::Fail(face.error());
  const FT_Size_Metrics& m = (*face)->size->metrics;
  // The descender is negative below the baseline, so it is negated before rounding up: -868
  // becomes 868, or 13.56 pixels, and gives 14.
  return std::pair{CeilPixels(m.ascender), CeilPixels(-m.descender)};
}

errs::Result<Glyph> RenderGlyph(char32_t c, bool bold, double size) {
  std::lock_guard lock(faceMutex);
  auto face = lockedFace(bold, size);
  if (!face) return errs::Fail(face.error());
  return lockedGlyph(*face, c);
}

errs::Result<int> Draw(std::span<uint8_t> mask, int stride, int rows, int x, int baseline,
                       std::string_view text, double size, bool bold) {
  // Limits rows to the whole rows that the mask holds: 100 bytes with a stride of 30 allow 3. A
  // stride of zero or less leaves no rows, so nothing is drawn, but the advance is still computed.
  rows =
      std::min(rows, stride > 0 ? static_cast<int>(mask.size() / static_cast<size_t>(stride)) : 0);
  int pen = x;
  for (size_t i = 0; i < text.size();) {
    size_t width = 1;
    auto g = RenderGlyph(::text::DecodeUtf8(text, i, width), bold, size);
    i += width;
    // Glyphs drawn before the failing one stay in the mask.
    if (!g) return errs::Fail(g.error());
    const Rect b = g->Bounds;
    // Clips the glyph box to the mask. With the pen at -4 and a box from 1 to 9, columns 0 to 4
    // are drawn, and column 0 reads glyph column 0 + 4 - 1 = 3.
    const int x0 = std::max(pen + b.MinX, 0), x1 = std::min(pen + b.MaxX, stride);
    const int y0 = std::max(baseline + b.MinY, 0), y1 = std::min(baseline + b.MaxY, rows);
    // A blank glyph has no bytes to index, but still moves the pen below.
    if (!g->Coverage.empty()) {
      for (int y = y0; y < y1; ++y) {
        for (int px = x0; px < x1; ++px) {
          const uint8_t c = g->Coverage[static_cast<size_t>((y - baseline - b.MinY) * b.Width() +
                                                            (px - pen - b.MinX))];
          uint8_t& d =
              mask[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(px)];
          d = std::max(d, c);
        }
      }
    }
    pen += g->Advance;
  }
  return pen - x;
}

errs::Result<std::vector<uint8_t>> Cell(std::string_view text, bool bold, int width, int height,
                                        int x, int baseline, int channels, double size) {
  // Negative sizes give an empty mask, and fewer than one channel counts as one.
  width = std::max(width, 0), height = std::max(height, 0), channels = std::max(channels, 1);
  std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height));
  auto drawn = Draw(mask, width, height, x, baseline, text, size, bold);
  if (!drawn) return errs::Fail(drawn.error());
  if (channels == 1) return mask;
  std::vector<uint8_t> out;
  out.reserve(mask.size() * static_cast<size_t>(channels));
  // The copies stand side by side: mask bytes 5, 9 with three channels become 5, 5, 5, 9, 9, 9.
  for (uint8_t m : mask) out.insert(out.end(), static_cast<size_t>(channels), m);
  return out;
}

errs::Result<std::vector<Entry>> ParseManifest(std::string_view textIn) {
  std::vector<Entry> entries;
  int number = 0;
  size_t start = 0;
  // With <=, a text that ends in a newline yields one last empty line, which is skipped; start
  // then passes the size and ends the loop.
  while (start <= textIn.size()) {
    size_t end = textIn.find('\n', start);
    if (end == std::string_view::npos) end = textIn.size();
    // The fields are views into this string, which lives for one pass of the loop, so the entry
    // stores copies of them.
    const std::string line = text::TrimSpace(textIn.substr(start, end - start));
    ++number;
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    while (!rest.empty()) {
      const size_t b = rest.find_first_not_of(" \t\r\v\f");
      if (b == std::string_view::npos) break;
      rest.remove_prefix(b);
      const size_t e = std::min(rest.find_first_of(" \t\r\v\f"), rest.size());
      fields.push_back(rest.substr(0, e));
      rest.remove_prefix(e);
    }
    // The hash is the 64-character hex form. Blanks separate the fields, so a path with a space in
    // it would count as two and fail here.
    if (fields.size() != 4 || fields[0].size() != 64) {
      return errs::Fail(errs::New(text::Cat("fontstore: manifest line ", number,
                                            ": want SHA-256, size, store path and staged path")));
    }
    auto size = text::ParseInt(fields[1]);
    if (!size) {
      return errs::Fail(errs::Wrap(
          text::Cat("fontstore: manifest line ", number, ": ", size.error()), size.error()));
    }
    entries.push_back(
        {std::string(fields[0]), *size, std::string(fields[2]), std::string(fields[3])});
  }
  return entries;
}

const errs::Result<std::vector<Entry>>& Manifest() {
  static const errs::Result<std::vector<Entry>> manifest = [] {
    auto m = ParseManifest(ManifestText());
    if (!m) m = errs::Fail(reportOnce(m.error()));
    return m;
  }();
  return manifest;
}

void Fallback(std::string_view product) {
  static std::mutex warnedMutex;
  static std::set<std::string, std::less<>> warned;
  {
    std::lock_guard lock(warnedMutex);
    // Only the caller whose insert succeeds goes on to print. The lock is released before the line
    // is written, so other products do not wait for the output.
    if (!warned.emplace(product).second) return;
  }
  logLine(text::Cat(product, ": built without the ", "zelmor_fonts",
                    " tag; captions use the Liberation Sans fallback (see FONTS.md)"));
}

}  // namespace fontstore
