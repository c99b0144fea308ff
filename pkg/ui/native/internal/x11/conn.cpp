/*
 * Wraps a libxcb connection so that failures come back as error values. Connect opens the display
 * and copies the setup block, after which callers send requests on the raw connection and use
 * Check, Poll or Wait for the outcome. FromXcb turns protocol errors into wrapped sentinels that
 * KindOf later sorts. Close nulls the pointer that the other methods test first, so they report a
 * closed connection instead of touching freed memory.
 */
#include "pkg/ui/native/internal/x11/conn.h"

#include <pthread.h>

#include <cstdlib>

#include "pkg/text/text.h"

namespace ui::native::x11 {

const errs::Error ErrNoDisplay = errs::New("x11: DISPLAY is not set");
const errs::Error ErrConnect = errs::New("x11: cannot connect to the X server");
const errs::Error ErrClosed = errs::New("EOF");
const errs::Error ErrBadWindow = errs::New("x11: BadWindow");
const errs::Error ErrBadDrawable = errs::New("x11: BadDrawable");
const errs::Error ErrProtocol = errs::New("x11: protocol error");

namespace {

// Error codes fixed by the X11 core protocol.
constexpr uint8_t kBadWindow = 3;
constexpr uint8_t kBadDrawable = 9;

const char* ConnErrorText(int code) {
  switch (code) {
    case XCB_CONN_ERROR:
      return "connection refused, lost or not authorised";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
      return "extension not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
      return "request too long";
    case XCB_CONN_CLOSED_PARSE_ERR:
      return "malformed display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "no such screen";
    default:
      return "connection failed";
  }
}

std::string Hex(uint32_t v) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s = "0x";
  bool started = false;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const int d = (v >> shift) & 0xF;
    // Skips leading zeros but keeps inner ones, and shift 0 always prints: 0x400001 stays whole
    // and 0 becomes "0x0".
    if (d || started || shift == 0) s.push_back(digits[d]), started = true;
  }
  return s;
}

}  // namespace

ErrorKind KindOf(const errs::Error& e) {
  if (!e) return ErrorKind::None;
  if (e.Is(ErrBadWindow)) return ErrorKind::Window;
  if (e.Is(ErrBadDrawable)) return ErrorKind::Drawable;
  return ErrorKind::Other;
}

// Wraps the sentinel under a message that adds the request's major opcode and the offending value,
// so KindOf can still match the error with Is.
errs::Error FromXcb(const xcb_generic_error_t& e) {
  const std::string detail =
      text::Cat(" (request ", static_cast<int>(e.major_code), ", value ", Hex(e.resource_id), ")");
  switch (e.error_code) {
    case kBadWindow:
      return errs::Wrap(text::Cat(ErrBadWindow.Message(), detail), ErrBadWindow);
    case kBadDrawable:
      return errs::Wrap(text::Cat(ErrBadDrawable.Message(), detail), ErrBadDrawable);
    default:
      return errs::Wrap(
          text::Cat(ErrProtocol.Message(), " ", static_cast<int>(e.error_code), detail),
          ErrProtocol);
  }
}

// Copies everything out, because the setup block belongs to the connection and is freed by
// xcb_disconnect. The nested iterators follow the block's own layout of screens, depths and
// visuals, and each ends when rem reaches 0.
Setup ReadSetup(const xcb_setup_t* s) {
  Setup out;
  out.imageByteOrder = s->image_byte_order;
  out.minKeycode = s->min_keycode;
  out.maxKeycode = s->max_keycode;
  out.maxRequestLength = s->maximum_request_length;
  const xcb_format_t* f = xcb_setup_pixmap_formats(s);
  for (int i = 0, n = xcb_setup_pixmap_formats_length(s); i < n; i++) {
    out.formats.push_back({f[i].depth, f[i].bits_per_pixel, f[i].scanline_pad});
  }
  for (auto si = xcb_setup_roots_iterator(s); si.rem; xcb_screen_next(&si)) {
    ScreenInfo screen{
        si.data->root, si.data->default_colormap, si.data->root_visual, si.data->root_depth, {}};
    for (auto di = xcb_screen_allowed_depths_iterator(si.data); di.rem; xcb_depth_next(&di)) {
      DepthInfo depth{di.data->depth, {}};
      for (auto vi = xcb_depth_visuals_iterator(di.data); vi.rem; xcb_visualtype_next(&vi)) {
        depth.visuals.push_back({vi.data->visual_id, vi.data->_class, vi.data->red_mask,
                                 vi.data->green_mask, vi.data->blue_mask});
      }
      screen.depths.push_back(std::move(depth));
    }
    out.screens.push_back(std::move(screen));
  }
  return out;
}

