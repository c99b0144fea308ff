// Host-side VST3 objects that a test or the command-line host hands to a
// module: a memory stream, parameter changes, event lists, a component
// handler, and a plug frame with a Linux run loop whose timers the caller
// pumps. Each object's first word is its method table, as in a host built
// against the interfaces; reference counts are atomic and only observed (the
// caller owns the objects, nothing is freed at zero). Switches make an object
// misbehave the way a faulty host would.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "pkg/vst3/abi.h"

namespace vst3::vst3test {

// The interface pointer of a host object (its first word is the table).
template <typename I, typename Obj>
I* As(Obj* o) {
  return reinterpret_cast<I*>(o);
}

// A seekable IBStream over a byte vector.
struct MemoryStream {
  const IBStreamVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  std::vector<uint8_t> data;
  int64_t pos = 0;

  // When >= 0 the stream claims this size; reads beyond `data` give zeros.
  int64_t virtualSize = -1;
  bool tellFails = false;
  bool seekFails = false;
  int32_t maxRead = std::numeric_limits<int32_t>::max();  // short reads
  int32_t overReport = 0;                                  // added to the reported read count
  tresult readResult = kResultOk;
  int32_t writeLimit = -1;  // when >= 0, at most this many bytes per write
  tresult writeResult = kResultOk;
  int reads = 0;
  int writes = 0;

  MemoryStream();
  explicit MemoryStream(std::vector<uint8_t> bytes);
  IBStream* stream() { return As<IBStream>(this); }
  int64_t Size() const { return virtualSize >= 0 ? virtualSize : static_cast<int64_t>(data.size()); }
};

// One parameter's points of a block.
struct ParamValueQueue {
  const IParamValueQueueVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  ParamID id = 0;
  std::vector<std::pair<int32_t, double>> points;
  int failIndex = -1;  // getPoint of this index fails

  explicit ParamValueQueue(ParamID paramId = 0);
};

// The input parameter changes of one block.
struct ParameterChanges {
  const IParameterChangesVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  std::deque<ParamValueQueue> queues;  // stable addresses
  bool nullQueueAt0 = false;           // an extra first queue that reads as null

  ParameterChanges();
  // Adds a point, creating the parameter's queue on first use.
  void Add(ParamID id, int32_t sampleOffset, double value);
  // A queue of its own, even when the parameter has one already.
  ParamValueQueue& AddQueue(ParamID id, std::vector<std::pair<int32_t, double>> points);
  void Clear() { queues.clear(); }
  IParameterChanges* changes() { return As<IParameterChanges>(this); }
};

// Events for the module to read (`events`) and those it adds (`added`).
struct EventList {
  const IEventListVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  std::vector<Event> events;
  std::vector<Event> added;
  int failIndex = -1;  // getEvent of this index fails

  EventList();
  void AddNote(bool on, int32_t offset, int16_t channel, int16_t pitch, float velocity);
  IEventList* list() { return As<IEventList>(this); }
};

// Records every call from the module. With `offersHandler2` false it answers
// only IComponentHandler.
struct ComponentHandler {
  struct Edit {
    std::string kind;  // "begin", "perform", "end", "restart", "dirty"
    ParamID id = 0;
    double value = 0;  // the restart flags for "restart"
  };
  struct Handler2 {
    const IComponentHandler2Vtbl* vtbl;
    ComponentHandler* owner;
  };

  const IComponentHandlerVtbl* vtbl;
  Handler2 handler2;
  std::atomic<int32_t> refs{1};
  bool offersHandler2 = true;
  std::vector<Edit> edits;

  ComponentHandler();
  IComponentHandler* handler() { return As<IComponentHandler>(this); }
};

// A Linux run loop whose timers run only when the caller pumps them.
struct RunLoop {
  struct Timer {
    ITimerHandler* handler;
    TimerInterval milliseconds;
  };

  const IRunLoopVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  bool refuseTimers = false;
  std::vector<Timer> timers;
  int registered = 0;
  int unregistered = 0;

  RunLoop();
  // One onTimer call to every registered timer; returns how many ran.
  int Pump();
  IRunLoop* loop() { return As<IRunLoop>(this); }
};

// An IPlugFrame that also answers IRunLoop (as Linux hosts do). With
// `acceptResize`, a resizeView request is granted by calling the view's onSize.
struct PlugFrame {
  const IPlugFrameVtbl* vtbl;
  std::atomic<int32_t> refs{1};
  RunLoop* runLoop = nullptr;  // not owned; null: no run loop offered
  bool acceptResize = true;
  std::vector<ViewRect> resizeRequests;

  PlugFrame();
  IPlugFrame* frame() { return As<IPlugFrame>(this); }
};

}  // namespace vst3::vst3test
