/*
 * Drives native windows against a live X server, where a second connection, the host, plays the
 * embedding application: it creates parents, injects input, trades selections and reads pixels
 * back. Most tests open a child through OpenEditor, act on one side and poll on the other, because
 * the server keeps no fixed order between two connections. Event tests drain the queue and clear
 * the record before they act, so what they count afterwards comes from that action. The row bands,
 * the Latin-1 helpers and the argument checks are tested without opening a window.
 */
#include "pkg/ui/native/window.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <cstring>

#include "pkg/ui/native/internal/x11/conn.h"
#include "pkg/ui/native/window_fixture.h"
#include "pkg/ui/native/x11_window.h"

namespace ui::native {
namespace {

using testing::ImageOf;
using testing::OpenChild;
using testing::Opened;
using testing::Pattern;
using xvfbtest::Host;
using xvfbtest::PollUntil;

// At four bytes a pixel one row takes 1376 bytes, the stride used in the band cases below.
constexpr Size kEditor{344, 296};

// Whether a depth-24 readback (B, G, R, pad) shows an RGBA frame.
bool Shows(const std::vector<uint8_t>& got, const std::vector<uint8_t>& rgba) {
  // A failed read gives an empty vector, which has to count as a mismatch here before the loop
  // indexes both buffers by the same offsets.
  if (got.size() != rgba.size()) return false;
  for (size_t i = 0; i < got.size(); i += 4) {
    // Red and blue trade places between the two layouts. The fourth byte is left out, since a
    // depth-24 window keeps no alpha to compare with the pattern's 128.
    if (got[i] != rgba[i + 2] || got[i + 1] != rgba[i + 1] || got[i + 2] != rgba[i]) return false;
  }
  return true;
}

void ExpectShows(const std::vector<uint8_t>& got, const std::vector<uint8_t>& rgba, int w, int h,
                 const char* what) {
  // A fatal assertion in a helper leaves only the helper; the calling test carries on after it.
  ASSERT_EQ(got.size(), static_cast<size_t>(w) * h * 4) << what;
  int bad = 0;
  // Stops after five bad pixels so that a wholly wrong frame does not flood the log. The byte
  // offset is turned back into a position: in a 344 wide frame, offset 1380 is pixel 345, reported
  // as 1,1.
  for (size_t i = 0; i < got.size() && bad < 5; i += 4) {
    if (got[i] != rgba[i + 2] || got[i + 1] != rgba[i + 1] || got[i + 2] != rgba[i]) {
      ADD_FAILURE() << what << ": pixel " << (i / 4) % w << "," << (i / 4) / w;
      bad++;
    }
  }
}

TEST(NativeBands, WholeRowsPerRequest) {
  // This comes to 262116 bytes. Each expected pair below is a first row and a row count, not a
  // first and last row.
  const int maxRows = 65535 * 4 - 24;
  using Bands = std::vector<std::pair<int, int>>;
  // 262116 / 1376 is a little over 190, so the first band takes 190 whole rows and the second the
  // remaining 106.
  EXPECT_EQ(bands(maxRows, 1376, 0, 296), (Bands{{0, 190}, {190, 106}}));
  // With rows twice as long only 95 fit: six bands cover 570 rows and the last one holds the other
  // 22.
  EXPECT_EQ(bands(maxRows, 2752, 0, 592),
            (Bands{{0, 95}, {95, 95}, {190, 95}, {285, 95}, {380, 95}, {475, 95}, {570, 22}}));
  // The end row is exclusive, so 10 to 20 is ten rows.
  EXPECT_EQ(bands(maxRows, 1376, 10, 20), (Bands{{10, 10}}));
  // A row longer than the limit still goes out alone; a count of zero would never get to the end
  // of the frame.
  EXPECT_EQ(bands(100, 1376, 0, 2), (Bands{{0, 1}, {1, 1}}));
  EXPECT_TRUE(bands(maxRows, 1376, 5, 5).empty());
}

TEST(NativeClipboardText, Latin1BothWays) {
  // U+00EF fits in one Latin-1 byte, while U+20AC lies above U+00FF and becomes a single '?' for
  // its three bytes.
  EXPECT_EQ(latin1Bytes("a\xC3\xAF\xE2\x82\xAC"), "a\xEF?");  // U+00EF, U+20AC
  EXPECT_EQ(latin1Bytes("\xFF\xC3"), "??");                   // bad bytes, one '?' each
  // The same character cut short is no longer one character but two bad bytes, hence two marks.
  EXPECT_EQ(latin1Bytes("\xE2\x82"), "??");
  EXPECT_EQ(latin1String("a\xEF"), "a\xC3\xAF");
}

TEST(NativeOpen, RefusesBadArgumentsBeforeConnecting) {
  const char* old = getenv("DISPLAY");
  // Copied because the pointer from getenv may no longer be valid once the environment is changed.
  const std::string saved = old ? old : "";
  // With no display to connect to, an attempt to connect shows up as ErrNoDisplay. Only the last
  // case, whose arguments are all valid, may get that far; the others must fail with their own
  // error first.
  unsetenv("DISPLAY");
  struct Case {
    std::string_view platform;
    uintptr_t parent;
    Size size;
    errs::Error want;
  } cases[] = {
      {PlatformX11, 0, kEditor, ErrInvalidOpen},    {PlatformX11, 5, {0, 100}, ErrInvalidOpen},
      {PlatformX11, 5, {100, -1}, ErrInvalidOpen},  {"HWND", 5, kEditor, ErrUnsupported},
      {PlatformX11, 5, kEditor, x11::ErrNoDisplay},
  };
  for (const Case& c : cases) {
    auto w = Open(c.platform, c.parent, Options{c.size, "", 0, nullptr, false});
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error(), c.want) << c.want.Message();
  }
  EXPECT_EQ(ErrInvalidOpen.Message(), "native: invalid parent or size");
  EXPECT_EQ(ErrUnsupported.Message(), "native: unsupported");
  // The environment belongs to the whole process, so later tests need the display back.
  if (old) setenv("DISPLAY", saved.c_str(), 1);
}

class NativeWindow : public xvfbtest::XvfbTest {
 protected:
  // The parent sits at (100, 50) on the root window. Tests therefore write pointer positions as
  // 100 + x, 50 + y to reach the point (x, y) of the child.
  std::unique_ptr<Opened> OpenEditor(InputMask input = 0, Size size = kEditor) {
    return OpenChild(host(), size, input, 100, 50);
  }
  // Presents `pix` whole and waits until the server has drawn it.
  void Show(Window& w, const std::vector<uint8_t>& pix, int width, int height) {
    const Image img = ImageOf(pix, width, height);
    // An error value tests true when it holds an error, so ASSERT_FALSE here and below means that
    // the call succeeded.
    ASSERT_FALSE(w.PresentRect(img, img.Bounds));
    host().Sync();
  }
  // Returns an empty vector when the read fails, after recording the failure, so callers see a
  // size mismatch.
  std::vector<uint8_t> Read(uint32_t window, int w, int h) {
    auto img = host().GetImage(window, 0, 0, w, h);
    EXPECT_TRUE(img) << img.error().Message();
    return img ? *img : std::vector<uint8_t>{};
  }
  // The window's requests travel on a connection of its own, so the server
  // may handle them after this one's: read until the frame shows.
  void ExpectShowsSoon(uint32_t window, const std::vector<uint8_t>& rgba, int w, int h,
                       const char* what) {
    std::vector<uint8_t> got;
    // The assignment inside the condition keeps the last frame read. If time runs out, ExpectShows
    // then names the pixels that still differ, which the bare poll result could not.
    PollUntil([&] { return Shows(got = Read(window, w, h), rgba); });
    ExpectShows(got, rgba, w, h, what);
  }
};

TEST_F(NativeWindow, OpenFailures) {
  // An InputOnly window does exist on the server but cannot hold a child that shows pixels, so it
  // must get an error of its own and not the one for a missing parent.
  const uint32_t inputOnly = host().CreateInputOnly(10, 10);
  // The first handle fits in 32 bits, so it passes the range check in openBackend and it takes the
  // server to find that no such window exists.
  struct Case {
    uintptr_t parent;
    std::string want;
  } cases[] = {
      {0x7ffffff0, "native: parent window is gone"},
      {inputOnly, "native: X11 parent is not an InputOutput window"},
  };
  for (const Case& c : cases) {
    auto w = Open(PlatformX11, c.parent, Options{kEditor, "t", 0, nullptr, false});
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error().Message(), c.want);
  }
}

