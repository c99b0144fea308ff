// Event translation, XEmbed messages and clipboard traffic.
#include "pkg/ui/native/x11_window.h"

namespace ui::native {

namespace {

// The first value is compared with a focus event's mode and the other two with its detail, so they
// don't form one enumeration.
constexpr uint8_t kNotifyNormal = 0;
constexpr uint8_t kNotifyInferior = 2;
constexpr uint8_t kNotifyPointer = 5;

// These opcodes are matched against the second 32-bit word of an _XEMBED client message in
// embedMessage.
constexpr uint32_t kXEmbedEmbeddedNotify = 0;
constexpr uint32_t kXEmbedWindowDeactivate = 2;
constexpr uint32_t kXEmbedFocusIn = 4;
constexpr uint32_t kXEmbedFocusOut = 5;

// Decodes one UTF-8 sequence at s[i]; -1 for a bad byte (consumed alone).
int32_t DecodeRune(std::string_view s, size_t& i) {
  // Callers must pass i < s.size(), since this read is not bounds-checked.
  const uint8_t b = s[i];
  int len = 0;
  int32_t r = 0;
  if (b < 0x80) {
    i++;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    // Starting at 0xC2 leaves out 0xC0 and 0xC1, which could only begin overlong two-byte forms.
    // That is why the overlong test further down has no case for length 2.
    len = 2, r = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, r = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, r = b & 0x07;
  } else {
    i++;
    return -1;
  }
  // A sequence cut short by the end of the text gives up only its lead byte. The bytes E2 82 alone
  // therefore yield -1 twice, because 82 cannot start a sequence either.
  if (i + len > s.size()) {
    i++;
    return -1;
  }
  for (int k = 1; k < len; k++) {
    const uint8_t c = s[i + k];
    if ((c & 0xC0) != 0x80) {
      i++;
      return -1;
    }
    // Each continuation byte adds six low bits: C3 A9 starts with r = 0x03 and ends as 0x03 << 6 |
    // 0x29 = 0xE9.
    r = (r << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are bad.
  if ((len == 3 && r < 0x800) || (len == 4 && (r < 0x10000 || r > 0x10FFFF)) ||
      (r >= 0xD800 && r <= 0xDFFF)) {
    i++;
    return -1;
  }
  i += len;
  return r;
}

}  // namespace

// Every decoded rune becomes exactly one byte. A valid rune above 255, such as the three-byte
// U+20AC, gives a single '?', while bad bytes give one '?' each.
std::string latin1Bytes(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const int32_t r = DecodeRune(utf8, i);
    out.push_back(r >= 0 && r < 256 ? static_cast<char>(r) : '?');
  }
  return out;
}

std::string latin1String(std::string_view latin1) {
  std::string out;
  for (const char ch : latin1) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Latin-1 values equal their code points, so two bytes are enough for the upper half: 0xE9
      // becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Bits outside these five masks are dropped here; the event handlers pass the full state on in
// RawState.
Modifiers x11Modifiers(uint32_t state) {
  Modifiers m = 0;
  if (state & xShiftMask) m |= ModShift;
  if (state & xControlMask) m |= ModControl;
  if (state & xMod1Mask) m |= ModAlt;
  if (state & xMod4Mask) m |= ModMeta;
  if (state & xLockMask) m |= ModCapsLock;
  return m;
}

// X reports the state from just before the event. A first left press thus arrives with no left bit
// set, and its release still has the bit set.
ButtonMask x11Buttons(uint32_t state) {
  ButtonMask b = 0;
  if (state & xButton1Mask) b |= ButtonMaskLeft;
  if (state & xButton2Mask) b |= ButtonMaskMiddle;
  if (state & xButton3Mask) b |= ButtonMaskRight;
  return b;
}

// Returns the number of items taken from the queue, protocol errors included. Popup and passive
// windows take none: a popup's events are routed by handle through the shared windows map when
// another window pumps.
int x11Window::pump(int limit) {
  if (popup || passive) return 0;
  // Once the reply is in, everything the server sent before it is queued.
  sync();
  int count = 0;
  while (count < limit) {
    std::optional<x11::Conn::Item> item = d->conn->Poll();
    if (!item) break;
    count++;
    if (!item->error) d->handle(*item->event);  // protocol errors are dropped
    // A handler may have closed the window, which also closes the connection, so the queue must
    // not be polled again. The event that led to the close is still counted.
    if (w->closed_) return count;
  }
  return count;
}

// Routes one event to the window it names; events for ids missing from the map are ignored. The
// 0x7F mask removes the bit that marks events sent by other clients, so XEmbed messages and
// selection replies match the same cases as server events.
void x11Display::handle(const xcb_generic_event_t& ev) {
  const auto find = [&](uint32_t window) -> x11Window* {
    const auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second;
  };
  switch (ev.response_type & 0x7F) {
    case XCB_MOTION_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(ev);
      if (x11Window* w = find(e.event)) w->onMotion(e);
      break;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(ev);
      if (x11Window* w = find(e.event))
        w->onButton(e, (ev.response_type & 0x7F) == XCB_BUTTON_PRESS);
      break;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_enter_notify_event_t&>(ev);
      if (x11Window* w = find(e.event))
        w->onCrossing(e, (ev.response_type & 0x7F) == XCB_ENTER_NOTIFY);
      break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(ev);
      if (x11Window* w = find(e.event)) w->onKey(e, (ev.response_type & 0x7F) == XCB_KEY_PRESS);
      break;
    }
    case XCB_EXPOSE: {
      const auto& e = reinterpret_cast<const xcb_expose_event_t&>(ev);
      if (x11Window* w = find(e.window)) w->onExpose(e);
      break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      const auto& e = reinterpret_cast<const xcb_focus_in_event_t&>(ev);
      if (x11Window* w = find(e.event)) w->onFocus(e, (ev.response_type & 0x7F) == XCB_FOCUS_IN);
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(ev);
      x11Window* w = find(e.window);
      // The same unmap can also be reported through a parent, with a different event window. Only
      // the window's own report counts, and popups ignore it.
      if (w && e.event == e.window && !w->popup) w->onUnmap();
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(ev);
      x11Window* w = find(e.window);
      if (w && e.event == e.window) w->onDestroy();
      break;
    }
    case XCB_MAPPING_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_mapping_notify_event_t&>(ev);
      // Changes to the pointer button mapping don't affect key lookup, so they cause no reload.
      if (e.request == XCB_MAPPING_MODIFIER || e.request == XCB_MAPPING_KEYBOARD) {
        (void)loadKeymap();
      }
      break;
    }
    case XCB_SELECTION_CLEAR: {
      const auto& e = reinterpret_cast<const xcb_selection_clear_event_t&>(ev);
      x11Window* w = find(e.owner);
      // Another client now owns the clipboard. With the text gone, supplyClipboard refuses any
      // request that still arrives.
      if (w && e.selection == atoms.clipboard) w->copied.clear();
      break;
    }
    case XCB_SELECTION_REQUEST: {
      const auto& e = reinterpret_cast<const xcb_selection_request_event_t&>(ev);
      if (x11Window* w = find(e.owner)) w->supplyClipboard(e);
      break;
    }
    case XCB_SELECTION_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_selection_notify_event_t&>(ev);
      // The requestor is a helper window that has no entry of its own in the map, so its owner is
      // found by scanning. The loop must stop after the call, because receiveClipboard runs the
      // event handler, which may close windows and change the map being iterated.
      for (const auto& [id, w] : windows) {
        if (w->pasteRequestor != 0 && w->pasteRequestor == e.requestor) {
          w->receiveClipboard(e);
          break;
        }
      }
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(ev);
      if (x11Window* w = find(e.window)) w->embedMessage(e);
      break;
    }
    default:
      break;
  }
}

