// The editor-view bridge: one editorViewBridge per created view, named by a
// non-zero handle that the view's C object passes back on every call. It
// keeps the view's attachment state, size and host timers, and gives the
// product's editor its EditorContext. Everything runs on the host's UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/registry.h"
#include "pkg/plugin/editor.h"
#include "pkg/vst3/abi.h"

namespace plugin::cbridge {

enum editorAttachment : uint8_t {
  editorDetached = 0,
  editorAttaching = 1,
  editorAttached = 2,
  editorRemoving = 3,
};

inline constexpr vst3::tresult editorOK = vst3::kResultOk;
inline constexpr vst3::tresult editorFalse = vst3::kResultFalse;

struct editorTimer {
  StopTimer stop;
};

class editorViewBridge : public std::enable_shared_from_this<editorViewBridge> {
 public:
  editorViewBridge(componentWrapper& wrapper, void* native, const PlugViewCalls* calls)
      : wrapper_(&wrapper), native_(native), calls_(calls) {}

  std::unique_ptr<EditorView> view;
  componentImpl* component() const { return wrapper_->component.get(); }
  componentWrapper& wrapper() const { return *wrapper_; }
  vst3::ViewRect rect{};
  editorAttachment attachment = editorDetached;

  // Context operations.
  errs::Error requestResize(EditorSize size);
  errs::Result<StopTimer> startTimer(std::chrono::nanoseconds interval, TimerTick tick);
  void stopTimer(const std::shared_ptr<editorTimer>& timer);
  void stopTimers();

  // View operations.
  bool attach(EditorPlatform platform, uintptr_t parent);
  bool remove();
  void destroy();
  // The editor as EditorInput while attached, else null.
  EditorInput* input() const;

 private:
  componentWrapper* wrapper_;
  void* native_;  // the view's C object; null once destroyed
  const PlugViewCalls* calls_;  // what the C object does for the view; may be null
  std::vector<std::shared_ptr<editorTimer>> timers_;
};

// Timer-interval rounding: nanoseconds to whole milliseconds, rounded up.
uint64_t timerMilliseconds(std::chrono::nanoseconds interval);

}  // namespace plugin::cbridge
