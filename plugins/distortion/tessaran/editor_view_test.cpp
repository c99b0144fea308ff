// The editor view in a real X11 child window (a private Xvfb), driven by a
// fake view bridge and XTEST input.
#include <gtest/gtest.h>

#include <cmath>

#include "pkg/ui/native/internal/xvfbtest/xvfb.h"
#include "plugins/distortion/tessaran/editor.h"
#include "plugins/distortion/tessaran/editor_testing.h"

namespace tessaran {
namespace {

namespace xt = ui::native::xvfbtest;
using testing::editCall;

// Where the parent window sits on the root window. XTEST input is given in root coordinates, so
// root() adds this offset.
constexpr int parentX = 100, parentY = 200;

// Runs the view against a real X server while the fake context holds its timer. Nothing in the
// view advances on its own: input, exposures and parameter changes are handled when a test calls
// tick.
class View : public xt::XvfbTest {
 protected:
  void SetUp() override {
    xt::XvfbTest::SetUp();
    parent = host().CreateParent(700, 600, parentX, parentY);
    ctx = std::make_shared<testing::fakeContext>();
    view = std::make_unique<waveshaperX11>(ctx, 2);
  }
  void TearDown() override {
    // The view goes first, while the fixture that provides the X server is still set up.
    view.reset();
    xt::XvfbTest::TearDown();
  }
  void makeView(waveshaperClass edition) { view = std::make_unique<waveshaperX11>(ctx, edition); }

  // The editor's window, taken as the first child of the parent, or 0 if there is none.
  uint32_t child() {
    const auto c = host().Children(parent);
    return c.empty() ? 0 : c.front();
  }
  // Polls because the window is closed through X requests, which the server may carry out a little
  // later.
  bool noChild() {
    return xt::PollUntil([&] { return host().Children(parent).empty(); });
  }
  // Ticks until `done` holds.
  bool tickUntil(const std::function<bool()>& done) {
    return xt::PollUntil([&] {
      ctx->tick();
      return done();
    });
  }
  // Ticks until two ticks in a row neither paint nor present.
  void settle() {
    // No real count equals this start value, so the first round can never pass as stable.
    uint64_t last = ~0ull;
    xt::PollUntil([&] {
      ctx->tick();
      // Lets the server work through pending requests, so that events caused by the first tick can
      // reach the second.
      host().Sync();
      ctx->tick();
      const uint64_t now = view->paints + view->presents;
      const bool stable = now == last;
      last = now;
      return stable;
    });
  }
  // Empty if the image cannot be read. That never equals a rendered frame, so showsTheDials simply
  // tries again.
  std::vector<uint8_t> shown(int w, int h) {
    auto z = host().GetImage(child(), 0, 0, w, h);
    return z ? testing::rgbaFromZPixmap(*z) : std::vector<uint8_t>{};
  }
  // Renders the current parameters with the same dialCanvas call the benchmark times. The
  // comparison therefore covers what reaches the window, not whether the artwork itself is right.
  std::vector<uint8_t> expected(int w, int h) {
    vg::Context c =
        dialCanvas(view->controls.edition, snapshot(view->controls.edition, ctx->params), w, h);
    const auto d = c.GetImage().Data();
    return {d.begin(), d.end()};
  }
  bool showsTheDials(int w, int h) {
    return tickUntil([&] { return shown(w, h) == expected(w, h); });
  }
  // Root coordinates of a point of the editor window at 1x.
  std::pair<int, int> root(int x, int y) { return {parentX + x, parentY + y}; }
  std::pair<int, int> dialCentre(int dial) {
    const auto [x, y] = dialOrigin(dial);
    return root(x + 24, y + 24);
  }
  // An error converts to true, so false means success. A failed ASSERT leaves only this helper,
  // not the test that called it.
  void attach() { ASSERT_FALSE(view->Attach("X11EmbedWindowID", parent)); }