void x11Window::dispatch(Event e) { w->dispatch(e); }

void x11Window::onMotion(const xcb_motion_notify_event_t& e) {
  Event out;
  out.Kind = EventPointerMove;
  // Coordinates are relative to this window and can be negative or beyond its size while the
  // pointer is captured.
  out.X = e.event_x;
  out.Y = e.event_y;
  out.Buttons = x11Buttons(e.state);
  out.Mods = x11Modifiers(e.state);
  out.RawState = e.state;
  dispatch(std::move(out));
}

void x11Window::onButton(const xcb_button_press_event_t& e, bool press) {
  Event out;
  out.X = e.event_x;
  out.Y = e.event_y;
  out.Buttons = x11Buttons(e.state);
  out.Mods = x11Modifiers(e.state);
  out.Clicks = 1;
  out.RawButton = e.detail;
  out.RawState = e.state;
  // X reports each wheel step as a press and release of buttons 4 to 7. Passing on both would
  // count a step twice.
  if (e.detail >= 4 && e.detail <= 7) {
    if (!press) return;  // a wheel step is its press
    out.Kind = EventWheel;
    if (e.detail == 4) out.WheelY = 1;
    if (e.detail == 5) out.WheelY = -1;
    if (e.detail == 6) out.WheelX = -1;
    if (e.detail == 7) out.WheelX = 1;
  } else {
    out.Kind = press ? EventPointerDown : EventPointerUp;
    switch (e.detail) {
      case 1:
        out.Button = ButtonLeft;
        break;
      case 2:
        out.Button = ButtonMiddle;
        break;
      case 3:
        out.Button = ButtonRight;
        break;
      case 8:
        out.Button = ButtonX1;
        break;
      case 9:
        out.Button = ButtonX2;
        break;
      default:
        // Buttons without a name are still delivered; RawButton holds their number.
        out.Button = ButtonNone;
        break;
    }
  }
  dispatch(std::move(out));
}

