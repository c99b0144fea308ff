// Host-side VST3 objects a test or the CLI hands to a module: a memory
// stream, parameter changes, event lists, a component handler and a plug
// frame with a Linux run loop whose timers the caller pumps. Each object's
// first word is its method table; reference counts are atomic and only
// observed (the objects are owned by the caller, not freed at zero).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pkg/vst3/abi.h"

namespace vst3host {

// The interface pointer of a host object (its first word is the table).
template <typename I, typename Obj>
I* As(Obj* o) {
  return reinterpret_cast<I*>(o);
}

// A seekable IBStream over a byte vector.
struct MemoryStream {
  const vst3::IBStreamVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  std::vector<uint8_t> data;
  int64_t pos = 0;

  MemoryStream();
  explicit MemoryStream(std::vector<uint8_t> bytes);
  vst3::IBStream* stream() { return As<vst3::IBStream>(this); }
};

struct ParamValueQueue {
  const vst3::IParamValueQueueVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  vst3::ParamID id = 0;
  std::vector<std::pair<int32_t, double>> points;

  explicit ParamValueQueue(vst3::ParamID paramId);
};

// Input parameter changes of one block.
struct ParameterChanges {
  const vst3::IParameterChangesVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  std::deque<ParamValueQueue> queues;  // stable addresses

  ParameterChanges();
  // Adds a point, creating the parameter's queue on first use.
  void Add(vst3::ParamID id, int32_t sampleOffset, double value);
  void Clear() { queues.clear(); }
  vst3::IParameterChanges* changes() { return As<vst3::IParameterChanges>(this); }
};

struct EventList {
  const vst3::IEventListVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  std::vector<vst3::Event> events;

  EventList();
  vst3::IEventList* list() { return As<vst3::IEventList>(this); }
};

// Records every call from the module. With `offersHandler2` false it answers
// only IComponentHandler.
struct ComponentHandler {
  struct Edit {
    std::string kind;  // "begin", "perform", "end", "restart", "dirty"
    vst3::ParamID id = 0;
    double value = 0;
  };
  struct Handler2 {
    const vst3::IComponentHandler2Vtbl* vtbl;
    ComponentHandler* owner;
  };

  const vst3::IComponentHandlerVtbl* vtbl;
  Handler2 handler2;
  std::atomic<int32_t> refs{1};
  bool offersHandler2 = true;
  std::vector<Edit> edits;

  ComponentHandler();
  vst3::IComponentHandler* handler() { return As<vst3::IComponentHandler>(this); }
};

// A Linux run loop whose timers run only when the caller pumps them.
struct RunLoop {
  struct Timer {
    vst3::ITimerHandler* handler;
    vst3::TimerInterval milliseconds;
  };

  const vst3::IRunLoopVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  bool refuseTimers = false;
  std::vector<Timer> timers;
  int registered = 0;
  int unregistered = 0;

  RunLoop();
  // One onTimer call to every registered timer; returns how many ran.
  int Pump();
  vst3::IRunLoop* loop() { return As<vst3::IRunLoop>(this); }
};

// An IPlugFrame that also answers IRunLoop (as Linux hosts do). With
// `acceptResize`, a resizeView request is granted by calling the view's onSize.
struct PlugFrame {
  const vst3::IPlugFrameVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  RunLoop* runLoop = nullptr;  // not owned; null: no run loop offered
  bool acceptResize = true;
  std::vector<vst3::ViewRect> resizeRequests;

  PlugFrame();
  vst3::IPlugFrame* frame() { return As<vst3::IPlugFrame>(this); }
};

}  // namespace vst3host
