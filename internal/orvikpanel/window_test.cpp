/*
 * Tests the event translation first on hand-made native events, without any display, and then the
 * whole panel window on a virtual X server. The fixture opens a panel inside a parent window and
 * waits until it is visible and quiet. Each window test then acts through the host side and reads
 * the outcome through Next or from the screen. As the two sides do not run in step, waiting is
 * done by polling.
 */
#include "internal/orvikpanel/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "pkg/ui/native/internal/xvfbtest/xvfb.h"

namespace orvikpanel {
namespace {

namespace native = ui::native;
using ui::native::xvfbtest::PollUntil;

// Fills position, button, state and key for every kind, so the tests can see which fields are
// passed on and which are dropped. The fractions show truncation: 12.9 becomes 12 and 3.2 becomes
// 3.
native::Event Native(native::EventKind kind) {
  native::Event e;
  e.Kind = kind;
  e.X = 12.9;
  e.Y = 3.2;
  e.RawButton = 1;
  e.RawState = 0x105;
  e.RawKey = 0x61;
  return e;
}

TEST(PanelEvents, PlainFormOfEachNativeKind) {
  struct Want {
    int kind, x, y, button;
    unsigned mods;
    uint64_t key;
  };
  struct Case {
    native::EventKind kind;
    std::vector<Want> want;
  } cases[] = {
      {native::EventExpose, {{Expose, 0, 0, 0, 0, 0}}},
      {native::EventPointerDown, {{Press, 12, 3, 1, 0x105, 0}}},
      {native::EventPointerUp, {{Release, 12, 3, 1, 0x105, 0}}},
      {native::EventPointerMove, {{Motion, 12, 3, 0, 0x105, 0}}},
      {native::EventPointerEnter, {{Enter, 12, 3, 0, 0x105, 0}}},
      {native::EventPointerLeave, {{Leave, 12, 3, 0, 0x105, 0}}},
      {native::EventKeyDown, {{KeyDown, 0, 0, 0, 0x105, 0x61}}},
      {native::EventKeyUp, {}},
      {native::EventFocusIn, {{FocusIn, 0, 0, 0, 0, 0}}},
      {native::EventFocusOut, {{Blur, 0, 0, 0, 0, 0}}},
      {native::EventDestroyed, {{Destroy, 0, 0, 0, 0, 0}}},
      {native::EventNone, {}},
      {native::EventCaptureLost, {}},
      {native::EventBackingChanged, {}},
  };
  for (const Case& c : cases) {
    std::deque<Event> q;
    // An empty list of wanted events also means that queueEvents must return false. EventKeyUp is
    // such a case here, because physical keys are off.
    EXPECT_EQ(queueEvents(Native(c.kind), false, q), !c.want.empty()) << int(c.kind);
    // Stops the test on a mismatch, since the loop below indexes the wanted list by the queue's
    // positions.
    ASSERT_EQ(q.size(), c.want.size()) << int(c.kind);
    for (size_t i = 0; i < q.size(); i++) {
      const Want& w = c.want[i];
      EXPECT_EQ(q[i].Kind, w.kind) << int(c.kind);
      EXPECT_EQ(q[i].X, w.x) << int(c.kind);
      EXPECT_EQ(q[i].Y, w.y) << int(c.kind);
      EXPECT_EQ(q[i].Button, w.button) << int(c.kind);
      EXPECT_EQ(q[i].Modifiers, w.mods) << int(c.kind);
      EXPECT_EQ(q[i].Key, w.key) << int(c.kind);
      EXPECT_EQ(q[i].Keycode, 0u) << int(c.kind);
    }
  }
}

TEST(PanelEvents, WheelIsAPressAndARelease) {
  native::Event e = Native(native::EventWheel);
  e.RawButton = 5;
  // Rounding down would give -1 instead of 0.
  e.X = -0.7;  // truncated toward zero
  std::deque<Event> q;
  ASSERT_TRUE(queueEvents(e, false, q));
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].Kind, Press);
  EXPECT_EQ(q[1].Kind, Release);
  EXPECT_EQ(q[0].Button, Button5);
  EXPECT_EQ(q[1].Button, Button5);
  EXPECT_EQ(q[0].X, 0);
}