TEST_F(NativeWindow, ChildAppearsAnnouncedInsideTheParent) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  EXPECT_EQ(host().GetSize(o->child), (std::pair<int, int>{344, 296}));
  auto name = host().GetProperty(o->child, XCB_ATOM_WM_NAME);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->type, XCB_ATOM_STRING);
  EXPECT_EQ(std::string(name->bytes.begin(), name->bytes.end()), "Tessaran Editor");
  auto info = host().GetProperty(o->child, host().Atom("_XEMBED_INFO"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->type, host().Atom("_XEMBED_INFO"));
  EXPECT_EQ(info->format, 32);
  // The two words are the XEmbed protocol version, 0, and the flags, where bit 0 says that the
  // child wants to be mapped.
  EXPECT_EQ(info->Words(), (std::vector<uint32_t>{0, 1}));

  // Opened without an input mask, the child selects just the base events; SetInput then widens the
  // selection on the live window.
  EXPECT_EQ(host().GetAttributes(o->child)->allEventMasks, x11BaseEvents);
  o->window->SetInput(InputHover | InputKeyboard);
  host().Sync();
  // The mask adds up as keys, buttons, crossing and motion (0x7F), button motion (0x2000),
  // exposure (0x8000), structure (0x20000) and focus changes (0x200000).
  EXPECT_TRUE(
      PollUntil([&] { return host().GetAttributes(o->child)->allEventMasks == 0x22A07Fu; }));
  EXPECT_TRUE(o->window->Alive());
}

TEST_F(NativeWindow, SidesAreClampedNotWrapped) {
  // Cut to 16 bits, 70000 would turn into 4464, so a width of 32767 shows that the side was
  // limited and not wrapped.
  auto o = OpenEditor(0, {70000, 40});
  ASSERT_TRUE(o);
  EXPECT_EQ(host().GetSize(o->child), (std::pair<int, int>{32767, 40}));
  // Here wrapping would be even plainer: 65537 would come out as a height of 1.
  ASSERT_FALSE(o->window->Resize({50, 65537}));
  EXPECT_TRUE(PollUntil([&] {
    return host().GetSize(o->child) == std::pair<int, int>{50, 32767};
  }));
  // Too large is clamped, but zero is refused and not raised to 1.
  EXPECT_EQ(o->window->Resize({0, 10}), ErrInvalidSize);
  EXPECT_EQ(ErrInvalidSize.Message(), "native: invalid size");
}

TEST_F(NativeWindow, PresentedFrameReadsBack) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  // The pattern varies along both axes, so shifted rows or swapped channels show up as differing
  // pixels.
  const auto pix = Pattern(344, 296);
  Show(*o->window, pix, 344, 296);
  ExpectShowsSoon(o->child, pix, 344, 296, "344 x 296");
}

TEST_F(NativeWindow, WideFrameGoesInBands) {
  auto o = OpenEditor(0, {688, 592});
  ASSERT_TRUE(o);
  // A row is 2752 bytes and the frame 1629184, far more than the 262140 bytes a core X request can
  // carry, so a correct picture means that the bands were joined at the right rows.
  const auto pix = Pattern(688, 592, 3);
  Show(*o->window, pix, 688, 592);
  // Reading the parent includes the pixels of its visible child, so this also shows that the child
  // covers the parent.
  ExpectShowsSoon(o->parent, pix, 688, 592, "688 x 592");
}

