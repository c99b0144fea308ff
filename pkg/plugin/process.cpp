// The audio path: one call per block on the host's audio thread. It reads the
// host's data only through the accessors of pkg/vst3/host.h, takes no lock of
// its own and allocates nothing (the input note list grows only past its
// reserve).
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "pkg/plugin/component.h"
#include "pkg/vst3/host.h"

namespace plugin {

namespace process = framework::process;

namespace {

// Marks the block as ended on every way out.
class blockScope {
 public:
  // Given an even start, the count is odd while a block runs and even outside it. The entry
  // increment is sequentially consistent, as is the load of processing_ in Process, so a thread
  // that clears the switch and then reads the count in the same ordering cannot miss a block that
  // still saw it set.
  explicit blockScope(std::atomic<uint64_t>& seq) : seq_(seq) { seq_.fetch_add(1); }
  ~blockScope() { seq_.fetch_add(1, std::memory_order_release); }
  blockScope(const blockScope&) = delete;
  blockScope& operator=(const blockScope&) = delete;

 private:
  std::atomic<uint64_t>& seq_;
};

// Rounds half away from zero, so 0.5 gives 63.5 and then 64. The negated test sends NaN to 0 along
// with the negatives, before a cast that would be undefined for it.
uint8_t velocityToMIDI(float v) {
  const double r = std::round(static_cast<double>(v) * 127.0);
  if (!(r > 0)) return 0;
  if (r > 127) return 127;
  return static_cast<uint8_t>(r);
}

// NaN fails both comparisons and comes back unchanged, so applyGroup tests for finite values
// first.
double clamp01(double v) { return v <= 0 ? 0.0 : v > 1 ? 1.0 : v; }

// A host sample position moved forward by `by` > 0 samples; it stops at the
// last position instead of wrapping to one before the project's start.
int64_t advanceSamples(int64_t position, int32_t by) {
  constexpr int64_t last = std::numeric_limits<int64_t>::max();
  // Compares against last - by because position + by could itself overflow; with by > 0 the
  // subtraction cannot.
  return position > last - by ? last : position + by;
}

// Zeroes the first n samples of every channel of a host bus.
void zeroBus(vst3::AudioBusBuffers& b, int32_t n) {
  float** channels = vst3::getChannelBuffers32(&b);
  if (channels == nullptr || n <= 0) return;
  for (int32_t c = 0; c < b.numChannels; ++c) {
    if (channels[c] != nullptr) std::fill(channels[c], channels[c] + n, 0.0f);
  }
}

// Hands the host's buses to the bus views: only active buses whose channel
// count matches and whose every channel pointer is set. Output channels of a
// host bus that is not handed over are zeroed instead.
void mapDirection(vst3::AudioBusBuffers* hostBuses, int32_t hostCount, cacheline::Vector<process::BusBuffers>& views,
                  process::ChannelList& flat, int32_t n, bool isOutput) {
  if (hostBuses == nullptr || hostCount <= 0) return;
  const int32_t walked = std::min<int32_t>(hostCount, static_cast<int32_t>(views.size()));
  // Runs over the host's count, not the smaller one, so extra output buses with no view are still
  // silenced. Views beyond the host's count keep the empty channel lists that Process gave them.
  for (int32_t i = 0; i < hostCount; ++i) {
    vst3::AudioBusBuffers& hb = hostBuses[i];
    bool handed = false;
    if (i < walked) {
      process::BusBuffers& view = views[static_cast<size_t>(i)];
      const int32_t want = view.BusInfo.ChannelCount;
      if (view.BusInfo.Active() && hb.numChannels == want) {
        float** channels = vst3::getChannelBuffers32(&hb);
        // Channels are appended first and counted afterwards. For a stereo output whose second
        // pointer is null the list grows by 1 instead of 2, is cut back to this size, and the one
        // usable channel is zeroed below.
        const size_t before = flat.size();
        if (channels != nullptr) {
          for (int32_t c = 0; c < want; ++c) {
            if (channels[c] != nullptr) flat.emplace_back(channels[c], static_cast<size_t>(n));
          }
        }
        if (flat.size() - before == static_cast<size_t>(want)) {
          view.Channels.assign(flat.begin() + static_cast<std::ptrdiff_t>(before), flat.end());
          handed = true;
        } else {
          flat.resize(before);
        }
      }
    }
    if (isOutput && !handed) zeroBus(hb, n);
  }
}

// The piece [start, end) of the block's channel lists.
void cutPiece(const process::ChannelList& block, process::ChannelList& piece, size_t start, size_t end) {
  for (const process::Channel& ch : block) {
    // The test keeps subspan within bounds when a channel ends before the piece starts. A
    // 512-sample channel cut to [128, 256) yields 128 samples from 128 on.
    if (ch.size() > start) piece.push_back(ch.subspan(start, std::min(ch.size(), end) - start));
  }
}

}  // namespace

errs::Error componentImpl::Process(vst3::ProcessData* data) {
  if (data == nullptr) return errNilProcessData;
  // Entering the block before testing the switch lets SetProcessing(false)
  // wait for a block it may have raced with.
  blockScope scope(blockSeq_);
  if (!processing_.load()) return {};
  processState* st = processState_.load();
  if (st == nullptr) return errNoProcessConfig;
  trace("IAudioProcessor.process", data->numSamples, data->numInputs, data->numOutputs);
  if (data->symbolicSampleSize != vst3::kSample32) return errSampleSize;

  process::Context& ctx = *st->ctx;
  ctx.SampleRate = std::bit_cast<double>(sampleRateBits_.load(std::memory_order_relaxed));
  // Clears what the last block left behind: its spans point into host buffers of that earlier
  // call, and the steps below append to these lists or return early without touching them.
  ctx.ResetParameterChanges();
  ctx.ClearAllEvents();
  ctx.Input.clear();
  ctx.Output.clear();
  if (ctx.Buses) {
    for (auto& b : ctx.Buses->InputBuses) b.Channels.clear();
    for (auto& b : ctx.Buses->OutputBuses) b.Channels.clear();
  }
  // Has to come before mapBuffers, which takes the span length from here.
  ctx.SetNumSamples(data->numSamples);

  updateTransport(*st, *data);
  mapBuffers(*st, *data);
  collectEvents(*st, *data);
  collectChanges(*st, *data);
  if (programs_) programs_->applyPending(ctx.GetParameterChanges());

  if (ctx.HasParameterChanges()) {
    // Changes arrive queue by queue, for example at offsets 0, 100 and then 50, while
    // runSampleAccurate walks forward and groups equal neighbours.
    ctx.SortParameterChanges();
    runSampleAccurate(*st, *data);
  } else {
    publishEvents(*st, 0, ctx.NumSamples());
    processor_->ProcessAudio(ctx);
    sendOutputNotes(*st, *data, 0);
  }
  return {};
}

void componentImpl::updateTransport(processState& st, const vst3::ProcessData& data) {
  process::TransportInfo& t = st.ctx->Transport;
  // Starts from the defaults so that a null context or a cleared valid bit leaves no value from
  // the block before.
  t = process::TransportInfo{};
  const vst3::ProcessContext* pc = data.processContext;
  if (pc == nullptr) return;
  const uint32_t s = pc->state;
  t.IsPlaying = (s & vst3::kPlaying) != 0;
  t.IsCycling = (s & vst3::kCycleActive) != 0;
  t.IsRecording = (s & vst3::kRecording) != 0;
  t.HasTempo = (s & vst3::kTempoValid) != 0;
  t.HasTimeSignature = (s & vst3::kTimeSigValid) != 0;
  t.HasMusicalTime = (s & vst3::kProjectTimeMusicValid) != 0;
  t.HasBarPosition = (s & vst3::kBarPositionValid) != 0;
  t.HasCycle = (s & vst3::kCycleValid) != 0;
  t.HasContinuousTime = (s & vst3::kContTimeValid) != 0;
  if (t.HasTempo) t.Tempo = pc->tempo;
  if (t.HasTimeSignature) {
    t.TimeSigNumerator = pc->timeSigNumerator;
    t.TimeSigDenominator = pc->timeSigDenominator;
  }
  if (t.HasMusicalTime) t.ProjectTimeMusic = pc->projectTimeMusic;
  if (t.HasBarPosition) t.BarPositionMusic = pc->barPositionMusic;
  if (t.HasCycle) {
    t.CycleStartMusic = pc->cycleStartMusic;
    t.CycleEndMusic = pc->cycleEndMusic;
  }
  if (t.HasContinuousTime) t.ContinuousTimeSamples = pc->continousTimeSamples;
  if ((s & vst3::kClockValid) != 0) t.SamplesToNextClock = pc->samplesToNextClock;
  // Copied without a test because VST3 has no valid bit for it.
  t.ProjectTimeSamples = pc->projectTimeSamples;
}

void componentImpl::mapBuffers(processState& st, const vst3::ProcessData& data) {
  process::Context& ctx = *st.ctx;
  const int32_t n = ctx.NumSamples();
  if (!ctx.Buses) {
    // No bus views yet: the processor gets no channels, the host silence.
    if (data.outputs != nullptr) {
      for (int32_t i = 0; i < data.numOutputs; ++i) zeroBus(data.outputs[i], n);
    }
    return;
  }
  mapDirection(data.inputs, data.numInputs, ctx.Buses->InputBuses, ctx.Input, n, false);
  mapDirection(data.outputs, data.numOutputs, ctx.Buses->OutputBuses, ctx.Output, n, true);
}

void componentImpl::collectEvents(processState& st, const vst3::ProcessData& data) {
  // Cleared before the null test; otherwise a block without an event list would replay the
  // previous block's notes.
  st.blockEvents.clear();
  vst3::IEventList* list = data.inputEvents;
  if (list == nullptr) return;
  const int32_t count = vst3::getEventCount(list);
  vst3::Event ev;
  for (int32_t i = 0; i < count; ++i) {
    if (vst3::getEvent(list, i, &ev) != vst3::kResultOk) continue;
    midi::Event m;
    const uint16_t type = vst3::getEventType(&ev);
    if (type == vst3::kNoteOnEvent) {
      const vst3::NoteOnEvent* on = vst3::getNoteOnEvent(&ev);
      m.Type = midi::EventTypeNoteOn;
      m.Channel = static_cast<uint8_t>(on->channel);
      m.Data1 = static_cast<uint8_t>(on->pitch);
      m.Data2 = velocityToMIDI(on->velocity);
    } else if (type == vst3::kNoteOffEvent) {
      const vst3::NoteOffEvent* off = vst3::getNoteOffEvent(&ev);
      m.Type = midi::EventTypeNoteOff;
      m.Channel = static_cast<uint8_t>(off->channel);
      m.Data1 = static_cast<uint8_t>(off->pitch);
      m.Data2 = velocityToMIDI(off->velocity);
    } else {
      continue;
    }
    // Kept relative to the block; publishEvents makes it relative to a piece. An offset outside
    // the block matches no piece, so that note is dropped.
    m.Offset = ev.sampleOffset;
    m.Bend = 0;
    st.blockEvents.push_back(m);
  }
}

void componentImpl::collectChanges(processState& st, const vst3::ProcessData& data) {
  vst3::IParameterChanges* changes = data.inputParameterChanges;
  if (changes == nullptr) return;
  const int32_t queues = vst3::getParameterChangeCount(changes);
  for (int32_t q = 0; q < queues; ++q) {
    vst3::IParamValueQueue* queue = vst3::getParameterData(changes, q);
    if (queue == nullptr) continue;
    const uint32_t id = vst3::getParameterId(queue);
    const int32_t points = vst3::getPointCount(queue);
    for (int32_t p = 0; p < points; ++p) {
      int32_t offset = 0;
      double value = 0;
      if (vst3::getPoint(queue, p, &offset, &value) != vst3::kResultOk) continue;
      st.ctx->AddParameterChange(id, value, offset);
    }
  }
}

// Runs the processor between the changes. With 512 samples and changes at 0, 128, 128 and 300, the
// first is applied at once, [0, 128) runs, the two at 128 are applied together, [128, 300) runs,
// the last is applied and [300, 512) runs. With zero samples the changes are applied and the
// processor is not called.
void componentImpl::runSampleAccurate(processState& st, const vst3::ProcessData& data) {
  process::Context& ctx = *st.ctx;
  const std::span<const process::ParameterChange> changes = ctx.GetParameterChanges();
  const int32_t n = ctx.NumSamples();
  int32_t lastOffset = 0;
  size_t i = 0;
  while (i < changes.size()) {
    size_t j = i + 1;
    while (j < changes.size() && changes[j].SampleOffset == changes[i].SampleOffset) ++j;
    // An offset past the end is cut to n: the rest of the block runs first and the change takes
    // effect from the next block. A negative one gives a negative end, so its group is applied
    // before the first sample.
    const int32_t end = std::min(changes[i].SampleOffset, n);
    if (lastOffset < end) {
      processChunk(st, data, lastOffset, end);
      lastOffset = end;
    }
    const std::span<const process::ParameterChange> group = changes.subspan(i, j - i);
    for (const auto& c : group) trace("IAudioProcessor.process.parameter", c.ParamID, c.SampleOffset, 0, c.Value);
    applyGroup(st, group);
    i = j;
  }
  if (lastOffset < n) processChunk(st, data, lastOffset, n);
}

void componentImpl::applyGroup(processState& st, std::span<const process::ParameterChange> group) {
  const bool hasPrograms = programs_ != nullptr;
  const uint32_t programID = hasPrograms ? programs_->ParameterID() : 0;
  if (hasPrograms) {
    // Program switches go first because they can rewrite the controls; a control change at the
    // same offset then overrides the program's value.
    for (const auto& c : group) {
      int32_t idx = 0;
      if (c.ParamID == programID && programs_->index(c.Value, idx)) programs_->applyIndex(idx);
    }
  }
  for (const auto& c : group) {
    if (hasPrograms && c.ParamID == programID) continue;
    framework::param::Parameter* p = st.find(c.ParamID);
    if (p == nullptr) continue;
    p->SetNormalized(c.Value);
    // The listener is told after the parameter has been written and gets the clamped value: 1.2
    // arrives as 1. NaN and infinities are not reported.
    if (automation_ != nullptr && std::isfinite(c.Value)) {
      automation_->AutomationParameterChanged(c.ParamID, clamp01(c.Value));
    }
  }
}

void componentImpl::processChunk(processState& st, const vst3::ProcessData& data, int32_t start, int32_t end) {
  process::Context& ctx = *st.ctx;
  const int32_t blockSamples = ctx.NumSamples();
  // The processor and sendOutputNotes take the piece length from here, so the block's length is
  // kept aside and put back at the end for the next piece.
  ctx.SetNumSamples(end - start);
  const size_t from = static_cast<size_t>(start);
  const size_t to = static_cast<size_t>(end);

  st.chunkInput.clear();
  st.chunkOutput.clear();
  const bool switched = ctx.Buses != nullptr;
  if (switched) {
    auto cut = [&](cacheline::Vector<process::BusBuffers>& blockViews,
                   cacheline::Vector<process::BusBuffers>& pieceViews, process::ChannelList& flat) {
      // Fills the per-bus lists and the flat list from the same cuts. Of a piece view just
      // Channels is written, and pieceViews is indexed unchecked, so it must have at least as many
      // entries as blockViews.
      for (size_t b = 0; b < blockViews.size(); ++b) {
        process::ChannelList& chans = pieceViews[b].Channels;
        chans.clear();
        cutPiece(blockViews[b].Channels, chans, from, to);
        flat.insert(flat.end(), chans.begin(), chans.end());
      }
    };
    cut(ctx.Buses->InputBuses, st.chunkInputBuses, st.chunkInput);
    cut(ctx.Buses->OutputBuses, st.chunkOutputBuses, st.chunkOutput);
    // Swapping exchanges the storage without allocating; the block's views wait in st until the
    // swaps after ProcessAudio bring them back. The flat lists below work the same way.
    std::swap(ctx.Buses->InputBuses, st.chunkInputBuses);
    std::swap(ctx.Buses->OutputBuses, st.chunkOutputBuses);
  } else {
    cutPiece(ctx.Input, st.chunkInput, from, to);
    cutPiece(ctx.Output, st.chunkOutput, from, to);
  }
  std::swap(ctx.Input, st.chunkInput);
  std::swap(ctx.Output, st.chunkOutput);

  publishEvents(st, start, end);

  // While the transport is stopped the position stands still, so later pieces report the block's
  // own position.
  const bool moved = start > 0 && ctx.Transport.IsPlaying;
  const process::TransportInfo savedTransport = ctx.Transport;
  if (moved) {
    process::TransportInfo& t = ctx.Transport;
    t.ProjectTimeSamples = advanceSamples(t.ProjectTimeSamples, start);
    if (t.HasContinuousTime) t.ContinuousTimeSamples = advanceSamples(t.ContinuousTimeSamples, start);
    // At 24000 samples per beat, a piece starting at 12000 is moved on by 0.5 beats. Without a
    // positive spb the musical position stays at the block's.
    const double spb = t.GetSamplesPerBeat(ctx.SampleRate);
    if (t.HasMusicalTime && spb > 0) t.ProjectTimeMusic += static_cast<double>(start) / spb;
  }

  processor_->ProcessAudio(ctx);
  sendOutputNotes(st, data, start);

  // start counts from the beginning of the block, so a piece has to advance from the block's own
  // position. Without this, pieces at 128 and 300 would leave the second one 428 samples on.
  if (moved) ctx.Transport = savedTransport;
  std::swap(ctx.Input, st.chunkInput);
  std::swap(ctx.Output, st.chunkOutput);
  if (switched) {
    std::swap(ctx.Buses->InputBuses, st.chunkInputBuses);
    std::swap(ctx.Buses->OutputBuses, st.chunkOutputBuses);
  }
  ctx.SetNumSamples(blockSamples);
}

void componentImpl::publishEvents(processState& st, int32_t start, int32_t end) {
  process::Context& ctx = *st.ctx;
  ctx.ClearInputEvents();
  for (const midi::Event& e : st.blockEvents) {
    // The range is half open, so an event at 128 belongs to the piece that starts there and not to
    // the one that ends there; one at 130 reaches that piece as offset 2.
    if (e.Offset >= start && e.Offset < end) ctx.AddInputEvent(e.ShiftOffset(-start));
  }
}

void componentImpl::sendOutputNotes(processState& st, const vst3::ProcessData& data, int32_t start) {
  if (data.outputEvents == nullptr || !st.noteOutputBus || !st.noteOutputBus->Active()) return;
  process::Context& ctx = *st.ctx;
  ctx.AppendOutputEvents(st.outputEvents);
  const int32_t n = ctx.NumSamples();
  for (const midi::Event& e : st.outputEvents) {
    if (e.Offset < 0 || e.Offset >= n) continue;
    if (e.Note() >= 128 || e.Velocity() >= 128 || e.Channel > 15) continue;
    if (e.Type != midi::EventTypeNoteOn && e.Type != midi::EventTypeNoteOff) continue;
    // Back to block time: offset 2 in a piece that starts at 128 goes out as 130.
    vst3::addOutputNote(data.outputEvents, start + e.Offset, e.Channel, e.Note(), e.Velocity(),
                        e.Type == midi::EventTypeNoteOn ? 1 : 0);
  }
  // Both lists are emptied after a piece; otherwise the next one would send these notes again.
  st.outputEvents.clear();
  ctx.ClearOutputEvents();
}

}  // namespace plugin
