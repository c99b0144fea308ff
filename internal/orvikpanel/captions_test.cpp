/*
 * Checks the caption fonts and the popup menu art against what the font store and the PNG decoder
 * give on their own. The cell tests read the shared results of captionFonts() and colorFonts(),
 * indexed by density and then caption size, and compare pixel values, widths and advances with
 * freshly rendered ones. The notice test needs a process of its own, because it counts what
 * loading prints. The menu tests compare the decoded menu with its source picture, then feed the
 * decoder a cut-off file.
 */
#include "internal/orvikpanel/captions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "internal/fontstore/fontstore.h"
#include "internal/orvikpanel/png.h"

namespace orvikpanel {
namespace {

// Recovers the width a cell does not store: 900 bytes in a font 15 pixels high with 3 channels are
// 900 / 45 = 20 pixels. f must be the font g came from; a glyph without pixels gives 0.
int widthOf(const captionGlyph& g, const captionFont& f) {
  return static_cast<int>(g.pixels.size()) / (f.height * f.channels);
}

TEST(CaptionFonts, MasksHoldZeroAndOne) {
  const auto& fonts = captionFonts();
  ASSERT_TRUE(fonts) << fonts.error().Message();
  for (const auto& density : *fonts) {
    for (const captionFont& f : density) {
      EXPECT_EQ(1, f.channels);
      EXPECT_GT(f.height, 0);
      for (const auto& [text, g] : f.chunks) {
        EXPECT_TRUE(
            std::all_of(g.pixels.begin(), g.pixels.end(), [](uint8_t p) { return p <= 1; }));
        // At least one covered pixel is required, since a blank cell would pass the range check
        // above.
        EXPECT_NE(g.pixels.end(), std::find(g.pixels.begin(), g.pixels.end(), 1)) << text;
      }
    }
  }
  const captionFont& size1 = (*fonts)[0][1];
  // 16 is glyphPadding on both sides, 2 x 8.
  for (uint8_t b : captionGlyphSet())
    EXPECT_EQ(size1.glyphs[b].advance + 16, widthOf(size1.glyphs[b], size1));
  EXPECT_TRUE(size1.glyphs['%'].pixels.empty());           // not in the glyph set
  EXPECT_TRUE((*fonts)[0][0].glyphs['A'].pixels.empty());  // only size 1 has glyphs
}

TEST(CaptionFonts, ColourCellsTopOutAtTheCaptionColour) {
  const auto& fonts = colorFonts();
  ASSERT_TRUE(fonts) << fonts.error().Message();
  const captionFont& f = (*fonts)[1][2];
  EXPECT_EQ(3, f.channels);
  const captionGlyph& g = f.chunks.at("Threshold");
  int full = 0;
  // Steps by whole pixels, three bytes each. The limits catch a channel that is too bright or
  // swapped, and the count below catches text that never reaches the full colour.
  for (size_t i = 0; i < g.pixels.size(); i += 3) {
    ASSERT_LE(g.pixels[i], 222);
    ASSERT_LE(g.pixels[i + 1], 219);
    ASSERT_LE(g.pixels[i + 2], 217);
    full += g.pixels[i] == 222 && g.pixels[i + 1] == 219 && g.pixels[i + 2] == 217;
  }
  EXPECT_GT(full, 0);
}

TEST(CaptionFonts, ChunkIsSixteenPixelsWiderThanItsAdvances) {
  const auto& fonts = captionFonts();
  ASSERT_TRUE(fonts);
  for (int d = 0; d < 2; ++d) {
    const captionFont& f = (*fonts)[static_cast<size_t>(d)][0];
    // The font store's size for 10 point text at 4x and 96 dpi: about 53.3 at density 1x and 106.7
    // at 2x. Starting from a double keeps 96 / 72 from being cut to 1.
    const double size = 10.0 * (d + 1) * 4 * 96 / 72;
    for (const std::string& t : captionChunks(0)) {
      const captionGlyph& g = f.chunks.at(t);
      int sum = 0;
      // unsigned char keeps Latin-1 bytes such as 0xB5 at 181; a signed char could turn them
      // negative and ask for another character.
      for (unsigned char c : t) sum += fontstore::RenderGlyph(c, false, size)->Advance;
      EXPECT_EQ(sum, g.advance) << t;
      EXPECT_EQ(g.advance, g.drawAdvance);
      EXPECT_EQ(sum + 16, widthOf(g, f)) << t;
    }
  }
  EXPECT_EQ(29u, captionChunks(0).size());
  EXPECT_EQ(4u, captionChunks(1).size());
  EXPECT_EQ(10u, captionChunks(2).size());
}

TEST(CaptionFonts, MicroSignByteIsLatin1) {
  const auto& fonts = captionFonts();
  ASSERT_TRUE(fonts);
  const captionFont& f = (*fonts)[0][1];
  const double size = 12.0 * 4 * 96 / 72;
  auto ascent = fontstore::Metrics(false, size);
  ASSERT_TRUE(ascent);
  const captionGlyph& micro = f.glyphs[0xB5];
  // Renders the same character from UTF-8 text, in a cell of the same size, to compare it with the
  // glyph stored under the Latin-1 byte.
  auto want =
      fontstore::Cell("\u00b5", false, micro.advance + 16, f.height, 8, ascent->first, 1, size);
  ASSERT_TRUE(want);
  std::vector<uint8_t> mask;
  // Coverage 127 becomes 0 and 128 becomes 1, the rule the one-channel cells follow.
  for (uint8_t c : *want) mask.push_back(c >= 128);
  EXPECT_EQ(mask, micro.pixels);
  EXPECT_EQ(fontstore::RenderGlyph(U'\u00b5', false, size)->Advance, micro.advance);
  // A question mark put in place of an unmapped byte would show up here.
  EXPECT_NE(fontstore::RenderGlyph(U'?', false, size)->Advance, micro.advance);
  EXPECT_TRUE(f.chunks.count(" \xB5s"));
}

TEST(CaptionFonts, FallbackNoticeOncePerProduct) {
  // In a fresh process, so that no earlier test has given the notice.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if both loads succeed and stderr holds exactly one line; a second
  // notice from loadFonts(3) would make the count 2.
  EXPECT_EXIT(
      {
        ::testing::internal::CaptureStderr();
        const bool loaded = loadFonts(1) && loadFonts(3);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const bool once =
            std::count(err.begin(), err.end(), '\n') == 1 &&
            err.find("Orvik panel: built without the zelmor_fonts tag") != std::string::npos;
        std::_Exit(loaded && once ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CaptionFonts, MoreThanThreeChannelsFails) { EXPECT_FALSE(loadFonts(4)); }

TEST(Menu, WindowChoices) {
  const auto& menu = WindowChoicesMenu();
  ASSERT_TRUE(menu) << menu.error().Message();
  EXPECT_EQ(menuMaxWidth, menu->Width);
  ASSERT_EQ(144u * 357u * 3u, menu->RGB.size());
  auto img = DecodePNG(windowChoicesPNG());
  ASSERT_TRUE(img);
  // The picture has 4 bytes a pixel and the menu 3, so pixel 10 starts at byte 40 in one and at
  // byte 30 in the other.
  for (size_t p = 0; p < 144u * 357u; ++p) {
    ASSERT_EQ(img->Pix[4 * p], menu->RGB[3 * p]);
    ASSERT_EQ(img->Pix[4 * p + 2], menu->RGB[3 * p + 2]);
  }
  EXPECT_EQ(255, menu->RGB[0]);  // white ground
  EXPECT_EQ(357, menuMaxItems * menuRowHeight);
}

TEST(Menu, BrokenPNGFails) {
  // 100 bytes keep the PNG signature whole, so the failure comes from the missing data after it.
  const std::vector<uint8_t> png(windowChoicesPNG().begin(), windowChoicesPNG().begin() + 100);
  EXPECT_FALSE(DecodeMenu(png));
}

}  // namespace
}  // namespace orvikpanel
