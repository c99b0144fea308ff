/*
 * Tests the embedded fonts, the rendering built on them, the manifest parser and the fallback
 * notice. The expected values come from files on disk, from arithmetic on font units, or from a
 * second call whose result must agree, such as a clipped drawing against a whole one. The manifest
 * test also reads the installed font files and hashes them, so it depends on the fonts of the
 * machine.
 */
#include "internal/fontstore/fontstore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sha2.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "pkg/text/text.h"

namespace fontstore {
namespace {

// A file that cannot be opened reads as an empty string, so callers have to check for that
// themselves.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Embedded, FacesAreTheLiberationSansFiles) {
  const auto regular = readFile(FONTSTORE_FONT_DIR "/LiberationSans-Regular.ttf");
  const auto bold = readFile(FONTSTORE_FONT_DIR "/LiberationSans-Bold.ttf");
  ASSERT_FALSE(regular.empty());
  auto r = LiberationSansRegular();
  auto b = LiberationSansBold();
  EXPECT_EQ(regular, std::string(r.begin(), r.end()));
  EXPECT_EQ(bold, std::string(b.begin(), b.end()));
  EXPECT_TRUE(std::filesystem::exists(FONTSTORE_DIR "/LICENSE-LiberationSans.txt"));
}

TEST(Rounding, PixelsFrom26Dot6) {
  // 646 + 63 = 709, and 709 / 64 rounds down to 11; an exact 640 stays at 10. For the nearest
  // pixel, 416 is 6.5 and goes up to 7, while 415 goes down to 6.
  EXPECT_EQ(11, CeilPixels(646));
  EXPECT_EQ(10, CeilPixels(640));
  EXPECT_EQ(7, RoundPixels(416));
  EXPECT_EQ(6, RoundPixels(415));
}

TEST(Metrics, RoundedUpFromTheSizedFace) {
  auto m = Metrics(false, 64);
  ASSERT_TRUE(m) << m.error().Message();
  // Liberation Sans: ascender 0.905 em, descender 0.212 em.
  EXPECT_EQ(58, m->first);
  // 0.905 * 64 = 57.92 gives 58, and 0.212 * 64 = 13.57 gives 14.
  EXPECT_EQ(14, m->second);
  auto b = Metrics(true, 13.5);
  ASSERT_TRUE(b);
  EXPECT_GT(b->first, 0);
}

TEST(RenderGlyph, MissingCharacterGivesQuestionMark) {
  for (bool bold : {false, true}) {
    auto missing = RenderGlyph(U'\u4E00', bold, 20);
    auto question = RenderGlyph(U'?', bold, 20);
    ASSERT_TRUE(missing && question);
    EXPECT_EQ(question->Advance, missing->Advance);
    EXPECT_EQ(question->Bounds, missing->Bounds);
    EXPECT_EQ(question->Coverage, missing->Coverage);
    // Without this check, two blank glyphs would also pass as equal.
    EXPECT_FALSE(question->Coverage.empty());
  }
}

TEST(RenderGlyph, BlankGlyphHasNoCoverage) {
  auto space = RenderGlyph(U' ', false, 20);
  ASSERT_TRUE(space);
  EXPECT_GT(space->Advance, 0);
  EXPECT_TRUE(space->Coverage.empty());
}

TEST(RenderGlyph, CoverageFillsTheBounds) {
  auto g = RenderGlyph(U'H', true, 30);
  ASSERT_TRUE(g);
  EXPECT_LT(g->Bounds.MinY, 0);  // above the baseline
  // One byte per pixel of the box, with no padding between rows.
  EXPECT_EQ(static_cast<size_t>(g->Bounds.Width() * g->Bounds.Height()), g->Coverage.size());
}

TEST(Draw, ClipsAtTheLeftEdgeAndAdvancesFully) {
  const int w = 40, h = 30, baseline = 24;
  std::vector<uint8_t> whole(w * h), clipped(w * h);
  auto a = Draw(whole, w, h, 10, baseline, "W", 24, false);
  // The pen starts at -6, so the left part of the letter falls outside the mask.
  auto b = Draw(clipped, w, h, 10 - 16, baseline, "W", 24, false);
  ASSERT_TRUE(a && b);
  // The advance must not depend on how much was clipped.
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(RenderGlyph(U'W', false, 24)->Advance, *b);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Column x here is column x + 16 of the whole drawing. From x = 24 on that column does not
      // exist, and the pixel has to be 0.
      const uint8_t want = x + 16 < w ? whole[y * w + x + 16] : 0;
      EXPECT_EQ(want, clipped[y * w + x]) << x << "," << y;
    }
  }
}

TEST(Draw, KeepsTheLargerCoverage) {
  const int w = 30, h = 20;
  // Starting at 200 shows that weaker coverage never lowers a byte; the 255 looked for below shows
  // that something was drawn at all.
  std::vector<uint8_t> mask(w * h, 200);
  ASSERT_TRUE(Draw(mask, w, h, 2, 16, "I", 18, true));
  for (uint8_t m : mask) EXPECT_GE(m, 200);
  EXPECT_NE(std::count(mask.begin(), mask.end(), 255), 0);
}

TEST(Draw, AdvanceIsTheSumOfTheGlyphs) {
  std::vector<uint8_t> mask(10 * 10);
  // The mask is only 10 pixels wide, yet the full advance is expected. The last character takes
  // two UTF-8 bytes and must count as one glyph.
  auto d = Draw(mask, 10, 10, 0, 8, "Ab\u00b5", 12, false);
  ASSERT_TRUE(d);
  EXPECT_EQ(RenderGlyph(U'A', false, 12)->Advance + RenderGlyph(U'b', false, 12)->Advance +
                RenderGlyph(U'\u00b5', false, 12)->Advance,
            *d);
}

