// The family's editor panel window: a native child window whose events are
// queued in a plainer form (raw X button numbers and state bits, integer
// coordinates) and pulled one at a time, and which shows RGBA byte frames.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pkg/ui/native/window.h"

namespace orvikpanel {

// Event kinds; Next reports -1 when there is nothing to report yet.
inline constexpr int Expose = 0;
inline constexpr int Press = 1;
inline constexpr int Release = 2;
inline constexpr int Motion = 3;
inline constexpr int Blur = 4;
inline constexpr int Destroy = 5;
inline constexpr int Choice = 6;  // menu choice
inline constexpr int Enter = 7;
inline constexpr int Leave = 8;
inline constexpr int KeyDown = 9;
inline constexpr int FocusIn = 10;
inline constexpr int Clipboard = 11;
inline constexpr int KeyUp = 12;

// X button numbers.
inline constexpr int Button1 = 1;
inline constexpr int Button3 = 3;
inline constexpr int Button4 = 4;
inline constexpr int Button5 = 5;

// Keysyms the editors compare Event::Key with.
inline constexpr uint64_t KeyTab = 0xFF09;
inline constexpr uint64_t KeyBackTab = 0xFE20;
inline constexpr uint64_t KeyBackspace = 0xFF08;
inline constexpr uint64_t KeyReturn = 0xFF0D;
inline constexpr uint64_t KeyEscape = 0xFF1B;
inline constexpr uint64_t KeyHome = 0xFF50;
inline constexpr uint64_t KeyLeft = 0xFF51;
inline constexpr uint64_t KeyUpArrow = 0xFF52;
inline constexpr uint64_t KeyRight = 0xFF53;
inline constexpr uint64_t KeyDownArrow = 0xFF54;
inline constexpr uint64_t KeyPageUp = 0xFF55;
inline constexpr uint64_t KeyPageDown = 0xFF56;
inline constexpr uint64_t KeyEnd = 0xFF57;
inline constexpr uint64_t KeyDelete = 0xFFFF;
inline constexpr uint64_t KeyKeypadEnter = 0xFF8D;
inline constexpr uint64_t KeyKeypadHome = 0xFF95;
inline constexpr uint64_t KeyKeypadLeft = 0xFF96;
inline constexpr uint64_t KeyKeypadRight = 0xFF98;
inline constexpr uint64_t KeyKeypadEnd = 0xFF9C;
inline constexpr uint64_t KeyKeypadDelete = 0xFF9F;
inline constexpr uint64_t KeyKeypadAdd = 0xFFAB;
inline constexpr uint64_t KeyKeypadSubtract = 0xFFAD;
inline constexpr uint64_t KeyKeypadDecimal = 0xFFAE;
inline constexpr uint64_t KeyKeypadZero = 0xFFB0;
inline constexpr uint64_t KeyKeypadNine = 0xFFB9;

struct Event {
  int Kind = 0;
  int X = 0, Y = 0;        // window pixels, truncated toward zero
  int Button = 0;          // X button number
  unsigned Modifiers = 0;  // X state mask
  uint64_t Key = 0;        // keysym
  uint32_t Keycode = 0;    // X keycode, only with physical keys
  std::string Text;        // clipboard text
  bool HasText = false;
};

// Queues the panel events of one native event; false when it gives none.
bool queueEvents(const ui::native::Event& e, bool physicalKeys, std::deque<Event>& queue);

class Window {
 public:
  // A child window of `parent` titled `name`; none when it cannot be opened.
  static std::unique_ptr<Window> OpenX11(uintptr_t parent, ui::native::Size size,
                                         std::string_view name);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pointer motion, crossing and keys start arriving.
  void WatchInput();
  // The oldest queued event, taking one X item when the queue is empty.
  // False when there is nothing more to read now.
  bool Next(Event& out);
  // Shows a frame of the window's size, 4 bytes a pixel; shorter frames are ignored.
  void Draw(std::span<const uint8_t> rgba);
  bool Resize(ui::native::Size size);
  bool Alive();
  bool Capture();
  void EndCapture();
  // The raw X state of the pointer and modifier keys.
  unsigned Modifiers();
  void CloseMenu();
  void Close();

 private:
  Window() = default;
  bool handle(const ui::native::Event& e);

  std::unique_ptr<ui::native::Window> native_;
  std::deque<Event> queue_;
  std::unique_ptr<ui::native::Window> menu_;  // the open popup menu; none is ever opened here
  int width_ = 0, height_ = 0;
  bool physicalKeys_ = false;  // report key releases and keycodes
};

}  // namespace orvikpanel
