/*
 * Prerenders the panel's caption characters and fixed texts as pixel cells, in three sizes at two
 * scales, and decodes the window menu picture. loadFonts takes the line height from fontstore's
 * metrics, then has makeCell draw each cell. The one-channel set, the three-channel set and the
 * menu are each built on first use and kept for the life of the process, including a failure.
 * Texts are Latin-1 bytes and become UTF-8 only for drawing.
 */
#include "internal/orvikpanel/captions.h"

#include <cstddef>
#include <cstdio>

#include "internal/fontstore/fontstore.h"
#include "internal/orvikpanel/png.h"
#include "pkg/text/text.h"

namespace orvikpanel {

extern const unsigned char windowChoicesPNGData[];
extern const std::size_t windowChoicesPNGDataSize;

std::span<const uint8_t> windowChoicesPNG() {
  return {windowChoicesPNGData, windowChoicesPNGDataSize};
}

// These strings are also the keys under which loadFonts stores the drawn names, so a lookup must
// spell them the same way.
const std::vector<std::string>& WindowChoiceNames() {
  static const std::vector<std::string> names = {
      "Rectangle",
      "Triangle",
      "Hanning",
      "Hamming",
      "Blackman",
      "Lanczos",
      "Exact Blackman",
      "Blackman-Harris 3-Term",
      "Blackman-Harris 4-Term",
      "Blackman-Nutall",
      "Lawrey 5-Term",
      "Lawrey 6-Term",
      "Burgess Opt [59 dB]",
      "Burgess Opt [71 dB]",
      "Nutall CTD",
      "Nutall CFD",
      "Flat Top",
      "Albrecht",
      "Pacman",
      "Gauss",
      "Kaiser-Bessel"};
  return names;
}

namespace {

// One Latin-1 byte per character, which lets the micro sign be the single byte 0xB5 and serve as a
// glyph key.
const std::vector<uint8_t>& glyphSet() {
  static const std::vector<uint8_t> set = [] {
    std::vector<uint8_t> set;
    for (char c : std::string_view(" !&()+-./0123456789:")) set.push_back(static_cast<uint8_t>(c));
    for (char c = 'A'; c <= 'Z'; ++c) set.push_back(static_cast<uint8_t>(c));
    set.push_back('[');
    set.push_back(']');
    for (char c = 'a'; c <= 'z'; ++c) set.push_back(static_cast<uint8_t>(c));
    set.push_back(0xB5);  // micro sign
    return set;
  }();
  return set;
}

const std::array<std::vector<std::string>, 3>& chunkTexts() {
  static const std::array<std::vector<std::string>, 3> texts = [] {
    std::vector<std::string> first = WindowChoiceNames();
    for (const char* size : {"64", "128", "256", "512", "1024", "2048", "4096", "8192"}) {
      first.emplace_back(size);
    }
    // The position of a list is the index of its font size in loadFonts. In the last text of the
    // second list the hex escape stops at the s, which is no hex digit, so its bytes are 0x20,
    // 0xB5 and s.
    return std::array<std::vector<std::string>, 3>{{
      first,
      {" dB", "  : 1", " ms", "\x20\xB5s"},
      {"Offset", "Ratio", "Knee", "Attack", "Release",
       "Window Function:", "FFT Size:", "Capture Noise Profile", "Threshold", "FFT Order"},
    }};
  }();
  return texts;
}

// Text bytes are Latin-1 characters.
std::string latin1ToUTF8(std::string_view latin1) {
  std::string out;
  for (unsigned char b : latin1) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      // A byte from 0x80 up becomes two: 0xB5 gives 0xC0 | 2 = 0xC2, then 0x80 | 0x35 = 0xB5.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

// Broken embedded data is printed once, where it is found.
template <typename T>
errs::Result<T> reported(errs::Result<T> r) {
  if (!r) std::fprintf(stderr, "orvikpanel: %s\n", r.error().Message().c_str());
  return r;
}

errs::Result<captionGlyph> makeCell(std::string_view latin1, const captionFont& font, int ascent,
                                    double size) {
  int advance = 0;
  // Latin-1 values equal Unicode code points, so each byte goes to RenderGlyph as it is; unsigned
  // char keeps 0xB5 from turning negative. The sum is needed first, because the cell's width
  // depends on it.
  for (unsigned char b : latin1) {
    auto g = fontstore::RenderGlyph(b, false, size);
    if (!g) return errs::Fail(g.error());
    advance += g->Advance;
  }
  const int width = advance + 2 * glyphPadding;
  auto cover = fontstore::Cell(latin1ToUTF8(latin1), false, width, font.height, glyphPadding,
                               ascent, 1, size);
  if (!cover) return errs::Fail(cover.error());
  // Both numbers leave out the padding, which is present in the pixels only.
  captionGlyph g{advance, advance, {}};
  g.pixels.reserve(cover->size() * static_cast<size_t>(font.channels));
  for (uint8_t c : *cover) {
    // One channel holds a yes or no per pixel: coverage 127 gives 0 and 128 gives 1.
    if (font.channels == 1) {
      g.pixels.push_back(c >= 128 ? 1 : 0);
      continue;
    }
    for (int k = 0; k < font.channels; ++k) {
      // Scales the colour by the coverage: a colour value of 200 at coverage 128 gives 25600 / 255
      // = 100.
      g.pixels.push_back(static_cast<uint8_t>(c * captionColor[k] / 255));
    }
  }
  return g;
}

}  // namespace

std::span<const uint8_t> captionGlyphSet() { return glyphSet(); }
std::span<const std::string> captionChunks(int size) {
  // at() throws for an index outside 0 to 2; a negative one turns into a huge value and throws as
  // well.
  return chunkTexts().at(static_cast<size_t>(size));
}

errs::Result<captionFontSet> loadFonts(int channels) {
  // makeCell reads one captionColor value per channel, so more than three would run past its end.
  if (channels < 1 || channels > 3) {
    return errs::Fail(errs::New(text::Cat("orvikpanel: caption fonts of ", channels,
                                          " channels; the caption colour has 3")));
  }
  fontstore::Fallback("Orvik panel");
  captionFontSet fonts;
  for (int d = 1; d <= 2; ++d) {
    for (int k = 0; k < 3; ++k) {
      // Points become pixels at 96 per inch, so 9 points are 12 pixels before the scale and sample
      // factors. The cast comes first, so 96 / 72 is not cut to 1.
      const double size = static_cast<double>(captionPoints[k] * d * captionSamples) * 96 / 72;
      auto metrics = fontstore::Metrics(false, size);
      if (!metrics) return errs::Fail(metrics.error());
      captionFont& font = fonts[static_cast<size_t>(d - 1)][static_cast<size_t>(k)];
      // Height and channels must be set before makeCell, which reads both. The ascent passed to it
      // puts the baseline that far below the top.
      font.height = metrics->first + metrics->second;
      font.channels = channels;
      // Only the middle size gets single characters; the other two hold just their fixed texts.
      if (k == 1) {
        for (uint8_t b : glyphSet()) {
          const char c = static_cast<char>(b);
          auto g = makeCell(std::string_view(&c, 1), font, metrics->first, size);
          if (!g) return errs::Fail(g.error());
          font.glyphs[b] = std::move(*g);
        }
      }
      for (const std::string& t : chunkTexts()[static_cast<size_t>(k)]) {
        auto g = makeCell(t, font, metrics->first, size);
        if (!g) return errs::Fail(g.error());
        font.chunks[t] = std::move(*g);
      }
    }
  }
  return fonts;
}

const errs::Result<captionFontSet>& captionFonts() {
  static const errs::Result<captionFontSet> fonts = reported(loadFonts(1));
  return fonts;
}

const errs::Result<captionFontSet>& colorFonts() {
  static const errs::Result<captionFontSet> fonts = reported(loadFonts(3));
  return fonts;
}

errs::Result<Menu> DecodeMenu(std::span<const uint8_t> png) {
  auto img = DecodePNG(png);
  if (!img) return errs::Fail(img.error());
  // The first field is 21 more than the picture's width, while the RGB rows keep the picture's own
  // width.
  Menu m{img->Width + 21, {}};
  m.RGB.reserve(static_cast<size_t>(img->Width) * static_cast<size_t>(img->Height) * 3);
  // Pix has four bytes per pixel and the fourth is dropped: 10, 20, 30, 255 becomes 10, 20, 30.
  for (size_t i = 0; i < img->Pix.size(); i += 4) {
    m.RGB.insert(m.RGB.end(), {img->Pix[i], img->Pix[i + 1], img->Pix[i + 2]});
  }
  return m;
}

const errs::Result<Menu>& WindowChoicesMenu() {
  static const errs::Result<Menu> menu = reported(DecodeMenu(windowChoicesPNG()));
  return menu;
}

}  // namespace orvikpanel