TEST_F(NativeWindow, SmallerFrameIsScaledToTheWindow) {
  auto o = OpenEditor(0, {688, 592});
  ASSERT_TRUE(o);
  const auto small = Pattern(344, 296, 9);
  Show(*o->window, small, 344, 296);
  std::vector<uint8_t> want(688 * 592 * 4);
  for (int y = 0; y < 592; y++) {
    for (int x = 0; x < 688; x++) {
      // Both sides are doubled, so each source pixel fills a 2 x 2 block: (687, 591) comes from
      // (343, 295).
      std::memcpy(&want[(y * 688 + x) * 4], &small[((y / 2) * 344 + x / 2) * 4], 4);
    }
  }
  ExpectShowsSoon(o->child, want, 688, 592, "scaled");
}

TEST_F(NativeWindow, PartialPresentSendsOnlyItsRowsUntilTheSizeChanges) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  Window& w = *o->window;
  const auto first = Pattern(344, 296, 0), second = Pattern(344, 296, 50);
  Show(w, first, 344, 296);
  const Image img = ImageOf(second, 344, 296);
  // The last two values are the far corner, exclusive, so this names rows 10 to 19 although the
  // image holds a whole new frame. Only those ten rows may change on screen.
  ASSERT_FALSE(w.PresentRect(img, {0, 10, 344, 20}));
  std::vector<uint8_t> want = first;
  std::memcpy(&want[10 * 344 * 4], &second[10 * 344 * 4], 10 * 344 * 4);
  ExpectShowsSoon(o->child, want, 344, 296, "rows 10..20");

  // The same size keeps the converted frame; a new size drops it.
  ASSERT_FALSE(w.Resize(kEditor));
  const auto third = Pattern(344, 296, 99);
  ASSERT_FALSE(w.PresentRect(ImageOf(third, 344, 296), {0, 0, 344, 1}));
  // The expected frame builds on the previous step: row 0 is now from the third pattern, rows 10
  // to 19 stay from the second and the rest from the first.
  std::memcpy(want.data(), third.data(), 344 * 4);
  ExpectShowsSoon(o->child, want, 344, 296, "after same-size resize");

  // Shrinking and growing back ends at the old size, yet the kept frame is gone. The partial
  // present that follows therefore has to show the whole image, not just rows 10 to 19.
  ASSERT_FALSE(w.Resize({344, 200}));
  ASSERT_FALSE(w.Resize(kEditor));
  ASSERT_FALSE(w.PresentRect(img, {0, 10, 344, 20}));
  ExpectShowsSoon(o->child, second, 344, 296, "after a size change");
}

TEST_F(NativeWindow, ShortFrameIsRefused) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  const auto pix = Pattern(344, 296);
  // The bounds and stride ask for 1376 * 296 = 407296 bytes and the span is one pixel short of
  // that, so reading the last row would run past its end.
  const Image shortImage{
      std::span<const uint8_t>(pix).first(pix.size() - 4), 344 * 4, {0, 0, 344, 296}};
  EXPECT_EQ(o->window->PresentRect(shortImage, shortImage.Bounds), pixfmt::ErrSource);
}

TEST_F(NativeWindow, ExposeRepresentsTheFrame) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  const auto pix = Pattern(344, 296, 7);
  Show(*o->window, pix, 344, 296);
  o->Drain();
  o->events.clear();
  // The flag asks the server to send Expose for the cleared area.
  host().ClearArea(o->child, true);
  // Taken before the window is pumped, so black pixels here show that nothing is repainted until
  // Pump handles the Expose.
  const auto cleared = Read(o->child, 344, 296);
  EXPECT_EQ(cleared[0], 0);
  // This is the red byte of the last pixel. The pattern would put 94 there (343 + 7, cut to 8
  // bits), so zero cannot be left over from the frame.
  EXPECT_EQ(cleared[cleared.size() - 2], 0);
  ASSERT_TRUE(o->PumpFor(EventExpose));
  // The recording handler never presents anything, so the picture that comes back below is
  // repainted by the window itself from the frame it kept.
  EXPECT_EQ(o->Of(EventExpose).size(), 1u);
  host().Sync();
  ExpectShowsSoon(o->child, pix, 344, 296, "after expose");
}

TEST_F(NativeWindow, PointerInput) {
  auto o = OpenEditor(InputHover | InputKeyboard);
  ASSERT_TRUE(o);
  host().Sync();
  // Opening and mapping leave events of their own in the queue, which would spoil the counts
  // below.
  o->Drain();
  o->events.clear();
  host().Motion(100 + 30, 50 + 40);
  ASSERT_TRUE(o->PumpFor(EventPointerMove));
  const Event move = o->Of(EventPointerMove).back();
  EXPECT_EQ(move.X, 30);
  EXPECT_EQ(move.Y, 40);
  EXPECT_EQ(move.Buttons, 0);

  // A drag with the left button.
  o->events.clear();
  host().Button(1, true);
  host().Motion(100 + 35, 50 + 20);
  host().Button(1, false);
  ASSERT_TRUE(o->PumpFor(EventPointerUp));
  const auto down = o->Of(EventPointerDown), drag = o->Of(EventPointerMove),
             up = o->Of(EventPointerUp);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].Button, ButtonLeft);
  // X reports the button state from just before an event: the press shows no button held, while
  // the release further down still shows the left one.
  EXPECT_EQ(down[0].Buttons, 0);
  EXPECT_EQ(down[0].Clicks, 1);
  EXPECT_EQ(down[0].RawButton, 1u);
  EXPECT_EQ(down[0].X, 30);
  // The server may merge motion, so the test asks for at least one move and looks at the last.
  ASSERT_FALSE(drag.empty());
  EXPECT_EQ(drag.back().Buttons, ButtonMaskLeft);
  EXPECT_EQ(drag.back().RawState & xButton1Mask, xButton1Mask);
  EXPECT_EQ(drag.back().Y, 20);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Buttons, ButtonMaskLeft);

  // Left pressed while right is held: the state before the press.
  o->events.clear();
  host().Button(3, true);
  host().Button(1, true);
  host().Button(1, false);
  host().Button(3, false);
  // PumpFor would stop at the first release; both are needed before the presses are counted.
  ASSERT_TRUE(PollUntil([&] {
    o->window->Pump(64);
    return o->Of(EventPointerUp).size() == 2;
  }));
  const auto presses = o->Of(EventPointerDown);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].Button, ButtonRight);
  EXPECT_EQ(presses[1].Button, ButtonLeft);
  // Only the right button was down when the left one was pressed, so the left one is not in its
  // own mask.
  EXPECT_EQ(presses[1].Buttons, ButtonMaskRight);
}

