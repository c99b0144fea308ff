// The platform-neutral events a native window hands to its handler.
#pragma once

#include <cstdint>
#include <string>

#include "pkg/ui/native/keymap.h"

namespace ui::native {

enum EventKind : uint8_t {
  EventNone = 0,
  EventExpose = 1,
  EventPointerDown = 2,
  EventPointerUp = 3,
  EventPointerMove = 4,
  EventPointerEnter = 5,
  EventPointerLeave = 6,
  EventWheel = 7,
  EventKeyDown = 8,
  EventKeyUp = 9,
  EventFocusIn = 10,
  EventFocusOut = 11,
  EventCaptureLost = 12,
  EventDestroyed = 13,
  EventClipboard = 14,
  EventBackingChanged = 15,
};

enum Button : uint8_t {
  ButtonNone = 0,
  ButtonLeft = 1,
  ButtonMiddle = 2,
  ButtonRight = 3,
  ButtonX1 = 4,
  ButtonX2 = 5,
};

// Buttons held: bit 1 (value 1) left, bit 2 (2) middle, bit 3 (4) right.
using ButtonMask = uint8_t;
inline constexpr ButtonMask ButtonMaskLeft = 1;
inline constexpr ButtonMask ButtonMaskMiddle = 2;
inline constexpr ButtonMask ButtonMaskRight = 4;

using Modifiers = uint8_t;
inline constexpr Modifiers ModShift = 1;
inline constexpr Modifiers ModControl = 2;
inline constexpr Modifiers ModAlt = 4;
inline constexpr Modifiers ModMeta = 8;
inline constexpr Modifiers ModCapsLock = 16;

// The most clipboard text a paste accepts.
inline constexpr int maxClipboardBytes = 65536;

class x11Window;

// Every field is zero unless the event kind sets it.
struct Event {
  EventKind Kind = EventNone;
  double X = 0, Y = 0;  // pointer position in window pixels
  ui::native::Button Button = ButtonNone;
  ButtonMask Buttons = 0;  // held just before the event
  Modifiers Mods = 0;
  int Clicks = 0;
  double WheelX = 0, WheelY = 0;
  bool Precise = false;
  ui::native::Key Key = KeyNone;
  int32_t Rune = 0;
  bool Repeat = false;
  uint32_t RawButton = 0;  // X button number
  uint32_t RawKey = 0;     // keysym
  uint32_t RawState = 0;   // X state mask
  std::string Text;        // clipboard text
  bool Ok = false;         // the clipboard text arrived

  uint32_t X11Keycode() const { return x11Keycode; }

 private:
  friend class x11Window;
  uint32_t x11Keycode = 0;
};

// Modifiers and held buttons from an X state mask.
Modifiers x11Modifiers(uint32_t state);
ButtonMask x11Buttons(uint32_t state);

}  // namespace ui::native