TEST(Cell, RepeatsTheMaskPerChannel) {
  auto one = Cell("Hi", false, 24, 16, 2, 12, 1, 13);
  auto three = Cell("Hi", false, 24, 16, 2, 12, 3, 13);
  ASSERT_TRUE(one && three);
  ASSERT_EQ(24u * 16u, one->size());
  ASSERT_EQ(3 * one->size(), three->size());
  for (size_t i = 0; i < one->size(); ++i) {
    // Byte i of the mask fills bytes 3i to 3i + 2 of the three-channel cell.
    for (int c = 0; c < 3; ++c) EXPECT_EQ((*one)[i], (*three)[3 * i + c]);
  }
}

TEST(ParseManifest, Rows) {
  const std::string sha(64, 'a');
  // The second row has leading blanks, a tab, double spaces and trailing blanks, none of which may
  // end up in a field. Its size of -3 shows that the parser accepts a sign.
  auto m = ParseManifest("# comment\n\n" + sha + " 12 a/b.ttf fonts/b.ttf\n  " + sha +
                         "\t-3  c.ttf d.ttf  \n");
  ASSERT_TRUE(m) << m.error().Message();
  EXPECT_EQ((std::vector<Entry>{{sha, 12, "a/b.ttf", "fonts/b.ttf"}, {sha, -3, "c.ttf", "d.ttf"}}),
            *m);
}

TEST(ParseManifest, ErrorsNameTheLine) {
  const std::string sha(64, 'f');
  struct Case {
    std::string text;
    std::string want;
  };
  const std::string fields = ": want SHA-256, size, store path and staged path";
  const Case cases[] = {
      {"# a\n\n" + sha + " 1 a\n", "fontstore: manifest line 3" + fields},
      {sha + " 1 a b c\n", "fontstore: manifest line 1" + fields},
      {"#\n" + sha.substr(1) + " 1 a b\n", "fontstore: manifest line 2" + fields},
      {"\n\n\n\n" + sha + " x a b\n",
       "fontstore: manifest line 5: " + text::ParseInt("x").error().Message()},
  };
  for (const auto& c : cases) {
    auto m = ParseManifest(c.text);
    ASSERT_FALSE(m) << c.text;
    EXPECT_EQ(c.want, m.error().Message());
  }
}

TEST(Manifest, ListsRealFilesInTheRightShape) {
  const std::string_view text = ManifestText();
  // Newlines plus one give 27 lines; 23 of them become rows and the others are skipped.
  EXPECT_EQ(27, std::count(text.begin(), text.end(), '\n') + 1);
  EXPECT_TRUE(text.starts_with("#"));
  const auto& m = Manifest();
  ASSERT_TRUE(m) << m.error().Message();
  ASSERT_EQ(23u, m->size());
  const std::string fontsDoc = readFile(FONTSTORE_DIR "/FONTS.md");
  ASSERT_FALSE(fontsDoc.empty());
  for (const auto& e : *m) {
    const std::string path = "/usr/share/fonts/truetype/" + e.Store;
    const std::string bytes = readFile(path);
    // A file that is not there reads as 0 bytes and stops the test here, before its hash is
    // compared.
    ASSERT_EQ(e.Size, static_cast<int64_t>(bytes.size())) << path;
    char digest[SHA256_DIGEST_STRING_LENGTH];
    // Writes the digest as lowercase hex with a closing zero byte, so the manifest must use
    // lowercase too.
    SHA256Data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), digest);
    EXPECT_EQ(e.SHA256, digest) << path;
    EXPECT_NE(std::string::npos, fontsDoc.find(e.Store)) << e.Store;
  }
}

// The set of products already noted lasts as long as the process, so these two names must not be
// used by an earlier test in the same run.
TEST(Fallback, OneLinePerProduct) {
  testing::internal::CaptureStderr();
  Fallback("Test product");
  Fallback("Test product");
  std::vector<std::thread> racers;
  // Four threads race on one new product, and only one of them may print.
  for (int i = 0; i < 4; ++i) racers.emplace_back([] { Fallback("Other product"); });
  for (auto& t : racers) t.join();
  const std::string out = testing::internal::GetCapturedStderr();
  // "YYYY/MM/DD hh:mm:ss <product>: ..." once per product.
  const auto dated = [](std::string_view l) {
    // A 0 stands for any digit; the other characters must match exactly.
    const std::string_view shape = "0000/00/00 00:00:00 ";
    if (l.size() < shape.size()) return false;
    for (size_t k = 0; k < shape.size(); ++k) {
      if (shape[k] == '0' ? !std::isdigit(static_cast<unsigned char>(l[k])) : l[k] != shape[k]) {
        return false;
      }
    }
    return true;
  };
  const std::string tail =
      " product: built without the zelmor_fonts tag; captions use the Liberation Sans fallback "
      "(see FONTS.md)";
  std::vector<std::string> products;
  std::string_view rest = out;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    ASSERT_NE(std::string_view::npos, end) << out;
    const std::string_view l = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    ASSERT_TRUE(dated(l)) << l;
    ASSERT_TRUE(l.ends_with(tail)) << l;
    // 20 is the length of the date part. The tail begins with " product:", so only "Test" or
    // "Other" is left.
    products.emplace_back(l.substr(20, l.size() - 20 - tail.size()));
  }
  // Sorted so that the check does not depend on the order in which the lines were printed.
  std::sort(products.begin(), products.end());
  EXPECT_EQ((std::vector<std::string>{"Other", "Test"}), products) << out;
  EXPECT_EQ(2, std::count(out.begin(), out.end(), '\n'));
}

}  // namespace
}  // namespace fontstore