TEST_F(NativeWindow, WheelAndSideButtons) {
  // No input mask is given: clicks and wheel steps have to arrive without it.
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  host().Motion(100 + 5, 50 + 5);
  o->Drain();
  o->events.clear();
  for (uint8_t b : {4, 5, 6, 7, 8, 9, 10}) host().Click(b);
  ASSERT_TRUE(PollUntil([&] {
    o->window->Pump(64);
    // Seven clicks are sent, but only buttons 8, 9 and 10 give an up event, and 10 comes last, so
    // the third one means that everything before it has arrived.
    return o->Of(EventPointerUp).size() == 3;
  }));
  const auto wheel = o->Of(EventWheel);
  ASSERT_EQ(wheel.size(), 4u);  // releases of wheel buttons give nothing
  // Buttons 4 to 7 are one wheel step each: up and right count as +1, down and left as -1.
  struct Want {
    uint32_t raw;
    double wx, wy;
  } wants[] = {{4, 0, 1}, {5, 0, -1}, {6, -1, 0}, {7, 1, 0}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(wheel[i].RawButton, wants[i].raw);
    EXPECT_EQ(wheel[i].WheelX, wants[i].wx);
    EXPECT_EQ(wheel[i].WheelY, wants[i].wy);
    EXPECT_EQ(wheel[i].Clicks, 1);
    EXPECT_EQ(wheel[i].X, 5);
  }
  const auto down = o->Of(EventPointerDown);
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[0].Button, ButtonX1);
  EXPECT_EQ(down[1].Button, ButtonX2);
  EXPECT_EQ(down[1].RawButton, 9u);
  // A button without a name of its own is still reported; RawButton is then the only way to tell
  // which one it was.
  EXPECT_EQ(down[2].Button, ButtonNone);
  EXPECT_EQ(down[2].RawButton, 10u);
}

TEST_F(NativeWindow, PumpTakesAtMostItsLimit) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  host().Motion(100 + 5, 50 + 5);
  o->Drain();
  // Confirms an empty queue, since the exact counts below depend on it.
  EXPECT_EQ(o->window->Pump(10), 0);
  o->events.clear();
  // Three clicks queue six events, a press and a release each. The limit of 1 takes the first
  // press and leaves five.
  for (int i = 0; i < 3; i++) host().Click(4);
  EXPECT_EQ(o->window->Pump(1), 1);
  EXPECT_EQ(o->events.size(), 1u);
  // Pump counts what it takes from the queue, not what it hands on: the three wheel releases are
  // in the 5 although the handler never sees them.
  EXPECT_EQ(o->window->Pump(10), 5);  // two wheel presses, three releases
  EXPECT_EQ(o->Of(EventWheel).size(), 3u);
  EXPECT_EQ(o->window->Pump(10), 0);
}

TEST_F(NativeWindow, Keys) {
  auto o = OpenEditor(InputHover | InputKeyboard);
  ASSERT_TRUE(o);
  // The arguments are X keysyms for a, left Control, left Shift and Return. Keycodes depend on the
  // server's keymap, so they are looked up and not written down.
  const uint8_t a = host().Keycode(0x61), ctrl = host().Keycode(0xFFE3),
                shift = host().Keycode(0xFFE1), ret = host().Keycode(0xFF0D);
  ASSERT_TRUE(a && ctrl && shift && ret);
  host().Motion(100 + 5, 50 + 5);
  // Without the focus the key events would go to whichever window has it.
  host().Focus(o->child);
  o->Drain();
  o->events.clear();

  host().Tap(a);
  host().Key(shift, true);
  host().Tap(a);
  host().Key(shift, false);
  host().Key(ctrl, true);
  host().Tap(a);
  host().Key(ctrl, false);
  host().Tap(ret);
  // Return is tapped last, so its release marks the end of the whole sequence.
  ASSERT_TRUE(PollUntil([&] {
    o->window->Pump(64);
    const auto ups = o->Of(EventKeyUp);
    return !ups.empty() && ups.back().X11Keycode() == ret;
  }));
  std::vector<Event> downs;
  for (const Event& e : o->Of(EventKeyDown)) {
    // Shift and Control report key downs of their own, which are left out to keep four entries.
    if (e.X11Keycode() == a || e.X11Keycode() == ret) downs.push_back(e);
  }
  ASSERT_EQ(downs.size(), 4u);
  // Shift changes both the keysym and the rune to the capital. Control leaves the keysym at 0x61
  // but gives no rune, and Return gives a Key in place of a rune.
  struct Want {
    uint32_t sym;
    int32_t rune;
    Modifiers mods;
    Key key;
  } wants[] = {{0x61, 'a', 0, KeyNone},
               {0x41, 'A', ModShift, KeyNone},
               {0x61, 0, ModControl, KeyNone},
               {0xFF0D, 0, 0, KeyEnter}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(downs[i].RawKey, wants[i].sym) << i;
    EXPECT_EQ(downs[i].Rune, wants[i].rune) << i;
    EXPECT_EQ(downs[i].Mods, wants[i].mods) << i;
    EXPECT_EQ(downs[i].Key, wants[i].key) << i;
  }
  EXPECT_EQ(downs[0].X11Keycode(), a);
}

