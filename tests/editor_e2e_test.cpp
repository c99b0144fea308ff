// The editor of the built bundle, as a host shows it: created through
// IEditController.createView, attached into a parent window of a private
// Xvfb, ticked through the host's run loop and driven with XTEST input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pkg/ui/native/internal/xvfbtest/xvfb.h"
#include "plugins/distortion/tessaran/artwork.h"
#include "plugins/distortion/tessaran/editor_testing.h"
#include "tests/class_id_testing.h"
#include "tools/vst3host/module.h"

namespace {

namespace xt = ui::native::xvfbtest;
using vst3::kResultFalse;
using vst3::kResultOk;

constexpr int parentX = 50, parentY = 300;

using tests::classID;

// Edition numbers and their class ID suffixes.
const char* const kSuffix[] = {"", "-pallidor", "-fallow", "-gossamer"};

class EditorE2E : public xt::XvfbTest {
 protected:
  static void SetUpTestSuite() {
    // The base class comes first here and last in TearDownTestSuite, so the module is loaded and
    // deleted inside the lifetime of the base suite's setup.
    xt::XvfbTest::SetUpTestSuite();
    auto m = vst3host::Module::Load(ZELMOR_BUNDLE_DIR);
    ASSERT_TRUE(m) << m.error().Message();
    module_ = m->release();
  }
  static void TearDownTestSuite() {
    delete module_;
    module_ = nullptr;
    xt::XvfbTest::TearDownTestSuite();
  }
  void SetUp() override {
    xt::XvfbTest::SetUp();
    parent = host().CreateParent(800, 700, parentX, parentY);
    // Set before any test calls open, which hands this frame to the view.
    // AttachWithoutARunLoopFails clears it again in that gap.
    frame.runLoop = &loop;
  }
  void TearDown() override {
    // The view goes before the instance, and both go before the base class tears down its side.
    closeView();
    inst.reset();
    xt::XvfbTest::TearDown();
  }

  // An instance of the edition with the handler set and a view with the frame.
  void open(int edition) {
    // The parameter hides the member, hence this->. The stored value selects the artwork that
    // expected draws.
    this->edition = static_cast<tessaran::waveshaperClass>(edition);
    auto i = vst3host::Instance::Create(
        *module_, classID(std::string("org.orvikproject.tessaran") + kSuffix[edition]));
    ASSERT_TRUE(i) << i.error().Message();
    inst = std::move(*i);
    vst3::IEditController* ec = inst->controller();
    ASSERT_EQ(kResultOk, ec->vtbl->setComponentHandler(ec, handler.handler()));
    view = ec->vtbl->createView(ec, "editor");
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(kResultOk, view->vtbl->setFrame(view, frame.frame()));
  }
  vst3::tresult attach() {
    // X11 window IDs are integers, so the ID itself travels in the pointer argument; it is not the
    // address of anything.
    return view->vtbl->attached(view, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                                "X11EmbedWindowID");
  }
  void closeView() {
    // Makes a second call harmless, so TearDown can run after a test that closed the view itself
    // or never got one. Past this point removed is called even if attaching failed.
    if (view == nullptr) return;
    view->vtbl->removed(view);
    view->vtbl->setFrame(view, nullptr);
    view->vtbl->release(view);
    view = nullptr;
  }

