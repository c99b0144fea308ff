/*
 * Creates a child window inside a given X11 parent, paints frames into it, and handles its
 * capture, clipboard and teardown. openChild reads the parent's visual and pixel format first,
 * because present needs them to convert an image into the kept frame buffer, which put then sends
 * in bands of rows. Passive windows select no events, check their requests and show the frame as a
 * background pixmap, whereas active ones draw directly with unchecked requests. Once dead is set,
 * painting, resizing and clipboard calls return ErrParentGone.
 */
#include "pkg/ui/native/x11_window.h"

#include <algorithm>
#include <array>

namespace ui::native {

namespace {

const errs::Error ErrNotInputOutput = errs::New("native: X11 parent is not an InputOutput window");
const errs::Error ErrNoScreen = errs::New("native: X11 parent's screen not found");
const errs::Error ErrNoVisual = errs::New("native: X11 parent visual not found");
const errs::Error ErrNotTrueColor = errs::New("native: X11 visual is not TrueColor");
const errs::Error ErrNoFormat = errs::New("native: X11 depth has no pixmap format");
const errs::Error ErrRowTooLong = errs::New("native: X11 frame row exceeds request size");

constexpr uint8_t kTrueColor = 4;
constexpr uint32_t kAtomWMName = 39;
constexpr uint32_t kXEmbedMapped = 1;

// The visual `id` among the screen's visuals of `depth`; none when absent.
const x11::VisualInfo* findVisual(const x11::ScreenInfo& screen, uint32_t id, uint8_t depth) {
  const x11::VisualInfo* found = nullptr;
  for (const x11::DepthInfo& di : screen.depths) {
    if (di.depth != depth) continue;
    for (const x11::VisualInfo& v : di.visuals) {
      if (v.id == id) found = &v;
    }
  }
  return found;
}

}  // namespace

// Splits rows y0 up to y1 into (first row, row count) pairs that each fit one request. Despite its
// name, maxRows is a byte budget: with 1000, a stride of 300 and rows 2 to 9, per is 3 and the
// result is (2,3), (5,3), (8,1). At least one row is taken per step so that the loop advances, and
// an empty range gives no bands.
std::vector<std::pair<int, int>> bands(int maxRows, size_t stride, int y0, int y1) {
  const int per =
      stride == 0 ? 1 : std::max<int>(1, static_cast<int>(maxRows / static_cast<int64_t>(stride)));
  std::vector<std::pair<int, int>> out;
  for (int y = y0; y < y1; y += per) out.emplace_back(y, std::min(per, y1 - y));
  return out;
}

errs::Error x11Display::loadKeymap() {
  const x11::Setup& s = conn->setup();
  // Both ends of the keycode range are included, so 8 to 255 makes 248 codes.
  const int count = s.maxKeycode - s.minKeycode + 1;
  auto km = conn->Await(xcb_get_keyboard_mapping_reply,
                        xcb_get_keyboard_mapping(conn->X(), s.minKeycode, count));
  if (!km) return km.error();
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(km->get());
  // The old map is replaced only after the new symbols have arrived, so a failed first request
  // leaves it untouched.
  keymap = x11Keymap{};
  keymap.minKeycode = s.minKeycode;
  keymap.perCode = (*km)->keysyms_per_keycode;
  keymap.syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(km->get()));

  auto mm = conn->Await(xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(conn->X()));
  if (!mm) return mm.error();
  const int per = (*mm)->keycodes_per_modifier;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mm->get());
  std::array<std::vector<uint8_t>, 8> rows;
  // The reply holds eight modifier rows of equal length, one after another. With per = 2, row 2 is
  // codes 4 and 5.
  for (int r = 0; r < 8; r++) rows[r].assign(codes + r * per, codes + (r + 1) * per);
  keymap.setModifiers(rows);
  return {};
}

