/*
 * Carries the host's component, audio and controller calls over to one Processor. Optional
 * abilities of the processor are found by dynamic_cast, and most calls are reported to an observer
 * if it has one. What a processing block needs is built in advance as a processState and swapped
 * in through an atomic pointer; the old one is deleted only after a block that may be using it has
 * ended. The mutex orders set-up, activation and termination among themselves, while the block is
 * tracked by a sequence counter. Parameter and state calls work on the processor's registry.
 */
#include "pkg/plugin/component.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <thread>

#include "pkg/iox/io.h"
#include "pkg/text/text.h"
#include "pkg/vst3/stream.h"

namespace plugin {

namespace bus = framework::bus;
namespace param = framework::param;
namespace process = framework::process;

const errs::Error errNilProcessData = errs::New("process: nil process data");
const errs::Error errNoProcessConfig = errs::New("process: processing not set up");
const errs::Error errSampleSize = errs::New("process: host requested an unsupported sample size");

namespace {

// Used until the host names a block size in SetupProcessing.
constexpr int32_t kInitialBlockSize = 8192;
// Passed to the processor in Initialize, before the host has told its real rate.
constexpr double kInitializeSampleRate = 48000;
constexpr size_t kMinOutputEventCapacity = 128;
// Input note events a block holds without growing its list.
constexpr size_t kBlockEventReserve = 1024;

const errs::Error errNoProcessor = errs::New("component has no processor");
const errs::Error errNoRegistry = errs::New("processor has no parameter registry");

// The per-bus views of one direction, each with room for its channels.
cacheline::Vector<process::BusBuffers> busBufferViews(const bus::Configuration& config, int32_t direction,
                                                      int32_t& totalChannels) {
  cacheline::Vector<process::BusBuffers> views;
  totalChannels = 0;
  const int32_t n = config.GetBusCount(bus::MediaTypeAudio, direction);
  for (int32_t i = 0; i < n; ++i) {
    std::optional<bus::Info> info = config.GetBusInfo(bus::MediaTypeAudio, direction, i);
    if (!info) continue;
    process::BusBuffers view;
    // Reserves room now so that channel entries can be added later without allocating.
    view.Channels.reserve(static_cast<size_t>(std::max(info->ChannelCount, 0)));
    totalChannels += info->ChannelCount;
    view.BusInfo = *info;
    // Moved and not copied, so that the reserved room goes along with the view.
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace

// Yields a mask with one bit per channel: 0x33 has four bits set, 0x63F has eight. Counts without
// an entry of their own get the lowest bits, so 3 channels give (1 << 3) - 1 = 0x7.
uint64_t speakerArrangement(int32_t channels) {
  switch (channels) {
    case 1: return 0x80000;
    case 2: return 0x3;
    case 4: return 0x33;
    case 5: return 0x37;
    case 6: return 0x3F;
    case 7: return 0x637;
    case 8: return 0x63F;
    default:
      if (channels <= 0) return 0;
      // Shifting a 64-bit value by 64 is undefined, so 64 channels and more get all bits set.
      if (channels >= 64) return ~uint64_t{0};
      return (uint64_t{1} << channels) - 1;
  }
}

param::Parameter* processState::find(uint32_t id) const {
  // Relies on paramIndex being sorted by id, as newProcessState leaves it. The search stops at the
  // first id not below the wanted one, hence the equality test: with ids 3 and 7, looking for 5
  // lands on 7 and gives null.
  auto it = std::lower_bound(paramIndex.begin(), paramIndex.end(), id,
                             [](const auto& entry, uint32_t key) { return entry.first < key; });
  return it != paramIndex.end() && it->first == id ? it->second : nullptr;
}

// Needs a non-null processor, which newComponent checks. The casts are done once here; each
// pointer is null when the processor lacks that ability, and stays valid because processor_ holds
// the object.
componentImpl::componentImpl(std::shared_ptr<Processor> processor) : processor_(std::move(processor)) {
  hostCallObserver_ = dynamic_cast<HostCallObserver*>(processor_.get());
  automation_ = dynamic_cast<AutomationParameterProcessor*>(processor_.get());
  controllerHook_ = dynamic_cast<ControllerParameterProcessor*>(processor_.get());
  maxBlockSize_ = kInitialBlockSize;
  // A state without buses is stored at once, so currentContext has something to return before the
  // host sets up processing.
  processState_.store(newProcessState(kInitialBlockSize, processor_->GetParameters(), nullptr).release());
}

// The atomic holds an owning raw pointer, so it is deleted by hand. Unlike publish, this does not
// wait, so no block may still be running.
componentImpl::~componentImpl() { delete processState_.load(); }

errs::Result<std::unique_ptr<componentImpl>> newComponent(std::shared_ptr<Processor> processor) {
  if (!processor) return errs::Fail(errNoProcessor);
  auto c = std::make_unique<componentImpl>(processor);
  // Programs are attached before the component is handed out, so no caller meets it without its
  // program-change parameter. If they cannot be built, the new component is dropped and the error
  // returned.
  if (auto* provider = dynamic_cast<FactoryProgramProvider*>(processor.get())) {
    std::shared_ptr<param::Registry> registry = processor->GetParameters();
    auto programs = newFactoryPrograms(*provider, registry.get());
    if (!programs) return errs::Fail(programs.error());
    c->attachPrograms(std::move(*programs));
  }
  return c;
}

// The index in a processState is a snapshot: a parameter added to the registry later is not found
// there until another state is published.
void componentImpl::attachPrograms(std::unique_ptr<factoryPrograms> programs) {
  programs_ = std::move(programs);
  // The registry gained the program-change parameter: index it again.
  publish(newProcessState(maxBlockSize_, processor_->GetParameters(), busConfig_));
}

// Takes up to three integers and one floating-point value. The observer runs on the calling
// thread, before the call returns.
void componentImpl::trace(std::string_view method, int64_t a, int64_t b, int64_t c, double f) const {
  if (hostCallObserver_ == nullptr) return;
  hostCallObserver_->ObserveHostCall(HostCall{method, {a, b, c}, f});
}

void componentImpl::traceHostCall(std::string_view method, int64_t argument) const { trace(method, argument); }

// The pointer is good only until the next publish, which deletes the state that owns it.
process::Context* componentImpl::currentContext() const { return processState_.load()->ctx.get(); }

// The rate is kept as the bits of a double in an atomic integer, so it can be read without taking
// the mutex.
double componentImpl::sampleRate() const { return std::bit_cast<double>(sampleRateBits_.load()); }

// Until Initialize or SetupProcessing adopts a configuration, this asks the processor each time.
// The result may be null, so callers check it.
std::shared_ptr<bus::Configuration> componentImpl::buses() {
  return busConfig_ ? busConfig_ : processor_->GetBuses();
}

// ---------------------------------------------------------------------------
// Initialise and terminate.

errs::Error componentImpl::Initialize(void*) {
  trace("IComponent.initialize");
  // A provisional set-up: SetupProcessing initialises the processor again with the host's own rate
  // and block size, so a processor must accept being initialised more than once.
  if (errs::Error e = processor_->Initialize(kInitializeSampleRate, maxBlockSize_)) return e;
  busConfig_ = processor_->GetBuses();
  return {};
}

errs::Error componentImpl::Terminate() {
  trace("IComponent.terminate");
  auto* t = dynamic_cast<TerminatingProcessor*>(processor_.get());
  if (t == nullptr) return {};
  std::lock_guard<std::mutex> lock(mu_);
  // A repeated call after a successful one does nothing. The flag is set only on success, so a
  // failed termination can be tried again.
  if (terminated_) return {};
  if (errs::Error e = t->Terminate()) return e;
  terminated_ = true;
  return {};
}

std::array<uint8_t, 16> componentImpl::GetControllerClassID() {
  trace("IComponent.getControllerClassId");
  return {};
}

errs::Error componentImpl::SetIOMode(int32_t mode) {
  trace("IComponent.setIoMode", mode);
  return {};
}

// Editors are not created here but by the bridge's createView, which asks the processor for an
// EditorProvider.
errs::Result<void*> componentImpl::CreateView(std::string_view) { return errs::Fail(vst3::ErrNotImplemented); }
errs::Error componentImpl::GetRoutingInfo(void*, void*) { return vst3::ErrNotImplemented; }
errs::Error componentImpl::SetComponentHandler(void*) { return vst3::ErrNotImplemented; }

// ---------------------------------------------------------------------------
// Buses and arrangements.

int32_t componentImpl::GetBusCount(int32_t mediaType, int32_t direction) {
  trace("IComponent.getBusCount", mediaType, direction);
  std::shared_ptr<bus::Configuration> cfg = buses();
  return cfg ? cfg->GetBusCount(mediaType, direction) : 0;
}

errs::Result<vst3::BusInfoRecord> componentImpl::GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) {
  trace("IComponent.getBusInfo", mediaType, direction, index);
  std::shared_ptr<bus::Configuration> cfg = buses();
  if (!cfg) return errs::Fail(vst3::ErrNotImplemented);
  std::optional<bus::Info> info = cfg->GetBusInfo(mediaType, direction, index);
  // A missing configuration and an index without a bus give the host the same answer.
  if (!info) return errs::Fail(vst3::ErrNotImplemented);
  vst3::BusInfoRecord r;
  r.MediaType = info->MediaType;
  r.Direction = info->Direction;
  r.ChannelCount = info->ChannelCount;
  r.Name = info->Name;
  r.BusType = info->BusType;
  r.Flags = info->DefaultActive() ? vst3::kDefaultActive : 0;
  return r;
}

errs::Error componentImpl::ActivateBus(int32_t mediaType, int32_t direction, int32_t index, bool state) {
  // The on/off state travels in the trace's floating-point place, as the three integers are taken.
  trace("IComponent.activateBus", mediaType, direction, index, state ? 1 : 0);
  // Works on the adopted configuration alone, so it fails until Initialize or SetupProcessing has
  // stored one.
  if (!busConfig_) return bus::ErrBusNotFound;
  return busConfig_->SetBusActive(mediaType, direction, index, state);
}

// Does the lookup without tracing, so that SetBusArrangements can use it without reporting calls
// the host never made.
errs::Result<int64_t> componentImpl::busArrangement(int32_t direction, int32_t index) {
  std::shared_ptr<bus::Configuration> cfg = buses();
  if (!cfg) return errs::Fail(bus::ErrBusNotFound);
  std::optional<bus::Info> info = cfg->GetBusInfo(bus::MediaTypeAudio, direction, index);
  if (!info) return errs::Fail(bus::ErrBusNotFound);
  return static_cast<int64_t>(speakerArrangement(info->ChannelCount));
}

errs::Result<int64_t> componentImpl::GetBusArrangement(int32_t direction, int32_t index) {
  trace("IAudioProcessor.getBusArrangement", direction, index);
  return busArrangement(direction, index);
}

errs::Error componentImpl::SetBusArrangements(std::span<const int64_t> inputs, std::span<const int64_t> outputs) {
  trace("IAudioProcessor.setBusArrangements", static_cast<int64_t>(inputs.size()),
        static_cast<int64_t>(outputs.size()));
  // Nothing is changed here: a request is accepted only if it matches the present layout exactly.
  // With one stereo bus each way, {0x3} and {0x3} pass, while {0x80000} for either is refused.
  std::shared_ptr<bus::Configuration> cfg = buses();
  const std::span<const int64_t> requests[2] = {inputs, outputs};
  for (int32_t direction = 0; direction < 2; ++direction) {
    const std::span<const int64_t> req = requests[direction];
    const int32_t count = cfg ? cfg->GetBusCount(bus::MediaTypeAudio, direction) : 0;
    // Equal lengths are required before the loop, which keeps req[i] within bounds. Without a
    // configuration the count is 0, so only empty lists match.
    if (static_cast<int64_t>(req.size()) != count) return vst3::ErrInvalidArgument;
    for (int32_t i = 0; i < count; ++i) {
      errs::Result<int64_t> want = busArrangement(direction, i);
      if (!want || *want != req[i]) return vst3::ErrInvalidArgument;
    }
  }
  return {};
}

errs::Error componentImpl::CanProcessSampleSize(int32_t symbolicSampleSize) {
  trace("IAudioProcessor.canProcessSampleSize", symbolicSampleSize);
  // Only 32-bit samples are accepted; an empty error means yes.
  return symbolicSampleSize == vst3::kSample32 ? errs::Error() : vst3::ErrNotImplemented;
}

uint32_t componentImpl::GetLatencySamples() {
  trace("IAudioProcessor.getLatencySamples");
  return static_cast<uint32_t>(processor_->GetLatencySamples());
}

uint32_t componentImpl::GetTailSamples() {
  trace("IAudioProcessor.getTailSamples");
  return static_cast<uint32_t>(processor_->GetTailSamples());
}

// ---------------------------------------------------------------------------
// Set-up, activation, processing switch.

std::unique_ptr<processState> componentImpl::newProcessState(int32_t maxBlock,
                                                             const std::shared_ptr<param::Registry>& registry,
                                                             const std::shared_ptr<bus::Configuration>& config) {
  // Allocates and reserves on the calling thread, so that the lists can later be filled up to
  // these sizes without allocating. The result is not visible to a block until publish.
  auto st = std::make_unique<processState>();
  st->ctx = process::NewContext(maxBlock, registry);
  process::Context& ctx = *st->ctx;
  if (config) {
    ctx.Buses = process::NewMultiBusContext(&ctx, config);
    int32_t totalIn = 0;
    int32_t totalOut = 0;
    ctx.Buses->InputBuses = busBufferViews(*config, bus::DirectionInput, totalIn);
    ctx.Buses->OutputBuses = busBufferViews(*config, bus::DirectionOutput, totalOut);
    ctx.Input.reserve(static_cast<size_t>(totalIn));
    ctx.Output.reserve(static_cast<size_t>(totalOut));
    st->chunkInput.reserve(static_cast<size_t>(totalIn));
    st->chunkOutput.reserve(static_cast<size_t>(totalOut));
    st->chunkInputBuses = ctx.Buses->InputBuses;
    st->chunkOutputBuses = ctx.Buses->OutputBuses;
    // Copying a view need not copy its spare room, so the chunk views reserve their channels
    // again.
    for (auto& v : st->chunkInputBuses) v.Channels.reserve(static_cast<size_t>(v.BusInfo.ChannelCount));
    for (auto& v : st->chunkOutputBuses) v.Channels.reserve(static_cast<size_t>(v.BusInfo.ChannelCount));

    // Only the first event output bus is looked up. Without one, no room for output events is
    // reserved.
    st->noteOutputBus = config->GetBusInfo(bus::MediaTypeEvent, bus::DirectionOutput, 0);
    if (st->noteOutputBus) {
      size_t capacity = kMinOutputEventCapacity;
      if (auto* p = dynamic_cast<OutputEventCapacityProvider*>(processor_.get())) {
        const int asked = p->OutputEventCapacity(maxBlock);
        // The processor can raise the capacity but not lower it: asking for 500 gives 500, asking
        // for 50 leaves 128, and zero or less is ignored.
        if (asked > 0) capacity = std::max(capacity, static_cast<size_t>(asked));
        ctx.ReserveOutputEvents(capacity);
      }
      st->outputEvents.reserve(capacity);
    }
  }
  st->blockEvents.reserve(kBlockEventReserve);
  if (registry) {
    // The index keeps raw pointers, so the parameters have to live as long as this state does.
    for (const auto& p : registry->All()) st->paramIndex.emplace_back(p->ID, p.get());
    // processState::find searches by halving and would miss entries in an unsorted list.
    std::sort(st->paramIndex.begin(), st->paramIndex.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return st;
}

void componentImpl::waitForBlock() const {
  // An odd count means a block is running. The loop waits for any change, not for an even value:
  // if 7 has already moved on to 9, the block that was running at 7 has ended. Calling this from
  // within a block would never return.
  const uint64_t s = blockSeq_.load();
  if ((s & 1) == 0) return;
  while (blockSeq_.load() == s) std::this_thread::yield();
}

void componentImpl::publish(std::unique_ptr<processState> next) {
  // Takes ownership of the new state and deletes the old one on this thread. This holds only if a
  // block makes the count odd before it loads the pointer; otherwise it could pick up a state that
  // is about to be deleted.
  processState* old = processState_.exchange(next.release());
  // A block that loaded the old state before the exchange finishes with it.
  waitForBlock();
  delete old;
}

errs::Error componentImpl::SetupProcessing(const vst3::ProcessSetup* setup) {
  if (setup == nullptr) {
    trace("IAudioProcessor.setupProcessing");
    return errs::New("setup processing: nil process setup");
  }
  // Copied once, so that the trace, the checks and the set-up all work with the same values.
  const vst3::ProcessSetup s = *setup;
  trace("IAudioProcessor.setupProcessing", s.maxSamplesPerBlock, s.processMode, s.symbolicSampleSize,
        s.sampleRate);
  std::lock_guard<std::mutex> lock(mu_);
  // A size of zero or less keeps the one now in force, for example 8192 before any set-up.
  const int32_t maxBlock = s.maxSamplesPerBlock > 0 ? s.maxSamplesPerBlock : maxBlockSize_;
  // Checked before anything is allocated, so an oversized request costs nothing and changes
  // nothing.
  if (maxBlock > maxSetupBlockSize) {
    return errs::Prefix("setup processing",
                        errs::Detail(vst3::ErrInvalidArgument,
                                     text::Cat("maximum block size ", maxBlock, " exceeds ", maxSetupBlockSize)));
  }
  // Nothing is adopted unless both the new context and the processor's
  // initialisation succeed.
  std::shared_ptr<bus::Configuration> config = busConfig_ ? busConfig_ : processor_->GetBuses();
  std::unique_ptr<processState> next;
  // Built before the processor is touched: if memory runs out, both the processor and the running
  // state stay as they were.
  try {
    next = newProcessState(maxBlock, processor_->GetParameters(), config);
  } catch (const std::bad_alloc&) {
    return errs::New(text::Cat("setup processing: out of memory for a block size of ", maxBlock));
  }
  if (errs::Error e = processor_->Initialize(s.sampleRate, maxBlock)) {
    return errs::Prefix("setup processing: initialize processor", e);
  }
  // From here on the new settings are adopted. The rate is stored before the state is published,
  // so a block that loads the new state also finds the new rate.
  busConfig_ = std::move(config);
  sampleRateBits_.store(std::bit_cast<uint64_t>(s.sampleRate));
  maxBlockSize_ = maxBlock;
  publish(std::move(next));
  return {};
}

errs::Error componentImpl::SetActive(bool active) {
  trace("IComponent.setActive", active ? 1 : 0);
  // Also keeps SetupProcessing from replacing and deleting the context while it is being cleared
  // below.
  std::lock_guard<std::mutex> lock(mu_);
  active_ = active;
  if (!active) {
    // The host does not process while it deactivates.
    process::Context* ctx = currentContext();
    // Drops queued parameter changes and events, so that leftovers do not play when the component
    // is activated again.
    ctx->ResetParameterChanges();
    ctx->ClearAllEvents();
  }
  return processor_->SetActive(active);
}

errs::Error componentImpl::SetProcessing(bool state) {
  trace("IAudioProcessor.setProcessing", state ? 1 : 0);
  if (auto* p = dynamic_cast<ProcessingStateProcessor*>(processor_.get())) {
    // If the processor refuses, neither the flag nor the programs change.
    if (errs::Error e = p->SetProcessing(state)) return e;
  }
  if (state) {
    // Set before the flag, so a block that sees processing switched on finds the programs already
    // in their running mode. Stopping goes in the reverse order.
    if (programs_) programs_->setRunning();
    processing_.store(true);
  } else {
    processing_.store(false);
    // A block already running may still apply a queued program; controller
    // selections apply on this thread only once it has ended.
    waitForBlock();
    if (programs_) programs_->clearRunning();
  }
  return {};
}

// ---------------------------------------------------------------------------
// Component state.

errs::Result<std::shared_ptr<param::Registry>> componentImpl::parameterRegistry() const {
  // The shared pointer returned keeps the registry alive while the caller loads or saves.
  if (!processor_) return errs::Fail(errNoProcessor);
  std::shared_ptr<param::Registry> r = processor_->GetParameters();
  if (!r) return errs::Fail(errNoRegistry);
  return r;
}

// Built afresh for each load or save. It borrows the registry, so the caller holds the shared
// pointer until the work is done. A processor without custom state gets no hooks, and just the
// manager's own handling applies.
framework::state::Manager componentImpl::stateManager(param::Registry* registry) const {
  framework::state::Manager m(registry);
  if (auto* sp = dynamic_cast<StatefulProcessor*>(processor_.get())) {
    m.SetCustomLoadFunc([sp](iox::Reader& r) { return sp->LoadCustomState(r); });
    m.SetCustomSaveFunc([sp](iox::Writer& w) { return sp->SaveCustomState(w); });
  }
  return m;
}

errs::Error componentImpl::SetState(std::span<const uint8_t> state) {
  trace("IComponent.setState", static_cast<int64_t>(state.size()));
  auto registry = parameterRegistry();
  if (!registry) return errs::Prefix("set component state", registry.error());
  iox::BytesReader r(state);
  if (errs::Error e = stateManager(registry->get()).Load(r)) return errs::Prefix("set component state", e);
  // A program chosen before the load but not yet applied would otherwise overwrite the restored
  // values. After a failed load the pending choice stays.
  if (programs_) programs_->discardPending();
  return {};
}

// Component and controller are one object here, so the controller's copy of the state is loaded
// the same way and traced as IComponent.setState.
errs::Error componentImpl::SetComponentState(std::span<const uint8_t> state) { return SetState(state); }

errs::Result<std::vector<uint8_t>> componentImpl::GetState() {
  trace("IComponent.getState");
  auto registry = parameterRegistry();
  if (!registry) return errs::Fail(errs::Prefix("get component state", registry.error()));
  std::vector<uint8_t> out;
  // The writer fills out directly; if saving fails, the bytes written so far are dropped along
  // with it.
  iox::BytesWriter w(out);
  if (errs::Error e = stateManager(registry->get()).Save(w)) {
    return errs::Fail(errs::Prefix("get component state", e));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Parameters.

param::Parameter* componentImpl::findParameter(uint32_t id) const {
  // Asks the processor's registry and not the published index, so control calls do not depend on a
  // state that publish may delete.
  std::shared_ptr<param::Registry> r = processor_->GetParameters();
  return r ? r->GetOK(id) : nullptr;
}

int32_t componentImpl::GetParameterCount() {
  trace("IEditController.getParameterCount");
  std::shared_ptr<param::Registry> r = processor_->GetParameters();
  return r ? r->Count() : 0;
}

errs::Result<vst3::ParameterInfoRecord> componentImpl::GetParameterInfo(int32_t index) {
  trace("IEditController.getParameterInfo", index);
  std::shared_ptr<param::Registry> r = processor_->GetParameters();
  // The index is a position in the registry, not a parameter id.
  param::Parameter* p = r ? r->GetByIndex(index) : nullptr;
  if (p == nullptr) return errs::Fail(vst3::ErrInvalidArgument);
  vst3::ParameterInfoRecord info;
  info.ID = p->ID;
  info.Title = p->Name;
  info.ShortTitle = p->ShortName;
  info.Units = p->Unit;
  info.StepCount = p->StepCount;
  info.DefaultValue = p->DefaultValue;
  info.UnitID = p->UnitID;
  info.Flags = static_cast<int32_t>(p->Flags);
  return info;
}

errs::Result<std::string> componentImpl::GetParamStringByValue(uint32_t id, double normalized) {
  trace("IEditController.getParamStringByValue", id, 0, 0, normalized);
  param::Parameter* p = findParameter(id);
  if (p == nullptr) return errs::Fail(vst3::ErrInvalidArgument);
  return p->FormatValue(normalized);
}

errs::Result<double> componentImpl::GetParamValueByString(uint32_t id, std::string_view text) {
  trace("IEditController.getParamValueByString", id);
  param::Parameter* p = findParameter(id);
  if (p == nullptr) return errs::Fail(vst3::ErrInvalidArgument);
  return p->ParseValue(text);
}

double componentImpl::NormalizedParamToPlain(uint32_t id, double normalized) {
  trace("IEditController.normalizedParamToPlain", id, 0, 0, normalized);
  param::Parameter* p = findParameter(id);
  // This call has no way to report an error, so an unknown id gets its value back unchanged.
  return p ? p->Denormalize(normalized) : normalized;
}

double componentImpl::PlainParamToNormalized(uint32_t id, double plain) {
  trace("IEditController.plainParamToNormalized", id, 0, 0, plain);
  param::Parameter* p = findParameter(id);
  return p ? p->Normalize(plain) : plain;
}

double componentImpl::GetParamNormalized(uint32_t id) {
  param::Parameter* p = findParameter(id);
  // Read before tracing so that the observer sees the value returned. An unknown id reads as 0.
  const double v = p ? p->GetNormalized() : 0;
  trace("IEditController.getParamNormalized", id, 0, 0, v);
  return v;
}

errs::Error componentImpl::SetParamNormalized(uint32_t id, double value) {
  trace("IEditController.setParamNormalized", id, 0, 0, value);
  // Choosing a program is more than storing a value, so this id is sent to the programs before the
  // lookup and the checks below.
  if (programs_ && id == programs_->ParameterID()) return programs_->selectFromController(value);
  param::Parameter* p = findParameter(id);
  if (p == nullptr) return vst3::ErrInvalidArgument;
  // A known parameter given NaN or infinity keeps its value and the call still succeeds; an
  // unknown id has already failed above.
  if (!std::isfinite(value)) return {};
  // Clamps to 0..1, so 1.2 is stored as 1.0 and -0.5 as 0.0.
  const double clamped = value <= 0 ? 0.0 : value > 1 ? 1.0 : value;
  p->SetNormalized(clamped);
  // Runs after the store and gets the clamped value, so a hook that reads the parameter sees the
  // same number.
  if (controllerHook_ != nullptr) controllerHook_->ControllerParameterChanged(id, clamped);
  return {};
}

errs::Error componentImpl::SetParamNormalizedWithNotification(uint32_t id, double value) {
  // Adds nothing to the plain setter. A caller that has to tell the host does so itself, as the
  // editor's PerformEdit does.
  return SetParamNormalized(id, value);
}

}  // namespace plugin