TEST_F(NativeWindow, KeyboardMappingChangeIsFollowed) {
  auto o = OpenEditor(InputKeyboard);
  ASSERT_TRUE(o);
  const uint8_t a = host().Keycode(0x61);
  ASSERT_NE(a, 0);
  host().Motion(100 + 5, 50 + 5);
  host().Focus(o->child);
  o->Drain();
  // The host maps the key to "b" / "B"; every client hears of it.
  const xcb_keysym_t syms[] = {0x62, 0x42};
  // Changes one keycode, with two keysyms for it: the plain one first, then the shifted one.
  xcb_change_keyboard_mapping(host().conn().X(), 1, a, 2, syms);
  host().Sync();
  // Lets the window read the mapping notice before the key is tapped, as it would otherwise look
  // up the old keysym.
  o->Drain();
  o->events.clear();
  host().Tap(a);
  ASSERT_TRUE(o->PumpFor(EventKeyDown));
  EXPECT_EQ(o->Of(EventKeyDown)[0].RawKey, 0x62u);
  EXPECT_EQ(o->Of(EventKeyDown)[0].Rune, 'b');
}

// Event records the server would send, delivered with SendEvent so that
// their fields can be chosen.
TEST_F(NativeWindow, ExposeFocusAndUnmapRules) {
  // Both windows are sent the same records, so each row of the table shows what the keyboard mask
  // changes: focus in is reported only with it, focus out also without it.
  auto withInput = OpenEditor(InputKeyboard);
  auto without = OpenEditor(0);
  ASSERT_TRUE(withInput && without);
  constexpr uint8_t kNonlinear = 3, kInferior = 2, kPointer = 5, kGrab = 1;
  // An Expose with a count above 0 has more to follow, so only the one with 0 is reported. Focus
  // that moves to an inferior never counts, and focus out with the pointer detail is dropped only
  // by the window that takes keys.
  struct Case {
    const char* name;
    uint8_t type;
    uint8_t detail, mode;  // focus events
    uint16_t count;        // expose
    bool unmapOfSelf;
    EventKind withInput, without;  // EventNone: nothing reported
  } cases[] = {
      {"expose count 2", XCB_EXPOSE, 0, 0, 2, false, EventNone, EventNone},
      {"expose count 0", XCB_EXPOSE, 0, 0, 0, false, EventExpose, EventExpose},
      {"focus in", XCB_FOCUS_IN, kNonlinear, 0, 0, false, EventFocusIn, EventNone},
      {"focus in pointer", XCB_FOCUS_IN, kPointer, 0, 0, false, EventNone, EventNone},
      {"focus in inferior", XCB_FOCUS_IN, kInferior, 0, 0, false, EventNone, EventNone},
      {"focus in grab", XCB_FOCUS_IN, kNonlinear, kGrab, 0, false, EventNone, EventNone},
      {"focus out", XCB_FOCUS_OUT, kNonlinear, 0, 0, false, EventFocusOut, EventFocusOut},
      {"focus out pointer", XCB_FOCUS_OUT, kPointer, 0, 0, false, EventNone, EventFocusOut},
      {"focus out inferior", XCB_FOCUS_OUT, kInferior, 0, 0, false, EventNone, EventNone},
      {"unmap of the window", XCB_UNMAP_NOTIFY, 0, 0, 0, true, EventFocusOut, EventFocusOut},
      {"unmap reported to another", XCB_UNMAP_NOTIFY, 0, 0, 0, false, EventNone, EventNone},
  };
  for (const Case& c : cases) {
    for (Opened* o : {withInput.get(), without.get()}) {
      o->Drain();
      o->events.clear();
      // An X event is 32 bytes on the wire; the zeroed buffer gives a known value to the fields a
      // case does not set.
      uint8_t record[32] = {};
      record[0] = c.type;
      if (c.type == XCB_EXPOSE) {
        auto* e = reinterpret_cast<xcb_expose_event_t*>(record);
        e->window = o->child;
        e->width = e->height = 10;
        e->count = c.count;
      } else if (c.type == XCB_UNMAP_NOTIFY) {
        auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(record);
        // The same unmap can be reported to the window itself or to its parent. Only a record
        // whose event field names the window may count as a loss of focus.
        e->event = c.unmapOfSelf ? o->child : o->parent;
        e->window = o->child;
      } else {
        // Focus in and focus out share one layout, so this branch fills both kinds.
        auto* e = reinterpret_cast<xcb_focus_in_event_t*>(record);
        e->event = o->child;
        e->detail = c.detail;
        e->mode = c.mode;
      }
      // The server passes the record to clients that selected at least one of these masks on the
      // child.
      host().SendEvent(
          o->child,
          XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY,
          record);
      o->Drain();
      const EventKind want = o == withInput.get() ? c.withInput : c.without;
      if (want == EventNone) {
        EXPECT_TRUE(o->events.empty()) << c.name;
      } else {
        ASSERT_EQ(o->events.size(), 1u) << c.name;
        EXPECT_EQ(o->events[0].Kind, want) << c.name;
      }
    }
  }
}

TEST_F(NativeWindow, XEmbedFocus) {
  auto withInput = OpenEditor(InputKeyboard);
  auto without = OpenEditor(0);
  ASSERT_TRUE(withInput && without);
  for (Opened* o : {withInput.get(), without.get()}) {
    o->Drain();
    o->events.clear();
    host().SendXEmbed(o->child, 0, 0, 12345);  // EMBEDDED_NOTIFY: nothing to report
    host().SendXEmbed(o->child, 4);            // FOCUS_IN
    host().SendXEmbed(o->child, 5);            // FOCUS_OUT
    host().SendXEmbed(o->child, 2);            // WINDOW_DEACTIVATE
    host().SendXEmbed(o->child, 11);           // unknown
    // Losing the focus and being deactivated both end up as focus out, which makes two from the
    // five messages.
    ASSERT_TRUE(PollUntil([&] {
      o->window->Pump(64);
      return o->Of(EventFocusOut).size() == 2;
    }));
    // The unknown message comes after those two and may still be queued, so the totals below wait
    // for it.
    o->Drain();
  }
  EXPECT_EQ(withInput->Of(EventFocusIn).size(), 1u);
  // One focus in and two focus outs with the keyboard mask; the other window reports the two focus
  // outs alone.
  EXPECT_EQ(withInput->events.size(), 3u);
  EXPECT_EQ(without->Of(EventFocusIn).size(), 0u);
  EXPECT_EQ(without->events.size(), 2u);
}