void x11Display::internAtoms() {
  static constexpr std::string_view names[] = {
      "_XEMBED", "_XEMBED_INFO", "CLIPBOARD", "UTF8_STRING", "TARGETS", "ZELMOR_NATIVE_PASTE"};
  // The slots must stay in the same order as the names, since they are paired by index.
  uint32_t* slots[] = {&atoms.embed, &atoms.embedInfo, &atoms.clipboard,
                       &atoms.utf8,  &atoms.targets,   &atoms.paste};
  xcb_intern_atom_cookie_t cookies[6];
  for (int i = 0; i < 6; i++) {
    // All requests go out before the first reply is awaited, which costs about one round trip
    // instead of six.
    cookies[i] = xcb_intern_atom(conn->X(), 0, names[i].size(), names[i].data());
  }
  for (int i = 0; i < 6; i++) {
    auto r = conn->Await(xcb_intern_atom_reply, cookies[i]);
    *slots[i] = r ? (*r)->atom : 0;
  }
  // This atom is predefined by the protocol, so it needs no request.
  atoms.wmName = kAtomWMName;
}

// Throws away events that are already queued, without reading more from the connection. Passive
// windows call it after their round trips because pump never empties the queue for them.
void x11Display::drain() {
  if (!conn->Ok()) return;
  while (x11::Ptr<xcb_generic_event_t> ev{xcb_poll_for_queued_event(conn->X())}) {
  }
}

// Uses passive, popup and input, so these must be set before the window is created or its mask is
// changed.
uint32_t x11Window::eventMask() const {
  if (passive) return 0;
  if (popup) return x11PopupEvents;
  return input != 0 ? (x11BaseEvents | x11InputEvents) : x11BaseEvents;
}

// The reply's content doesn't matter. The server handles a client's requests in order, so once it
// arrives, all earlier requests have been processed.
void x11Window::sync() {
  (void)d->conn->Await(xcb_get_input_focus_reply, xcb_get_input_focus(x()));
}

errs::Error x11Window::openChild(uint32_t parent, const Options& options) {
  x11::Conn& c = *d->conn;
  const x11::Setup& setup = c.setup();
  auto attrs = c.Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(c.X(), parent));
  if (!attrs) return ErrParentGone;
  auto geom = c.Await(xcb_get_geometry_reply, xcb_get_geometry(c.X(), parent));
  if (!geom) return ErrParentGone;
  if ((*attrs)->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) return ErrNotInputOutput;

  // The parent's root window identifies its screen, which may not be the first one.
  const auto screen =
      std::find_if(setup.screens.begin(), setup.screens.end(),
                   [&](const x11::ScreenInfo& s) { return s.root == (*geom)->root; });
  if (screen == setup.screens.end()) return ErrNoScreen;
  d->screen = *screen;

  const uint32_t visualID = (*attrs)->visual;
  const uint8_t depth = (*geom)->depth;
  const x11::VisualInfo* found = findVisual(d->screen, visualID, depth);
  if (!found) return ErrNoVisual;
  if (found->visualClass != kTrueColor) return ErrNotTrueColor;
  // Starting from an empty value lets the BitsPerPixel test below detect that no pixmap format
  // matched the depth.
  d->visual = pixfmt::Visual{};
  d->visual.Depth = depth;
  d->visual.MSBFirst = setup.imageByteOrder == 1;
  d->visual.Red = found->red;
  d->visual.Green = found->green;
  d->visual.Bl = found->blue;
  d->visualID = visualID;
  d->depth = depth;
  for (const x11::PixmapFormat& f : setup.formats) {
    if (f.depth == depth) {
      d->visual.BitsPerPixel = f.bitsPerPixel;
      d->visual.ScanlinePad = f.scanlinePad;
    }
  }
  if (d->visual.BitsPerPixel == 0) return ErrNoFormat;
  d->colormap = (*attrs)->colormap;
  // The request limit is counted in four-byte units, and 24 bytes go to the fixed part of a
  // put-image request. A limit of 65535 leaves 262116 bytes for pixels.
  d->maxRows = static_cast<int>(setup.maxRequestLength) * 4 - 24;

  passive = options.X11Passive;
  input = options.Input;
  // A passive window receives no key events, so it needs no keymap.
  if (!passive) {
    if (auto e = d->loadKeymap()) return e;
  }
  d->internAtoms();

  auto newID = c.NewID();
  if (!newID) return newID.error();
  id = *newID;

  // The server reads these values in ascending order of the mask bits, so their order here must
  // not change.
  const uint32_t values[] = {0, 0, eventMask()};  // back pixel, border pixel, event mask
  if (c.Check(xcb_create_window_checked(
          c.X(), XCB_COPY_FROM_PARENT, id, parent, 0, 0, static_cast<uint16_t>(options.Size.Width),
          static_cast<uint16_t>(options.Size.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK,
          values))) {
    return ErrParentGone;
  }
  // Registered only once creation has succeeded; from here on handle can route events to this
  // window.
  d->windows[id] = this;

  if (!options.Title.empty()) {
    if (auto e = setProperty(d->atoms.wmName, XCB_ATOM_STRING, 8, options.Title.size(),
                             options.Title.data())) {
      return e;
    }
  }
  // The two words are the XEmbed version, 0, and the flags, which tell the embedder that the
  // window wants to be mapped.
  const uint32_t info[] = {0, kXEmbedMapped};
  if (auto e = setProperty(d->atoms.embedInfo, d->atoms.embedInfo, 32, 2, info)) return e;
  if (auto e = makeGC()) return e;

  width = options.Size.Width;
  height = options.Size.Height;
  // A passive window stays unmapped until presentBackground has a frame to show.
  if (!passive) {
    xcb_map_window(c.X(), id);
    c.Flush();
  }
  return {};
}

