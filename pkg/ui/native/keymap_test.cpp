/*
 * Checks the keyboard mapping against a small hand-made table, so no X server is needed. Fixture
 * builds that table and derives the modifier roles from it, with the key on the Lock modifier as
 * the one thing that varies. The lookup tests run on it, while those for case, characters and
 * named keys pass keysyms straight to the free functions. Most tests loop over a list of cases and
 * print the case's name or keysym on failure.
 */
#include "pkg/ui/native/keymap.h"

#include <gtest/gtest.h>

namespace ui::native {
namespace {

// State bits follow the modifier rows: row 4 gives 1 << 4 = 16 and row 7 gives 1 << 7 = 128.
constexpr uint16_t kMod2 = 16, kMod5 = 128;

// Keycodes 8.. with four keysyms each.
x11Keymap Fixture(uint8_t lockKey) {
  x11Keymap m;
  m.minKeycode = 8;
  m.perCode = 4;
  // Ten rows of four cover keycodes 8 to 17, so 7 and 18 are the nearest keycodes outside the
  // table.
  m.syms = {
      0x61,   0,      0,    0,  // 8: a
      0x31,   0x21,   0,    0,  // 9: 1 exclam
      0xFF9C, 0xFFB1, 0,    0,  // 10: KP_End KP_1
      0xFF7F, 0,      0,    0,  // 11: Num_Lock
      0xFFE5, 0,      0,    0,  // 12: Caps_Lock
      0xFFE6, 0,      0,    0,  // 13: Shift_Lock
      0xFF7E, 0,      0,    0,  // 14: Mode_switch
      0x71,   0x51,   0x40, 0,  // 15: q Q at
      0x78,   0x58,   0,    0,  // 16: x X (one group)
      0xE9,   0,      0,    0,  // 17: eacute
  };
  // The zeros stand for unused slots, which setModifiers has to skip, both after a real keycode
  // and before one.
  const std::vector<uint8_t> rows[8] = {{}, {lockKey, 0}, {}, {}, {0, 11}, {}, {}, {14}};
  // Comes last because the roles are found by looking the keycodes up in the finished table.
  m.setModifiers(rows);
  return m;
}

TEST(Keymap, ModifierRoles) {
  const x11Keymap caps = Fixture(12);
  EXPECT_EQ(caps.numLock, kMod2);
  EXPECT_EQ(caps.modeSwitch, kMod5);
  EXPECT_TRUE(caps.lockIsCaps);
  EXPECT_FALSE(caps.lockIsShift);
  // Keycode 13 carries Shift_Lock, so the same Lock bit now takes on the other role.
  const x11Keymap shiftLock = Fixture(13);
  EXPECT_FALSE(shiftLock.lockIsCaps);
  EXPECT_TRUE(shiftLock.lockIsShift);
}

// Most cases differ from a neighbour in one condition. Key 9 tells the two Lock roles apart: Caps
// Lock leaves 0x31, Shift Lock gives 0x21. Key 10 shows Shift undoing Num Lock, and keys 15 and 16
// show the second group with and without a symbol of its own.
TEST(Keymap, LookupRules) {
  const x11Keymap caps = Fixture(12), shiftLock = Fixture(13);
  struct Case {
    const char* name;
    // A reference, so both maps have to outlive the list of cases.
    const x11Keymap& map;
    int keycode;
    uint16_t state;
    uint32_t want;
  } cases[] = {
      {"a plain", caps, 8, 0, 0x61},
      {"a shift", caps, 8, xShiftMask, 0x41},
      {"a caps", caps, 8, xLockMask, 0x41},
      {"a shift caps", caps, 8, xShiftMask | xLockMask, 0x41},
      {"a shift lock", shiftLock, 8, xLockMask, 0x41},
      {"1 caps", caps, 9, xLockMask, 0x31},
      {"1 shift lock", shiftLock, 9, xLockMask, 0x21},
      {"1 shift", caps, 9, xShiftMask, 0x21},
      {"eacute caps", caps, 17, xLockMask, 0xC9},
      {"keypad num lock", caps, 10, kMod2, 0xFFB1},
      {"keypad num lock shift", caps, 10, kMod2 | xShiftMask, 0xFF9C},
      {"keypad num lock shift lock", shiftLock, 10, kMod2 | xLockMask, 0xFF9C},
      {"keypad num lock caps", caps, 10, kMod2 | xLockMask, 0xFFB1},
      {"keypad no num lock", caps, 10, 0, 0xFF9C},
      {"group 2", caps, 15, kMod5, 0x40},
      {"group 1 when no group 2", caps, 16, kMod5, 0x78},
      {"group 1 shifted when no group 2", caps, 16, kMod5 | xShiftMask, 0x58},
      {"control ignored", caps, 8, xControlMask, 0x61},
      {"below the table", caps, 7, 0, 0},
      {"beyond the table", caps, 18, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.map.lookup(c.keycode, c.state), c.want) << c.name;
}

TEST(Keymap, SymbolOutsideTheTable) {
  const x11Keymap m = Fixture(12);
  EXPECT_EQ(m.symbol(8, 0), 0x61u);
  // Without the column check this would be index 4 and give 0x31, the first keysym of keycode 9.
  EXPECT_EQ(m.symbol(8, 4), 0u);
  EXPECT_EQ(m.symbol(8, -1), 0u);
  EXPECT_EQ(m.symbol(7, 0), 0u);
  // Index (200 - 8) * 4 = 768 lies far past the 40 entries.
  EXPECT_EQ(m.symbol(200, 0), 0u);
  // A default keymap has no columns, so lookup finds no symbol and returns 0 without reading the
  // empty table.
  EXPECT_EQ(x11Keymap{}.lookup(8, 0), 0u);
}

// Covers edges of the letter ranges, the two signs without case inside them, and keysyms that must
// come back unchanged in both fields, such as digits and arrows.
TEST(Keymap, ConvertCase) {
  struct Case {
    uint32_t k, lower, upper;
  } cases[] = {
      {0x41, 0x61, 0x41},
      {0x7A, 0x7A, 0x5A},
      {0xC0, 0xE0, 0xC0},
      {0xD7, 0xD7, 0xD7},
      {0xFE, 0xFE, 0xDE},
      {0xF7, 0xF7, 0xF7},
      {0x1000041, 0x1000061, 0x1000041},
      {0x1000062, 0x1000062, 0x1000042},
      {0x1000100, 0x1000100, 0x1000100},
      {0x31, 0x31, 0x31},
      {0xFF51, 0xFF51, 0xFF51},
  };
  for (const Case& c : cases) {
    const CaseSyms got = convertCase(c.k);
    EXPECT_EQ(got.lower, c.lower) << std::hex << c.k;
    EXPECT_EQ(got.upper, c.upper) << std::hex << c.k;
  }
}

// Pairs values on either side of a limit: 0x7E is a character and 0x7F is not, and 0x1000100 is
// accepted while 0x1000041 gives 0.
TEST(Keymap, Runes) {
  struct Case {
    uint32_t k;
    int32_t rune;
  } cases[] = {
      {0x61, 'a'},        {0x7E, '~'},           {0x7F, 0},        {0xE9, 0xE9},  {0x1000041, 0},
      {0x1000100, 0x100}, {0x110FFFF, 0x10FFFF}, {0x20AC, 0x20AC}, {0xFF80, ' '}, {0xFFAA, '*'},
      {0xFFAC, ','},      {0xFFAF, '/'},         {0xFFB5, '5'},    {0xFF51, 0},   {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keysymRune(c.k), c.rune) << std::hex << c.k;
}

// Keypad and main keys must give the same name, as 0xFF0D and 0xFF8D do for Enter. 0xFFCA is one
// past F12 and must not run on beyond the enum, and an ordinary letter has no named key.
TEST(Keymap, NamedKeys) {
  struct Case {
    uint32_t k;
    Key key;
  } cases[] = {
      {0x20, KeySpace},      {0xFE20, KeyBackTab},  {0xFF08, KeyBackspace}, {0xFF09, KeyTab},
      {0xFF0D, KeyEnter},    {0xFF8D, KeyEnter},    {0xFF1B, KeyEscape},    {0xFF95, KeyHome},
      {0xFF51, KeyLeft},     {0xFF98, KeyRight},    {0xFF52, KeyUp},        {0xFF99, KeyDown},
      {0xFF55, KeyPageUp},   {0xFF9B, KeyPageDown}, {0xFF57, KeyEnd},       {0xFF9E, KeyInsert},
      {0xFFFF, KeyDelete},   {0xFF9F, KeyDelete},   {0xFFBE, KeyF1},        {0xFFBF, KeyF2},
      {0xFFC8, KeyF11},      {0xFFC9, KeyF12},      {0xFF50, KeyHome},      {0xFF96, KeyLeft},
      {0xFF53, KeyRight},    {0xFF97, KeyUp},       {0xFF54, KeyDown},      {0xFF9A, KeyPageUp},
      {0xFF56, KeyPageDown}, {0xFF9C, KeyEnd},      {0xFF63, KeyInsert},    {0xFFCA, KeyNone},
      {0x61, KeyNone},       {0, KeyNone},
  };
  for (const Case& c : cases) EXPECT_EQ(keysymKey(c.k), c.key) << std::hex << c.k;
}

}  // namespace
}  // namespace ui::native
