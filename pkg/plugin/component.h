// The per-instance component: one object is both the processor and the
// controller of an instance. The bridge functions reach it through the
// `Component` interface; `componentImpl` is the implementation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pkg/cacheline/cacheline.h"
#include "pkg/errs/errors.h"
#include "pkg/framework/bus/bus.h"
#include "pkg/framework/param/registry.h"
#include "pkg/framework/process/context.h"
#include "pkg/framework/state/state.h"
#include "pkg/midi/event.h"
#include "pkg/plugin/processor.h"
#include "pkg/plugin/programs.h"
#include "pkg/vst3/abi.h"
#include "pkg/vst3/records.h"

namespace plugin {

extern const errs::Error errNilProcessData;   // "process: nil process data"
extern const errs::Error errNoProcessConfig;  // "process: processing not set up"
extern const errs::Error errSampleSize;       // "process: host requested an unsupported sample size"

// The largest maximum block size a set-up accepts.
inline constexpr int32_t maxSetupBlockSize = 1048576;

// What the bridge functions call; errors become kResultFalse at the bridge.
class Component {
 public:
  virtual ~Component() = default;
  virtual errs::Error ActivateBus(int32_t mediaType, int32_t direction, int32_t index, bool state) = 0;
  virtual errs::Error CanProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual errs::Result<void*> CreateView(std::string_view name) = 0;
  virtual errs::Result<int64_t> GetBusArrangement(int32_t direction, int32_t index) = 0;
  virtual int32_t GetBusCount(int32_t mediaType, int32_t direction) = 0;
  virtual errs::Result<vst3::BusInfoRecord> GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) = 0;
  virtual std::array<uint8_t, 16> GetControllerClassID() = 0;
  virtual uint32_t GetLatencySamples() = 0;
  virtual double GetParamNormalized(uint32_t id) = 0;
  virtual errs::Result<std::string> GetParamStringByValue(uint32_t id, double normalized) = 0;
  virtual errs::Result<double> GetParamValueByString(uint32_t id, std::string_view text) = 0;
  virtual int32_t GetParameterCount() = 0;
  virtual errs::Result<vst3::ParameterInfoRecord> GetParameterInfo(int32_t index) = 0;
  virtual errs::Error GetRoutingInfo(void* inInfo, void* outInfo) = 0;
  virtual errs::Result<std::vector<uint8_t>> GetState() = 0;
  virtual uint32_t GetTailSamples() = 0;
  virtual errs::Error Initialize(void* context) = 0;
  virtual double NormalizedParamToPlain(uint32_t id, double normalized) = 0;
  virtual double PlainParamToNormalized(uint32_t id, double plain) = 0;
  // Audio thread: no lock, no allocation.
  virtual errs::Error Process(vst3::ProcessData* data) = 0;
  virtual errs::Error SetActive(bool active) = 0;
  virtual errs::Error SetBusArrangements(std::span<const int64_t> inputs, std::span<const int64_t> outputs) = 0;
  virtual errs::Error SetComponentHandler(void* handler) = 0;
  virtual errs::Error SetComponentState(std::span<const uint8_t> state) = 0;
  virtual errs::Error SetIOMode(int32_t mode) = 0;
  virtual errs::Error SetParamNormalized(uint32_t id, double value) = 0;
  virtual errs::Error SetProcessing(bool state) = 0;
  virtual errs::Error SetState(std::span<const uint8_t> state) = 0;
  // A copy of the host's four fields; null fails.
  virtual errs::Error SetupProcessing(const vst3::ProcessSetup* setup) = 0;
  virtual errs::Error Terminate() = 0;
};

// The speaker arrangement of an audio bus with `channels` channels.
uint64_t speakerArrangement(int32_t channels);

// Per-set-up processing state: the context and every scratch list a block
// uses, built off the audio thread and published as one pointer. Cache-line
// aligned, like the component: the audio thread writes both every block, and
// no other instance's data may share a line with them.
struct alignas(cacheline::kSize) processState {
  std::unique_ptr<framework::process::Context> ctx;
  framework::process::ChannelList chunkInput;
  framework::process::ChannelList chunkOutput;
  cacheline::Vector<framework::process::BusBuffers> chunkInputBuses;
  cacheline::Vector<framework::process::BusBuffers> chunkOutputBuses;
  std::vector<midi::Event> blockEvents;
  std::vector<midi::Event> outputEvents;
  std::optional<framework::bus::Info> noteOutputBus;
  // The registry by ID, sorted, so that the audio thread looks parameters
  // up without the registry's lock. Parameters are never removed.
  std::vector<std::pair<uint32_t, framework::param::Parameter*>> paramIndex;

  framework::param::Parameter* find(uint32_t id) const;
};

}  // namespace plugin

namespace plugin::cbridge {
class componentWrapper;
}  // namespace plugin::cbridge

namespace plugin {

class alignas(cacheline::kSize) componentImpl final : public Component {
 public:
  // Takes the processor's registry and the processor as observer when it is
  // one; the first context is for 8192 samples.
  explicit componentImpl(std::shared_ptr<Processor> processor);
  ~componentImpl() override;
  componentImpl(const componentImpl&) = delete;
  componentImpl& operator=(const componentImpl&) = delete;

