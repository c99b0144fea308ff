/*
 * Acts as a second X client beside the code under test, over one connection that each Host owns.
 * Requests with a reply go through Await, and their results are copied out of the reply. Most
 * requests without a reply are followed by Sync, so their effect on the server is in place when
 * the method returns. PollUntil serves what has no single reply to wait for: a window becoming
 * viewable, or an event arriving.
 */
#include "pkg/ui/native/internal/xvfbtest/host.h"

#include <xcb/xtest.h>

#include <cstring>
#include <thread>

namespace ui::native::xvfbtest {

// Reads the bytes as 32-bit words in this machine's byte order and drops an incomplete tail: 10
// bytes give 2 words.
std::vector<uint32_t> Property::Words() const {
  std::vector<uint32_t> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// The step runs before the clock is checked, so it is tried at least once even with a zero
// timeout. A step that blocks is not interrupted.
bool PollUntil(const std::function<bool()>& step, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (step()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

errs::Result<std::unique_ptr<Host>> Host::Connect(const std::string& display) {
  auto c = x11::Conn::Connect(display);
  if (!c) return errs::Fail(c.error());
  auto h = std::make_unique<Host>();
  h->conn_ = std::move(*c);
  return h;
}

uint32_t Host::Root() const { return conn_->setup().screens.at(0).root; }
uint8_t Host::RootDepth() const { return conn_->setup().screens.at(0).rootDepth; }

// The server handles one client's requests in order, so this reply can only follow everything sent
// earlier. The request takes no arguments and changes nothing. Its result is dropped, so a broken
// connection is not reported here.
void Host::Sync() {
  (void)conn_->Await(xcb_get_input_focus_reply, xcb_get_input_focus(conn_->X()));
}

uint32_t Host::CreateParent(int width, int height, int x, int y) {
  const uint32_t id = *conn_->NewID();
  // Values must follow the order of their mask bits, lowest first: back pixel, then event mask.
  const uint32_t values[] = {0x00808080, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(conn_->X(), XCB_COPY_FROM_PARENT, id, Root(), x, y, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_map_window(conn_->X(), id);
  // Mapping has no reply, so the window's state is asked for repeatedly; a failed query counts as
  // not yet viewable.
  PollUntil([&] {
    auto a = GetAttributes(id);
    return a && a->mapState == XCB_MAP_STATE_VIEWABLE;
  });
  return id;
}

uint32_t Host::CreateInputOnly(int width, int height) {
  const uint32_t id = *conn_->NewID();
  // The protocol demands depth 0 and border width 0 for an InputOnly window. It is left unmapped.
  xcb_create_window(conn_->X(), 0, id, Root(), 0, 0, width, height, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  Sync();
  return id;
}

void Host::Destroy(uint32_t window) {
  xcb_destroy_window(conn_->X(), window);
  Sync();
}

uint32_t Host::Atom(const std::string& name) {
  // The 0 turns off only-if-exists, so an unknown name is created. A failed request gives 0, which
  // is no valid atom.
  auto r = conn_->Await(xcb_intern_atom_reply,
                        xcb_intern_atom(conn_->X(), 0, name.size(), name.c_str()));
  return r ? (*r)->atom : 0;
}

std::vector<uint32_t> Host::Children(uint32_t window) {
  auto r = conn_->Await(xcb_query_tree_reply, xcb_query_tree(conn_->X(), window));
  if (!r) return {};
  const xcb_window_t* c = xcb_query_tree_children(r->get());
  // Copied because the array lies inside the reply. The protocol lists children from bottom to top
  // of the stack.
  return std::vector<uint32_t>(c, c + xcb_query_tree_children_length(r->get()));
}

// The length counts 32-bit units, so up to 4 MiB are read. A property that does not exist is no
// error: it comes back with type 0, format 0 and no bytes. With `remove`, the server deletes the
// property only if this read reached its end.
errs::Result<Property> Host::GetProperty(uint32_t window, uint32_t property, bool remove) {
  auto r =
      conn_->Await(xcb_get_property_reply, xcb_get_property(conn_->X(), remove, window, property,
                                                            XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20));
  if (!r) return errs::Fail(r.error());
  Property p{(*r)->type, (*r)->format, {}};
  const auto* v = static_cast<const uint8_t*>(xcb_get_property_value(r->get()));
  p.bytes.assign(v, v + xcb_get_property_value_length(r->get()));
  return p;
}

errs::Result<Attributes> Host::GetAttributes(uint32_t window) {
  auto r =
      conn_->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(conn_->X(), window));
  if (!r) return errs::Fail(r.error());
  return Attributes{(*r)->all_event_masks, (*r)->your_event_mask, (*r)->map_state,
                    static_cast<uint8_t>((*r)->_class)};
}

std::pair<int, int> Host::GetSize(uint32_t window) {
  auto r = conn_->Await(xcb_get_geometry_reply, xcb_get_geometry(conn_->X(), window));
  return r ? std::pair<int, int>{(*r)->width, (*r)->height} : std::pair<int, int>{0, 0};
}

errs::Result<std::vector<uint8_t>> Host::GetImage(uint32_t window, int x, int y, int width,
                                                  int height) {
  // The plane mask has all bits set, so no part of a pixel is masked out. The server refuses a
  // window that is not viewable.
  auto r = conn_->Await(xcb_get_image_reply, xcb_get_image(conn_->X(), XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                           window, x, y, width, height, ~0u));
  if (!r) return errs::Fail(r.error());
  const uint8_t* d = xcb_get_image_data(r->get());
  return std::vector<uint8_t>(d, d + xcb_get_image_data_length(r->get()));
}

void Host::ClearArea(uint32_t window, bool exposures) {
  // A width and height of 0 reach to the far edges, so from (0, 0) the whole window is cleared.
  xcb_clear_area(conn_->X(), exposures, window, 0, 0, 0, 0);
  Sync();
}

uint8_t Host::Keycode(uint32_t keysym) {
  const x11::Setup& s = conn_->setup();
  // Both ends count: keycodes 8 to 255 make 248 rows.
  const int count = s.maxKeycode - s.minKeycode + 1;
  auto r = conn_->Await(xcb_get_keyboard_mapping_reply,
                        xcb_get_keyboard_mapping(conn_->X(), s.minKeycode, count));
  if (!r) return 0;
  const int per = (*r)->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r->get());
  for (int k = 0; k < count; k++) {
    // Column 0 of each row is the unshifted keysym. With 7 columns and a minimum of 8, k = 30
    // reads index 210 and stands for keycode 38.
    if (syms[k * per] == keysym) return static_cast<uint8_t>(s.minKeycode + k);
  }
  return 0;
}

void Host::Motion(int x, int y) {
  xcb_test_fake_input(conn_->X(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), x, y, 0);
  Sync();
}

void Host::Button(uint8_t button, bool press) {
  // The coordinates play no part in a button event: it happens where the pointer is, so call
  // Motion first.
  xcb_test_fake_input(conn_->X(), press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button,
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void Host::Key(uint8_t keycode, bool press) {
  // Key events go where the input focus is, so set it with Focus beforehand.
  xcb_test_fake_input(conn_->X(), press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode,
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void Host::Focus(uint32_t window) {
  // The second argument says where focus goes if the window stops being viewable. The window must
  // be viewable when this is called.
  xcb_set_input_focus(conn_->X(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  Sync();
}

void Host::SendEvent(uint32_t window, uint32_t mask, const void* event) {
  // xcb reads 32 bytes from `event` whatever its type, so a shorter record must be padded.
  xcb_send_event(conn_->X(), 0, window, mask, static_cast<const char*>(event));
  Sync();
}

void Host::SendXEmbed(uint32_t window, uint32_t message, uint32_t detail, uint32_t data1) {
  // Zeroed first, so the last data word, which is not set below, goes out as 0.
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = window;
  ev.type = Atom("_XEMBED");
  ev.data.data32[0] = XCB_CURRENT_TIME;
  ev.data.data32[1] = message;
  ev.data.data32[2] = detail;
  ev.data.data32[3] = data1;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  xcb_send_event(conn_->X(), 0, window, 0, reinterpret_cast<const char*>(&ev));
  Sync();
}

// Events that do not match, and errors, are taken off the queue and lost. Wait for several events
// in the order they arrive, or accept them all in one `want`. The result is null on timeout.
x11::Ptr<xcb_generic_event_t> Host::WaitEvent(
    const std::function<bool(const xcb_generic_event_t&)>& want,
    std::chrono::milliseconds timeout) {
  x11::Ptr<xcb_generic_event_t> found;
  PollUntil(
      [&] {
        while (auto item = conn_->Poll()) {
          if (item->event && !item->error && want(*item->event)) {
            found = std::move(item->event);
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

}  // namespace ui::native::xvfbtest
