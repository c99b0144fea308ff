// The process context: everything a processor sees of one audio block.
// Every list a block touches is made with the context; filling, sorting and
// re-slicing during a block allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pkg/cacheline/cacheline.h"
#include "pkg/framework/bus/bus.h"
#include "pkg/framework/param/registry.h"
#include "pkg/midi/event.h"

namespace framework::process {

// One host parameter point, normalised as the host sent it.
struct ParameterChange {
  uint32_t ParamID = 0;
  double Value = 0;
  int32_t SampleOffset = 0;
};

// All zero, false or empty when the host gives no transport.
struct TransportInfo {
  bool IsPlaying = false;
  bool IsRecording = false;
  bool IsCycling = false;
  double Tempo = 0;  // beats per minute
  int32_t TimeSigNumerator = 0;
  int32_t TimeSigDenominator = 0;
  double ProjectTimeMusic = 0;  // quarter notes
  double BarPositionMusic = 0;  // quarter notes
  double CycleStartMusic = 0;
  double CycleEndMusic = 0;
  int64_t ProjectTimeSamples = 0;
  int64_t ContinuousTimeSamples = 0;
  int32_t SamplesToNextClock = 0;
  bool HasTempo = false;
  bool HasTimeSignature = false;
  bool HasMusicalTime = false;
  bool HasBarPosition = false;
  bool HasCycle = false;
  bool HasContinuousTime = false;

  // 60 / Tempo x sampleRate with a valid positive tempo, else 0.
  double GetSamplesPerBeat(double sampleRate) const;
};

// The lists the audio thread rewrites every block take whole cache lines, so
// that no other instance's data shares a line with them: instances are made
// one after another on the UI thread, and their small allocations would
// otherwise sit side by side.
using Channel = std::span<float>;
using ChannelList = cacheline::Vector<Channel>;

// The channels of one bus; BusInfo shares the bus's live active flag.
struct BusBuffers {
  ChannelList Channels;
  bus::Info BusInfo;
};

class Context;

struct MultiBusContext {
  Context* Ctx = nullptr;
  cacheline::Vector<BusBuffers> InputBuses;   // one per input audio bus, bus order
  cacheline::Vector<BusBuffers> OutputBuses;  // one per output audio bus, bus order
  std::shared_ptr<bus::Configuration> BusConfig;
};

std::unique_ptr<MultiBusContext> NewMultiBusContext(Context* ctx, std::shared_ptr<bus::Configuration> busConfig);

// Cache-line aligned: the audio thread writes it every block, and no other
// instance's data may share a line with it.
class alignas(cacheline::kSize) Context {
 public:
  // Scratch of maxBlockSize samples, change capacity maxBlockSize clamped to
  // [128, 16384], event queues of 128; no channels and sample rate 0.
  Context(int32_t maxBlockSize, std::shared_ptr<param::Registry> params);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Channels of the block or piece, main bus first; their capacity is the
  // total channel count of the buses, reserved at set-up.
  ChannelList Input;
  ChannelList Output;
  double SampleRate = 0;
  // Per-bus views; present after a set-up with a bus configuration.
  std::unique_ptr<MultiBusContext> Buses;
  TransportInfo Transport;

  // A count of 0 or less is stored as 0; once set, channel lengths are no
  // longer consulted.
  void SetNumSamples(int32_t n);
  // The set count, else the first input's length when not empty, else the
  // first output's length, else 0.
  int32_t NumSamples() const;
  bool HasNumSamples() const { return hasNumSamples_; }

  // Stores the change while there is room; afterwards overwrites the newest
  // entry of the same parameter (coalesced) or discards it (dropped).
  void AddParameterChange(uint32_t paramID, double value, int32_t sampleOffset);
  std::span<const ParameterChange> GetParameterChanges() const {
    return std::span<const ParameterChange>(paramChanges_.data(), static_cast<size_t>(changeCount_));
  }
  bool HasParameterChanges() const { return changeCount_ > 0; }
  void ResetParameterChanges();
  // Stable by sample offset, in place, with the context's own scratch.
  void SortParameterChanges();
  // Writes the value to a registered parameter (non-finite ignored, others
  // clamped); anything else does nothing.
  void ApplyParameterChange(const ParameterChange& change) const;
  int32_t ParameterChangeCapacity() const { return static_cast<int32_t>(paramChanges_.size()); }
  int32_t CoalescedParameterChanges() const { return coalescedCount_; }
  int32_t DroppedParameterChanges() const { return droppedCount_; }

  void ClearAllEvents() { eventBuffer_->ClearAll(); }
  void ClearInputEvents() { eventBuffer_->ClearInput(); }
  void ClearOutputEvents() { eventBuffer_->ClearOutput(); }
  void AddInputEvent(const midi::Event& event) { eventBuffer_->AddInputEvent(event); }
  std::vector<midi::Event>& AppendOutputEvents(std::vector<midi::Event>& dst) const {
    return eventBuffer_->AppendOutputEvents(dst);
  }
  void ReserveOutputEvents(size_t count) { eventBuffer_->ReserveOutputEvents(count); }
  midi::EventBuffer& Events() { return *eventBuffer_; }

  // Zeroes every output channel over its full length.
  void Clear();

  const std::shared_ptr<param::Registry>& Params() const { return params_; }
  std::span<float> WorkBuffer() { return workBuffer_; }
  std::span<float> TempBuffer() { return tempBuffer_; }

 private:
  int32_t numSamples_ = 0;
  bool hasNumSamples_ = false;
  cacheline::Vector<float> workBuffer_;
  cacheline::Vector<float> tempBuffer_;
  cacheline::Vector<float> sampleIn_;
  cacheline::Vector<float> sampleOut_;
  std::shared_ptr<param::Registry> params_;
  cacheline::Vector<ParameterChange> paramChanges_;
  cacheline::Vector<ParameterChange> sortScratch_;
  int32_t changeCount_ = 0;
  int32_t coalescedCount_ = 0;
  int32_t droppedCount_ = 0;
  std::unique_ptr<midi::EventBuffer> eventBuffer_;
  std::vector<midi::Event> eventScratch_;
  std::vector<midi::Event> dispatchScratch_;
};

std::unique_ptr<Context> NewContext(int32_t maxBlockSize, std::shared_ptr<param::Registry> params);

}  // namespace framework::process
