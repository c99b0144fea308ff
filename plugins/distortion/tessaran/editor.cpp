/*
 * Turns X11 input on the dial panel into host edit gestures and paints the result. The host timer
 * calls tick, which passes window events to waveshaperControls; these send values through
 * BeginEdit, PerformEdit and EndEdit, and draw reads the parameters back, so the picture follows
 * the host and not the mouse. A host call may re-enter the editor, end the gesture or close the
 * window. Code that goes on after such a call therefore compares the gesture generation or the
 * window serial first, and gives up if it changed.
 */
#include "plugins/distortion/tessaran/editor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tessaran {

namespace {

constexpr std::string_view x11Platform = "X11EmbedWindowID";
constexpr unsigned shiftMask = 1, controlMask = 4;

const errs::Error errInvalidAttachment = errs::New("invalid Tessaran X11 attachment");
const errs::Error errOpen = errs::New("could not open Tessaran X11 editor");
const errs::Error errClosedDuringTimer =
    errs::New("Tessaran X11 editor closed during timer registration");
const errs::Error errClosedDuringAttach = errs::New("Tessaran X11 editor closed during attachment");
const errs::Error errParentDestroyed = errs::New("Tessaran X11 parent destroyed during attachment");
const errs::Error errFixedSize = errs::New("Tessaran editor has a fixed logical size");
const errs::Error errResize = errs::New("could not resize Tessaran X11 editor");
const errs::Error errScale = errs::New("invalid Tessaran content scale");

// floor() of a logical coordinate, kept within the integer range.
int64_t floorCoordinate(double v) {
  const double f = std::floor(v);
  // The negated comparison also catches NaN. The clamped values lie far outside the panel, so
  // dialAt finds no dial there.
  if (!(f > -1e15)) return std::numeric_limits<int32_t>::min();
  return f < 1e15 ? static_cast<int64_t>(f) : std::numeric_limits<int32_t>::max();
}

// The current normalised value; 0 for an unregistered parameter.
double normalizedOf(plugin::EditorContext& ctx, int dial) {
  const auto [value, ok] = ctx.Parameters().Normalized(static_cast<uint32_t>(dial));
  return ok ? value : 0;
}

}  // namespace

int dialAt(int64_t x, int64_t y) {
  const int64_t u = x - dialLeft, v = y - dialTop;
  // The sign test must come first: x = 0 gives u = -8, and -8 % 56 is -8 in C++, which would pass
  // as inside a dial. Past the margin, a remainder of 48 or more is a gap or caption.
  if (u < 0 || v < 0 || u % dialStepX >= dialSize || v % dialStepY >= dialSize) return -1;
  // Without this check a column past the sixth would count as the first dial of the next row.
  if (u / dialStepX >= dialsPerRow) return -1;
  const int64_t i = v / dialStepY * dialsPerRow + u / dialStepX;
  return i < dialCount ? static_cast<int>(i) : -1;
}

bool waveshaperControls::press(int x, int y, bool reset) {
  if (!attached || inEditCallback) return false;
  const uint64_t g = generation;
  finish();
  // Our own finish raises the generation by exactly one. Any other value means that the host's
  // EndEdit came back in and ended or closed something, so this press is stale.
  if (!attached || generation != g + 1) return false;
  const double lx = static_cast<double>(x) * editorWidth / size.Width;
  const double ly = static_cast<double>(y) * editorHeight / size.Height;
  const int dial = dialAt(floorCoordinate(lx), floorCoordinate(ly));
  if (dial < 0) return false;
  if (!reset) {
    active = focused = dial;
    lastY = ly;
    return true;
  }
  // A reset is a whole gesture: begin, perform 0.5, end.
  edit(dial, 0.5);
  // If the edit was cut short, its gesture has already been ended. If the dial already stood at
  // 0.5, none was opened and finish sends nothing.
  if (attached && generation == g + 1) finish();
  return false;
}

void waveshaperControls::move(int y, bool fine) {
  if (active < 0 || inEditCallback || !attached) return;
  const double ly = static_cast<double>(y) * editorHeight / size.Height;
  // Since shift applies the amount twice, 200 logical pixels cover the full travel: 20 pixels give
  // 0.05 and move the position by 0.1. With fine set it takes ten times as far.
  float step = static_cast<float>((lastY - ly) / 400);
  if (fine) step *= 0.1f;
  // Each motion is measured from the previous one, so changing to fine in the middle of a drag
  // alters the speed without a jump.
  lastY = ly;
  shift(active, step);  // moving up raises the dial
}

void waveshaperControls::shift(int dial, float amount) {
  float position = dialPosition(normalizedOf(*context, dial));
  // The amount goes in twice: a step of a moves the position by 2a.
  position = std::min(std::max(position + amount, 0.0f), 1.0f);
  position = std::min(std::max(position + amount, 0.0f), 1.0f);
  // Undoes the signed square: position 0.82 gives q = 0.64, root 0.8 and value 0.9. Below the
  // centre the root is taken of the magnitude and the sign put back, so 0.18 gives 0.1.
  const float q = 2 * position - 1;
  const double root = std::sqrt(std::fabs(static_cast<double>(q)));
  const float r = static_cast<float>(q < 0 ? -root : root);
  edit(dial, (static_cast<double>(r) + 1) * 0.5);  // the inverse of the dial curve
}