errs::Error x11Window::setProperty(uint32_t property, uint32_t type, uint8_t format, uint32_t count,
                                   const void* data) {
  // An active window doesn't wait for the result, so success here only means that the request was
  // queued.
  if (!passive) {
    xcb_change_property(x(), XCB_PROP_MODE_REPLACE, id, property, type, format, count, data);
    return {};
  }
  return childError(d->conn->Check(xcb_change_property_checked(
      x(), XCB_PROP_MODE_REPLACE, id, property, type, format, count, data)));
}

errs::Error x11Window::makeGC() {
  auto newID = d->conn->NewID();
  errs::Error e = newID ? errs::Error{} : newID.error();
  if (!e) {
    gc = *newID;
    // Turns off graphics exposures, so copies made with this context don't add events to the
    // queue.
    const uint32_t values[] = {0};
    e = d->conn->Check(xcb_create_gc_checked(x(), gc, id, XCB_GC_GRAPHICS_EXPOSURES, values));
  }
  if (!e) return {};
  // On an active window a failure closes the window and its connection; a passive one only reports
  // the error.
  if (passive) return childError(e);
  close();
  return e;
}

// An error naming the window or drawable means the child no longer exists. It is remembered in
// dead, so later calls fail early without asking the server.
errs::Error x11Window::childError(errs::Error e) {
  if (x11::IsWindowOrDrawable(e)) {
    dead = true;
    return ErrParentGone;
  }
  return e;
}

errs::Error x11Window::present(const Image& image, Rect r) {
  if (dead) return ErrParentGone;
  const size_t stride = d->visual.Stride(width);
  // A single row must fit one request, or the connection would be cut.
  if (static_cast<size_t>(std::max(d->maxRows, 0)) < stride) return ErrRowTooLong;
  const size_t size = stride * static_cast<size_t>(height);
  // A buffer of a new size starts zeroed and counts as invalid, which forces a full conversion
  // below.
  if (frame.size() != size) {
    frame.assign(size, 0);
    frameOK = false;
  }
  int y0 = 0, y1 = height;
  // Only the changed rows are converted if the image fits the window exactly and the rest of the
  // buffer is still valid. With bounds starting at Y 10, a rectangle from 14 to 20 becomes rows 4
  // to 10. The columns of r are not used: whole rows are sent.
  if (image.Bounds.Dx() == width && image.Bounds.Dy() == height && r != image.Bounds && frameOK) {
    y0 = r.Y0 - image.Bounds.Y0;
    y1 = r.Y1 - image.Bounds.Y0;
  }
  if (auto e = d->visual.Convert(frame, image, width, height, y0, y1)) return e;
  if (passive) {
    // The new pixmap starts without content, so the whole frame is sent even when only some rows
    // were converted.
    const errs::Error e = presentBackground();
    frameOK = !e;
    d->drain();
    return e;
  }
  frameOK = true;
  return put(id, y0, y1);
}