void x11Window::onCrossing(const xcb_enter_notify_event_t& e, bool enter) {
  Event out;
  out.Kind = enter ? EventPointerEnter : EventPointerLeave;
  out.X = e.event_x;
  out.Y = e.event_y;
  out.Buttons = x11Buttons(e.state);
  out.Mods = x11Modifiers(e.state);
  out.RawState = e.state;
  dispatch(std::move(out));
}

void x11Window::onKey(const xcb_key_press_event_t& e, bool press) {
  const uint32_t sym = d->keymap.lookup(e.detail, e.state);
  Event out;
  out.Kind = press ? EventKeyDown : EventKeyUp;
  out.Key = keysymKey(sym);
  out.Mods = x11Modifiers(e.state);
  out.RawKey = sym;
  out.x11Keycode = e.detail;
  out.RawState = e.state;
  // While Control is held no rune is set, so Ctrl+C arrives as a key without text. Alt does not
  // suppress the rune.
  if ((e.state & xControlMask) == 0) out.Rune = keysymRune(sym);
  dispatch(std::move(out));
}

void x11Window::onExpose(const xcb_expose_event_t& e) {
  // The count tells how many expose events of the same series still follow. Acting only on the
  // last one repaints once per series.
  if (e.count != 0) return;
  // The kept frame is resent at once, without waiting for a new present. After a resize frameOK is
  // false, because the buffer still has the old row layout and can't be read with the new width.
  if (frameOK) (void)put(id, 0, height);
  Event out;
  out.Kind = EventExpose;
  dispatch(std::move(out));
}

void x11Window::onFocus(const xcb_focus_in_event_t& e, bool in) {
  // Other modes come from keyboard grabs starting or ending, and the inferior detail means focus
  // moved between this window and its own child. Neither is a real change of focus for the window.
  if (e.mode != kNotifyNormal || e.detail == kNotifyInferior) return;
  // The pointer detail means focus follows from where the pointer is, not from focus being set
  // here. Such gains are dropped, and so are all gains while input is 0. The matching loss is
  // dropped only when input is nonzero, so a window without input still reports it.
  if (in && (input == 0 || e.detail == kNotifyPointer)) return;
  if (!in && e.detail == kNotifyPointer && input != 0) return;
  Event out;
  out.Kind = in ? EventFocusIn : EventFocusOut;
  dispatch(std::move(out));
}

void x11Window::onUnmap() {
  Event out;
  out.Kind = EventFocusOut;
  dispatch(std::move(out));
}

void x11Window::onDestroy() {
  // The state is updated before the handler runs, so calls it makes, such as present, return
  // ErrParentGone instead of sending requests for a destroyed id.
  dead = true;
  d->windows.erase(id);
  Event out;
  out.Kind = EventDestroyed;
  dispatch(std::move(out));
}

void x11Window::embedMessage(const xcb_client_message_event_t& e) {
  // An atom that could not be interned is stored as 0, so without the zero test a message of type
  // 0 would match it.
  if (e.type == 0 || e.type != d->atoms.embed || e.format != 32) return;
  Event out;
  switch (e.data.data32[1]) {
    case kXEmbedEmbeddedNotify:
      // For this message the fourth word carries the embedder's window id. Nothing is dispatched.
      embedder = e.data.data32[3];
      return;
    case kXEmbedWindowDeactivate:
    case kXEmbedFocusOut:
      out.Kind = EventFocusOut;
      break;
    case kXEmbedFocusIn:
      if (input == 0) return;
      out.Kind = EventFocusIn;
      break;
    default:
      return;
  }
  dispatch(std::move(out));
}

