// IComponent, IAudioProcessor, IEditController, IMidiMapping and program-list
// calls, converted between the host's C structures and the instance's types.
#include <cmath>
#include <cstring>
#include <span>

#include "pkg/iox/io.h"
#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/call.h"
#include "pkg/plugin/cbridge/text_fields.h"
#include "pkg/vst3/stream.h"

namespace plugin::cbridge {

namespace {

using vst3::kResultFalse;
using vst3::kResultOk;
using vst3::tresult;

vst3::IBStream* asStream(void* p) { return static_cast<vst3::IBStream*>(p); }

// Restores the instance from a host stream, for the component's setState and for the controller
// calls that carry the same state. The whole stream is read before the instance is touched, so a
// failed read changes nothing.
tresult setComponentState(componentWrapper& w, void* stream) {
  if (stream == nullptr) return kResultFalse;
  auto data = vst3::StreamWrapper(asStream(stream)).ReadAll();
  if (!data) return kResultFalse;
  componentImpl& c = *w.component;
  auto* latency = dynamic_cast<LatencyChangeProcessor*>(&c.processor());
  // Taken before SetState, because the old value is gone afterwards. If a restore moves the
  // latency from 0 to 64 samples the host is notified; if it stays at 64 nothing is sent.
  // Processors that do not implement LatencyChangeProcessor skip the comparison.
  const uint32_t before = latency != nullptr ? c.GetLatencySamples() : 0;
  // SetState returns an error object that tests true on failure, so this branch is the failed
  // restore and leaves without a latency notice.
  if (c.SetState(*data)) return kResultFalse;
  if (latency != nullptr && c.GetLatencySamples() != before) w.notifyLatencyChanged();
  return kResultOk;
}

// Counterpart of setComponentState. The state is collected in memory first, so a failing GetState
// writes nothing to the host's stream; after that the result follows the write's error.
tresult getComponentState(componentWrapper& w, void* stream) {
  auto data = w.component->GetState();
  if (!data || stream == nullptr) return kResultFalse;
  return resultOf(vst3::StreamWrapper(asStream(stream)).Write(*data).err);
}

// Zeroes every output channel of a block the instance failed on.
void silenceOutputs(void* p) {
  auto* data = static_cast<vst3::ProcessData*>(p);
  // The sign test matters for the cast below: a negative numSamples turned into size_t would
  // become a huge length for memset.
  if (data == nullptr || data->outputs == nullptr || data->numSamples <= 0) return;
  const auto frames = static_cast<size_t>(data->numSamples);
  const bool wide = data->symbolicSampleSize == vst3::kSample64;
  for (int32_t b = 0; b < data->numOutputs; ++b) {
    vst3::AudioBusBuffers& bus = data->outputs[b];
    // In VST3 the 32-bit and 64-bit channel pointers share a union, so this one null test serves
    // both sample sizes.
    if (bus.channelBuffers32 == nullptr) continue;
    for (int32_t ch = 0; ch < bus.numChannels; ++ch) {
      void* buf = wide ? static_cast<void*>(bus.channelBuffers64[ch]) : static_cast<void*>(bus.channelBuffers32[ch]);
      // All-zero bytes are 0.0 in both float formats. A block of 512 frames clears 2048 bytes per
      // channel at 32 bits and 4096 at 64 bits. Single channels may be null and are passed over.
      if (buf != nullptr) std::memset(buf, 0, frames * (wide ? sizeof(double) : sizeof(float)));
    }
  }
}

// Null when the processor does not implement MIDIControllerMapper, so callers use the cast as the
// feature test. The pointer is borrowed from the processor and must not be freed.
MIDIControllerMapper* midiMapper(componentWrapper& w) {
  return dynamic_cast<MIDIControllerMapper*>(&w.component->processor());
}

}  // namespace

}  // namespace plugin::cbridge

using namespace plugin::cbridge;
using plugin::cbridge::componentWrapper;
using vst3::kResultFalse;
using vst3::kResultOk;
using vst3::tresult;

