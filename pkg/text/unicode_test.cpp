/*
 * Checks the Unicode helpers at their edges: blanks that only look like white space, code points
 * whose case partner has another length, and malformed or cut-off UTF-8. Most tests are tables of
 * input and wanted result, and the failure messages of the trim and fold tables go through Quote,
 * so that invisible characters can be read.
 */
#include "pkg/text/unicode.h"

#include <gtest/gtest.h>

#include <limits>

namespace text {
namespace {

TEST(UnicodeTest, IsSpace) {
  for (char32_t c : {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                     U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
    EXPECT_TRUE(IsSpace(c)) << static_cast<uint32_t>(c);
  }
  // U+200B, U+FEFF and U+180E show no ink but lack the White_Space property, so trimming must keep
  // them.
  for (char32_t c : {U'a', U'\0', U'\u200B', U'\uFEFF', U'\u180E'}) {
    EXPECT_FALSE(IsSpace(c)) << static_cast<uint32_t>(c);
  }
}

TEST(UnicodeTest, TrimUnicodeSpace) {
  // The cases with broken bytes guard the backward step: it must neither split U+221E nor take a
  // stray byte for a blank.
  struct Case {
    std::string_view in, want;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"  Yes ", "Yes"},
      {"\t\n a b \r\n", "a b"},
      {"\u00A0\u3000On\u2029", "On"},
      {"x\u00A0", "x"},
      {"\xE2\x88\x9E ", "\xE2\x88\x9E"},  // U+221E is kept whole
      {" \xFF ", "\xFF"},                 // a malformed byte is not space
      {" \xE2\x88", "\xE2\x88"},          // nor is a cut-off sequence
      {"\xC2\xA0\xC2", "\xC2"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimUnicodeSpace(c.in), c.want) << Quote(c.in);
}

TEST(UnicodeTest, EqualFold) {
  // Pairs such as k and U+212A differ in byte length, so a comparison by size or by byte would
  // fail here.
  struct Case {
    std::string_view a, b;
    bool want;
  } cases[] = {
      {"On", "on", true},
      {"ON", "oN", true},
      {"On", " On", false},
      {"", "", true},
      {"a", "", false},
      {"k", "\u212A", true},          // Kelvin sign
      {"s", "\u017F", true},          // long s
      {"\u03C3", "\u03C2", true},     // sigma and final sigma
      {"\u03A3", "\u03C2", true},
      {"\u00DF", "\u1E9E", true},     // sharp s and capital sharp s
      {"\u00DF", "ss", false},        // no full folding
      {"\u0130", "i", false},
      {"\u0131", "i", false},
      {"\u00C9t\u00E9", "\u00C9T\u00C9", true},
      {"\xFF", "\xFE", true},         // malformed bytes both count as U+FFFD
      {"Ab", "Abc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EqualFold(c.a, c.b), c.want) << Quote(c.a) << " " << Quote(c.b);
}

TEST(UnicodeTest, ToLower) {
  EXPECT_EQ(ToLower("-OO dB"), "-oo db");
  // The capital sigma maps to U+03C3 even at the end of the text; the mapping does not look at the
  // neighbours.
  EXPECT_EQ(ToLower("\u00C9T\u00C9 \u03A3"), "\u00E9t\u00E9 \u03C3");
  EXPECT_EQ(ToLower("\u0130"), "i");  // simple mapping, one code point
  // Three bytes become one.
  EXPECT_EQ(ToLower("\u212A"), "k");
  EXPECT_EQ(ToLower("-\xE2\x88\x9E"), "-\xE2\x88\x9E");
  // The malformed byte comes out as the three bytes of U+FFFD, so the output is valid UTF-8.
  EXPECT_EQ(ToLower("A\xFF"), "a\xEF\xBF\xBD");
}

TEST(UnicodeTest, Quote) {
  // The case that begins with a zero byte gives its length of 3, since a view made from the bare
  // literal would end at that byte. U+00A0 is white space and is still escaped, because it is not
  // printable.
  struct Case {
    std::string_view in, want;
  } cases[] = {
      {"Volume", "\"Volume\""},
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\a\b\f\n\r\t\v", "\"\\a\\b\\f\\n\\r\\t\\v\""},
      {std::string_view("\x00\x1b\x7f", 3), "\"\\x00\\x1b\\x7f\""},
      {"\xFF", "\"\\xff\""},
      {"caf\u00E9 \u221E", "\"caf\u00E9 \u221E\""},
      {"\u00A0\u200B\uFEFF", "\"\\u00a0\\u200b\\ufeff\""},
      {"\U000E0001", "\"\\U000e0001\""},
      {"\U0001F600", "\"\U0001F600\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.in), c.want);
}

TEST(UnicodeTest, FormatShortestFixed) {
  // The inputs are floats: -139.86f gives its short form only if it is not widened to double
  // first.
  struct Case {
    float in;
    std::string_view want;
  } cases[] = {
      {0.0f, "0"},          {-70.0f, "-70"},       {-139.86f, "-139.86"}, {-0.14f, "-0.14"},
      {1e-7f, "0.0000001"}, {1e7f, "10000000"},    {0.1f, "0.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatShortestFixed(c.in), c.want);
  // From here on the double overload is used, except for the last line.
  EXPECT_EQ(FormatShortestFixed(0.1), "0.1");
  // A one and 21 zeros, where FormatG would switch to an exponent.
  EXPECT_EQ(FormatShortestFixed(1e21), "1000000000000000000000");
  EXPECT_EQ(FormatShortestFixed(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(FormatShortestFixed(-std::numeric_limits<float>::infinity()), "-Inf");
}

}  // namespace
}  // namespace text