TEST(PanelEvents, PhysicalKeysReportReleases) {
  std::deque<Event> q;
  // The same native event gives nothing in the table above; only the physical keys flag differs.
  ASSERT_TRUE(queueEvents(Native(native::EventKeyUp), true, q));
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Kind, KeyUp);
  EXPECT_EQ(q[0].Key, 0x61u);
}

TEST(PanelEvents, ClipboardCarriesItsText) {
  native::Event e = Native(native::EventClipboard);
  e.Text = "abc";
  e.Ok = true;
  std::deque<Event> q;
  ASSERT_TRUE(queueEvents(e, false, q));
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Kind, Clipboard);
  EXPECT_EQ(q[0].Text, "abc");
  EXPECT_TRUE(q[0].HasText);
  // The native event had a position and state, but a clipboard event must not carry them over.
  EXPECT_EQ(q[0].X, 0);
  EXPECT_EQ(q[0].Modifiers, 0u);
}

class PanelWindow : public ui::native::xvfbtest::XvfbTest {
 protected:
  static constexpr native::Size kSize{344, 296};
  void SetUp() override {
    ui::native::xvfbtest::XvfbTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // before the host is used.
    if (HasFatalFailure()) return;
    // The parent sits at 40, 40 on the screen, which is why the pointer tests add 40 to panel
    // coordinates.
    parent_ = host().CreateParent(kSize.Width, kSize.Height, 40, 40);
    panel_ = Window::OpenX11(parent_, kSize, "Tessaran Editor");
    ASSERT_TRUE(panel_);
    auto children = host().Children(parent_);
    // The panel must be the only child, as its window id is taken from this list.
    ASSERT_EQ(children.size(), 1u);
    child_ = children[0];
    ASSERT_TRUE(PollUntil([&] {
      auto a = host().GetAttributes(child_);
      return a && a->mapState == XCB_MAP_STATE_VIEWABLE;
    }));
    // Clears the events that opening caused, so each test starts with an empty queue.
    Settle();
  }
  // Reads events until the X queue is empty.
  std::vector<Event> Settle() {
    std::vector<Event> out;
    Event e;
    // Items with kind -1 are left out but do not end the loop; only false does.
    while (panel_->Next(e)) {
      if (e.Kind != -1) out.push_back(e);
    }
    return out;
  }
  // Reads until an event of `kind` arrives; every real event on the way.
  std::vector<Event> ReadUntil(int kind) {
    std::vector<Event> out;
    // False from Next means only that nothing has arrived yet, so reading is tried again until the
    // event comes or the polling gives up. Events behind the wanted one stay unread.
    PollUntil([&] {
      Event e;
      while (panel_->Next(e)) {
        if (e.Kind != -1) out.push_back(e);
        if (e.Kind == kind) return true;
      }
      return false;
    });
    return out;
  }
  uint32_t parent_ = 0, child_ = 0;
  std::unique_ptr<Window> panel_;
};

TEST_F(PanelWindow, OpenWithoutParentGivesNone) {
  EXPECT_EQ(Window::OpenX11(0, kSize, "x"), nullptr);
}

TEST_F(PanelWindow, EmptyQueueAndItemsThatMapToNothing) {
  Event e;
  // A value no event has, so the check below proves that Next resets the event even when it
  // returns false.
  e.Kind = 77;
  EXPECT_FALSE(panel_->Next(e));
  EXPECT_EQ(e.Kind, 0);
  // Before WatchInput an XEmbed focus-in gives no native event: one item, nothing to report.
  host().SendXEmbed(child_, 4);
  // The message comes over another connection, so the first tries may find nothing.
  ASSERT_TRUE(PollUntil([&] { return panel_->Next(e); }));
  EXPECT_EQ(e.Kind, -1);
  EXPECT_EQ(e.Button, 0);
  EXPECT_FALSE(panel_->Next(e));
}