extern "C" {

// --- IComponent

// A failure caught here reports kResultFalse: an instance whose initialise
// broke must not look ready to the host.
tresult BridgeComponentInitialize(uintptr_t id, void* context) {
  return callResult("BridgeComponentInitialize", id,
                    [&](componentWrapper& w) { return resultOf(w.component->Initialize(context)); });
}

tresult BridgeComponentTerminate(uintptr_t id) {
  return callResult("BridgeComponentTerminate", id, [](componentWrapper& w) { return resultOf(w.component->Terminate()); });
}

void BridgeComponentGetControllerClassId(uintptr_t id, char* classId) {
  // callInstance needs a value to return, so the int is a dummy that nobody reads. When the ID is
  // not resolved, classId keeps whatever the caller put there.
  callInstance<int>("BridgeComponentGetControllerClassId", id, 0, [&](componentWrapper& w) {
    const auto cid = w.component->GetControllerClassID();
    // The buffer carries no length, so the caller must provide room for all cid.size() bytes. They
    // are raw bytes, without a terminator.
    if (classId != nullptr) std::memcpy(classId, cid.data(), cid.size());
    return 0;
  });
}

tresult BridgeComponentSetIoMode(uintptr_t id, int32_t mode) {
  return callResult("BridgeComponentSetIoMode", id,
                    [&](componentWrapper& w) { return resultOf(w.component->SetIOMode(mode)); });
}

// An unresolved ID reports 0 buses, the same answer as an instance that has none of this kind.
int32_t BridgeComponentGetBusCount(uintptr_t id, int32_t mediaType, int32_t dir) {
  return callInstance<int32_t>("BridgeComponentGetBusCount", id, 0,
                               [&](componentWrapper& w) { return w.component->GetBusCount(mediaType, dir); });
}

tresult BridgeComponentGetBusInfo(uintptr_t id, int32_t mediaType, int32_t dir, int32_t index, vst3::BusInfo* bus) {
  return callResult("BridgeComponentGetBusInfo", id, [&](componentWrapper& w) {
    auto info = w.component->GetBusInfo(mediaType, dir, index);
    // Both checks come before the first assignment, so a refused call leaves the host's structure
    // as it was.
    if (!info || bus == nullptr) return kResultFalse;
    bus->mediaType = info->MediaType;
    bus->direction = info->Direction;
    bus->channelCount = info->ChannelCount;
    putUTF16(bus->name, info->Name);
    bus->busType = info->BusType;
    bus->flags = info->Flags;
    return kResultOk;
  });
}

tresult BridgeComponentActivateBus(uintptr_t id, int32_t mediaType, int32_t dir, int32_t index, int32_t state) {
  return callResult("BridgeComponentActivateBus", id, [&](componentWrapper& w) {
    // The host's flag is an integer, and any non-zero value counts as on. SetActive and
    // SetProcessing convert it the same way.
    return resultOf(w.component->ActivateBus(mediaType, dir, index, state != 0));
  });
}

tresult BridgeComponentSetActive(uintptr_t id, int32_t state) {
  return callResult("BridgeComponentSetActive", id,
                    [&](componentWrapper& w) { return resultOf(w.component->SetActive(state != 0)); });
}

tresult BridgeComponentSetState(uintptr_t id, void* stream) {
  return callResult("BridgeComponentSetState", id, [&](componentWrapper& w) { return setComponentState(w, stream); });
}

tresult BridgeComponentGetState(uintptr_t id, void* stream) {
  return callResult("BridgeComponentGetState", id, [&](componentWrapper& w) { return getComponentState(w, stream); });
}

// --- IAudioProcessor

tresult BridgeAudioSetBusArrangements(uintptr_t id, int64_t* inputs, int32_t numIns, int64_t* outputs,
                                      int32_t numOuts) {
  // Checked before the instance is looked up, because the spans below trust these counts. A count
  // of 0 with a null array is accepted and becomes an empty span; a count of 1 with a null array
  // is refused.
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr)) {
    return kResultFalse;
  }
  return callResult("BridgeAudioSetBusArrangements", id, [&](componentWrapper& w) {
    // The spans view the host's arrays without copying them, so they hold good only for the length
    // of this call.
    const std::span<const int64_t> in(inputs, numIns > 0 ? static_cast<size_t>(numIns) : 0);
    const std::span<const int64_t> out(outputs, numOuts > 0 ? static_cast<size_t>(numOuts) : 0);
    return resultOf(w.component->SetBusArrangements(in, out));
  });
}

tresult BridgeAudioGetBusArrangement(uintptr_t id, int32_t dir, int32_t index, int64_t* arr) {
  return callResult("BridgeAudioGetBusArrangement", id, [&](componentWrapper& w) {
    if (arr == nullptr) return kResultFalse;
    // The arrangement arrives as an optional result, and the host's variable is written only when
    // there is one.
    auto a = w.component->GetBusArrangement(dir, index);
    if (!a) return kResultFalse;
    *arr = *a;
    return kResultOk;
  });
}