  uint32_t child() {
    // Returns 0 while the parent has no child; otherwise the first child, which is taken to be the
    // editor's window.
    const auto c = host().Children(parent);
    return c.empty() ? 0 : c.front();
  }
  // The parameter values as the controller holds them.
  std::vector<double> values() {
    std::vector<double> v;
    // Only the 24 harmonics, which are the parameters shown as dials. The volume, ID 24, is left
    // out.
    for (vst3::ParamID id = 0; id < 24; ++id) {
      v.push_back(inst->controller()->vtbl->getParamNormalized(inst->controller(), id));
    }
    return v;
  }
  std::vector<uint8_t> expected(int w, int h) {
    // Uses the plug-in's own drawing functions. A match therefore proves that the window shows
    // current values at the right size, not that the artwork itself is right.
    tessaran::dialSnapshot frames{};
    const auto v = values();
    for (size_t i = 0; i < 24; ++i)
      frames[i] = static_cast<uint8_t>(tessaran::dialFrame(edition, v[i]));
    vg::Context c = tessaran::dialCanvas(edition, frames, w, h);
    const auto d = c.GetImage().Data();
    return {d.begin(), d.end()};
  }
  // Pumps the run loop until the window shows the dials of the current values.
  bool showsTheDials(int w, int h) {
    // Computed once, before polling, so the controller must already hold its final values when
    // this is called.
    const auto want = expected(w, h);
    return xt::PollUntil([&] {
      loop.Pump();
      auto z = host().GetImage(child(), 0, 0, w, h);
      return z && tessaran::testing::rgbaFromZPixmap(*z) == want;
    });
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return xt::PollUntil([&] {
      loop.Pump();
      return done();
    });
  }
  void pump(int n) {
    for (int i = 0; i < n; ++i) {
      // Sync lets the X server handle the injected input before the tick that should see it. A
      // fixed number of ticks suits checks that nothing happens, where there is no condition to
      // wait for.
      host().Sync();
      loop.Pump();
    }
  }
  std::pair<int, int> dialCentre(int dial) {
    const auto [x, y] = tessaran::dialOrigin(dial);
    // Pointer input uses screen coordinates, so the parent's position is added to the dial's
    // origin inside the window. The offset of 24 fits the unscaled editor only.
    return {parentX + x + 24, parentY + y + 24};
  }
  std::vector<std::string> kinds() {
    std::vector<std::string> k;
    for (const auto& e : handler.edits) k.push_back(e.kind);
    return k;
  }

