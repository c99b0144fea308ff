/*
 * Checks the display text of harmonics in both directions with tables of examples, then feeds
 * formatted values back through the parser. Failures are matched by error identity, which tells
 * unreadable text from a level outside the range.
 */
#include "plugins/distortion/tessaran/harmonic_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pkg/text/text.h"

namespace tessaran {
namespace {

// The value 0.001 still has a level, 140 x (0.001 - 1) = -139.86, while 0.0005 counts as off. Zero
// and the off values show no polarity.
TEST(FormatHarmonic, Examples) {
  const struct {
    double plain;
    const char* want;
  } cases[] = {
      {1, "0 (+)"},           {-1, "0 (-)"},          {0.5, "-70 (+)"},
      {-0.25, "-105 (-)"},    {0.999, "-0.14 (+)"},   {0.001, "-139.86 (+)"},
      {0.0005, "-oo"},        {-0.0005, "-oo"},       {0, "-oo"},
      {0.9999999, "-0.000014 (+)"},  // fixed notation, never an exponent
      {-0.001, "-139.86 (-)"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatHarmonic(c.plain), c.want) << c.plain;
}

TEST(ParseHarmonic, Examples) {
  const struct {
    const char* text;
    double want;
  } cases[] = {
      {"-70 (+)", 0.5},
      {"-70 (-)", -0.5},
      {"0", 1},
      {" -6 dB ", -6.0 / 140 + 1},
      {"-6 (-) dB", -(-6.0 / 140 + 1)},
      {"-6dB(-)", -(-6.0 / 140 + 1)},
      {"-6 DB (+) db", -6.0 / 140 + 1},
      {"-OO", 0},
      {"-inf", 0},
      {" -Inf dB", 0},
      {"-\xE2\x88\x9E", 0},
      {"-\xE2\x88\x9E (-)", 0},
      {"-140", 0},
      {"-0", 1},
      {"\xE2\x80\x83-35\xC2\xA0", 0.75},  // Unicode blanks around the number
  };
  for (const auto& c : cases) {
    const errs::Result<double> got = parseHarmonic(c.text);
    ASSERT_TRUE(got.has_value()) << c.text << ": " << got.error().Message();
    EXPECT_EQ(*got, c.want) << c.text;
  }
  EXPECT_NEAR(*parseHarmonic(" -6 dB "), 0.957142857142857, 1e-15);
}

// "nan" and "-infinity" are read as numbers and then fail the range check, since only the short
// "-inf" means off. "-1e400" already fails as a number, and "(-)" leaves nothing to read.
TEST(ParseHarmonic, Rejections) {
  const struct {
    const char* text;
    const errs::Error* want;
  } cases[] = {
      {"-150", &errHarmonicLevelRange}, {"3", &errHarmonicLevelRange},
      {"nan", &errHarmonicLevelRange},  {"-infinity", &errHarmonicLevelRange},
      {"abc", &text::ErrSyntax},        {"", &text::ErrSyntax},
      {"(-)", &text::ErrSyntax},        {"-1e400", &text::ErrRange},
      {"-oo dB extra", &text::ErrSyntax},
  };
  for (const auto& c : cases) {
    const errs::Result<double> got = parseHarmonic(c.text);
    ASSERT_FALSE(got.has_value()) << c.text << " gave " << *got;
    EXPECT_TRUE(got.error().Is(*c.want)) << c.text << ": " << got.error().Message();
  }
  EXPECT_EQ(errHarmonicLevelRange.Message(), "harmonic level must be between -140 and 0 dB");
}

// Covers both polarities, and comparing with x itself means a lost sign would fail too.
TEST(HarmonicText, RoundTripKeepsTheLevel) {
  for (double x = -1; x <= 1; x += 0.00731) {
    const std::string shown = formatHarmonic(x);
    const errs::Result<double> back = parseHarmonic(shown);
    ASSERT_TRUE(back.has_value()) << shown;
    if (std::fabs(x) < 0.001) {
      EXPECT_EQ(*back, 0) << shown;
    } else {
      // The level is shown with 32-bit precision, about 1e-5 dB here.
      EXPECT_NEAR(*back, x, 1e-6) << shown;
    }
  }
}

}  // namespace
}  // namespace tessaran