tresult BridgeAudioCanProcessSampleSize(uintptr_t id, int32_t symbolicSampleSize) {
  return callResult("BridgeAudioCanProcessSampleSize", id, [&](componentWrapper& w) {
    // The instance answers with an error for a sample size it does not take, which the host sees
    // as kResultFalse.
    return resultOf(w.component->CanProcessSampleSize(symbolicSampleSize));
  });
}

// Falls back to 0, so an unresolved or failing instance claims no delay for the host to
// compensate.
uint32_t BridgeAudioGetLatencySamples(uintptr_t id) {
  return callInstance<uint32_t>("BridgeAudioGetLatencySamples", id, 0,
                                [](componentWrapper& w) { return w.component->GetLatencySamples(); });
}

tresult BridgeAudioSetupProcessing(uintptr_t id, vst3::ProcessSetup* setup) {
  return callResult("BridgeAudioSetupProcessing", id, [&](componentWrapper& w) {
    if (setup == nullptr) return kResultFalse;
    // The instance gets a pointer to this local copy, not to the host's structure. The copy dies
    // on return, so SetupProcessing must not keep the pointer.
    const vst3::ProcessSetup copy = *setup;
    return resultOf(w.component->SetupProcessing(&copy));
  });
}

tresult BridgeAudioSetProcessing(uintptr_t id, int32_t state) {
  return callResult("BridgeAudioSetProcessing", id,
                    [&](componentWrapper& w) { return resultOf(w.component->SetProcessing(state != 0)); });
}

// A failure caught in a block leaves silence behind, not whatever the
// processor half wrote, and reports kResultFalse.
tresult BridgeAudioProcess(uintptr_t id, void* data) {
  // Spells out the steps of callResult by hand, since the shared guard would return its fallback
  // without clearing the outputs. Only an exception takes the catch path: an error that Process
  // returns becomes kResultFalse through resultOf, and the buffers stay as Process left them.
  if (!WaitStarted()) return kResultFalse;
  try {
    componentWrapper* w = getWrapper(id);
    if (w == nullptr) return kResultFalse;
    return resultOf(w->component->Process(static_cast<vst3::ProcessData*>(data)));
  } catch (...) {
    // Clears the buffers before the slower logging. The log call is given only the operation name,
    // so it has to stay inside the catch block, where the exception is still current.
    silenceOutputs(data);
    logCurrentPanic("BridgeAudioProcess");
  }
  return kResultFalse;
}

// In VST3 a tail of 0 samples means no tail, which is also the answer for an unresolved or failing
// instance.
uint32_t BridgeAudioGetTailSamples(uintptr_t id) {
  return callInstance<uint32_t>("BridgeAudioGetTailSamples", id, 0,
                                [](componentWrapper& w) { return w.component->GetTailSamples(); });
}

// --- IEditController

tresult BridgeEditControllerSetComponentState(uintptr_t id, void* stream) {
  // Component and controller calls both resolve to a componentWrapper, so this runs the same
  // restore as BridgeComponentSetState, latency notice included.
  return callResult("BridgeEditControllerSetComponentState", id, [&](componentWrapper& w) {
    w.component->traceHostCall("IEditController.setComponentState", 0);
    return setComponentState(w, stream);
  });
}

tresult BridgeEditControllerSetState(uintptr_t id, void* stream) {
  return callResult("BridgeEditControllerSetState", id, [&](componentWrapper& w) {
    w.component->traceHostCall("IEditController.setState", 0);
    // A processor with its own editor state gets the stream's bytes through LoadEditorState; any
    // other falls back to the full component state. BridgeEditControllerGetState makes the same
    // choice with the same cast. The two must stay matched, or a saved stream would be read back
    // in the wrong format.
    auto* provider = dynamic_cast<plugin::EditorStateProvider*>(&w.component->processor());
    if (provider == nullptr) return setComponentState(w, stream);
    if (stream == nullptr) return kResultFalse;
    auto data = vst3::StreamWrapper(asStream(stream)).ReadAll();
    if (!data) return kResultFalse;
    // The reader works on the bytes held in data, which therefore has to outlive the
    // LoadEditorState call.
    iox::BytesReader r(*data);
    return resultOf(provider->LoadEditorState(r));
  });
}

tresult BridgeEditControllerGetState(uintptr_t id, void* stream) {
  return callResult("BridgeEditControllerGetState", id, [&](componentWrapper& w) {
    w.component->traceHostCall("IEditController.getState", 0);
    auto* provider = dynamic_cast<plugin::EditorStateProvider*>(&w.component->processor());
    if (provider == nullptr) return getComponentState(w, stream);
    // Saves into memory first, so a SaveEditorState that fails halfway leaves nothing in the
    // host's stream. The save also runs before the null test on the stream.
    std::vector<uint8_t> out;
    iox::BytesWriter bw(out);
    if (provider->SaveEditorState(bw) || stream == nullptr) return kResultFalse;
    return resultOf(vst3::StreamWrapper(asStream(stream)).Write(out).err);
  });
}

