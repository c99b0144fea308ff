/*
 * Drives the editor view and its timers through the vtables a host would call, with a fake frame,
 * run loop and component handler on one side and a logging editor on the other. The fixture sets a
 * component handler, creates the view and gives it the frame; a test then attaches it and works
 * from either end. Host calls go in through the view's vtable, while editor requests go out
 * through ctx(). Many tests finish by comparing reference counts, so a lost or extra reference
 * shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bridge/fixture_test.h"
#include "bridge/view.h"
#include "pkg/vst3/stream.h"

namespace {

using namespace cbridgetest;
using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kResultFalse;
using vst3::kResultOk;

// A window number, not an address; view_attach turns the pointer back into an integer before
// passing it on.
constexpr uintptr_t kParent = 0x2a00001;

// An instance with a view, a frame and a run loop.
struct viewFixture {
  instance inst;
  editorLog log;
  vst3::vst3test::RunLoop loop;
  vst3::vst3test::PlugFrame frame;
  vst3::vst3test::ComponentHandler handler;
  vst3::IPlugView* view = nullptr;

  explicit viewFixture(editorSetup setup = {}, bool withFrame = true) {
    // The log and setup go into the switches before createView, so that the editor made there
    // finds them.
    inst.sw->log = &log;
    inst.sw->setup = setup;
    frame.runLoop = &loop;
    vst3::IEditController* ec = inst.controller();
    ec->vtbl->setComponentHandler(ec, handler.handler());
    view = ec->vtbl->createView(ec, "editor");
    if (view != nullptr && withFrame) view->vtbl->setFrame(view, frame.frame());
  }
  // The body runs before the members are destroyed, so the log, loop and frame are still alive
  // while the view tears down. Tests that release the view themselves set it to null to avoid a
  // second release.
  ~viewFixture() {
    if (view != nullptr) view->vtbl->release(view);
  }
  // The cast works because createPlugView returned a PlugView whose first member is the vtable
  // pointer.
  bridge::PlugView* native() const { return reinterpret_cast<bridge::PlugView*>(view); }
  // Requires an editor to have been created, since log.last is followed without a check.
  plugin::EditorContext& ctx() const { return *log.last->ctx; }
  vst3::tresult attach() { return view->vtbl->attached(view, reinterpret_cast<void*>(kParent), "X11EmbedWindowID"); }
};

TEST(ViewBridge, OnlyTheEditorNameAndAProcessorWithAnEditorGiveAView) {
  instance inst;
  editorLog log;
  inst.sw->log = &log;
  vst3::IEditController* ec = inst.controller();
  // The name match is case-sensitive.
  EXPECT_EQ(ec->vtbl->createView(ec, "Editor"), nullptr);
  EXPECT_EQ(ec->vtbl->createView(ec, nullptr), nullptr);
  // A width of 0 is found after the editor has been made, so the view is refused and that editor
  // destroyed, which the count of 1 confirms.
  inst.sw->setup.size = {0, 296};
  EXPECT_EQ(ec->vtbl->createView(ec, "editor"), nullptr);
  EXPECT_EQ(log.destroyed, 1);
  inst.sw->editor = false;
  EXPECT_EQ(ec->vtbl->createView(ec, "editor"), nullptr);
}

TEST(ViewBridge, TheViewHoldsTheControllerAndTellsTheBridgeOnce) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  // Two references on the controller: the instance's own and the view's. The frame's count of 2 is
  // made up the same way.
  EXPECT_EQ(f.inst.c->refCount.load(), 2);
  EXPECT_EQ(f.frame.refs.load(), 2);
  ASSERT_EQ(f.attach(), kResultOk);
  f.view->vtbl->release(f.view);
  f.view = nullptr;
  EXPECT_EQ(f.log.removes, 1);  // destroyed while attached: removed first
  EXPECT_EQ(f.log.destroyed, 1);
  EXPECT_EQ(f.inst.c->refCount.load(), 1);
  EXPECT_EQ(f.frame.refs.load(), 1);
}

TEST(ViewBridge, ContentScaleIsOfferedOnlyByScalableEditors) {
  for (bool scalable : {true, false}) {
    editorSetup setup;
    setup.scalable = scalable;
    viewFixture f(setup);
    ASSERT_NE(f.view, nullptr);
    // Starts non-null, so the null seen after a refused query proves that the query cleared it.
    void* obj = &obj;
    const vst3::tresult r =
        f.view->vtbl->queryInterface(f.view, vst3::kIID_IPlugViewContentScaleSupport.data(), &obj);
    if (!scalable) {
      EXPECT_EQ(r, kNoInterface);
      EXPECT_EQ(obj, nullptr);
      // Calling the bridge directly bypasses the interface query, and a non-scalable editor still
      // refuses the factor.
      EXPECT_EQ(BridgePlugViewScale(f.native()->bridgeView, 2), kResultFalse);
      continue;
    }
    ASSERT_EQ(r, kResultOk);
    auto* scale = static_cast<vst3::IPlugViewContentScaleSupport*>(obj);
    // The view and the scale interface share one counter, so the query raises it from 1 to 2 and
    // the release through scale returns 1.
    EXPECT_EQ(f.native()->references.load(), 2u);
    EXPECT_EQ(scale->vtbl->setContentScaleFactor(scale, 2), kResultOk);
    // 8 is a well-formed factor that gets refused, hence kResultFalse; zero, negative and
    // non-finite factors are invalid arguments instead.
    EXPECT_EQ(scale->vtbl->setContentScaleFactor(scale, 8), kResultFalse);
    for (float bad : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
      EXPECT_EQ(scale->vtbl->setContentScaleFactor(scale, bad), kInvalidArgument);
    }
    EXPECT_EQ(scale->vtbl->release(scale), 1u);
  }
}

TEST(ViewBridge, SetFrameKeepsOneReference) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  // The fixture has already set this frame, so a repeat must leave the count at 2 instead of
  // raising it to 3.
  EXPECT_EQ(f.view->vtbl->setFrame(f.view, f.frame.frame()), kResultOk);
  EXPECT_EQ(f.frame.refs.load(), 2);
  EXPECT_EQ(f.view->vtbl->setFrame(f.view, nullptr), kResultOk);
  EXPECT_EQ(f.frame.refs.load(), 1);
}

TEST(ViewBridge, AttachmentFollowsItsStates) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  EXPECT_EQ(f.view->vtbl->attached(f.view, nullptr, "X11EmbedWindowID"), kInvalidArgument);
  EXPECT_EQ(f.view->vtbl->attached(f.view, reinterpret_cast<void*>(kParent), nullptr), kInvalidArgument);
  // Missing arguments are invalid, whereas a well-formed but unsupported platform name is merely
  // refused.
  EXPECT_EQ(f.view->vtbl->attached(f.view, reinterpret_cast<void*>(kParent), "HWND"), kResultFalse);
  EXPECT_EQ(f.view->vtbl->isPlatformTypeSupported(f.view, "X11EmbedWindowID"), kResultOk);
  // Unlike attached, the platform query answers a null type with kResultFalse.
  EXPECT_EQ(f.view->vtbl->isPlatformTypeSupported(f.view, nullptr), kResultFalse);
  EXPECT_EQ(f.view->vtbl->removed(f.view), kResultFalse);
  ASSERT_EQ(f.attach(), kResultOk);
  // A second attach is refused before it reaches the editor, so the attach count stays at 1.
  EXPECT_EQ(f.attach(), kResultFalse);
  EXPECT_EQ(f.log.attaches, 1);
  EXPECT_EQ(f.view->vtbl->removed(f.view), kResultOk);
  EXPECT_EQ(f.log.removes, 1);
  EXPECT_EQ(f.attach(), kResultOk);  // a detached view attaches again
  EXPECT_EQ(f.log.attaches, 2);
}

// The observer sees the controller and view calls that reach no instance
// operation; a view destroyed while detached still runs its remove step.
TEST(ViewBridge, ControllerAndViewCallsAreTraced) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  vst3::IEditController* ec = f.inst.controller();
  vst3::vst3test::MemoryStream saved;
  ASSERT_EQ(ec->vtbl->getState(ec, saved.stream()), kResultOk);
  // Two streams over the same bytes, so neither restore depends on how far the other has read.
  vst3::vst3test::MemoryStream a(saved.data), b(saved.data);
  ASSERT_EQ(ec->vtbl->setState(ec, a.stream()), kResultOk);
  ASSERT_EQ(ec->vtbl->setComponentState(ec, b.stream()), kResultOk);
  ASSERT_EQ(f.attach(), kResultOk);
  ASSERT_EQ(f.view->vtbl->removed(f.view), kResultOk);
  f.view->vtbl->release(f.view);
  f.view = nullptr;
  ASSERT_EQ(ec->vtbl->setComponentHandler(ec, nullptr), kResultOk);
  std::vector<std::string> seen;
  for (const std::string& c : f.inst.sw->calls) {
    if (c.starts_with("IEditController.") || c.starts_with("IPlugView.")) seen.push_back(c);
  }
  // For setComponentHandler the trailing number tells whether a handler was given: 1 for the first
  // call and 0 for the null one, although that call succeeded. The second removed entry comes from
  // releasing the view after it was detached.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "IEditController.setComponentHandler 1",
                      "IEditController.createView 0",
                      "IEditController.getState 0",
                      "IEditController.setState 0",
                      "IEditController.setComponentState 0",
                      "IPlugView.attached 0",
                      "IPlugView.removed 0",
                      "IPlugView.removed 0",
                      "IEditController.setComponentHandler 0",
                  }));
  // The trace shows two removals but the editor sees one, because it was no longer attached at the
  // second.
  EXPECT_EQ(f.log.removes, 1);
}

TEST(ViewBridge, InputReachesTheEditorOnlyWhileAttached) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  EXPECT_EQ(f.view->vtbl->onWheel(f.view, 1), kResultFalse);
  EXPECT_EQ(f.view->vtbl->onKeyDown(f.view, u'a', 1, 0), kResultFalse);
  EXPECT_EQ(f.view->vtbl->onFocus(f.view, 1), kResultFalse);
  EXPECT_TRUE(f.log.input.empty());
  ASSERT_EQ(f.attach(), kResultOk);
  // The key code is signed; -1 must arrive as -1 and not as 65535.
  EXPECT_EQ(f.view->vtbl->onKeyDown(f.view, u'a', -1, 0), kResultOk);
  EXPECT_EQ(f.view->vtbl->onKeyUp(f.view, u'a', 7, 0), kResultOk);
  EXPECT_EQ(f.view->vtbl->onFocus(f.view, 1), kResultOk);
  EXPECT_EQ(f.view->vtbl->onWheel(f.view, 2), kResultOk);
  EXPECT_EQ(f.log.input, (std::vector<std::string>{"down -1", "up 7", "focus", "wheel 2.000000"}));
}

TEST(ViewBridge, SizesAgreedWithTheHost) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  vst3::ViewRect r{};
  ASSERT_EQ(f.view->vtbl->getSize(f.view, &r), kResultOk);
  EXPECT_EQ(r.right, 344);
  EXPECT_EQ(r.bottom, 296);
  EXPECT_EQ(f.view->vtbl->getSize(f.view, nullptr), kInvalidArgument);
  // Right 5 lies left of left 10, so the rectangle itself is invalid.
  vst3::ViewRect backwards{10, 0, 5, 100};
  EXPECT_EQ(f.view->vtbl->onSize(f.view, &backwards), kInvalidArgument);
  // This rectangle is well formed, so its refusal is kResultFalse and not an invalid argument.
  vst3::ViewRect refused{0, 0, 13, 100};
  EXPECT_EQ(f.view->vtbl->onSize(f.view, &refused), kResultFalse);
  // A 500 by 400 area placed at (5, 6); getSize must return the rectangle with its position, not
  // just its extent.
  vst3::ViewRect bigger{5, 6, 505, 406};
  ASSERT_EQ(f.view->vtbl->onSize(f.view, &bigger), kResultOk);
  ASSERT_EQ(f.view->vtbl->getSize(f.view, &r), kResultOk);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 406);
  EXPECT_EQ(f.view->vtbl->canResize(f.view), kResultFalse);
  // The constraint check refuses even the size just accepted, in line with canResize.
  EXPECT_EQ(f.view->vtbl->checkSizeConstraint(f.view, &r), kResultFalse);
  EXPECT_EQ(f.view->vtbl->checkSizeConstraint(f.view, nullptr), kInvalidArgument);
}

TEST(ViewBridge, ResizeRequestsGoToTheFrame) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  ASSERT_EQ(f.attach(), kResultOk);
  f.frame.acceptResize = false;
  // The 1 in the message is the frame's own result, handed back unchanged by
  // requestPlugViewResize.
  EXPECT_EQ(f.ctx().RequestResize({400, 300}).Message(), "host resizeView returned 1");
  ASSERT_EQ(f.frame.resizeRequests.size(), 1u);
  EXPECT_EQ(f.frame.resizeRequests[0].left, 0);
  EXPECT_EQ(f.frame.resizeRequests[0].right, 400);
  EXPECT_EQ(f.frame.resizeRequests[0].bottom, 300);
  vst3::ViewRect r{};
  f.view->vtbl->getSize(f.view, &r);
  EXPECT_EQ(r.right, 344);  // unchanged until the host calls back
  f.frame.acceptResize = true;
  // No error converts to false, so EXPECT_FALSE here means the request succeeded.
  EXPECT_FALSE(f.ctx().RequestResize({400, 300}));
  f.view->vtbl->getSize(f.view, &r);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 300);
  // A zero width is rejected as an invalid argument.
  EXPECT_TRUE(f.ctx().RequestResize({0, 300}).Is(vst3::ErrInvalidArgument));
  // The extra references taken around resizeView have been returned on both the refused and the
  // accepted path.
  EXPECT_EQ(f.native()->references.load(), 1u);
  EXPECT_EQ(f.frame.refs.load(), 2);
}

TEST(ViewBridge, ContextOutlivingItsViewRefusesHostRequests) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  // The shared pointer keeps the context alive after its view has been freed, so later requests
  // must fail without touching the view.
  std::shared_ptr<plugin::EditorContext> kept = f.log.last->ctx;
  f.view->vtbl->release(f.view);
  f.view = nullptr;
  EXPECT_TRUE(kept->RequestResize({400, 300}).Is(vst3::ErrNotImplemented));
  auto timer = kept->StartTimer(std::chrono::milliseconds(32), [] {});
  ASSERT_FALSE(timer.has_value());
  EXPECT_TRUE(timer.error().Is(vst3::ErrNotImplemented));
}

TEST(ViewBridge, EditorEditsAreClampedWrittenAndReported) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  plugin::EditorParameters& p = f.ctx().Parameters();
  EXPECT_FALSE(p.BeginEdit(0));
  // 1.5 lies above the normalized range and is clamped to 1.0, both in the stored value and in the
  // edit reported to the handler.
  EXPECT_FALSE(p.PerformEdit(0, 1.5));
  EXPECT_FALSE(p.EndEdit(0));
  EXPECT_EQ(p.Normalized(0), (std::pair<double, bool>{1.0, true}));
  // NaN cannot be clamped, so it is rejected, as is the unknown parameter 99.
  EXPECT_TRUE(p.PerformEdit(0, std::nan("")).Is(vst3::ErrInvalidArgument));
  EXPECT_TRUE(p.PerformEdit(99, 0.5).Is(vst3::ErrInvalidArgument));
  EXPECT_TRUE(p.BeginEdit(99).Is(vst3::ErrInvalidArgument));
  EXPECT_EQ(p.Normalized(99), (std::pair<double, bool>{0.0, false}));
  // The rejected calls reported nothing; the three entries are the begin, perform and end of the
  // valid edit.
  ASSERT_EQ(f.handler.edits.size(), 3u);
  EXPECT_EQ(f.handler.edits[0].kind, "begin");
  EXPECT_EQ(f.handler.edits[1].kind, "perform");
  EXPECT_EQ(f.handler.edits[1].value, 1.0);
  EXPECT_EQ(f.handler.edits[2].kind, "end");
  EXPECT_FALSE(f.ctx().MarkDirty());
}

TEST(ViewBridge, AttachThatFailsStopsItsTimers) {
  editorSetup setup;
  setup.failAttach = true;
  setup.timerOnAttach = true;
  viewFixture f(setup);
  ASSERT_NE(f.view, nullptr);
  EXPECT_EQ(f.attach(), kResultFalse);
  // The editor starts its timer during attach and then fails, so the timer must be unregistered
  // although the view never became attached.
  EXPECT_EQ(f.loop.registered, 1);
  EXPECT_EQ(f.loop.unregistered, 1);
  EXPECT_TRUE(f.loop.timers.empty());
  // Back to the loop's own reference: the one obtained by querying the frame was released when the
  // timer stopped.
  EXPECT_EQ(f.loop.refs.load(), 1);
}

TEST(ViewBridge, TimersTickUntilStoppedOrRemoved) {
  editorSetup setup;
  setup.timerOnAttach = true;
  viewFixture f(setup);
  ASSERT_NE(f.view, nullptr);
  ASSERT_EQ(f.attach(), kResultOk);
  ASSERT_EQ(f.loop.timers.size(), 1u);
  EXPECT_EQ(f.loop.timers[0].milliseconds, 32u);
  EXPECT_EQ(f.loop.Pump(), 1);
  EXPECT_EQ(f.log.ticks, 1);
  vst3::ITimerHandler* hostTimer = f.loop.timers[0].handler;
  hostTimer->vtbl->addRef(hostTimer);  // the host keeps the object a while longer
  EXPECT_EQ(f.view->vtbl->removed(f.view), kResultOk);
  EXPECT_TRUE(f.loop.timers.empty());
  hostTimer->vtbl->onTimer(hostTimer);  // a late tick reaches nothing
  EXPECT_EQ(f.log.ticks, 1);
  // A result of 0 shows that the module and the run loop had already dropped their references,
  // leaving this one as the last.
  EXPECT_EQ(hostTimer->vtbl->release(hostTimer), 0u);
  EXPECT_EQ(f.loop.refs.load(), 1);
}

TEST(ViewBridge, TheHostTimerAnswersAsATimerHandler) {
  editorSetup setup;
  setup.timerOnAttach = true;
  viewFixture f(setup);
  ASSERT_NE(f.view, nullptr);
  ASSERT_EQ(f.attach(), kResultOk);
  ASSERT_EQ(f.loop.timers.size(), 1u);
  vst3::ITimerHandler* t = f.loop.timers[0].handler;
  // addRef returns the raised count, so subtracting 1 gives the count before it. A successful
  // query adds one reference, and the release after it must come back to this number.
  const uint32_t held = t->vtbl->addRef(t) - 1;  // the module's and the run loop's references
  t->vtbl->release(t);
  for (const vst3::Tuid* iid : {&vst3::kIID_FUnknown, &vst3::kIID_ITimerHandler}) {
    void* obj = nullptr;
    ASSERT_EQ(t->vtbl->queryInterface(t, iid->data(), &obj), kResultOk);
    EXPECT_EQ(obj, t);
    EXPECT_EQ(t->vtbl->release(t), held);
  }
  void* obj = &obj;
  EXPECT_EQ(t->vtbl->queryInterface(t, vst3::kIID_IPlugView.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(t->vtbl->queryInterface(t, vst3::kIID_FUnknown.data(), nullptr), kInvalidArgument);
  EXPECT_EQ(t->vtbl->queryInterface(t, nullptr, &obj), kInvalidArgument);
}

TEST(ViewBridge, TimerRequestsAndTheirStopFunctions) {
  viewFixture f;
  ASSERT_NE(f.view, nullptr);
  auto early = f.ctx().StartTimer(std::chrono::milliseconds(32), [] {});
  ASSERT_FALSE(early.has_value());  // only while attaching or attached
  EXPECT_TRUE(early.error().Is(vst3::ErrNotImplemented));
  ASSERT_EQ(f.attach(), kResultOk);
  // A zero interval is an invalid argument, unlike the missing attachment above, which gives
  // ErrNotImplemented.
  auto zero = f.ctx().StartTimer(std::chrono::nanoseconds(0), [] {});
  ASSERT_FALSE(zero.has_value());
  EXPECT_TRUE(zero.error().Is(vst3::ErrInvalidArgument));
  int ticks = 0;
  // One nanosecond over 32 ms; the interval is rounded up to whole milliseconds, giving 33.
  auto stop = f.ctx().StartTimer(std::chrono::nanoseconds(32000001), [&] { ++ticks; });
  ASSERT_TRUE(stop.has_value());
  ASSERT_EQ(f.loop.timers.size(), 1u);
  EXPECT_EQ(f.loop.timers[0].milliseconds, 33u);
  f.loop.Pump();
  EXPECT_EQ(ticks, 1);
  (*stop)();
  (*stop)();
  // The stop function ran twice but unregistered once, so repeating it has no effect.
  EXPECT_EQ(f.loop.unregistered, 1);
  EXPECT_EQ(f.loop.Pump(), 0);
  f.loop.refuseTimers = true;
  auto refused = f.ctx().StartTimer(std::chrono::milliseconds(32), [] {});
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().Is(vst3::ErrNotImplemented));
  // A refused registration must also give back the run loop reference taken for it.
  EXPECT_EQ(f.loop.refs.load(), 1);
}

TEST(ViewBridge, NoFrameMeansNoTimer) {
  viewFixture f({}, false);
  ASSERT_NE(f.view, nullptr);
  // Attaching works without a frame; what needs one is the timer and the resize request.
  ASSERT_EQ(f.attach(), kResultOk);
  // With no frame there is no run loop to query, so the call returns before a timer object is
  // allocated.
  EXPECT_EQ(startPlugViewTimer(f.native(), 1, 32), nullptr);
  auto t = f.ctx().StartTimer(std::chrono::milliseconds(32), [] {});
  ASSERT_FALSE(t.has_value());
  vst3::ViewRect r{0, 0, 400, 300};
  EXPECT_EQ(requestPlugViewResize(f.native(), &r), kResultFalse);
}

}  // namespace