TEST_F(PanelWindow, WheelAndKeys) {
  panel_->WatchInput();
  const uint8_t a = host().Keycode(0x61);
  ASSERT_NE(a, 0);
  // Puts the pointer over the panel at 10, 11 before the click; the events from this and the focus
  // change are drained below.
  host().Motion(40 + 10, 40 + 11);
  host().Focus(child_);
  Settle();
  host().Click(4);
  host().Tap(a);
  // This motion comes last and serves as an end mark: once it is read, everything sent before it
  // has been read too.
  host().Motion(40 + 20, 40 + 21);
  std::vector<Event> got = ReadUntil(Motion);
  // Press and release from the wheel, one key press and the motion.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].Kind, Press);
  EXPECT_EQ(got[0].Button, Button4);
  EXPECT_EQ(got[0].X, 10);
  EXPECT_EQ(got[1].Kind, Release);
  EXPECT_EQ(got[1].Button, Button4);
  EXPECT_EQ(got[2].Kind, KeyDown);  // the release is dropped
  EXPECT_EQ(got[2].Key, 0x61u);
  EXPECT_EQ(got[2].Keycode, 0u);
  EXPECT_EQ(got[3].X, 20);
  EXPECT_EQ(got[3].Y, 21);
  EXPECT_EQ(got[3].Button, 0);
}

TEST_F(PanelWindow, DrawShowsWholeFramesOnly) {
  std::vector<uint8_t> frame(kSize.Width * kSize.Height * 4, 0);
  for (size_t i = 0; i < frame.size(); i += 4)
    frame[i] = 200, frame[i + 1] = 100, frame[i + 2] = 50;
  // One pixel short of a full frame, so Draw must ignore it.
  panel_->Draw(std::span<const uint8_t>(frame).first(frame.size() - 4));
  Settle();  // a round trip on the panel's connection: anything it sent is handled
  auto before = host().GetImage(child_, 0, 0, 1, 1);
  ASSERT_TRUE(before);
  // The screen image holds blue, green, red, so index 2 is the red that would be 200 had the short
  // frame been shown.
  EXPECT_EQ((*before)[2], 0);
  panel_->Draw(frame);
  EXPECT_TRUE(PollUntil([&] {
    // The bottom right pixel shows that the frame reached the far corner with the right row
    // length.
    auto after = host().GetImage(child_, kSize.Width - 1, kSize.Height - 1, 1, 1);
    return after && (*after)[0] == 50 && (*after)[1] == 100 && (*after)[2] == 200;
  }));
}

TEST_F(PanelWindow, ExposeAndResize) {
  host().ClearArea(child_, true);
  const auto got = ReadUntil(Expose);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().Kind, Expose);
  EXPECT_TRUE(panel_->Resize({400, 300}));
  EXPECT_TRUE(PollUntil([&] { return host().GetSize(child_) == std::pair<int, int>{400, 300}; }));
  // A width of 0 is refused, and Resize reports it as false.
  EXPECT_FALSE(panel_->Resize({0, 300}));
}

TEST_F(PanelWindow, ParentDestroyedGivesDestroyThenNothing) {
  EXPECT_TRUE(panel_->Alive());
  // X destroys child windows along with their parent, so the panel's window goes too.
  host().Destroy(parent_);
  // Asked before any event is read, so the answer does not depend on Destroy having been taken
  // from the queue.
  EXPECT_FALSE(panel_->Alive());
  const auto got = ReadUntil(Destroy);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().Kind, Destroy);
  panel_->Close();
  // A second Close must do nothing, and the calls below must still give plain answers on the
  // closed window.
  panel_->Close();
  Event e;
  EXPECT_FALSE(panel_->Next(e));
  EXPECT_EQ(e.Kind, 0);
  EXPECT_FALSE(panel_->Alive());
  EXPECT_FALSE(panel_->Capture());
  EXPECT_EQ(panel_->Modifiers(), 0u);
}

}  // namespace
}  // namespace orvikpanel