  static inline vst3host::Module* module_ = nullptr;
  uint32_t parent = 0;
  vst3::vst3test::RunLoop loop;
  vst3::vst3test::PlugFrame frame;
  vst3::vst3test::ComponentHandler handler;
  std::unique_ptr<vst3host::Instance> inst;
  vst3::IPlugView* view = nullptr;
  tessaran::waveshaperClass edition = 0;
};

TEST_F(EditorE2E, AttachedViewPaintsOnTheHostsTimer) {
  open(0);
  EXPECT_EQ(kResultOk, view->vtbl->isPlatformTypeSupported(view, "X11EmbedWindowID"));
  vst3::ViewRect r{};
  ASSERT_EQ(kResultOk, view->vtbl->getSize(view, &r));
  EXPECT_EQ(344, r.right - r.left);
  EXPECT_EQ(296, r.bottom - r.top);
  ASSERT_EQ(kResultOk, attach());
  ASSERT_EQ(1u, loop.timers.size());
  // The view registers exactly one timer with the host's loop, at 32 ms.
  EXPECT_EQ(32u, loop.timers[0].milliseconds);
  ASSERT_NE(0u, child());
  EXPECT_EQ((std::pair{344, 296}), host().GetSize(child()));
  // The default screen: the first harmonic full (frame 64), the others off (32).
  const auto v = values();
  EXPECT_EQ(64, tessaran::dialFrame(0, v[0]));
  for (size_t i = 1; i < 24; ++i) EXPECT_EQ(32, tessaran::dialFrame(0, v[i])) << i;
  EXPECT_TRUE(showsTheDials(344, 296));
}

TEST_F(EditorE2E, DragOnTheThirdDialEditsHarmonic3) {
  open(2);
  ASSERT_EQ(kResultOk, attach());
  ASSERT_TRUE(showsTheDials(344, 296));
  const auto [x, y] = dialCentre(2);
  host().Motion(x, y);
  host().Button(1, true);
  // Lets the view take the press before the pointer moves, so that the motion counts as a drag.
  pump(3);
  // 25 pixels upwards move the position by 0.125, so 200 pixels would cover the full travel.
  host().Motion(x, y - 25);  // position 0.5 -> 0.625
  ASSERT_TRUE(pumpUntil([&] { return handler.edits.size() >= 2; }));
  host().Button(1, false);
  ASSERT_TRUE(pumpUntil([&] { return handler.edits.size() >= 3; }));
  ASSERT_EQ((std::vector<std::string>{"begin", "perform", "end"}), kinds());
  // Parameter IDs start at 0, so harmonic 3 is ID 2, the same number as its dial.
  for (const auto& e : handler.edits) EXPECT_EQ(2u, e.id);
  EXPECT_EQ(0.75, handler.edits[1].value);  // the inverse of the dial curve, not the position
  EXPECT_DOUBLE_EQ(0.75, values()[2]);
  EXPECT_TRUE(showsTheDials(344, 296));  // the dial redraws at its new frame
}

TEST_F(EditorE2E, WheelMovesTheFocusedDialInFallowAndGossamerOnly) {
  for (int e : {0, 1, 2, 3}) {
    SCOPED_TRACE(e);
    // Closes the last round's view before open replaces the instance it belongs to. The edits are
    // cleared afterwards, so each edition starts from an empty record.
    closeView();
    handler.edits.clear();
    open(e);
    ASSERT_EQ(kResultOk, attach());
    ASSERT_TRUE(showsTheDials(344, 296));
    const auto [x, y] = dialCentre(9);
    host().Motion(x, y);
    host().Click(1);  // focus the dial
    pump(3);
    // X reports the wheel as buttons; 4 is one notch up.
    host().Click(4);
    pump(4);
    if (e >= 2) {
      ASSERT_TRUE(pumpUntil([&] { return handler.edits.size() == 4; }));
      EXPECT_EQ((std::vector<std::string>{"begin", "perform", "perform", "end"}), kinds());
      // One notch moves the dial position by 0.01, from 0.50 to 0.51. The parameter value is put
      // through the dial curve first, because the step is even in position and not in value.
      EXPECT_NEAR(0.51, tessaran::dialPosition(values()[9]), 1e-6);
      EXPECT_EQ(kResultOk, view->vtbl->onWheel(view, -1));
      EXPECT_NEAR(0.50, tessaran::dialPosition(values()[9]), 1e-6);
    } else {
      // These editions record no edit from the click or from the wheel, and they refuse onWheel as
      // well.
      EXPECT_TRUE(handler.edits.empty());
      EXPECT_EQ(kResultFalse, view->vtbl->onWheel(view, 1));
      EXPECT_EQ(0.5, values()[9]);
    }
  }
}

TEST_F(EditorE2E, ControlRightClickResets) {
  open(3);
  vst3::IEditController* ec = inst->controller();
  // Moves the parameter off its default first, otherwise the reset to 0.5 could not be seen.
  ASSERT_EQ(kResultOk, ec->vtbl->setParamNormalized(ec, 6, 0.9));
  ASSERT_EQ(kResultOk, attach());
  ASSERT_TRUE(showsTheDials(344, 296));
  const auto [x, y] = dialCentre(6);
  host().Motion(x, y);
  host().Click(3);
  pump(4);
  // A right click without Control must do nothing, which is checked before the key goes down.
  EXPECT_TRUE(handler.edits.empty());
  // Injected keys are given as keycodes, which depend on the server's keyboard map, so the keysym
  // is looked up.
  const uint8_t control = host().Keycode(0xFFE3);
  host().Key(control, true);
  host().Click(3);
  host().Key(control, false);
  ASSERT_TRUE(pumpUntil([&] { return handler.edits.size() >= 3; }));
  EXPECT_EQ((std::vector<std::string>{"begin", "perform", "end"}), kinds());
  EXPECT_EQ(0.5, handler.edits[1].value);
  EXPECT_EQ(0.5, values()[6]);
  EXPECT_TRUE(showsTheDials(344, 296));
}

TEST_F(EditorE2E, ContentScaleOneAndAHalf) {
  open(0);
  void* obj = nullptr;
  ASSERT_EQ(kResultOk,
            view->vtbl->queryInterface(view, vst3::kIID_IPlugViewContentScaleSupport.data(), &obj));
  auto* scale = static_cast<vst3::IPlugViewContentScaleSupport*>(obj);
  EXPECT_EQ(kResultOk, scale->vtbl->setContentScaleFactor(scale, 1.5f));
  // An out-of-range factor is refused, and the sizes checked below show that 1.5 stays in force.
  EXPECT_EQ(kResultFalse, scale->vtbl->setContentScaleFactor(scale, 9.0f));
  scale->vtbl->release(scale);
  ASSERT_EQ(kResultOk, attach());
  ASSERT_FALSE(frame.resizeRequests.empty());
  const vst3::ViewRect want = frame.resizeRequests.back();
  // 344 by 296 times 1.5 is 516 by 444.
  EXPECT_EQ(516, want.right - want.left);
  EXPECT_EQ(444, want.bottom - want.top);
  vst3::ViewRect r{};
  ASSERT_EQ(kResultOk, view->vtbl->getSize(view, &r));
  EXPECT_EQ(516, r.right - r.left);
  EXPECT_EQ(444, r.bottom - r.top);
  // Polled, because a resize reaches the X server asynchronously.
  EXPECT_TRUE(xt::PollUntil([&] { return host().GetSize(child()) == std::pair{516, 444}; }));
  EXPECT_TRUE(showsTheDials(516, 444));
  // The unscaled size no longer fits the view at this factor, so it is refused.
  vst3::ViewRect wrong{0, 0, 344, 296};
  EXPECT_EQ(kResultFalse, view->vtbl->onSize(view, &wrong));
}

TEST_F(EditorE2E, RemovedUnregistersTheTimerAndClosesTheWindow) {
  open(1);
  ASSERT_EQ(kResultOk, attach());
  ASSERT_TRUE(showsTheDials(344, 296));
  ASSERT_EQ(kResultOk, view->vtbl->removed(view));
  EXPECT_TRUE(loop.timers.empty());
  EXPECT_EQ(1, loop.unregistered);
  EXPECT_TRUE(xt::PollUntil([&] { return host().Children(parent).empty(); }));
  ASSERT_EQ(kResultOk, attach());  // a removed view can be attached again
  EXPECT_TRUE(showsTheDials(344, 296));
}

TEST_F(EditorE2E, RepaintsOnlyWhenADialChanges) {
  open(2);
  ASSERT_EQ(kResultOk, attach());
  ASSERT_TRUE(showsTheDials(344, 296));
  // Wipes the pixels without an exposure event, so the view is not told. Only a repaint of its own
  // could bring the dials back.
  host().ClearArea(child(), false);  // the window's black background, no exposure
  pump(5);
  auto z = host().GetImage(child(), 0, 0, 344, 296);
  ASSERT_TRUE(z);
  const auto black = tessaran::testing::rgbaFromZPixmap(*z);
  // Black pixels have colour bytes of 0 and, where alpha is opaque, 255; painted dials would bring
  // in other values.
  EXPECT_TRUE(std::all_of(black.begin(), black.end(), [](uint8_t b) { return b == 0 || b == 255; }))
      << "nothing changed, so nothing was painted";
  vst3::IEditController* ec = inst->controller();
  ASSERT_EQ(kResultOk, ec->vtbl->setParamNormalized(ec, 11, 0.2));
  // The whole window is compared, so changing one dial has to restore all the pixels wiped above.
  EXPECT_TRUE(showsTheDials(344, 296));
}

TEST_F(EditorE2E, AttachWithoutARunLoopFails) {
  frame.runLoop = nullptr;
  open(0);
  EXPECT_EQ(kResultFalse, attach());
  // A failed attach must not leave a window behind in the parent.
  EXPECT_TRUE(xt::PollUntil([&] { return host().Children(parent).empty(); }));
}

}  // namespace
