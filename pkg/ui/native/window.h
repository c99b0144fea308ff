// A native child window inside a host's window: opened into the host's parent
// window handle with an X server connection of its own, it shows RGBA frames
// and hands its input to a handler when the user pumps it. One thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pkg/errs/errors.h"
#include "pkg/ui/native/event.h"
#include "pkg/ui/native/internal/pixfmt/pixfmt.h"

namespace ui::native {

extern const errs::Error ErrUnsupported;  // "native: unsupported"
extern const errs::Error ErrParentGone;   // "native: parent window is gone"
extern const errs::Error ErrClosed;       // "native: window closed"
extern const errs::Error ErrInvalidOpen;  // "native: invalid parent or size"
extern const errs::Error ErrInvalidSize;  // "native: invalid size"

// The only platform served: the parent handle is an X11 window ID.
inline constexpr std::string_view PlatformX11 = "X11EmbedWindowID";

// Window sides are kept to 1..maxSide pixels (X coordinates are 16-bit signed).
inline constexpr int32_t maxSide = 32767;

struct Size {
  int32_t Width = 0, Height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

using InputMask = uint8_t;
inline constexpr InputMask InputHover = 1;
inline constexpr InputMask InputKeyboard = 2;

using Rect = pixfmt::Rect;
using Image = pixfmt::Image;

class Window;

// Receives every event of the window; the result is not used. It must not
// destroy the Window it is called for.
using Handler = std::function<bool(Window&, const Event&)>;

struct Options {
  ui::native::Size Size;
  std::string Title;
  InputMask Input = 0;  // non-zero: pointer motion, crossing and keys too
  ui::native::Handler Handler;
  bool X11Passive = false;  // paint through the window background, no input
};

class backend;

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Closes once; later calls do nothing. None of the operations below reach
  // the window system once it is closed.
  void Close();
  bool Closed() const { return closed_; }
  // False once closed or once the parent or the window is gone.
  bool Alive();
  // Grabs the pointer; true when the grab was granted.
  bool Capture();
  void ReleaseCapture();
  // Hands up to `limit` queued events to the handler; the count taken.
  int Pump(int limit);
  // Shows the rows of `r` of an image of the window's size (a frame of
  // another size is scaled, and shown whole).
  errs::Error PresentRect(const Image& image, Rect r);
  // The raw X state of the pointer and modifier keys.
  uint32_t RawModifiers();
  errs::Error Resize(ui::native::Size size);
  void SetInput(InputMask mask);
  // Offers text on the clipboard / asks for the clipboard's text, which
  // arrives later as EventClipboard.
  errs::Error SetClipboardText(std::string text);
  errs::Error RequestClipboardText();

 private:
  Window() = default;
  void dispatch(const Event& e);

  std::unique_ptr<backend> backend_;
  ui::native::Handler handler_;
  Window* owner_ = nullptr;  // the window that opened this one as a popup
  bool closed_ = false;

  friend class x11Window;
  friend errs::Result<std::unique_ptr<Window>> Open(std::string_view platform, uintptr_t parent,
                                                    Options options);
};

// Opens a child window of `parent` (an X window ID for PlatformX11).
errs::Result<std::unique_ptr<Window>> Open(std::string_view platform, uintptr_t parent,
                                           Options options);

}  // namespace ui::native