int32_t BridgeEditControllerGetParameterCount(uintptr_t id) {
  return callInstance<int32_t>("BridgeEditControllerGetParameterCount", id, 0,
                               [](componentWrapper& w) { return w.component->GetParameterCount(); });
}

tresult BridgeEditControllerGetParameterInfo(uintptr_t id, int32_t paramIndex, vst3::ParameterInfo* info) {
  return callResult("BridgeEditControllerGetParameterInfo", id, [&](componentWrapper& w) {
    if (info == nullptr) return kResultFalse;
    auto p = w.component->GetParameterInfo(paramIndex);
    // An index the instance refuses ends here, before any field is written, so the host never gets
    // a half-filled structure on this path.
    if (!p) return kResultFalse;
    info->id = p->ID;
    putUTF16(info->title, p->Title);
    putUTF16(info->shortTitle, p->ShortTitle);
    putUTF16(info->units, p->Units);
    info->stepCount = p->StepCount;
    info->defaultNormalizedValue = p->DefaultValue;
    info->unitId = p->UnitID;
    info->flags = p->Flags;
    return kResultOk;
  });
}

tresult BridgeEditControllerGetParamStringByValue(uintptr_t id, uint32_t paramID, double valueNormalized,
                                                  vst3::TChar* string) {
  return callResult("BridgeEditControllerGetParamStringByValue", id, [&](componentWrapper& w) {
    // A missing buffer counts as success: there is nowhere to put the text, so the value is not
    // formatted and the parameter ID is not checked.
    if (string == nullptr) return kResultOk;
    auto s = w.component->GetParamStringByValue(paramID, valueNormalized);
    if (!s) return kResultFalse;
    putUTF16(string, *s);
    return kResultOk;
  });
}

tresult BridgeEditControllerGetParamValueByString(uintptr_t id, uint32_t paramID, vst3::TChar* string,
                                                  double* valueNormalized) {
  return callResult("BridgeEditControllerGetParamValueByString", id, [&](componentWrapper& w) {
    if (valueNormalized == nullptr) return kResultFalse;
    // The host's UTF-16 text is converted first, then parsed by the instance. Text it cannot parse
    // gives kResultFalse and leaves the output value untouched.
    auto v = w.component->GetParamValueByString(paramID, takeUTF16(string));
    if (!v) return kResultFalse;
    *valueNormalized = *v;
    return kResultOk;
  });
}

double BridgeEditControllerNormalizedParamToPlain(uintptr_t id, uint32_t paramID, double value) {
  // Needs two different fallbacks, which callInstance cannot give. Without start-up or a resolved
  // ID the input passes through, so 0.25 comes back as 0.25; after a caught exception the result
  // is 0.0.
  if (!WaitStarted()) return value;
  return recoverPanic<double>("BridgeEditControllerNormalizedParamToPlain", 0.0, [&] {
    componentWrapper* w = getWrapper(id);
    return w != nullptr ? w->component->NormalizedParamToPlain(paramID, value) : value;
  });
}

double BridgeEditControllerPlainParamToNormalized(uintptr_t id, uint32_t paramID, double plain) {
  // Same two fallbacks as the opposite conversion: a plain value of 440 comes back as 440 when the
  // ID is unresolved, and as 0.0 after a caught exception.
  if (!WaitStarted()) return plain;
  return recoverPanic<double>("BridgeEditControllerPlainParamToNormalized", 0.0, [&] {
    componentWrapper* w = getWrapper(id);
    return w != nullptr ? w->component->PlainParamToNormalized(paramID, plain) : plain;
  });
}

double BridgeEditControllerGetParamNormalized(uintptr_t id, uint32_t paramID) {
  return callInstance<double>("BridgeEditControllerGetParamNormalized", id, 0.0,
                              [&](componentWrapper& w) { return w.component->GetParamNormalized(paramID); });
}

tresult BridgeEditControllerSetParamNormalized(uintptr_t id, uint32_t paramID, double value) {
  return callResult("BridgeEditControllerSetParamNormalized", id, [&](componentWrapper& w) {
    return resultOf(w.component->SetParamNormalized(paramID, value));
  });
}