bool waveshaperControls::scroll(bool fine, double distance) {
  // The wheel moves dials only in Fallow and Gossamer.
  if (inEditCallback || edition < 2 || !attached) return false;
  if (focused < 0 || active >= 0 || distance == 0 || !std::isfinite(distance)) return false;
  const uint64_t g = generation;
  // One notch is 0.0025; two shifts that each apply it twice move the position by 0.01, or 0.001
  // when fine.
  float amount = static_cast<float>(distance / 400);
  if (fine) amount *= 0.1f;
  // Each step shifts twice, as one gesture with two performed values.
  shift(focused, amount);
  // The first shift has already used the wheel step, so the answer stays true even though the
  // gesture is gone.
  if (!attached || generation != g) return true;
  shift(focused, amount);
  if (attached && generation == g) finish();
  return true;
}

void waveshaperControls::edit(int dial, double value) {
  const double current = normalizedOf(*context, dial);
  // Reading the parameter is a host call too, and the editor may have been closed during it.
  if (!attached) return;
  // No gesture for a change too small to see.
  if (static_cast<float>(value) == static_cast<float>(current)) return;
  const uint64_t g = generation;
  auto& params = context->Parameters();
  const auto id = static_cast<uint32_t>(dial);
  // The gesture opens with the first real change, so a plain click sends nothing, and later moves
  // of the same drag reuse it.
  if (!editing) {
    inEditCallback = true;
    const errs::Error err = params.BeginEdit(id);
    inEditCallback = false;
    // A refused BeginEdit leaves editing false, so no PerformEdit or EndEdit follows it.
    if (err) return;
    editing = true;
    editID = id;
    // A finish or close inside the callback could not send EndEdit, because endEdit returns while
    // inEditCallback is set. The begin is paired here instead.
    if (!attached || generation != g) {
      endEdit();
      return;
    }
  }
  inEditCallback = true;
  (void)params.PerformEdit(id, value);
  inEditCallback = false;
  // As after BeginEdit, this sends the EndEdit that was held back during the callback.
  if (!attached || generation != g) endEdit();
}

void waveshaperControls::endEdit() {
  if (inEditCallback || !editing) return;
  // Cleared before the host is called, so one begin gets one end. The ID comes from editID because
  // finish has already reset active.
  editing = false;
  inEditCallback = true;
  (void)context->Parameters().EndEdit(editID);
  inEditCallback = false;
}

void waveshaperControls::finish() {
  active = -1;
  // Raised before EndEdit goes out, so calls further up the stack can see that their gesture is
  // over.
  ++generation;
  endEdit();
}

void waveshaperControls::blur() {
  focused = -1;
  finish();
}

void waveshaperControls::close() {
  // Must come before the EndEdit sent by blur, so that input arriving during that callback is
  // refused.
  attached = false;
  blur();
}

waveshaperX11::waveshaperX11(std::shared_ptr<plugin::EditorContext> context,
                             waveshaperClass edition) {
  controls.context = std::move(context);
  controls.edition = edition;
}

waveshaperX11::~waveshaperX11() { Remove(); }

bool waveshaperX11::SupportsPlatform(plugin::EditorPlatform platform) {
  return platform == x11Platform;
}

errs::Error waveshaperX11::Attach(plugin::EditorPlatform platform, uintptr_t parent) {
  if (platform != x11Platform || parent == 0 || window != nullptr) return errInvalidAttachment;
  // Broken embedded art fails the attach instead of the host.
  if (errs::Error err = artReady()) return err;
  auto opened = orvikpanel::Window::OpenX11(
      parent, ui::native::Size{controls.size.Width, controls.size.Height}, "Tessaran Editor");
  if (opened == nullptr) return errOpen;
  opened->WatchInput();
  window = std::move(opened);
  // The window, serial and attached flag are set before StartTimer, because the host may call back
  // into the view from there.
  const uint64_t serial = ++windowSerial_;
  controls.attached = true;

  auto timer = controls.context->StartTimer(tickInterval, [this] { tick(); });
  if (!timer) {
    if (same(serial)) Remove();
    return timer.error();
  }
  if (!same(serial)) {
    // Remove ran before the stop function was stored, so it could not stop this timer; it has to
    // be stopped here.
    if (*timer) (*timer)();
    return errClosedDuringTimer;
  }
  stop = std::move(*timer);
  // The two differ when a scale was set before attaching: the window opens at the current size and
  // the host is then asked for the scaled one. A refusal falls back to the current size and does
  // not fail the attach.
  if (controls.target != controls.size) {
    const errs::Error err = controls.context->RequestResize(controls.target);
    if (err && same(serial)) controls.target = controls.size;
  }
  if (!same(serial)) return errClosedDuringAttach;
  if (window->Alive()) {
    draw(true);
    return {};
  }
  Remove();
  return errParentDestroyed;
}

