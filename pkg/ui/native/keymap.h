// Keyboard mapping: keycode and modifier state to keysym by the rules of the
// X11 core protocol, and keysyms to named keys and characters.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ui::native {

// Named keys.
enum Key : uint8_t {
  KeyNone = 0,
  KeyLeft = 1,
  KeyRight = 2,
  KeyUp = 3,
  KeyDown = 4,
  KeyHome = 5,
  KeyEnd = 6,
  KeyPageUp = 7,
  KeyPageDown = 8,
  KeyTab = 9,
  KeyBackTab = 10,
  KeyEnter = 11,
  KeyEscape = 12,
  KeyBackspace = 13,
  KeyDelete = 14,
  KeyInsert = 15,
  KeySpace = 16,
  KeyF1 = 17,
  KeyF2 = 18,
  KeyF3 = 19,
  KeyF4 = 20,
  KeyF5 = 21,
  KeyF6 = 22,
  KeyF7 = 23,
  KeyF8 = 24,
  KeyF9 = 25,
  KeyF10 = 26,
  KeyF11 = 27,
  KeyF12 = 28,
};

inline constexpr uint32_t keysymNoSymbol = 0;
inline constexpr uint32_t keysymModeSwitch = 0xFF7E;
inline constexpr uint32_t keysymNumLock = 0xFF7F;
inline constexpr uint32_t keysymCapsLock = 0xFFE5;
inline constexpr uint32_t keysymShiftLock = 0xFFE6;

// Bits of an X state mask.
inline constexpr uint16_t xShiftMask = 1;
inline constexpr uint16_t xLockMask = 2;
inline constexpr uint16_t xControlMask = 4;
inline constexpr uint16_t xMod1Mask = 8;
inline constexpr uint16_t xMod4Mask = 64;
inline constexpr uint16_t xButton1Mask = 256;
inline constexpr uint16_t xButton2Mask = 512;
inline constexpr uint16_t xButton3Mask = 1024;

// One connection's keyboard table.
struct x11Keymap {
  int minKeycode = 0;
  int perCode = 0;
  std::vector<uint32_t> syms;  // perCode keysyms a keycode, from minKeycode on
  uint16_t numLock = 0;        // state mask of the modifier holding Num_Lock
  uint16_t modeSwitch = 0;     // state mask of the modifier holding Mode_switch
  bool lockIsCaps = false;
  bool lockIsShift = false;

  // The keysym in `column` of `keycode`, 0 outside the table.
  uint32_t symbol(int keycode, int column) const;
  // Modifier roles from the eight modifier rows (Shift, Lock, Control,
  // Mod1..Mod5), each the keycodes of that modifier, zeros included.
  void setModifiers(std::span<const std::vector<uint8_t>> rows);
  uint32_t lookup(int keycode, uint16_t state) const;
};

struct CaseSyms {
  uint32_t lower, upper;
};
CaseSyms convertCase(uint32_t keysym);
Key keysymKey(uint32_t keysym);
// The character of a keysym, 0 for none.
int32_t keysymRune(uint32_t keysym);

}  // namespace ui::native