tresult BridgeEditControllerSetComponentHandler(uintptr_t id, void* handler) {
  return callResult("BridgeEditControllerSetComponentHandler", id, [&](componentWrapper& w) {
    // The trace value records only whether a handler was given, 1 or 0. A null handler is not
    // refused: it is handed on to the wrapper like any other, and the call still reports
    // kResultOk.
    w.component->traceHostCall("IEditController.setComponentHandler", handler != nullptr ? 1 : 0);
    w.setComponentHandler(static_cast<vst3::IComponentHandler*>(handler));
    return kResultOk;
  });
}

// --- IMidiMapping

int32_t BridgeHasMIDIControllerMapping(uintptr_t id) {
  return callInstance<int32_t>("BridgeHasMIDIControllerMapping", id, 0,
                               [](componentWrapper& w) { return midiMapper(w) != nullptr ? 1 : 0; });
}

tresult BridgeGetMIDIControllerAssignment(uintptr_t id, int32_t busIndex, int16_t channel, int16_t controller,
                                          vst3::ParamID* paramID) {
  // Every refusal in this function leaves the host's variable unwritten; it is set only after the
  // last check has passed.
  if (paramID == nullptr) return kResultFalse;
  return callResult("BridgeGetMIDIControllerAssignment", id, [&](componentWrapper& w) {
    plugin::MIDIControllerMapper* mapper = midiMapper(w);
    if (mapper == nullptr) return kResultFalse;
    plugin::Processor& p = w.component->processor();
    auto buses = p.GetBuses();
    // The index must name an existing event input bus. With one such bus only busIndex 0 passes,
    // and a processor without a bus list refuses them all.
    if (buses == nullptr || busIndex < 0 ||
        busIndex >= buses->GetBusCount(framework::bus::MediaTypeEvent, framework::bus::DirectionInput)) {
      return kResultFalse;
    }
    // The unsigned casts fold the negative check into the upper bound: a channel of -1 becomes
    // 65535 and fails. Channels run from 0 to 15; controllers run to 129 because VST3 numbers
    // aftertouch 128 and pitch bend 129, after the 128 MIDI controllers.
    if (static_cast<uint16_t>(channel) > 15 || static_cast<uint16_t>(controller) > 129) return kResultFalse;
    std::optional<uint32_t> assigned = mapper->MIDIControllerAssignment(busIndex, channel, controller);
    auto registry = p.GetParameters();
    // The mapper's answer is not taken on its word: the ID must exist in the parameter registry.
    // 0xFFFFFFFF is the VST3 value for no parameter and is refused before the lookup.
    if (!assigned || registry == nullptr || *assigned == 0xFFFFFFFFu || registry->GetOK(*assigned) == nullptr) {
      return kResultFalse;
    }
    *paramID = *assigned;
    return kResultOk;
  });
}

// --- IUnitInfo

int32_t BridgeFactoryProgramListCount(uintptr_t id) {
  // An instance has at most one program list, so the count is 1 when it has programs and 0
  // otherwise.
  return callInstance<int32_t>("BridgeFactoryProgramListCount", id, 0,
                               [](componentWrapper& w) { return w.component->programs() != nullptr ? 1 : 0; });
}

tresult BridgeFactoryProgramListInfo(uintptr_t id, vst3::ProgramListInfo* info) {
  return callResult("BridgeFactoryProgramListInfo", id, [&](componentWrapper& w) {
    plugin::factoryPrograms* programs = w.component->programs();
    if (programs == nullptr || info == nullptr) return kResultFalse;
    const plugin::FactoryProgramList& list = programs->List();
    // Zeroes the whole structure first, so no old host bytes remain in parts the assignments below
    // do not reach.
    std::memset(info, 0, sizeof *info);
    info->id = list.ID;
    putUTF16(info->name, list.Name);
    info->programCount = static_cast<int32_t>(list.Names.size());
    return kResultOk;
  });
}

tresult BridgeFactoryProgramName(uintptr_t id, int32_t listID, int32_t programIndex, vst3::TChar* name) {
  return callResult("BridgeFactoryProgramName", id, [&](componentWrapper& w) {
    plugin::factoryPrograms* programs = w.component->programs();
    if (programs == nullptr || name == nullptr) return kResultFalse;
    const plugin::FactoryProgramList& list = programs->List();
    // The ID must match the one list there is. The sign is tested before the cast to size_t, and
    // the end is exclusive: with 3 names, indexes 0 to 2 pass and 3 is refused.
    if (listID != list.ID || programIndex < 0 || static_cast<size_t>(programIndex) >= list.Names.size()) {
      return kResultFalse;
    }
    putUTF16(name, list.Names[static_cast<size_t>(programIndex)]);
    return kResultOk;
  });
}

}  // extern "C"