TEST_F(NativeWindow, CaptureAndModifiers) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  host().Motion(100 + 5, 50 + 5);
  host().Button(1, true);
  // Read without pumping first: the answer is the server's present state, not one remembered from
  // events.
  EXPECT_EQ(o->window->RawModifiers() & xButton1Mask, xButton1Mask);
  // The press over the child has already given its connection the automatic grab that X starts
  // with a button press, so the same connection may take the pointer again.
  EXPECT_TRUE(o->window->Capture());
  o->window->ReleaseCapture();
  host().Button(1, false);
  EXPECT_EQ(o->window->RawModifiers() & xButton1Mask, 0u);
}

// The host's side of a selection: a window of its own and the atoms.
struct HostSelection {
  Host& h;
  uint32_t window, clipboard, utf8, targets, prop;
  explicit HostSelection(Host& host)
      : h(host),
        window(host.CreateParent(1, 1, 2000, 2000)),
        clipboard(host.Atom("CLIPBOARD")),
        utf8(host.Atom("UTF8_STRING")),
        targets(host.Atom("TARGETS")),
        prop(host.Atom("HOST_PROP")) {}

  // Asks the owner for `target` and returns the property (type 0 for none).
  xvfbtest::Property Convert(Opened& owner, uint32_t target) {
    xcb_convert_selection(h.conn().X(), window, clipboard, target, prop, XCB_CURRENT_TIME);
    h.conn().Flush();
    x11::Ptr<xcb_generic_event_t> ev;
    PollUntil([&] {
      // The owner answers selection requests only while it is pumped, so waiting on the host alone
      // would run into the time limit.
      owner.window->Pump(16);
      ev = h.WaitEvent(
          [](const xcb_generic_event_t& e) {
            // The top bit marks events sent by another client, as selection notices are, and has
            // to be masked off before comparing.
            return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY;
          },
          std::chrono::milliseconds(5));
      return ev != nullptr;
    });
    EXPECT_TRUE(ev);
    if (!ev) return {};
    const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(ev.get());
    // A notice without a property is the owner's refusal, turned here into an empty Property whose
    // type is 0.
    if (n->property == XCB_NONE) return {};
    return *h.GetProperty(window, n->property, true);
  }
};

TEST_F(NativeWindow, ClipboardIsServed) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  HostSelection sel(host());
  // Asks the server who owns the selection. Claim and conversion travel on different connections,
  // so a request sent too early could find no owner.
  const auto owned = [&] {
    auto r = host().conn().Await(xcb_get_selection_owner_reply,
                                 xcb_get_selection_owner(host().conn().X(), sel.clipboard));
    return r && (*r)->owner == o->child;
  };
  // Owning the selection with nothing to offer answers with property None.
  ASSERT_FALSE(o->window->SetClipboardText(""));
  ASSERT_TRUE(PollUntil(owned));
  EXPECT_EQ(sel.Convert(*o, sel.utf8).type, 0u);

  ASSERT_FALSE(o->window->SetClipboardText("h\xC3\xAFllo \xE2\x82\xAC"));
  const auto targets = sel.Convert(*o, sel.targets);
  EXPECT_EQ(targets.type, XCB_ATOM_ATOM);
  EXPECT_EQ(targets.format, 32);
  // The list names TARGETS itself and the two text forms, each of which is then asked for.
  EXPECT_EQ(targets.Words(), (std::vector<uint32_t>{sel.targets, sel.utf8, XCB_ATOM_STRING}));
  const auto utf8 = sel.Convert(*o, sel.utf8);
  EXPECT_EQ(utf8.type, sel.utf8);
  EXPECT_EQ(std::string(utf8.bytes.begin(), utf8.bytes.end()), "h\xC3\xAFllo \xE2\x82\xAC");
  const auto latin1 = sel.Convert(*o, XCB_ATOM_STRING);
  EXPECT_EQ(latin1.type, XCB_ATOM_STRING);
  // The same text in Latin-1: U+00EF becomes one byte, and U+20AC, which has none, a question
  // mark.
  EXPECT_EQ(std::string(latin1.bytes.begin(), latin1.bytes.end()), "h\xEFllo ?");
  // A target that was not listed is refused and not answered with text.
  EXPECT_EQ(sel.Convert(*o, host().Atom("image/png")).type, 0u);
}

TEST_F(NativeWindow, LosingTheClipboardDropsTheOfferedText) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  HostSelection sel(host());
  ASSERT_FALSE(o->window->SetClipboardText("abc"));
  ASSERT_TRUE(PollUntil([&] {
    auto r = host().conn().Await(xcb_get_selection_owner_reply,
                                 xcb_get_selection_owner(host().conn().X(), sel.clipboard));
    return r && (*r)->owner == o->child;
  }));
  // Shows first that the text is served, so the refusal at the end can only come from losing the
  // selection.
  const auto offered = sel.Convert(*o, sel.utf8);
  EXPECT_EQ(std::string(offered.bytes.begin(), offered.bytes.end()), "abc");

  // The host takes the selection; the window hears SelectionClear.
  xcb_set_selection_owner(host().conn().X(), sel.window, sel.clipboard, XCB_CURRENT_TIME);
  host().Sync();
  // The window learns of the loss only by reading its queue; until then it would still answer with
  // the text.
  o->Drain();
  // A request that still names the window as owner is answered with nothing.
  xcb_selection_request_event_t r{};
  r.response_type = XCB_SELECTION_REQUEST;
  r.owner = o->child;
  r.requestor = sel.window;
  r.selection = sel.clipboard;
  r.target = sel.utf8;
  r.property = sel.prop;
  // A normal conversion would now go to the host as the new owner, so the request is built by
  // hand. With an empty mask the server hands it to the client that created the window.
  host().SendEvent(o->child, 0, &r);
  x11::Ptr<xcb_generic_event_t> ev;
  ASSERT_TRUE(PollUntil([&] {
    o->window->Pump(16);
    ev = host().WaitEvent(
        [](const xcb_generic_event_t& e) {
          return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY;
        },
        std::chrono::milliseconds(5));
    return ev != nullptr;
  }));
  EXPECT_EQ(reinterpret_cast<const xcb_selection_notify_event_t*>(ev.get())->property, XCB_NONE);
}

