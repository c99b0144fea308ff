// The X11 backend of a native window. Internal to the package.
#pragma once

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pkg/ui/native/internal/x11/conn.h"
#include "pkg/ui/native/keymap.h"
#include "pkg/ui/native/window.h"

namespace ui::native {

// The platform window interface.
class backend {
 public:
  virtual ~backend() = default;
  virtual bool alive() = 0;
  virtual bool capture() = 0;
  virtual void close() = 0;
  virtual std::pair<Modifiers, uint32_t> modifiers() = 0;
  virtual errs::Error present(const Image& image, Rect r) = 0;
  virtual int pump(int limit) = 0;
  virtual void releaseCapture() = 0;
  virtual errs::Error requestClipboardText() = 0;
  virtual errs::Error resize(Size size) = 0;
  virtual errs::Error setClipboardText(std::string text) = 0;
  virtual void setInput(InputMask mask) = 0;
};

inline constexpr uint32_t x11BaseEvents = 0x22A00C;
inline constexpr uint32_t x11InputEvents = 0x73;
inline constexpr uint32_t x11PopupEvents = 0x804F;
inline constexpr uint16_t x11SizeMask = 12;

class x11Window;

// One connection and what is read from it once.
struct x11Display {
  std::unique_ptr<x11::Conn> conn;
  x11::ScreenInfo screen;
  pixfmt::Visual visual;
  uint32_t visualID = 0;
  uint8_t depth = 0;
  uint32_t colormap = 0;
  int maxRows = 0;  // the most image bytes one PutImage may carry
  x11Keymap keymap;
  struct {
    uint32_t embed = 0, embedInfo = 0, clipboard = 0, utf8 = 0, targets = 0, paste = 0, wmName = 0;
  } atoms;
  std::map<uint32_t, x11Window*> windows;

  errs::Error loadKeymap();
  void internAtoms();
  // Takes one X event to the window it concerns.
  void handle(const xcb_generic_event_t& ev);
  // Drops queued events nobody reads (passive mode).
  void drain();
};

// Bands of whole rows that fit one PutImage each: (first row, row count).
std::vector<std::pair<int, int>> bands(int maxRows, size_t stride, int y0, int y1);

// Latin-1 for STRING targets: characters above 255 and bad UTF-8 bytes become '?'.
std::string latin1Bytes(std::string_view utf8);
std::string latin1String(std::string_view latin1);

class x11Window final : public backend {
 public:
  x11Window(std::shared_ptr<x11Display> d, Window* w) : d(std::move(d)), w(w) {}

  bool alive() override;
  bool capture() override;
  void close() override;
  std::pair<Modifiers, uint32_t> modifiers() override;
  errs::Error present(const Image& image, Rect r) override;
  int pump(int limit) override;
  void releaseCapture() override;
  errs::Error requestClipboardText() override;
  errs::Error resize(Size size) override;
  errs::Error setClipboardText(std::string text) override;
  void setInput(InputMask mask) override;

  errs::Error openChild(uint32_t parent, const Options& options);

  // Event translation (x11_events.cpp).
  void dispatch(Event e);
  void onMotion(const xcb_motion_notify_event_t& e);
  void onButton(const xcb_button_press_event_t& e, bool press);
  void onCrossing(const xcb_enter_notify_event_t& e, bool enter);
  void onKey(const xcb_key_press_event_t& e, bool press);
  void onExpose(const xcb_expose_event_t& e);
  void onFocus(const xcb_focus_in_event_t& e, bool in);
  void onUnmap();
  void onDestroy();
  void embedMessage(const xcb_client_message_event_t& e);
  void supplyClipboard(const xcb_selection_request_event_t& e);
  void receiveClipboard(const xcb_selection_notify_event_t& e);

  std::shared_ptr<x11Display> d;
  Window* w;
  uint32_t id = 0;
  uint32_t gc = 0;
  int width = 0, height = 0;
  InputMask input = 0;
  bool dead = false;
  bool passive = false;
  bool popup = false;
  std::vector<x11Window*> popups;
  std::vector<uint8_t> frame;
  bool frameOK = false;
  uint32_t embedder = 0;
  std::string copied;
  uint32_t pasteRequestor = 0;
  uint32_t pasteTarget = 0;

 private:
  xcb_connection_t* x() const { return d->conn->X(); }
  uint32_t eventMask() const;
  errs::Error setProperty(uint32_t property, uint32_t type, uint8_t format, uint32_t count,
                          const void* data);
  errs::Error makeGC();
  errs::Error childError(errs::Error e);
  errs::Error put(uint32_t drawable, int y0, int y1);
  errs::Error presentBackground();
  void sync();
};

}  // namespace ui::native