// Every request gets an answer, because the requestor waits for one. An answer whose property
// stays XCB_NONE means refusal, which is the result for empty text, another selection or an
// unsupported target.
void x11Window::supplyClipboard(const xcb_selection_request_event_t& e) {
  xcb_selection_notify_event_t answer{};
  answer.response_type = XCB_SELECTION_NOTIFY;
  answer.time = e.time;
  answer.requestor = e.requestor;
  answer.selection = e.selection;
  answer.target = e.target;
  answer.property = XCB_NONE;
  // Older clients may leave the property unset; by convention the target atom then names the
  // property to write.
  const uint32_t property = e.property != XCB_NONE ? e.property : e.target;
  const auto& a = d->atoms;
  if (!copied.empty() && a.clipboard != 0 && e.selection == a.clipboard) {
    bool written = true;
    if (a.targets != 0 && e.target == a.targets) {
      // The list names the targets the branches here can serve. Its length is passed as 3, so a
      // new entry needs both that count and a branch of its own.
      const uint32_t list[] = {a.targets, a.utf8, XCB_ATOM_STRING};
      xcb_change_property(x(), XCB_PROP_MODE_REPLACE, e.requestor, property, XCB_ATOM_ATOM, 32, 3,
                          list);
    } else if (a.utf8 != 0 && e.target == a.utf8) {
      xcb_change_property(x(), XCB_PROP_MODE_REPLACE, e.requestor, property, a.utf8, 8,
                          copied.size(), copied.data());
    } else if (e.target == XCB_ATOM_STRING) {
      const std::string latin1 = latin1Bytes(copied);
      xcb_change_property(x(), XCB_PROP_MODE_REPLACE, e.requestor, property, XCB_ATOM_STRING, 8,
                          latin1.size(), latin1.data());
    } else {
      written = false;
    }
    if (written) answer.property = property;
  }
  // The data was written to the property first, because the requestor reads it as soon as this
  // event arrives.
  xcb_send_event(x(), 0, e.requestor, 0, reinterpret_cast<const char*>(&answer));
  d->conn->Flush();
}

void x11Window::receiveClipboard(const xcb_selection_notify_event_t& e) {
  const auto& a = d->atoms;
  // A pasteTarget of 0 means no paste is pending. Comparing the target also rejects a late UTF-8
  // answer after the switch to Latin-1.
  if (pasteTarget == 0 || e.selection != a.clipboard || e.target != pasteTarget) return;
  // The owner refused UTF-8. Changing pasteTarget keeps this branch from running again, so a
  // second refusal goes on to report a clipboard event without Ok.
  if (e.property == XCB_NONE && pasteTarget == a.utf8) {
    // Fall back once to Latin-1 text.
    pasteTarget = XCB_ATOM_STRING;
    xcb_convert_selection(x(), pasteRequestor, a.clipboard, XCB_ATOM_STRING, a.paste,
                          XCB_CURRENT_TIME);
    d->conn->Flush();
    return;
  }
  Event out;
  out.Kind = EventClipboard;
  if (a.paste != 0 && e.property == a.paste) {
    // The length is counted in four-byte units, hence the division. The 1 asks the server to
    // delete the property once it has been read completely.
    auto r = d->conn->Await(xcb_get_property_reply,
                            xcb_get_property(x(), 1, pasteRequestor, a.paste,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, maxClipboardBytes / 4));
    // Text over the limit leaves bytes_after above 0 and is rejected whole rather than cut. An
    // incremental transfer has a type other than the target and is rejected too.
    if (r && (*r)->type == e.target && (*r)->format == 8 && (*r)->bytes_after == 0) {
      const auto* bytes = static_cast<const char*>(xcb_get_property_value(r->get()));
      const std::string_view value(bytes, xcb_get_property_value_length(r->get()));
      out.Text = e.target == XCB_ATOM_STRING ? latin1String(value) : std::string(value);
      out.Ok = true;
    }
  }
  if (pasteRequestor != 0) xcb_destroy_window(x(), pasteRequestor);
  d->conn->Flush();
  // The paste is cleared before dispatch, so the handler can start another one;
  // requestClipboardText does nothing while pasteTarget is set.
  pasteRequestor = 0;
  pasteTarget = 0;
  dispatch(std::move(out));
}

}  // namespace ui::native