// Plays the clipboard owner for one request: answers with `text` typed as
// asked (or as `type` when set) unless `refuse` matches the asked target.
bool AnswerRequest(Host& h, uint32_t refuse, const std::string& text, uint32_t type = 0) {
  // Waits only briefly and returns false when no request came, so a polling caller can pump the
  // window and try again.
  auto ev = h.WaitEvent(
      [](const xcb_generic_event_t& e) {
        return (e.response_type & 0x7F) == XCB_SELECTION_REQUEST;
      },
      std::chrono::milliseconds(5));
  if (!ev) return false;
  const auto* r = reinterpret_cast<const xcb_selection_request_event_t*>(ev.get());
  xcb_selection_notify_event_t n{};
  n.response_type = XCB_SELECTION_NOTIFY;
  n.requestor = r->requestor;
  n.selection = r->selection;
  n.target = r->target;
  n.property = XCB_NONE;
  // No real target is atom 0, so a refuse value of 0 answers everything.
  if (r->target != refuse) {
    // Written before the notice goes out, because the requestor reads the property as soon as it
    // is told of it.
    xcb_change_property(h.conn().X(), XCB_PROP_MODE_REPLACE, r->requestor, r->property,
                        type ? type : r->target, 8, text.size(), text.data());
    n.property = r->property;
  }
  xcb_send_event(h.conn().X(), 0, r->requestor, 0, reinterpret_cast<const char*>(&n));
  h.Sync();
  return true;
}

TEST_F(NativeWindow, ClipboardIsRead) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  HostSelection sel(host());
  // The host has to own the selection for the window's requests to reach it.
  xcb_set_selection_owner(host().conn().X(), sel.window, sel.clipboard, XCB_CURRENT_TIME);
  host().Sync();

  // The size limit is inclusive: exactly maxClipboardBytes is accepted and one byte more fails.
  // Refusing UTF-8 makes the window ask again for Latin-1, where E9 turns into C3 A9. Text typed
  // as something other than the asked target fails and is not converted.
  struct Case {
    const char* name;
    uint32_t refuse, type;
    std::string offered, want;
    bool ok;
  } cases[] = {
      {"utf-8", 0, 0, "caf\xC3\xA9", "caf\xC3\xA9", true},
      {"latin-1 fallback", sel.utf8, 0, "caf\xE9", "caf\xC3\xA9", true},
      {"largest", 0, 0, std::string(maxClipboardBytes, 'x'), std::string(maxClipboardBytes, 'x'),
       true},
      {"too long", 0, 0, std::string(maxClipboardBytes + 1, 'x'), "", false},
      {"wrong type", 0, XCB_ATOM_STRING, "abc", "", false},
  };
  for (const Case& c : cases) {
    o->events.clear();
    ASSERT_FALSE(o->window->RequestClipboardText());
    // Each round plays both sides, first the host's answer and then the window's pump. The
    // fallback case takes several rounds, as its second request is sent only after the first was
    // refused.
    ASSERT_TRUE(PollUntil([&] {
      AnswerRequest(host(), c.refuse, c.offered, c.type);
      o->window->Pump(16);
      return !o->Of(EventClipboard).empty();
    })) << c.name;
    const Event e = o->Of(EventClipboard)[0];
    // A failed read still delivers its event, with Ok false and an empty text, so the asker is not
    // left waiting.
    EXPECT_EQ(e.Ok, c.ok) << c.name;
    EXPECT_EQ(e.Text, c.want) << c.name;
  }
}

TEST_F(NativeWindow, DestroyedParentEndsTheWindow) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  Window& w = *o->window;
  const auto pix = Pattern(344, 296);
  // Destroying a window takes its children with it on the server, so the child goes without any
  // call on the Window.
  host().Destroy(o->parent);
  // Checked before any pump, so Alive may not depend on the destroy event having been read.
  EXPECT_FALSE(w.Alive());
  ASSERT_TRUE(o->PumpFor(EventDestroyed));
  // The Window is not closed yet, so the error is ErrParentGone and not ErrClosed.
  EXPECT_EQ(w.PresentRect(ImageOf(pix, 344, 296), {0, 0, 344, 296}), ErrParentGone);
  EXPECT_EQ(w.Resize({10, 10}), ErrParentGone);
  EXPECT_EQ(ErrParentGone.Message(), "native: parent window is gone");
  w.Close();
  EXPECT_TRUE(w.Closed());
}

TEST_F(NativeWindow, CloseOnceThenNothingReachesTheServer) {
  auto o = OpenEditor();
  ASSERT_TRUE(o);
  const uint32_t child = o->child;
  Window& w = *o->window;
  w.Close();
  w.Close();
  // Polled because the destroy request travels on the window's connection and the question on the
  // host's.
  EXPECT_TRUE(PollUntil([&] { return host().Children(o->parent).empty(); }));
  EXPECT_FALSE(host().GetAttributes(child));
  EXPECT_FALSE(w.Alive());
  // From here on the answers come from the closed_ check in Window and not from the backend.
  EXPECT_EQ(w.Pump(10), 0);
  EXPECT_FALSE(w.Capture());
  EXPECT_EQ(w.RawModifiers(), 0u);
  EXPECT_EQ(w.Resize(kEditor), ErrClosed);
  EXPECT_EQ(ErrClosed.Message(), "native: window closed");
}

