/*
 * Pins the exact texts of the number formatting, what the parsers accept and refuse, and the
 * conversion of well-formed and broken text. One test changes the locale of the whole process and
 * restores it for the tests after it.
 */
#include "pkg/text/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace text {
namespace {

TEST(Text, GeneralLayout) {
  // The cases sit on both sides of the switch to exponent form: 1e-4 against 1e-5, and 123456
  // against 1e6.
  struct Case { double v; const char* want; } cases[] = {
      {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.1, "0.1"}, {100000, "100000"},
      {123456, "123456"}, {1e6, "1e+06"}, {1234567, "1.234567e+06"}, {1e-4, "0.0001"},
      {1e-5, "1e-05"}, {1.5e-7, "1.5e-07"}, {1e21, "1e+21"}, {1e100, "1e+100"},
      {std::nan(""), "NaN"}, {HUGE_VAL, "+Inf"}, {-HUGE_VAL, "-Inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatG(c.v), c.want) << c.v;
  // Shows that the float overload is used; as a double this value would print more digits.
  EXPECT_EQ(FormatG(0.1f), "0.1");
  EXPECT_EQ(FormatG(-140.0f), "-140");
  EXPECT_EQ(FormatShortest(0.1), "0.1");
  EXPECT_EQ(FormatShortest(1.0f / 3.0f), "0.33333334");
}

TEST(Text, FixedAndParseIgnoreTheLocale) {
  // A decimal-comma locale must change nothing; skip the switch if absent.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because the next setlocale call may overwrite the string that old points to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(FormatFixed(-6.004, 2), "-6.00");
  EXPECT_EQ(FormatFixed(0.125, 2), "0.12");  // the exact binary value rounds to even
  EXPECT_EQ(FormatFixed(HUGE_VAL, 2), "+Inf");
  EXPECT_EQ(*ParseFloat("1.5"), 1.5);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Text, ParseFloatForms) {
  struct Case { const char* s; double want; } ok[] = {
      {"0", 0}, {"+1.25", 1.25}, {"-3", -3}, {".5", 0.5}, {"1e3", 1000}, {"0x1p-2", 0.25},
      {"-Inf", -HUGE_VAL}, {"infinity", HUGE_VAL},
  };
  for (const Case& c : ok) {
    auto r = ParseFloat(c.s);
    ASSERT_TRUE(r.has_value()) << c.s;
    EXPECT_EQ(*r, c.want) << c.s;
  }
  EXPECT_TRUE(std::isnan(*ParseFloat("NaN")));
  // These fail at different points: nothing left after the sign, a bad first character, or
  // characters left over.
  for (const char* bad : {"", "+", "1,5", "1.5 ", " 1", "abc", "--1", "+-1", "1e"}) {
    auto r = ParseFloat(bad);
    ASSERT_FALSE(r.has_value()) << bad;
    EXPECT_TRUE(r.error().Is(ErrSyntax)) << bad;
  }
  // Well formed but beyond the largest double, so it must be told apart from a syntax error.
  auto big = ParseFloat("1e400");
  ASSERT_FALSE(big.has_value());
  EXPECT_TRUE(big.error().Is(ErrRange));
  EXPECT_EQ(*ParseInt("-42"), -42);
  EXPECT_FALSE(ParseInt("4x").has_value());
}

TEST(Text, Utf16RoundTrip) {
  const std::string s = "Harmonic \xE2\x88\x9E \xF0\x9F\x8E\xB5";  // U+221E, U+1F3B5
  const std::u16string u = Utf8ToUtf16(s);
  // Nine units for "Harmonic " with its blank, one for U+221E, one blank and a surrogate pair make
  // 13.
  EXPECT_EQ(u.size(), 13u);
  EXPECT_EQ(u[9], 0x221E);
  // The mask keeps the top six bits, which mark a low surrogate.
  EXPECT_EQ(u[12] & 0xFC00, 0xDC00);
  EXPECT_EQ(Utf16ToUtf8(u), s);
  // A first byte without its second becomes one U+FFFD; the lone surrogate below becomes the same
  // in UTF-8.
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Text, CatBuildsMessages) {
  EXPECT_EQ(Cat("index ", 5, " out of bounds [0, ", size_t{3}, ")"), "index 5 out of bounds [0, 3)");
  EXPECT_EQ(Cat("v=", 1e6, " f=", 0.5f, " e=", errs::New("boom")), "v=1e+06 f=0.5 e=boom");
}

}  // namespace
}  // namespace text
