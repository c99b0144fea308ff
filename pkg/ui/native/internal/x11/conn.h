// A thin layer over libxcb: one connection to the X server, its setup data,
// resource IDs, requests whose replies or protocol errors are awaited, event
// polling and protocol errors as values. libxcb numbers and sends requests
// and reads replies itself, on the calling thread; a connection is used from
// one thread at a time.
#pragma once

#include <signal.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"

namespace ui::native::x11 {

extern const errs::Error ErrNoDisplay;    // "x11: DISPLAY is not set"
extern const errs::Error ErrConnect;      // "x11: cannot connect to the X server"
extern const errs::Error ErrClosed;       // "EOF": the connection is closed or lost
extern const errs::Error ErrBadWindow;    // "x11: BadWindow"
extern const errs::Error ErrBadDrawable;  // "x11: BadDrawable"
extern const errs::Error ErrProtocol;     // "x11: protocol error"

// Protocol error kinds the window code tells apart.
enum class ErrorKind { None, Window, Drawable, Other };
ErrorKind KindOf(const errs::Error& e);
inline bool IsWindowOrDrawable(const errs::Error& e) {
  const ErrorKind k = KindOf(e);
  return k == ErrorKind::Window || k == ErrorKind::Drawable;
}

// A protocol error as a value ("x11: BadWindow (request 3, value 0x400001)").
errs::Error FromXcb(const xcb_generic_error_t& e);

struct VisualInfo {
  uint32_t id = 0;
  uint8_t visualClass = 0;
  uint32_t red = 0, green = 0, blue = 0;
};

struct DepthInfo {
  uint8_t depth = 0;
  std::vector<VisualInfo> visuals;
};

struct ScreenInfo {
  uint32_t root = 0;
  uint32_t defaultColormap = 0;
  uint32_t rootVisual = 0;
  uint8_t rootDepth = 0;
  std::vector<DepthInfo> depths;
};

struct PixmapFormat {
  uint8_t depth = 0;
  uint8_t bitsPerPixel = 0;
  uint8_t scanlinePad = 0;
};

// The parts of the connection setup block the window code reads.
struct Setup {
  std::vector<ScreenInfo> screens;
  std::vector<PixmapFormat> formats;
  uint8_t imageByteOrder = 0;  // 1: most significant byte first
  uint8_t minKeycode = 0, maxKeycode = 0;
  uint16_t maxRequestLength = 0;  // in 4-byte units, as the setup gives it
};

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Ptr = std::unique_ptr<T, FreeDeleter>;

class Conn {
 public:
  // Connects to $DISPLAY, authorised from $XAUTHORITY or ~/.Xauthority.
  static errs::Result<std::unique_ptr<Conn>> Connect();
  // Connects to the named display.
  static errs::Result<std::unique_ptr<Conn>> Connect(const std::string& display);

  ~Conn();
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;

  // The raw connection for sending requests; null once closed.
  xcb_connection_t* X() const { return c_; }
  const Setup& setup() const { return setup_; }

  // False once closed, or once the server went away.
  bool Ok() const;

  // A new ID for a window, graphics context or pixmap; ErrClosed once closed.
  errs::Result<uint32_t> NewID();

  // Waits until the server has handled a request sent with a *_checked call
  // and returns its protocol error, or none.
  errs::Error Check(xcb_void_cookie_t cookie);

  // Waits for the reply of a request: Await(xcb_get_geometry_reply, cookie).
  template <typename R, typename Cookie>
  errs::Result<Ptr<R>> Await(R* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                             Cookie cookie) {
    if (!c_) return errs::Fail(ErrClosed);
    xcb_generic_error_t* e = nullptr;
    Ptr<R> r(reply(c_, cookie, &e));
    if (e) {
      Ptr<xcb_generic_error_t> owned(e);
      return errs::Fail(FromXcb(*e));
    }
    if (!r) return errs::Fail(ErrClosed);
    return r;
  }

  // Sends what is buffered.
  void Flush();

  // One item from the queue: an event, or a protocol error of a request
  // that was not awaited.
  struct Item {
    Ptr<xcb_generic_event_t> event;
    errs::Error error;
  };
  // The next item already read or readable without blocking; none when the
  // queue is empty or the connection is closed.
  std::optional<Item> Poll();
  // Blocks for the next event; none once the connection is closed or lost.
  Ptr<xcb_generic_event_t> Wait();

  // Ends the connection; later calls see a closed connection.
  void Close();

 private:
  explicit Conn(xcb_connection_t* c);
  xcb_connection_t* c_;
  Setup setup_;
};

// Blocks SIGPIPE on this thread while it lives, and drops one that a write
// to a server that went away raised meanwhile: a lost server must not end the
// host's process.
class NoSigpipe {
 public:
  NoSigpipe();
  ~NoSigpipe();
  NoSigpipe(const NoSigpipe&) = delete;
  NoSigpipe& operator=(const NoSigpipe&) = delete;

 private:
  sigset_t old_;
  bool wasPending_ = false;
};

// The setup data of a live connection.
Setup ReadSetup(const xcb_setup_t* s);

}  // namespace ui::native::x11