errs::Error x11Window::put(uint32_t drawable, int y0, int y1) {
  const size_t stride = d->visual.Stride(width);
  std::vector<xcb_void_cookie_t> cookies;
  for (const auto& [y, rows] : bands(d->maxRows, stride, y0, y1)) {
    const uint8_t* data = frame.data() + static_cast<size_t>(y) * stride;
    const uint32_t length = static_cast<uint32_t>(stride * rows);
    if (passive) {
      // Cookies are collected and checked after the last band, so the bands don't each wait for a
      // round trip.
      cookies.push_back(xcb_put_image_checked(x(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, width,
                                              rows, 0, y, 0, d->depth, length, data));
    } else {
      xcb_put_image(x(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, width, rows, 0, y, 0, d->depth,
                    length, data);
    }
  }
  if (!passive) {
    d->conn->Flush();
    return {};
  }
  errs::Error first;
  for (xcb_void_cookie_t c : cookies) {
    // The loop continues after a failure so that every cookie's result is collected, but only the
    // first error is returned.
    errs::Error e = d->conn->Check(c);
    if (!first) first = e;
  }
  return first;
}

errs::Error x11Window::presentBackground() {
  x11::Conn& c = *d->conn;
  auto pixmap = c.NewID();
  if (!pixmap) return pixmap.error();
  if (auto e = childError(
          c.Check(xcb_create_pixmap_checked(x(), d->depth, *pixmap, id, width, height)))) {
    return e;
  }
  errs::Error e = childError(put(*pixmap, 0, height));
  // With the frame as its background, the server can repaint the window by itself, which matters
  // because a passive window gets no expose events. The server keeps the pixmap as long as the
  // window uses it, so its id can be freed at the end, and that happens after a failure too.
  const uint32_t background[] = {*pixmap};
  if (!e)
    e = childError(
        c.Check(xcb_change_window_attributes_checked(x(), id, XCB_CW_BACK_PIXMAP, background)));
  const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  // resize sends nothing for a passive window, so its new size is applied here, together with a
  // frame that matches it.
  if (!e) e = childError(c.Check(xcb_configure_window_checked(x(), id, x11SizeMask, size)));
  if (!e) e = childError(c.Check(xcb_map_window_checked(x(), id)));
  // Zero width and height extend the area to the window's edges, so all of it is redrawn from the
  // new background.
  if (!e) e = childError(c.Check(xcb_clear_area_checked(x(), 0, id, 0, 0, 0, 0)));
  (void)c.Check(xcb_free_pixmap_checked(x(), *pixmap));
  return e;
}

errs::Error x11Window::resize(Size size) {
  if (dead) return ErrParentGone;
  if (passive) {
    // A passive window handles no destroy event, so this query is how a vanished window is
    // noticed, even if the size is unchanged.
    auto a = d->conn->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(x(), id));
    d->drain();
    if (!a) {
      if (x11::IsWindowOrDrawable(a.error())) {
        dead = true;
        return ErrParentGone;
      }
      return a.error();
    }
  }
  if (size.Width == width && size.Height == height) return {};
  width = size.Width;
  height = size.Height;
  // The buffer still has the old row length; until the next present, onExpose must not send it.
  frameOK = false;
  if (!passive) {
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(x(), id, x11SizeMask, values);
    d->conn->Flush();
  }
  return {};
}

void x11Window::setInput(InputMask mask) {
  if (passive) return;
  // The mask is stored even for a dead window, and the focus handlers read it as well as
  // eventMask. A popup's event mask doesn't depend on it.
  input = mask;
  if (dead) return;
  const uint32_t values[] = {eventMask()};
  xcb_change_window_attributes(x(), id, XCB_CW_EVENT_MASK, values);
  d->conn->Flush();
}

bool x11Window::capture() {
  if (passive) return false;
  // The grab reports only releases and motion with a button held. The server can refuse it, for
  // instance when another client holds the pointer, so the status must be checked as well as the
  // reply.
  auto r = d->conn->Await(
      xcb_grab_pointer_reply,
      xcb_grab_pointer(x(), 0, id, XCB_EVENT_MASK_BUTTON_MOTION | XCB_EVENT_MASK_BUTTON_RELEASE,
                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                       XCB_CURRENT_TIME));
  return r && (*r)->status == XCB_GRAB_STATUS_SUCCESS;
}

void x11Window::releaseCapture() {
  xcb_ungrab_pointer(x(), XCB_CURRENT_TIME);
  d->conn->Flush();
}

std::pair<Modifiers, uint32_t> x11Window::modifiers() {
  auto r = d->conn->Await(xcb_query_pointer_reply, xcb_query_pointer(x(), id));
  // A failed query looks the same as no modifiers and no buttons held.
  if (!r) return {0, 0};
  return {x11Modifiers((*r)->mask), (*r)->mask};
}

bool x11Window::alive() {
  if (dead) return false;
  auto r = d->conn->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(x(), id));
  // Replies may bring events along, and nothing else would remove them for a passive window.
  if (passive) d->drain();
  return r.has_value();
}

