/*
 * Turns a keycode and a modifier state into a keysym, and a keysym into a named key or character.
 * The table must be filled before setModifiers, which finds through symbol which modifier bits
 * mean Num_Lock and Mode_switch and what Lock does. lookup then relies on those roles. The
 * conversions at the end are plain functions of a keysym and use no table.
 */
#include "pkg/ui/native/keymap.h"

namespace ui::native {

uint32_t x11Keymap::symbol(int keycode, int column) const {
  if (keycode < minKeycode || column < 0 || column >= perCode) return keysymNoSymbol;
  // Rows lie one after another: with minKeycode 8 and perCode 4, keycode 10 and column 1 give
  // index 9. An empty table has perCode 0, so the check above already rejects each column.
  const size_t index = static_cast<size_t>(keycode - minKeycode) * perCode + column;
  return index < syms.size() ? syms[index] : keysymNoSymbol;
}

void x11Keymap::setModifiers(std::span<const std::vector<uint8_t>> rows) {
  // Roles are cleared first, so a repeated call keeps nothing of the old mapping.
  numLock = modeSwitch = 0;
  lockIsCaps = lockIsShift = false;
  for (size_t r = 0; r < rows.size() && r < 8; r++) {
    // Shift and Control have fixed bits and need no search.
    if (r == 0 || r == 2) continue;
    for (uint8_t keycode : rows[r]) {
      if (keycode == 0) continue;
      for (int column = 0; column < perCode; column++) {
        const uint32_t s = symbol(keycode, column);
        if (r == 1) {
          if (s == keysymCapsLock) lockIsCaps = true;
          if (s == keysymShiftLock) lockIsShift = true;
        } else if (s == keysymNumLock) {
          // Row 4 gives 1 << 4 = 16. If several rows hold the key, the last one wins.
          numLock = static_cast<uint16_t>(1u << r);
        } else if (s == keysymModeSwitch) {
          modeSwitch = static_cast<uint16_t>(1u << r);
        }
      }
    }
  }
}

namespace {

bool IsKeypad(uint32_t s) { return s >= 0xFF80 && s <= 0xFFBD; }

}  // namespace

uint32_t x11Keymap::lookup(int keycode, uint16_t state) const {
  int column = 0;
  // The second group is used only if this key has a symbol there; otherwise the first group still
  // applies.
  if (modeSwitch != 0 && (state & modeSwitch) != 0 &&
      (symbol(keycode, 2) != keysymNoSymbol || symbol(keycode, 3) != keysymNoSymbol)) {
    column = 2;
  }
  uint32_t first = symbol(keycode, column);
  uint32_t second = symbol(keycode, column + 1);
  // A lone letter stands for both cases: 0x61 becomes the pair 0x61, 0x41. Other lone symbols fill
  // both places.
  if (second == keysymNoSymbol) {
    const CaseSyms c = convertCase(first);
    if (c.lower != c.upper) {
      first = c.lower;
      second = c.upper;
    } else {
      second = first;
    }
  }
  const bool shift = (state & xShiftMask) != 0;
  const bool lock = (state & xLockMask) != 0;
  // Num Lock picks the second keysym, and Shift or a shifting Lock turns that back to the first.
  if (numLock != 0 && (state & numLock) != 0 && IsKeypad(second)) {
    return shift || (lock && lockIsShift) ? first : second;
  }
  if (!shift && !lock) return first;
  // Caps Lock changes letters only, so 0x31 stays 0x31, while Shift Lock below acts like Shift.
  if (!shift && lock && lockIsCaps) return convertCase(first).upper;
  if (shift && lock && lockIsCaps) return convertCase(second).upper;
  if (shift) return second;
  if (lock && lockIsShift) return second;
  return first;
}

CaseSyms convertCase(uint32_t k) {
  if (k >= 0x41 && k <= 0x5A) return {k + 32, k};
  if (k >= 0x61 && k <= 0x7A) return {k, k - 32};
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin-1 letters
  // but have no case.
  if (k >= 0xC0 && k <= 0xDE && k != 0xD7) return {k + 32, k};
  if (k >= 0xE0 && k <= 0xFE && k != 0xF7) return {k, k - 32};
  if (k >= 0x1000000) {
    const uint32_t u = k - 0x1000000;
    if (u >= 'A' && u <= 'Z') return {k + 32, k};
    if (u >= 'a' && u <= 'z') return {k, k - 32};
  }
  return {k, k};
}

int32_t keysymRune(uint32_t k) {
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF)) return static_cast<int32_t>(k);
  // Such keysyms are a code point plus 0x1000000. Below 0x1000100 the result is 0.
  if (k >= 0x1000100 && k <= 0x110FFFF) return static_cast<int32_t>(k - 0x1000000);
  if (k == 0x20AC) return 0x20AC;
  if (k == 0xFF80) return ' ';
  if (k >= 0xFFAA && k <= 0xFFAF) return "*+,-./"[k - 0xFFAA];
  if (k >= 0xFFB0 && k <= 0xFFB9) return static_cast<int32_t>('0' + (k - 0xFFB0));
  return 0;
}

Key keysymKey(uint32_t k) {
  switch (k) {
    case 0x20:
      return KeySpace;
    case 0xFE20:
      return KeyBackTab;
    case 0xFF08:
      return KeyBackspace;
    case 0xFF09:
      return KeyTab;
    case 0xFF0D:
    case 0xFF8D:
      return KeyEnter;
    case 0xFF1B:
      return KeyEscape;
    case 0xFF50:
    case 0xFF95:
      return KeyHome;
    case 0xFF51:
    case 0xFF96:
      return KeyLeft;
    case 0xFF52:
    case 0xFF97:
      return KeyUp;
    case 0xFF53:
    case 0xFF98:
      return KeyRight;
    case 0xFF54:
    case 0xFF99:
      return KeyDown;
    case 0xFF55:
    case 0xFF9A:
      return KeyPageUp;
    case 0xFF56:
    case 0xFF9B:
      return KeyPageDown;
    case 0xFF57:
    case 0xFF9C:
      return KeyEnd;
    case 0xFF63:
    case 0xFF9E:
      return KeyInsert;
    case 0xFFFF:
    case 0xFF9F:
      return KeyDelete;
    default:
      break;
  }
  // Relies on KeyF1 to KeyF12 being consecutive: 0xFFC9 is 11 past 0xFFBE and gives 28, KeyF12.
  if (k >= 0xFFBE && k <= 0xFFC9) return static_cast<Key>(k - 0xFFBE + KeyF1);
  return KeyNone;
}

}  // namespace ui::native
