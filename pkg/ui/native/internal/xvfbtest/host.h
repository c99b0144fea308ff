// A test client that plays the host: it makes top-level parent windows,
// inspects the windows of others, injects input through XTEST and sends the
// messages an embedder sends.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/ui/native/internal/x11/conn.h"

namespace ui::native::xvfbtest {

struct Property {
  uint32_t type = 0;
  uint8_t format = 0;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> Words() const;
};

struct Attributes {
  uint32_t allEventMasks = 0;  // the union of every client's masks
  uint32_t yourEventMask = 0;
  uint8_t mapState = 0;
  uint8_t windowClass = 0;
};

class Host {
 public:
  static errs::Result<std::unique_ptr<Host>> Connect(const std::string& display);

  x11::Conn& conn() { return *conn_; }
  uint32_t Root() const;
  uint8_t RootDepth() const;

  // A mapped top-level InputOutput window at (x, y); waits until it is viewable.
  uint32_t CreateParent(int width, int height, int x = 0, int y = 0);
  // An InputOnly top-level window.
  uint32_t CreateInputOnly(int width, int height);
  void Destroy(uint32_t window);
  // A round trip: everything sent before has been handled.
  void Sync();

  uint32_t Atom(const std::string& name);
  std::vector<uint32_t> Children(uint32_t window);
  errs::Result<Property> GetProperty(uint32_t window, uint32_t property, bool remove = false);
  errs::Result<Attributes> GetAttributes(uint32_t window);
  // Width and height of a window.
  std::pair<int, int> GetSize(uint32_t window);
  // Z-pixmap bytes of a window area, as the server returns them.
  errs::Result<std::vector<uint8_t>> GetImage(uint32_t window, int x, int y, int width, int height);
  void ClearArea(uint32_t window, bool exposures);

  // The first keycode whose unshifted keysym is `keysym`, 0 for none.
  uint8_t Keycode(uint32_t keysym);
  // XTEST input, in root coordinates.
  void Motion(int x, int y);
  void Button(uint8_t button, bool press);
  void Key(uint8_t keycode, bool press);
  void Click(uint8_t button) { Button(button, true), Button(button, false); }
  void Tap(uint8_t keycode) { Key(keycode, true), Key(keycode, false); }
  void Focus(uint32_t window);

  // Sends a 32-byte event record to `window` as the protocol's SendEvent does.
  void SendEvent(uint32_t window, uint32_t mask, const void* event);
  // An _XEMBED client message to `window` (data words: time, message, detail, data1, data2).
  void SendXEmbed(uint32_t window, uint32_t message, uint32_t detail = 0, uint32_t data1 = 0);

  // The next event of this connection matching `want`, polled until `timeout`.
  x11::Ptr<xcb_generic_event_t> WaitEvent(
      const std::function<bool(const xcb_generic_event_t&)>& want,
      std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  std::unique_ptr<x11::Conn> conn_;
};

// Calls `step` until it returns true or `timeout` passes; true when it did.
bool PollUntil(const std::function<bool()>& step,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace ui::native::xvfbtest