errs::Error x11Window::setClipboardText(std::string text) {
  if (dead) return ErrParentGone;
  // X keeps only the owner of a selection, not its text. The copy must stay here so that
  // supplyClipboard can serve it on request.
  copied = std::move(text);
  xcb_set_selection_owner(x(), id, d->atoms.clipboard, XCB_CURRENT_TIME);
  d->conn->Flush();
  return {};
}

errs::Error x11Window::requestClipboardText() {
  if (dead) return ErrParentGone;
  // The call still reports success; the pending paste will deliver its own clipboard event.
  if (pasteTarget != 0) return {};  // one paste at a time
  auto requestor = d->conn->NewID();
  if (!requestor) return requestor.error();
  // The requestor is a separate, never mapped window. Its id lets handle match the answer to this
  // paste, and receiveClipboard destroys it when the paste ends.
  xcb_create_window(x(), 0, *requestor, d->screen.root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  pasteRequestor = *requestor;
  pasteTarget = d->atoms.utf8;
  xcb_convert_selection(x(), pasteRequestor, d->atoms.clipboard, pasteTarget, d->atoms.paste,
                        XCB_CURRENT_TIME);
  d->conn->Flush();
  return {};
}

void x11Window::close() {
  // A popup shares its connection with other windows, so it gives back the grabs and its window
  // but leaves the connection open.
  if (popup) {
    xcb_ungrab_keyboard(x(), XCB_CURRENT_TIME);
    xcb_ungrab_pointer(x(), XCB_CURRENT_TIME);
    xcb_destroy_window(x(), id);
    d->windows.erase(id);
    sync();
    return;
  }
  // Popups must go first, because their own close still sends requests on the connection that is
  // closed at the end.
  for (x11Window* p : popups) {
    if (!p->w->closed_) p->w->Close();
  }
  popups.clear();
  // A dead window has already been destroyed, so a second destroy request would only cause an
  // error.
  if (!dead && d->conn->Ok()) {
    if (passive) {
      (void)d->conn->Check(xcb_destroy_window_checked(x(), id));
    } else {
      xcb_destroy_window(x(), id);
      sync();  // the request reaches the server before the connection ends
    }
  }
  dead = true;
  d->windows.erase(id);
  d->conn->Close();
}

}  // namespace ui::native