TEST_F(NativeWindow, PassiveModePaintsThroughTheBackground) {
  const uint32_t parent = host().CreateParent(344, 296, 10, 10);
  auto w =
      Open(PlatformX11, parent, Options{kEditor, "Tessaran Editor", InputHover, nullptr, true});
  ASSERT_TRUE(w) << w.error().Message();
  const auto children = host().Children(parent);
  ASSERT_EQ(children.size(), 1u);
  const uint32_t child = children[0];
  auto attrs = host().GetAttributes(child);
  ASSERT_TRUE(attrs);
  // A passive window stays unmapped until its first frame, and it selects no events although
  // InputHover was asked for.
  EXPECT_EQ(attrs->mapState, XCB_MAP_STATE_UNMAPPED);
  EXPECT_EQ(attrs->allEventMasks, 0u);
  // The title has 15 characters, so the name is set in this mode too.
  EXPECT_EQ(host().GetProperty(child, XCB_ATOM_WM_NAME)->bytes.size(), 15u);

  const auto pix = Pattern(344, 296, 21);
  const Image img = ImageOf(pix, 344, 296);
  ASSERT_FALSE((*w)->PresentRect(img, img.Bounds));
  // Looked up once without polling: the window must already be mapped on the server when
  // PresentRect returns.
  EXPECT_EQ(host().GetAttributes(child)->mapState, XCB_MAP_STATE_VIEWABLE);
  ExpectShowsSoon(child, pix, 344, 296, "passive");
  EXPECT_EQ((*w)->Pump(10), 0);
  EXPECT_FALSE((*w)->Capture());
  EXPECT_TRUE((*w)->Alive());

  host().Destroy(parent);
  // Nothing has been pumped since the parent went away, so the call has to find out for itself.
  EXPECT_EQ((*w)->PresentRect(img, img.Bounds), ErrParentGone);
  EXPECT_EQ((*w)->Resize({10, 10}), ErrParentGone);
  EXPECT_FALSE((*w)->Alive());
  (*w)->Close();
}

TEST_F(NativeWindow, DeepParentGetsOpaqueAlpha) {
  // A depth-32 TrueColor visual, when the server offers one.
  uint32_t visual = 0;
  for (const auto& d : host().conn().setup().screens[0].depths) {
    for (const auto& v : d.visuals) {
      // Class 4 is TrueColor. The red mask fixes the byte order in memory as blue, green, red,
      // alpha, which the expected pixel below relies on.
      if (d.depth == 32 && v.visualClass == 4 && v.red == 0xFF0000) visual = v.id;
    }
  }
  ASSERT_NE(visual, 0u) << "Xvfb offers no depth-32 visual";
  xcb_connection_t* c = host().conn().X();
  const uint32_t colormap = *host().conn().NewID(), parent = *host().conn().NewID();
  xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, host().Root(), visual);
  // A depth other than the parent's needs its own border pixel and colormap, or the server refuses
  // the window. The values follow the order of the mask bits: background, border, colormap.
  const uint32_t values[] = {0, 0, colormap};
  xcb_create_window(c, 32, parent, host().Root(), 0, 0, 16, 8, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    visual, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
  xcb_map_window(c, parent);
  host().Sync();
  auto w = Open(PlatformX11, parent, Options{{16, 8}, "", 0, nullptr, false});
  ASSERT_TRUE(w) << w.error().Message();
  std::vector<uint8_t> pix(16 * 8 * 4);
  for (size_t i = 0; i < pix.size(); i += 4)
    pix[i] = 10, pix[i + 1] = 20, pix[i + 2] = 30, pix[i + 3] = 128;
  ASSERT_FALSE((*w)->PresentRect(ImageOf(pix, 16, 8), {0, 0, 16, 8}));
  const auto children = host().Children(parent);
  ASSERT_EQ(children.size(), 1u);
  // The server need not keep what is drawn into a window that is not viewable, so the frame is
  // presented again once it is.
  ASSERT_TRUE(PollUntil(
      [&] { return host().GetAttributes(children[0])->mapState == XCB_MAP_STATE_VIEWABLE; }));
  ASSERT_FALSE((*w)->PresentRect(ImageOf(pix, 16, 8), {0, 0, 16, 8}));
  // The source pixel (10, 20, 30, 128) comes back as blue, green, red and a full alpha of 255: the
  // frame's own alpha is not passed on.
  const std::vector<uint8_t> want = {30, 20, 10, 255};
  std::vector<uint8_t> got;
  EXPECT_TRUE(PollUntil([&] { return (got = Read(children[0], 1, 1)) == want; }));
  EXPECT_EQ(got, want);
}

TEST_F(NativeWindow, ServerThatGoesAwayIsReportedNotFatal) {
  // A separate server is started because this test stops it, and the shared one has to go on
  // serving the other tests.
  auto own = xvfbtest::Server::Start();
  ASSERT_TRUE(own) << own.error().Message();
  (*own)->Export();
  auto ownHost = Host::Connect((*own)->Display());
  ASSERT_TRUE(ownHost);
  auto o = OpenChild(**ownHost, kEditor);
  // Switches back to the shared server before the check, so that a failed open does not leave
  // later tests pointing at this one.
  server().Export();
  ASSERT_TRUE(o);
  (*own)->Stop();
  Window& w = *o->window;
  const auto pix = Pattern(344, 296);
  // Requests that are only sent come first: writing to the dead socket must not kill us.
  (void)w.PresentRect(ImageOf(pix, 344, 296), {0, 0, 344, 296});
  (void)w.Resize({100, 100});
  // This call needs an answer from the server, so the broken connection has to show as false and
  // not as a wait without end.
  EXPECT_FALSE(w.Alive());
  EXPECT_EQ(w.Pump(10), 0);
  w.SetInput(InputHover);
  EXPECT_FALSE(w.Capture());
  EXPECT_EQ(w.RawModifiers(), 0u);
  // Closing has to return normally as well, although nothing is left to receive the request.
  w.Close();
}

}  // namespace
}  // namespace ui::native
