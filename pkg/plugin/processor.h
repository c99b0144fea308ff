// The contract between the framework and a product: one Plugin per class,
// one Processor per instance, and the optional interfaces the framework looks
// for at run time (with dynamic_cast on the processor). An optional interface
// that is not offered switches its feature off.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/framework/bus/bus.h"
#include "pkg/framework/param/registry.h"
#include "pkg/framework/plugin/info.h"
#include "pkg/framework/process/context.h"
#include "pkg/iox/io.h"
#include "pkg/plugin/editor.h"

namespace plugin {

// The module's vendor description, reported by the factory.
struct FactoryInfo {
  std::string Vendor;
  std::string URL;
  std::string Email;
};

// One traced host call. Method names are string literals, so a call can be
// observed on the audio thread without allocating.
struct HostCall {
  std::string_view Method;          // "IComponent.setActive", ...
  std::array<int64_t, 3> Int{};     // unused slots hold 0
  double Float = 0;
};

struct FactoryProgramList {
  int32_t ID = 0;
  std::string Name;
  uint32_t ParameterID = 0;
  std::vector<std::string> Names;
  int32_t DefaultIndex = 0;
};

// Every processor offers these seven. ProcessAudio runs on the audio thread
// and must neither block nor allocate; the rest run on the UI thread
// (SetActive and Initialize at set-up under the instance mutex).
class Processor {
 public:
  virtual ~Processor() = default;
  // Null: the instance has no buses.
  virtual std::shared_ptr<framework::bus::Configuration> GetBuses() = 0;
  virtual int32_t GetLatencySamples() = 0;
  virtual std::shared_ptr<framework::param::Registry> GetParameters() = 0;
  virtual int32_t GetTailSamples() = 0;
  virtual errs::Error Initialize(double sampleRate, int32_t maxBlockSize) = 0;
  virtual void ProcessAudio(framework::process::Context& ctx) = 0;
  virtual errs::Error SetActive(bool active) = 0;
};

// One value per plug-in class.
class Plugin {
 public:
  virtual ~Plugin() = default;
  // Once per instance; the processor belongs to that instance.
  virtual std::shared_ptr<Processor> CreateProcessor() = 0;
  virtual framework::plugin::Info GetInfo() = 0;
};

// Optional interfaces. They are mixins beside Processor: a product's
// processor derives from Processor (usually through BaseProcessor) and from
// those it offers.

// Audio thread: after an automation point was written to a registered
// parameter (not the program-change one); the value is clamped to [0, 1].
class AutomationParameterProcessor {
 public:
  virtual ~AutomationParameterProcessor() = default;
  virtual void AutomationParameterChanged(uint32_t id, double normalized) = 0;
};

// UI thread: after the controller side (host or editor) wrote a value.
class ControllerParameterProcessor {
 public:
  virtual ~ControllerParameterProcessor() = default;
  virtual void ControllerParameterChanged(uint32_t id, double normalized) = 0;
};

// Given once at instance creation; the processor calls `notify` when its
// latency changes.
class LatencyChangeProcessor {
 public:
  virtual ~LatencyChangeProcessor() = default;
  virtual void SetLatencyChangeNotifier(std::function<void()> notify) = 0;
};

// The parameter a MIDI controller is mapped to, or none.
class MIDIControllerMapper {
 public:
  virtual ~MIDIControllerMapper() = default;
  virtual std::optional<uint32_t> MIDIControllerAssignment(int32_t busIndex, int16_t channel,
                                                           int16_t controller) = 0;
};

// Asked at set-up when there is an output event bus; the output queue holds
// the larger of the answer and 128 events.
class OutputEventCapacityProvider {
 public:
  virtual ~OutputEventCapacityProvider() = default;
  virtual int OutputEventCapacity(int32_t maxBlockSize) = 0;
};

class ProcessingStateProcessor {
 public:
  virtual ~ProcessingStateProcessor() = default;
  virtual errs::Error SetProcessing(bool processing) = 0;
};

// Called until it once succeeds, never again afterwards.
class TerminatingProcessor {
 public:
  virtual ~TerminatingProcessor() = default;
  virtual errs::Error Terminate() = 0;
};

// The custom part of the component state.
class StatefulProcessor {
 public:
  virtual ~StatefulProcessor() = default;
  virtual errs::Error LoadCustomState(iox::Reader& r) = 0;
  virtual errs::Error SaveCustomState(iox::Writer& w) = 0;
};

// ApplyFactoryProgram runs on the audio thread while processing is on and on
// the UI thread otherwise.
class FactoryProgramProvider {
 public:
  virtual ~FactoryProgramProvider() = default;
  virtual void ApplyFactoryProgram(int32_t index) = 0;
  virtual FactoryProgramList FactoryPrograms() = 0;
};

// When offered, the controller state is this data instead of the component state.
class EditorStateProvider {
 public:
  virtual ~EditorStateProvider() = default;
  virtual errs::Error LoadEditorState(iox::Reader& r) = 0;
  virtual errs::Error SaveEditorState(iox::Writer& w) = 0;
};

// Called at the start of each traced host call, on the calling thread.
class HostCallObserver {
 public:
  virtual ~HostCallObserver() = default;
  virtual void ObserveHostCall(const HostCall& call) = 0;
};

}  // namespace plugin