  uint32_t parent = 0;
  std::shared_ptr<testing::fakeContext> ctx;
  std::unique_ptr<waveshaperX11> view;
};

TEST_F(View, AttachOpensAPaintedWindowWithA32msTimer) {
  EXPECT_TRUE(view->SupportsPlatform("X11EmbedWindowID"));
  EXPECT_FALSE(view->SupportsPlatform("HWND"));
  EXPECT_EQ((plugin::EditorSize{344, 296}), view->InitialSize());
  attach();
  ASSERT_EQ(1u, ctx->timers.size());
  EXPECT_EQ(std::vector<std::chrono::nanoseconds>{std::chrono::milliseconds(32)}, ctx->intervals);
  ASSERT_NE(0u, child());
  EXPECT_EQ((std::pair{344, 296}), host().GetSize(child()));
  auto title = host().GetProperty(child(), 39);  // WM_NAME
  ASSERT_TRUE(title);
  EXPECT_EQ("Tessaran Editor", std::string(title->bytes.begin(), title->bytes.end()));
  EXPECT_TRUE(showsTheDials(344, 296));
}

// A wrong platform type, a zero parent and a second attachment share one message. The unknown
// window id is tried on a separate view, because the attached one would be turned away before it
// tried to open anything.
TEST_F(View, InvalidAttachments) {
  const std::string invalid = "invalid Tessaran X11 attachment";
  EXPECT_EQ(invalid, view->Attach("HWND", parent).Message());
  EXPECT_EQ(invalid, view->Attach("X11EmbedWindowID", 0).Message());
  attach();
  EXPECT_EQ(invalid, view->Attach("X11EmbedWindowID", parent).Message());
  EXPECT_EQ("could not open Tessaran X11 editor",
            waveshaperX11(ctx, 0).Attach("X11EmbedWindowID", 0x7fffff).Message());
}

// The timer is refused after the window has been opened, so Attach has to take the window down
// again and pass on the context's own error.
TEST_F(View, TimerFailureRemovesTheWindow) {
  ctx->timerError = vst3::ErrNotImplemented;
  const errs::Error err = view->Attach("X11EmbedWindowID", parent);
  EXPECT_TRUE(err.Is(vst3::ErrNotImplemented));
  EXPECT_EQ(nullptr, view->window);
  EXPECT_FALSE(view->controls.attached);
  EXPECT_TRUE(noChild());
  ctx->timerError = {};
  attach();  // the view can be attached again
  EXPECT_TRUE(showsTheDials(344, 296));
}

TEST_F(View, RemovedWhileTheTimerIsRegistered) {
  // The fake calls this hook after storing the timer but before returning its stop function.
  // Remove cannot stop the timer yet, so Attach must do it once the function arrives; the empty
  // timer map proves that.
  ctx->onStartTimer = [&] { view->Remove(); };
  EXPECT_EQ("Tessaran X11 editor closed during timer registration",
            view->Attach("X11EmbedWindowID", parent).Message());
  EXPECT_TRUE(ctx->timers.empty());
  EXPECT_TRUE(noChild());
}

TEST_F(View, RemovedDuringTheResizeRequest) {
  // At scale 2 the target is 688 x 592, so Attach asks for a resize, and the hook removes the view
  // in the middle of that request.
  ASSERT_FALSE(view->SetScaleFactor(2));
  ctx->onResize = [&] { view->Remove(); };
  EXPECT_EQ("Tessaran X11 editor closed during attachment",
            view->Attach("X11EmbedWindowID", parent).Message());
  EXPECT_TRUE(ctx->timers.empty());
}

TEST_F(View, ParentDestroyedDuringAttachment) {
  ASSERT_FALSE(view->SetScaleFactor(2));
  ctx->onResize = [&] {
    host().Destroy(parent);
    // Makes sure the server has destroyed the parent before Attach carries on.
    host().Sync();
  };
  EXPECT_EQ("Tessaran X11 parent destroyed during attachment",
            view->Attach("X11EmbedWindowID", parent).Message());
  EXPECT_TRUE(ctx->timers.empty());
  EXPECT_EQ(nullptr, view->window);
}

// The target is 344 x 296 times the factor in whole pixels: 1.0013 gives 344.4 x 296.4, which
// becomes 344 x 296. Factors from 0.5 to 8 are accepted, both ends included.
TEST_F(View, ContentScaleTargets) {
  struct Case {
    float factor;
    plugin::EditorSize target;
  };
  const Case cases[] = {{1.0013f, {344, 296}},
                        {1.25f, {430, 370}},
                        {1.5f, {516, 444}},
                        {0.5f, {172, 148}},
                        {8, {2752, 2368}}};
  for (const Case& c : cases) {
    ASSERT_FALSE(view->SetScaleFactor(c.factor)) << c.factor;
    EXPECT_EQ(c.target, view->InitialSize()) << c.factor;
  }
  for (float bad : {0.49f, 8.01f, std::nanf(""), -1.0f}) {
    EXPECT_EQ("invalid Tessaran content scale", view->SetScaleFactor(bad).Message()) << bad;
    // A rejected factor leaves the last good target, here that of scale 8, in place.
    EXPECT_EQ((plugin::EditorSize{2752, 2368}), view->InitialSize());
  }
  EXPECT_TRUE(ctx->resizes.empty());  // no window: the target waits for Attach
}

// The window opens at 344 x 296 and Attach only requests 516 x 444. It grows when the host answers
// with Resize, and from then on the old size is refused.
TEST_F(View, ScaleOneAndAHalf) {
  ASSERT_FALSE(view->SetScaleFactor(1.5));
  EXPECT_EQ((plugin::EditorSize{516, 444}), view->InitialSize());
  attach();
  EXPECT_EQ((std::pair{344, 296}), host().GetSize(child()));
  EXPECT_EQ((std::vector<plugin::EditorSize>{{516, 444}}), ctx->resizes);
  EXPECT_EQ("Tessaran editor has a fixed logical size", view->Resize({344, 296}).Message());
  ASSERT_FALSE(view->Resize({516, 444}));
  EXPECT_TRUE(xt::PollUntil([&] { return host().GetSize(child()) == std::pair{516, 444}; }));
  EXPECT_TRUE(showsTheDials(516, 444));
}

TEST_F(View, RefusedResizeRequestRestoresTheTarget) {
  attach();
  ctx->resizeError = vst3::ErrNotImplemented;
  // With a window open the request goes out at once, so its failure is returned and the target
  // falls back to the size in use.
  EXPECT_TRUE(view->SetScaleFactor(2).Is(vst3::ErrNotImplemented));
  EXPECT_EQ((plugin::EditorSize{344, 296}), view->InitialSize());
  view->Remove();
  // Without a window nothing is requested yet, so this succeeds although resizeError is still set.
  ASSERT_FALSE(view->SetScaleFactor(2));
  attach();  // the request fails during Attach: the window keeps its size
  EXPECT_EQ((plugin::EditorSize{344, 296}), view->InitialSize());
}

TEST_F(View, RemoveStopsTheTimerAndClosesTheWindow) {
  attach();
  view->Remove();
  EXPECT_TRUE(ctx->timers.empty());
  EXPECT_FALSE(view->controls.attached);
  EXPECT_TRUE(noChild());
  view->Remove();  // harmless
  attach();
  EXPECT_EQ(1u, ctx->timers.size());
}

// Painting renders a new frame, presenting copies a frame to the window. An idle tick does
// neither, an exposure only presents, and a changed parameter paints.
TEST_F(View, PaintsOnlyOnAChangeOrAnExposure) {
  attach();
  settle();
  const uint64_t paints = view->paints, presents = view->presents;
  ctx->tick();
  EXPECT_EQ(paints, view->paints);
  EXPECT_EQ(presents, view->presents);
  host().ClearArea(child(), true);
  ASSERT_TRUE(tickUntil([&] { return view->presents == presents + 1; }));
  EXPECT_EQ(paints, view->paints);  // the stored frame is shown again
  ctx->processor_->GetParameters()->GetOK(3)->SetNormalized(0.9);
  ctx->tick();
  EXPECT_EQ(paints + 1, view->paints);
  EXPECT_TRUE(showsTheDials(344, 296));
}

// However many exposures one tick takes in, they lead to a single present. The 200 events
// therefore cost two presents, one for each tick that found some.
TEST_F(View, ATickTakesAtMost128Events) {
  attach();
  settle();
  for (int i = 0; i < 200; ++i) host().ClearArea(child(), true);
  host().Sync();
  const uint64_t presents = view->presents;
  ctx->tick();  // 128 of the 200 exposures
  EXPECT_EQ(presents + 1, view->presents);
  ctx->tick();  // the other 72
  EXPECT_EQ(presents + 2, view->presents);
  ctx->tick();
  EXPECT_EQ(presents + 2, view->presents);
}

TEST_F(View, DragOnTheThirdDialEditsHarmonic3) {
  attach();
  settle();
  const auto [x, y] = dialCentre(2);
  host().Motion(x, y);
  host().Button(1, true);
  ASSERT_TRUE(tickUntil([&] { return view->captured; }));
  host().Motion(x, y - 25);  // position 0.5 -> 0.625, value 0.75
  // Two calls are the begin and the first perform, so the button is released only after the drag
  // has taken effect.
  ASSERT_TRUE(tickUntil([&] { return ctx->params.calls.size() >= 2; }));
  host().Button(1, false);
  ASSERT_TRUE(tickUntil([&] { return !view->captured; }));
  EXPECT_EQ((std::vector<editCall>{{"begin", 2, 0}, {"perform", 2, 0.75}, {"end", 2, 0}}),
            ctx->params.calls);
  EXPECT_EQ(dialFrame(2, 0.75), view->painted[2]);
  EXPECT_TRUE(showsTheDials(344, 296));
}

TEST_F(View, WheelMovesTheFocusedDialInFallowOnly) {
  for (waveshaperClass edition : {2, 0}) {
    makeView(edition);
    // The context outlives each view in this loop, so the log of the previous edition has to go.
    ctx->params.calls.clear();
    attach();
    settle();
    const auto [x, y] = dialCentre(8);
    host().Motion(x, y);
    host().Click(1);  // focus, no edit
    ASSERT_TRUE(tickUntil([&] { return view->controls.focused == 8 && !view->captured; }));
    EXPECT_TRUE(ctx->params.calls.empty());
    // X11 reports one wheel step up as a click of button 4.
    host().Click(4);
    host().Sync();
    if (edition == 2) {
      ASSERT_TRUE(tickUntil([&] { return ctx->params.calls.size() == 4; }));
      EXPECT_NEAR(0.51, dialPosition(ctx->params.Normalized(8).first), 1e-6);
      EXPECT_TRUE(view->OnWheel(-1));
      EXPECT_NEAR(0.50, dialPosition(ctx->params.Normalized(8).first), 1e-6);
    } else {
      // There is no result to wait for when nothing should happen, so a few ticks give the event
      // time to arrive.
      for (int i = 0; i < 5; ++i) ctx->tick();
      EXPECT_TRUE(ctx->params.calls.empty());
      EXPECT_FALSE(view->OnWheel(1));
    }
    view->Remove();
  }
}

TEST_F(View, ControlRightClickResets) {
  // Moves the dial off 0.5, since a reset of a dial already there sends nothing.
  ctx->processor_->GetParameters()->GetOK(5)->SetNormalized(0.9);
  attach();
  settle();
  const auto [x, y] = dialCentre(5);
  host().Motion(x, y);
  host().Click(3);  // without Control: nothing
  for (int i = 0; i < 5; ++i) ctx->tick();
  EXPECT_TRUE(ctx->params.calls.empty());
  // The keysym of the left Control key, turned into the keycode that XTEST needs.
  const uint8_t control = host().Keycode(0xFFE3);
  host().Key(control, true);
  host().Click(3);
  host().Key(control, false);
  ASSERT_TRUE(tickUntil([&] { return ctx->params.calls.size() == 3; }));
  EXPECT_EQ((std::vector<editCall>{{"begin", 5, 0}, {"perform", 5, 0.5}, {"end", 5, 0}}),
            ctx->params.calls);
}

TEST_F(View, OtherButtonsAndAResetDuringADragDoNothing) {
  ctx->processor_->GetParameters()->GetOK(5)->SetNormalized(0.9);
  attach();
  settle();
  const auto [x, y] = dialCentre(5);
  host().Motion(x, y);
  for (int b : {2, 6, 7, 8, 9}) host().Click(b);  // middle, horizontal wheel, side buttons
  for (int i = 0; i < 5; ++i) ctx->tick();
  EXPECT_TRUE(ctx->params.calls.empty());
  EXPECT_EQ(-1, view->controls.focused);
  host().Button(1, true);
  ASSERT_TRUE(tickUntil([&] { return view->captured; }));
  const uint8_t control = host().Keycode(0xFFE3);
  host().Key(control, true);
  host().Click(3);  // Control + right click while the drag holds the grab
  host().Key(control, false);
  for (int i = 0; i < 5; ++i) {
    host().Sync();
    ctx->tick();
  }
  // The pointer has not moved since the press, so even the drag has not sent its begin.
  EXPECT_TRUE(ctx->params.calls.empty());
  EXPECT_TRUE(view->captured);
  host().Button(1, false);
  ASSERT_TRUE(tickUntil([&] { return !view->captured; }));
}

TEST_F(View, ResizeRepaintsOnTheNextTick) {
  attach();
  settle();
  const uint64_t paints = view->paints;
  ASSERT_FALSE(view->Resize({344, 296}));
  // Resize drops the stored frame even when the size stays the same, which forces the next tick to
  // paint.
  EXPECT_FALSE(view->pixels);
  ctx->tick();
  EXPECT_EQ(paints + 1, view->paints);
}

TEST_F(View, LossOfFocusEndsTheDragAndClearsTheFocus) {
  attach();
  settle();
  const auto [x, y] = dialCentre(0);
  host().Motion(x, y);
  host().Button(1, true);
  ASSERT_TRUE(tickUntil([&] { return view->captured; }));
  host().Motion(x, y + 40);
  ASSERT_TRUE(tickUntil([&] { return ctx->params.calls.size() >= 2; }));
  // Called directly, so the end of the gesture and the release of the grab must be done on return,
  // without a tick.
  view->OnFocus(false);
  EXPECT_FALSE(view->captured);
  EXPECT_EQ(-1, view->controls.focused);
  EXPECT_EQ("end", ctx->params.calls.back().kind);
  // Releases the button that is still held down in the X server.
  host().Button(1, false);
}

// Destroying a window in X also destroys its children, so the editor loses its window without a
// call from the host. The tick that notices this stops its own timer while running, which the fake
// allows by looping over a copy.
TEST_F(View, DestroyedParentRemovesTheEditor) {
  attach();
  settle();
  host().Destroy(parent);
  ASSERT_TRUE(tickUntil([&] { return view->window == nullptr; }));
  EXPECT_TRUE(ctx->timers.empty());
  EXPECT_FALSE(view->controls.attached);
  view->Remove();  // the host's later removal does nothing
}

}  // namespace
}  // namespace tessaran
