/*
 * Puts a thin front over a backend: Open checks and clamps its arguments, builds the Window and
 * has openBackend connect to the X server and create the child. The window's operations test
 * closed_ first and either return a neutral value or ErrClosed, or forward to the backend under a
 * SIGPIPE guard. Events travel the other way, from the backend through dispatch to the user's
 * handler.
 */
#include "pkg/ui/native/window.h"

#include <algorithm>

#include "pkg/ui/native/x11_window.h"

namespace ui::native {

const errs::Error ErrUnsupported = errs::New("native: unsupported");
const errs::Error ErrParentGone = errs::New("native: parent window is gone");
const errs::Error ErrClosed = errs::New("native: window closed");
const errs::Error ErrInvalidOpen = errs::New("native: invalid parent or size");
const errs::Error ErrInvalidSize = errs::New("native: invalid size");

namespace {

// Only the upper bound is applied, so callers must refuse sides below 1 first: {70000, 40} becomes
// {32767, 40}, but {-5, 40} would pass unchanged.
Size Clamp(Size s) { return {std::min(s.Width, maxSide), std::min(s.Height, maxSide)}; }

errs::Result<std::unique_ptr<backend>> openBackend(std::string_view platform, uintptr_t parent,
                                                   Window* w, const Options& options) {
  if (platform != PlatformX11) return errs::Fail(ErrUnsupported);
  // X window IDs are 32 bits wide; without this check the cast below would cut a larger handle
  // down to the ID of some other window.
  if (parent > UINT32_MAX) return errs::Fail(ErrParentGone);
  auto conn = x11::Conn::Connect();
  if (!conn) return errs::Fail(conn.error());
  auto d = std::make_shared<x11Display>();
  d->conn = std::move(*conn);
  auto win = std::make_unique<x11Window>(d, w);
  // After a failure the Window never receives a backend, so its Close cannot reach this
  // connection; it has to be shut down here.
  if (auto e = win->openChild(static_cast<uint32_t>(parent), options)) {
    d->windows.clear();
    d->conn->Close();
    return errs::Fail(e);
  }
  return std::unique_ptr<backend>(std::move(win));
}

}  // namespace

errs::Result<std::unique_ptr<Window>> Open(std::string_view platform, uintptr_t parent,
                                           Options options) {
  if (parent == 0 || options.Size.Width <= 0 || options.Size.Height <= 0) {
    return errs::Fail(ErrInvalidOpen);
  }
  options.Size = Clamp(options.Size);
  std::unique_ptr<Window> w(new Window);
  w->handler_ = std::move(options.Handler);
  // A moved-from std::function is in an unspecified state, so it is emptied before the backend
  // sees the options.
  options.Handler = nullptr;
  const x11::NoSigpipe guard;
  auto b = openBackend(platform, parent, w.get(), options);
  if (!b) return errs::Fail(b.error());
  w->backend_ = std::move(*b);
  return w;
}

Window::~Window() { Close(); }

void Window::Close() {
  if (closed_) return;
  // Set before the backend closes, so a nested Close returns at once and dispatch drops events
  // raised during the teardown.
  closed_ = true;
  const x11::NoSigpipe guard;
  // Null when Open fails and its half-built Window is destroyed.
  if (backend_) backend_->close();
}

// Every call that reaches the connection runs with SIGPIPE held off.

bool Window::Alive() {
  if (closed_) return false;
  const x11::NoSigpipe guard;
  return backend_->alive();
}

bool Window::Capture() {
  if (closed_) return false;
  const x11::NoSigpipe guard;
  return backend_->capture();
}

void Window::ReleaseCapture() {
  if (closed_) return;
  const x11::NoSigpipe guard;
  backend_->releaseCapture();
}

int Window::Pump(int limit) {
  if (closed_) return 0;
  const x11::NoSigpipe guard;
  return backend_->pump(limit);
}

errs::Error Window::PresentRect(const Image& image, Rect r) {
  if (closed_) return {};
  const x11::NoSigpipe guard;
  return backend_->present(image, r);
}

uint32_t Window::RawModifiers() {
  if (closed_) return 0;
  const x11::NoSigpipe guard;
  return backend_->modifiers().second;
}

errs::Error Window::Resize(Size size) {
  if (closed_) return ErrClosed;
  if (size.Width <= 0 || size.Height <= 0) return ErrInvalidSize;
  const x11::NoSigpipe guard;
  return backend_->resize(Clamp(size));
}

void Window::SetInput(InputMask mask) {
  if (closed_) return;
  const x11::NoSigpipe guard;
  backend_->setInput(mask);
}

errs::Error Window::SetClipboardText(std::string text) {
  if (closed_) return ErrClosed;
  const x11::NoSigpipe guard;
  return backend_->setClipboardText(std::move(text));
}

errs::Error Window::RequestClipboardText() {
  if (closed_) return ErrClosed;
  const x11::NoSigpipe guard;
  return backend_->requestClipboardText();
}

void Window::dispatch(const Event& e) {
  // Tested per event, so a handler that calls Close receives nothing further.
  if (closed_ || !handler_) return;
  (void)handler_(*this, e);
}

}  // namespace ui::native