errs::Result<std::unique_ptr<Conn>> Conn::Connect() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return errs::Fail(ErrNoDisplay);
  return Connect(display);
}

errs::Result<std::unique_ptr<Conn>> Conn::Connect(const std::string& display) {
  // libxcb reads XAUTHORITY (or ~/.Xauthority) for the display's cookie.
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
  // failed connection still needs xcb_disconnect to free it.
  if (const int code = xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return errs::Fail(errs::Wrap(
        text::Cat(ErrConnect.Message(), " \"", display, "\": ", ConnErrorText(code)), ErrConnect));
  }
  // The constructor is private, which rules out std::make_unique here.
  return std::unique_ptr<Conn>(new Conn(c));
}

Conn::Conn(xcb_connection_t* c) : c_(c), setup_(ReadSetup(xcb_get_setup(c))) {}

Conn::~Conn() { Close(); }

bool Conn::Ok() const { return c_ && !xcb_connection_has_error(c_); }

errs::Result<uint32_t> Conn::NewID() {
  if (!Ok()) return errs::Fail(ErrClosed);
  const uint32_t id = xcb_generate_id(c_);
  // libxcb returns all ones when it cannot allocate an ID.
  if (id == static_cast<uint32_t>(-1)) return errs::Fail(ErrClosed);
  return id;
}

errs::Error Conn::Check(xcb_void_cookie_t cookie) {
  if (!c_) return ErrClosed;
  Ptr<xcb_generic_error_t> e(xcb_request_check(c_, cookie));
  if (e) return FromXcb(*e);
  // A null result from xcb_request_check can also mean that the connection broke while waiting, so
  // a lost server must be told apart from success.
  if (xcb_connection_has_error(c_)) return ErrClosed;
  return {};
}

void Conn::Flush() {
  if (c_) xcb_flush(c_);
}

std::optional<Conn::Item> Conn::Poll() {
  if (!Ok()) return std::nullopt;
  Ptr<xcb_generic_event_t> ev(xcb_poll_for_event(c_));
  if (!ev) return std::nullopt;
  Item item;
  // Response type 0 marks a protocol error in the event queue. The error is read before the
  // pointer is moved into the item, and the item then carries both.
  if (ev->response_type == 0) {
    item.error = FromXcb(*reinterpret_cast<const xcb_generic_error_t*>(ev.get()));
  }
  item.event = std::move(ev);
  return item;
}

// Returns the raw item. A protocol error of an unchecked request can arrive here too, with
// response_type 0, and is not converted as Poll does.
Ptr<xcb_generic_event_t> Conn::Wait() {
  if (!Ok()) return nullptr;
  return Ptr<xcb_generic_event_t>(xcb_wait_for_event(c_));
}

namespace {

sigset_t PipeSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

bool PipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

// Whether SIGPIPE was already pending is recorded before blocking it, so the destructor can tell
// an earlier signal from one raised during this object's life.
NoSigpipe::NoSigpipe() : wasPending_(PipePending()) {
  const sigset_t set = PipeSet();
  pthread_sigmask(SIG_BLOCK, &set, &old_);
}

NoSigpipe::~NoSigpipe() {
  // The signal must be consumed before the old mask returns, or unblocking would deliver it and by
  // default end the process. One that was pending beforehand is left for its owner. The zero
  // timeout keeps sigtimedwait from blocking if the signal is gone by then.
  if (!wasPending_ && PipePending()) {
    const sigset_t set = PipeSet();
    const timespec zero{};
    sigtimedwait(&set, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

// May be called repeatedly, and the destructor calls it again. The copied setup data stays
// readable afterwards, but pointers from X() no longer are.
void Conn::Close() {
  if (c_) xcb_disconnect(c_);
  c_ = nullptr;
}

}  // namespace ui::native::x11
