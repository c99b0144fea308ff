/*
 * Holds the committed art files to what the generator draws now, so a change to the drawing code
 * without regenerated files fails here. The PNGs are decoded and compared as RGBA, while the
 * caption archive goes through the same inflateCaptions that the editor uses. The other tests look
 * at properties of the strip and of the menu keys: transparent corners, soft edges, arcs that grow
 * away from the middle frame, and underlined letters that do not clash.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "internal/orvikpanel/png.h"
#include "plugins/distortion/tessaran/art/artgen.h"
#include "plugins/distortion/tessaran/artwork.h"

namespace tessaran::artgen {
namespace {

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Straight RGBA of an RGB or RGBA buffer, as the PNG decoder gives it.
std::vector<uint8_t> asRGBA(const std::vector<uint8_t>& pix, int channels) {
  if (channels == 4) return pix;
  std::vector<uint8_t> out;
  // The length must be a multiple of 3, since the loop reads i + 1 and i + 2 without a check.
  for (size_t i = 0; i < pix.size(); i += 3)
    out.insert(out.end(), {pix[i], pix[i + 1], pix[i + 2], 255});
  return out;
}

void expectPNG(const std::string& path, const std::vector<uint8_t>& want, int width, int height,
               int channels) {
  const auto file = readFile(path);
  // readFile gives an empty buffer for a file it cannot open, so a missing file stops here instead
  // of in the decoder. An ASSERT in this helper leaves the helper, not the calling test.
  ASSERT_FALSE(file.empty()) << path;
  auto got = orvikpanel::DecodePNG(file);
  ASSERT_TRUE(got) << got.error().Message();
  EXPECT_EQ(width, got->Width);
  EXPECT_EQ(height, got->Height);
  EXPECT_TRUE(got->Pix == asRGBA(want, channels)) << path << " differs from the generator's output";
  // Colour type in IHDR: 2 RGB, 6 RGBA; bit depth 8.
  EXPECT_EQ(8, file[24]);
  // The PNG signature takes 8 bytes, the chunk length and type another 8, and width and height 4
  // each, which puts the bit depth at 24 and the colour type at 25.
  EXPECT_EQ(channels == 4 ? 6 : 2, file[25]);
}

TEST(CommittedArt, CaptionsMatchTheGenerator) {
  auto tiles = CaptionTiles();
  ASSERT_TRUE(tiles) << tiles.error().Message();
  ASSERT_EQ(165888u, tiles->size());
  const auto file = readFile(TESSARAN_ART_DIR "/captions.gz");
  // The fixed part of a gzip header is ten bytes long, so the indexing below stays in range.
  ASSERT_GE(file.size(), 10u);
  EXPECT_EQ(0x1f, file[0]);
  EXPECT_EQ(0x8b, file[1]);
  EXPECT_EQ(0, file[3]) << "no file name, comment or extra field";
  auto inflated = inflateCaptions(file);
  ASSERT_TRUE(inflated) << inflated.error().Message();
  EXPECT_TRUE(*inflated == *tiles) << "captions.gz differs from the generator's output";
}

TEST(CommittedArt, DialStripsMatchTheGenerator) {
  const int width = dialSize * dialFrames;
  expectPNG(TESSARAN_ART_DIR "/dial.png", DialStrip(), width, dialSize, 4);
  expectPNG(TESSARAN_ART_DIR "/legacy_dial.png", LegacyDialStrip(), width, dialSize, 3);
}

TEST(CommittedArt, MenuMatchesTheGenerator) {
  auto menu = WindowChoices();
  ASSERT_TRUE(menu) << menu.error().Message();
  expectPNG(TESSARAN_MENU_ART_DIR "/window_choices.png", *menu, menuWidth, 357, 3);
}

TEST(DialStrip, HasTheColourChunks) {
  const auto file = readFile(TESSARAN_ART_DIR "/dial.png");
  const std::string bytes(file.begin(), file.end());
  for (const char* chunk : {"gAMA", "cHRM", "sRGB"}) {
    EXPECT_NE(std::string::npos, bytes.find(chunk)) << chunk;
  }
}

TEST(DialStrip, TransparentAroundWithSoftEdgesAndArcsGrowingOutwards) {
  const auto strip = DialStrip();
  const int width = dialSize * dialFrames;
  const auto at = [&](int k, int x, int y) {
    return &strip[(static_cast<size_t>(y) * width + k * dialSize + x) * 4];
  };
  const auto orange = [&](int k, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < dialSize; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = at(k, x, y);
        // Full alpha means that all 64 samples were covered, so blended edge pixels are left out
        // of the count.
        n += p[3] == 255 && p[0] == 255 && p[1] == 146 && p[2] == 28;
      }
    }
    return n;
  };
  int partial = 0;
  for (int k = 0; k < dialFrames; ++k) {
    EXPECT_EQ(0, at(k, 0, 0)[3]);
    EXPECT_EQ(0, at(k, 47, 47)[3]);
    for (int x = 0; x < dialSize; ++x) partial += at(k, x, 24)[3] > 0 && at(k, x, 24)[3] < 255;
  }
  EXPECT_GT(partial, 0);
  // Frame 32 is the centre, where dialSample draws neither an arc nor a sign.
  EXPECT_EQ(0, orange(32, 0, dialSize));
  EXPECT_GT(orange(0, 0, 24), 0);
  // Columns 0 to 11 and 36 to 47 lie clear of the orange sign, which spans 18 to 30, so these
  // counts see the arc alone.
  EXPECT_EQ(orange(0, 0, 12), orange(64, 36, 48));  // the arcs mirror each other
  // Neighbouring frames may have the same number of fully covered pixels, hence "less or equal"
  // rather than "less".
  for (int k = 1; k < 32; ++k) EXPECT_LE(orange(k, 0, 12), orange(k - 1, 0, 12)) << k;
}

TEST(Menu, AccessKeysAreDistinct) {
  const auto names = WindowChoiceNames();
  ASSERT_EQ(21u, names.size());
  EXPECT_EQ("Rectangle", names.front());
  EXPECT_EQ("Kaiser-Bessel", names.back());
  const auto keys = AccessKeys(names);
  std::set<char> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_GE(keys[i], 0) << names[i];
    const auto lower = [](char c) {
      return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    const bool fresh = seen.insert(lower(names[i][static_cast<size_t>(keys[i])])).second;
    // A name whose characters are all taken keeps its first letter.
    if (!fresh) {
      EXPECT_EQ(0, keys[i]) << names[i];
      for (char c : names[i])
        EXPECT_TRUE(!std::isalnum(static_cast<unsigned char>(c)) || seen.count(lower(c)))
            << names[i];
    }
  }
}

}  // namespace
}  // namespace tessaran::artgen