void waveshaperX11::Remove() {
  if (window == nullptr) return;
  // Taking the window and timer out of the members first makes a nested Remove return at once and
  // same() fail for calls still running.
  std::unique_ptr<orvikpanel::Window> closing = std::move(window);
  plugin::StopTimer stopping = std::move(stop);
  stop = nullptr;
  pixels.reset();
  captured = false;
  if (stopping) stopping();
  closing->Close();
  closing.reset();
  controls.close();  // ends any open gesture
}

errs::Error waveshaperX11::Resize(plugin::EditorSize size) {
  if (size != controls.target) return errFixedSize;
  // On failure controls.size stays as it was, so pointer positions are still scaled by the size
  // last accepted.
  if (window != nullptr && !window->Resize(ui::native::Size{size.Width, size.Height}))
    return errResize;
  controls.size = size;
  pixels.reset();  // the next tick repaints
  return {};
}

errs::Error waveshaperX11::SetScaleFactor(float factor) {
  // Written as a negated range so that NaN is refused as well.
  if (!(factor >= 0.5f && factor <= 8.0f)) return errScale;
  const plugin::EditorSize old = controls.target;
  // Has to be set before the resize request, because Resize accepts only the target and the host
  // may call it from inside RequestResize. A factor of 1.5 gives 516 x 444.
  controls.target = {static_cast<int32_t>(std::round(editorWidth * static_cast<double>(factor))),
                     static_cast<int32_t>(std::round(editorHeight * static_cast<double>(factor)))};
  if (window == nullptr || controls.target == controls.size) return {};
  const uint64_t serial = windowSerial_;
  const errs::Error err = controls.context->RequestResize(controls.target);
  if (err) {
    if (same(serial)) controls.target = old;
    return err;
  }
  return {};
}

void waveshaperX11::OnFocus(bool focused) {
  if (!focused && window != nullptr) endPointer(true);
}

bool waveshaperX11::OnKey(plugin::EditorKey, bool) { return false; }

bool waveshaperX11::OnWheel(float distance) {
  if (window == nullptr) return false;
  const bool fine = (window->Modifiers() & shiftMask) != 0;
  return controls.scroll(fine, distance);
}

void waveshaperX11::tick() {
  if (window == nullptr) return;
  const uint64_t serial = windowSerial_;
  bool expose = false;
  orvikpanel::Event e;
  // The limit keeps a flood of events from holding the UI thread; the rest wait for the next tick.
  // The serial is checked before each event because handling one may remove the window.
  for (int n = 0; n < maxEventsPerTick && same(serial) && window->Next(e); ++n) {
    const bool fine = (e.Modifiers & shiftMask) != 0;
    switch (e.Kind) {
      case orvikpanel::Expose:
        expose = true;
        break;
      case orvikpanel::Press:
        if (e.Button == orvikpanel::Button1) {
          if (controls.press(e.X, e.Y, false) && same(serial)) {
            captured = window->Capture();
            if (!captured) controls.finish();  // the drag is dropped; the dial keeps the focus
          }
        } else if (e.Button == orvikpanel::Button3) {
          if (!captured && (e.Modifiers & controlMask) != 0) controls.press(e.X, e.Y, true);
        } else if (e.Button == orvikpanel::Button4) {
          controls.scroll(fine, 1);
        } else if (e.Button == orvikpanel::Button5) {
          controls.scroll(fine, -1);
        }
        break;
      case orvikpanel::Release:
        if (e.Button == orvikpanel::Button1 && captured) endPointer(false);
        break;
      case orvikpanel::Motion:
        if (captured) controls.move(e.Y, fine);
        break;
      case orvikpanel::Blur:
        endPointer(true);
        break;
      case orvikpanel::Destroy:
        Remove();
        break;
      default:
        break;
    }
  }
  if (same(serial)) draw(expose);
}

void waveshaperX11::draw(bool expose) {
  const dialSnapshot frames = snapshot(controls.edition, controls.context->Parameters());
  bool paintedNow = false;
  // Frames are compared, not values, so a change too small to reach another frame costs no
  // repaint. An expose alone shows the stored pixels again.
  if (!pixels || frames != painted) {
    pixels = dialCanvas(controls.edition, frames, controls.size.Width, controls.size.Height);
    painted = frames;
    paintedNow = true;
    ++paints;
  }
  if (paintedNow || expose) {
    window->Draw(pixels->GetImage().Data());
    ++presents;
  }
}

void waveshaperX11::endPointer(bool blur) {
  const uint64_t serial = windowSerial_;
  const bool held = captured;
  // Cleared before the host is called, so a nested call does not release the grab a second time;
  // held remembers whether this call must do it.
  captured = false;
  if (blur) {
    controls.blur();
  } else {
    controls.finish();
  }
  if (held && same(serial)) window->EndCapture();
}

std::unique_ptr<plugin::EditorView> newEditor(std::shared_ptr<plugin::EditorContext> context,
                                              waveshaperClass edition) {
  return std::make_unique<waveshaperX11>(std::move(context), edition);
}

}  // namespace tessaran
