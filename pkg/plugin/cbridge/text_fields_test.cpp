#include "pkg/plugin/cbridge/text_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace plugin::cbridge {
namespace {

TEST(PutUTF8, CutsAtACharacterBoundaryAndZeroFills) {
  struct Case {
    std::string in;
    std::string want;
  };
  const std::string a63(63, 'a');
  const std::string a62(62, 'a');
  const std::vector<Case> cases = {
      {"Orvik", "Orvik"},
      {a63, a63},                       // fits with its terminator
      {a63 + "b", a63},                 // 64 bytes lose the last one
      {a62 + "\xC3\xA9", a62},          // a two-byte character at bytes 63 and 64
      {a62 + "\xE2\x82\xAC", a62},      // a three-byte character across the end
  };
  for (const Case& c : cases) {
    char field[64];
    std::memset(field, 0x7F, sizeof field);
    putUTF8(field, sizeof field, c.in);
    EXPECT_EQ(std::string(field, c.want.size()), c.want);
    for (size_t i = c.want.size(); i < sizeof field; ++i) ASSERT_EQ(field[i], 0) << c.in.size() << " at " << i;
  }
}

TEST(PutUTF16, KeepsAtMost127UnitsWithoutSplittingAPair) {
  char16_t s[128];
  std::fill(std::begin(s), std::end(s), u'#');
  putUTF16(s, std::string(200, 'x'));
  EXPECT_EQ(std::u16string(s, 127), std::u16string(127, u'x'));
  EXPECT_EQ(s[127], 0);

  // The 127th character lies outside the BMP: it would need units 127 and 128.
  std::fill(std::begin(s), std::end(s), u'#');
  putUTF16(s, std::string(126, 'y') + "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(std::u16string(s, 126), std::u16string(126, u'y'));
  EXPECT_EQ(s[126], 0);
  EXPECT_EQ(s[127], u'#');  // after the terminator nothing is written

  putUTF16(s, "Gain \xC3\xA9");
  EXPECT_EQ(std::u16string(s), u"Gain \u00e9");
}

TEST(TakeUTF16, ReadsUpToTheTerminatorOrAt128Units) {
  char16_t full[128];
  std::fill(std::begin(full), std::end(full), u'z');
  EXPECT_EQ(takeUTF16(full), std::string(128, 'z'));
  full[5] = 0;
  EXPECT_EQ(takeUTF16(full), "zzzzz");
  const char16_t lone[] = {0xD800, u'a', 0};
  EXPECT_EQ(takeUTF16(lone), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(takeUTF16(nullptr), "");
}

}  // namespace
}  // namespace plugin::cbridge
