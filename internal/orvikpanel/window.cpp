/*
 * Turns native window events into the panel's plainer ones and wraps the native window that sends
 * them. The native callback passes each event to queueEvents, which appends zero, one or two
 * entries to the queue, and Next hands them out oldest first, pumping the connection only when the
 * queue is empty. The stored width and height follow successful opens and resizes, and Draw uses
 * them to judge and lay out frames.
 */
#include "internal/orvikpanel/window.h"

#include <algorithm>

namespace orvikpanel {

namespace native = ui::native;

bool queueEvents(const native::Event& e, bool physicalKeys, std::deque<Event>& queue) {
  Event out;
  out.Kind = -1;
  out.X = static_cast<int>(e.X);
  out.Y = static_cast<int>(e.Y);
  out.Button = static_cast<int>(e.RawButton);
  out.Modifiers = e.RawState;
  // Events made here keep zero coordinates, button and modifiers, whatever the native event
  // carried.
  const auto only = [](int kind) {
    Event plain;
    plain.Kind = kind;
    return plain;
  };
  const auto key = [&](int kind) {
    Event k = only(kind);
    k.Key = e.RawKey;
    k.Modifiers = e.RawState;
    if (physicalKeys) k.Keycode = e.X11Keycode();
    return k;
  };
  switch (e.Kind) {
    case native::EventExpose:
      queue.push_back(only(Expose));
      return true;
    case native::EventPointerDown:
      out.Kind = Press;
      break;
    case native::EventPointerUp:
      out.Kind = Release;
      break;
    case native::EventPointerMove:
      // The button is cleared so that motion and crossing never look like a click.
      out.Kind = Motion, out.Button = 0;
      break;
    case native::EventPointerEnter:
      out.Kind = Enter, out.Button = 0;
      break;
    case native::EventPointerLeave:
      out.Kind = Leave, out.Button = 0;
      break;
    case native::EventWheel:
      // One wheel step gives two entries with the same button: the press is queued here, the
      // release by the shared push at the end.
      out.Kind = Press;
      queue.push_back(out);
      out.Kind = Release;
      break;
    case native::EventKeyDown:
      queue.push_back(key(KeyDown));
      return true;
    case native::EventKeyUp:
      if (!physicalKeys) return false;
      queue.push_back(key(KeyUp));
      return true;
    case native::EventFocusIn:
      queue.push_back(only(FocusIn));
      return true;
    case native::EventFocusOut:
      queue.push_back(only(Blur));
      return true;
    case native::EventDestroyed:
      queue.push_back(only(Destroy));
      return true;
    case native::EventClipboard: {
      Event c = only(Clipboard);
      c.Text = e.Text;
      c.HasText = e.Ok;
      queue.push_back(std::move(c));
      return true;
    }
    default:
      return false;
  }
  queue.push_back(std::move(out));
  return true;
}

std::unique_ptr<Window> Window::OpenX11(uintptr_t parent, native::Size size,
                                        std::string_view name) {
  std::unique_ptr<Window> w(new Window);
  w->width_ = std::min(size.Width, native::maxSide);
  w->height_ = std::min(size.Height, native::maxSide);
  // The callback keeps this raw pointer. It stays valid when w is returned, because only the
  // owning pointer moves and not the Window. handle uses just physicalKeys_ and queue_, so it does
  // not depend on native_ being set.
  Window* self = w.get();
  auto n = native::Open(
      native::PlatformX11, parent,
      native::Options{size, std::string(name), 0,
                      [self](native::Window&, const native::Event& e) { return self->handle(e); },
                      false});
  if (!n) return nullptr;
  w->native_ = std::move(*n);
  return w;
}

Window::~Window() { Close(); }

bool Window::handle(const native::Event& e) { return queueEvents(e, physicalKeys_, queue_); }

void Window::WatchInput() { native_->SetInput(native::InputHover | native::InputKeyboard); }

bool Window::Next(Event& out) {
  // Queued events go out first, even after the window has closed, so a final Destroy is not lost.
  if (queue_.empty()) {
    if (native_->Closed() || native_->Pump(1) == 0) {
      out = Event{};
      return false;
    }
  }
  // The pumped item gave no panel event. True with -1 tells the caller to go on reading; false
  // would end its loop early. The Kind of 0 left on false equals Expose, so the result must be
  // tested first.
  if (queue_.empty()) {
    out = Event{};
    out.Kind = -1;
    return true;
  }
  out = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void Window::Draw(std::span<const uint8_t> rgba) {
  if (rgba.size() < static_cast<size_t>(width_) * height_ * 4) return;
  if (native_->Closed()) return;
  const native::Image img{rgba, width_ * 4, {0, 0, width_, height_}};
  (void)native_->PresentRect(img, img.Bounds);
}

bool Window::Resize(native::Size size) {
  // A true result from the native call means failure; the old size then stays in force for Draw.
  if (native_->Resize(size)) return false;
  width_ = std::min(size.Width, native::maxSide);
  height_ = std::min(size.Height, native::maxSide);
  return true;
}

bool Window::Alive() { return native_->Alive(); }
bool Window::Capture() { return native_->Capture(); }
void Window::EndCapture() { native_->ReleaseCapture(); }
unsigned Window::Modifiers() { return native_->RawModifiers(); }

void Window::CloseMenu() {
  if (!menu_) return;
  if (!menu_->Closed()) menu_->Close();
  menu_.reset();
}

void Window::Close() {
  CloseMenu();
  // native_ is null when opening failed. After closing it is kept, so later calls can still ask it
  // whether it is closed.
  if (native_ && !native_->Closed()) native_->Close();
}

}  // namespace orvikpanel
