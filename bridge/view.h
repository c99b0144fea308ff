// The editor's C objects: the view the host embeds (with its content-scale
// sub-object) and the timer registered with the host's Linux run loop. The
// view holds only the handle of its instance-side editor bridge.
#pragma once

#include <atomic>
#include <cstdint>

#include "pkg/vst3/abi.h"

namespace bridge {

struct PlugView;

struct ViewScale {
  const vst3::IPlugViewContentScaleSupportVtbl* iface;
  PlugView* view;
};

struct PlugView {
  const vst3::IPlugViewVtbl* iface;
  ViewScale scale;
  std::atomic<uint32_t> references;
  uintptr_t bridgeView;
  vst3::IEditController* owner;  // one reference held
  vst3::IPlugFrame* frame;       // one reference held while set
  vst3::TBool scalable;          // also answers IPlugViewContentScaleSupport
};

struct PlugViewTimer {
  const vst3::ITimerHandlerVtbl* iface;
  vst3::IRunLoop* loop;  // one reference held from start to stop
  std::atomic<uint32_t> references;
  std::atomic<uintptr_t> id;  // the instance-side tick handle; 0 once stopped
};

}  // namespace bridge

extern "C" {

// The view for `owner`'s instance, or null when the instance has no editor.
bridge::PlugView* createPlugView(vst3::IEditController* owner, uintptr_t componentID);

// The editor bridge's PlugViewCalls: ask the host frame for a new size; start
// and stop a run-loop timer whose ticks reach BridgePlugViewTimerTick(id).
vst3::tresult requestPlugViewResize(void* view, vst3::ViewRect* rect);
void* startPlugViewTimer(void* view, uintptr_t id, vst3::TimerInterval milliseconds);
void stopPlugViewTimer(void* timer);

}  // extern "C"