  errs::Error ActivateBus(int32_t mediaType, int32_t direction, int32_t index, bool state) override;
  errs::Error CanProcessSampleSize(int32_t symbolicSampleSize) override;
  errs::Result<void*> CreateView(std::string_view name) override;
  errs::Result<int64_t> GetBusArrangement(int32_t direction, int32_t index) override;
  int32_t GetBusCount(int32_t mediaType, int32_t direction) override;
  errs::Result<vst3::BusInfoRecord> GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) override;
  std::array<uint8_t, 16> GetControllerClassID() override;
  uint32_t GetLatencySamples() override;
  double GetParamNormalized(uint32_t id) override;
  errs::Result<std::string> GetParamStringByValue(uint32_t id, double normalized) override;
  errs::Result<double> GetParamValueByString(uint32_t id, std::string_view text) override;
  int32_t GetParameterCount() override;
  errs::Result<vst3::ParameterInfoRecord> GetParameterInfo(int32_t index) override;
  errs::Error GetRoutingInfo(void* inInfo, void* outInfo) override;
  errs::Result<std::vector<uint8_t>> GetState() override;
  uint32_t GetTailSamples() override;
  errs::Error Initialize(void* context) override;
  double NormalizedParamToPlain(uint32_t id, double normalized) override;
  double PlainParamToNormalized(uint32_t id, double plain) override;
  errs::Error Process(vst3::ProcessData* data) override;
  errs::Error SetActive(bool active) override;
  errs::Error SetBusArrangements(std::span<const int64_t> inputs, std::span<const int64_t> outputs) override;
  errs::Error SetComponentHandler(void* handler) override;
  errs::Error SetComponentState(std::span<const uint8_t> state) override;
  errs::Error SetIOMode(int32_t mode) override;
  errs::Error SetParamNormalized(uint32_t id, double value) override;
  errs::Error SetProcessing(bool state) override;
  errs::Error SetState(std::span<const uint8_t> state) override;
  errs::Error SetupProcessing(const vst3::ProcessSetup* setup) override;
  errs::Error Terminate() override;

  // Same as SetParamNormalized; the bridge reports edits to the host itself.
  errs::Error SetParamNormalizedWithNotification(uint32_t id, double value);

  // Creation steps the bridge runs (in this order) before filing the instance.
  void attachPrograms(std::unique_ptr<factoryPrograms> programs);
  void attachWrapper(cbridge::componentWrapper* wrapper) { wrapper_ = wrapper; }

  Processor& processor() const { return *processor_; }
  // Null when the processor offers no factory programs.
  factoryPrograms* programs() const { return programs_.get(); }
  cbridge::componentWrapper* wrapper() const { return wrapper_; }
  HostCallObserver* hostCallObserver() const { return hostCallObserver_; }
  // Reports a host call that the bridge serves itself.
  void traceHostCall(std::string_view method, int64_t argument) const;

  // For tests and the bridge: the current context (valid until the next set-up).
  framework::process::Context* currentContext() const;
  int32_t maxBlockSize() const { return maxBlockSize_; }
  double sampleRate() const;

 private:
  std::shared_ptr<framework::bus::Configuration> buses();
  errs::Result<std::shared_ptr<framework::param::Registry>> parameterRegistry() const;
  framework::state::Manager stateManager(framework::param::Registry* registry) const;
  errs::Result<int64_t> busArrangement(int32_t direction, int32_t index);
  framework::param::Parameter* findParameter(uint32_t id) const;
  void trace(std::string_view method, int64_t a = 0, int64_t b = 0, int64_t c = 0, double f = 0) const;

  // Builds the processing state for a set-up; throws std::bad_alloc.
  std::unique_ptr<processState> newProcessState(int32_t maxBlock,
                                                const std::shared_ptr<framework::param::Registry>& registry,
                                                const std::shared_ptr<framework::bus::Configuration>& config);
  // Publishes `next` and frees the previous state once no block uses it.
  void publish(std::unique_ptr<processState> next);
  // Returns once a block that was running at the call has ended.
  void waitForBlock() const;

  // The audio path (process.cpp).
  void updateTransport(processState& st, const vst3::ProcessData& data);
  void mapBuffers(processState& st, const vst3::ProcessData& data);
  void collectEvents(processState& st, const vst3::ProcessData& data);
  void collectChanges(processState& st, const vst3::ProcessData& data);
  void runSampleAccurate(processState& st, const vst3::ProcessData& data);
  void applyGroup(processState& st, std::span<const framework::process::ParameterChange> group);
  void processChunk(processState& st, const vst3::ProcessData& data, int32_t start, int32_t end);
  void publishEvents(processState& st, int32_t start, int32_t end);
  void sendOutputNotes(processState& st, const vst3::ProcessData& data, int32_t start);

  std::shared_ptr<Processor> processor_;
  HostCallObserver* hostCallObserver_ = nullptr;
  AutomationParameterProcessor* automation_ = nullptr;
  ControllerParameterProcessor* controllerHook_ = nullptr;
  std::unique_ptr<factoryPrograms> programs_;
  std::atomic<processState*> processState_{nullptr};
  std::shared_ptr<framework::bus::Configuration> busConfig_;
  std::atomic<uint64_t> sampleRateBits_{0};
  std::atomic<bool> processing_{false};
  // Odd while a block runs on the audio thread.
  std::atomic<uint64_t> blockSeq_{0};
  int32_t maxBlockSize_ = 8192;
  bool active_ = false;
  bool terminated_ = false;
  std::mutex mu_;
  cbridge::componentWrapper* wrapper_ = nullptr;
};

// newComponent and, when the processor offers programs, newFactoryPrograms;
// the program-list error is returned for the bridge to print.
errs::Result<std::unique_ptr<componentImpl>> newComponent(std::shared_ptr<Processor> processor);

}  // namespace plugin
