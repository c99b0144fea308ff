#include "pkg/plugin/cbridge/view_bridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/fixture_test.h"
#include "pkg/vst3/stream.h"

namespace {

using namespace cbridgetest;
using vst3::kResultFalse;
using vst3::kResultOk;

constexpr uintptr_t kParent = 0x2a00001;

// Stands in for the view's C object: records what the editor bridge asks of
// it, with the view or timer it names.
struct recordedCalls {
  static inline int native = 0;       // the address handed over as the view's C object
  static inline int timerObject = 0;  // the address handed out as the host timer
  static inline std::vector<std::string> log;

  static vst3::tresult resize(void* view, vst3::ViewRect* r) {
    log.push_back("resize " + name(view) + " " + std::to_string(r->left) + "," + std::to_string(r->top) + "," +
                  std::to_string(r->right) + "," + std::to_string(r->bottom));
    return kResultOk;
  }
  static void* start(void* view, uintptr_t, vst3::TimerInterval ms) {
    log.push_back("start " + name(view) + " " + std::to_string(ms));
    return &timerObject;
  }
  static void stop(void* timer) { log.push_back(timer == &timerObject ? "stop timer" : "stop other"); }
  static std::string name(void* view) { return view == &native ? "view" : "other"; }
};

constexpr PlugViewCalls kRecordedCalls = {recordedCalls::resize, recordedCalls::start, recordedCalls::stop};

// The editor bridge reaches the C layer only through the calls it was handed.
TEST(ViewBridge, HostRequestsGoThroughTheCallsOfTheView) {
  for (const PlugViewCalls* calls : {&kRecordedCalls, static_cast<const PlugViewCalls*>(nullptr)}) {
    recordedCalls::log.clear();
    bridgeInstance inst;
    editorLog log;
    inst.sw->log = &log;
    vst3::TBool scalable = 0;
    const uintptr_t view = BridgeEditControllerCreateView(inst.id, &recordedCalls::native, &scalable, calls);
    ASSERT_NE(view, 0u);
    EXPECT_EQ(scalable, 1);
    ASSERT_EQ(BridgePlugViewAttach(view, kParent, "X11EmbedWindowID"), kResultOk);
    plugin::EditorContext& ctx = *log.last->ctx;
    auto stop = ctx.StartTimer(std::chrono::milliseconds(32), [&] { log.ticks++; });
    const errs::Error resized = ctx.RequestResize({400, 300});
    if (calls == nullptr) {
      // Without the calls there is no host to ask.
      EXPECT_TRUE(resized.Is(vst3::ErrNotImplemented));
      ASSERT_FALSE(stop.has_value());
      EXPECT_TRUE(stop.error().Is(vst3::ErrNotImplemented));
      EXPECT_TRUE(recordedCalls::log.empty());
      BridgePlugViewDestroy(view);
      continue;
    }
    EXPECT_FALSE(resized);
    ASSERT_TRUE(stop.has_value());
    (*stop)();
    (*stop)();
    BridgePlugViewDestroy(view);
    EXPECT_EQ(recordedCalls::log, (std::vector<std::string>{"start view 32", "resize view 0,0,400,300", "stop timer"}));
  }
}

TEST(ViewBridge, StaleHandlesAreCaught) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(BridgePlugViewRemove(999999), kResultFalse);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("zelmor: panic in BridgePlugViewRemove"), std::string::npos);
}

TEST(ViewBridge, TimerIntervalsRoundUpToMilliseconds) {
  using std::chrono::nanoseconds;
  EXPECT_EQ(plugin::cbridge::timerMilliseconds(std::chrono::milliseconds(32)), 32u);
  EXPECT_EQ(plugin::cbridge::timerMilliseconds(nanoseconds(32000001)), 33u);
  EXPECT_EQ(plugin::cbridge::timerMilliseconds(nanoseconds(1)), 1u);
}

}  // namespace
