/*
 * Builds the record that stands for one effect instance and forwards the host's calls on it to the
 * Bridge* functions, passing the instance's registry ID. Each interface is a small sub-record
 * whose first field is its function table, so a method first finds its way from the host's pointer
 * back to the Component and then reads the ID. The FUnknown methods of the sub-records end in the
 * component_ functions, which keep one count for the whole record. A record starts out with ID 0
 * from createComponent, and bindComponent must give it the real ID before the host uses it.
 */
#include "bridge/component.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "bridge/view.h"
#include "pkg/plugin/cbridge/bridge_functions.h"

namespace bridge {

namespace {

using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kNotImplemented;
using vst3::kResultOk;
using vst3::tresult;

// Valid only for the IComponent pointer, which is the address of the record itself. The other
// interfaces point into the middle of the record and need the from functions below.
Component* asComponent(void* self) { return static_cast<Component*>(self); }
// Here self is the address of the audioProcessor sub-record, not of the Component, so the owner
// comes from its back pointer. Casting self straight to Component would read the wrong fields.
Component* fromAudio(void* self) { return static_cast<AudioProcessorInterface*>(self)->component; }
Component* fromController(void* self) { return static_cast<EditControllerInterface*>(self)->component; }
Component* fromMidi(void* self) { return static_cast<MIDIMappingInterface*>(self)->component; }
// Gives 0 until bindComponent has run.
uintptr_t idOf(Component* c) { return c->bridgeComponent; }
// Reduces a host flag to exactly 0 or 1 for the bridge calls, so a TBool of 2 arrives as 1.
int32_t widen(vst3::TBool b) { return b != 0 ? 1 : 0; }

// --- FUnknown, shared by all five interfaces

tresult component_queryInterface(void* self, const char* iid, void** obj) {
  // Checked before anything is written, so on this path obj is left as it was.
  if (iid == nullptr || obj == nullptr) return kInvalidArgument;
  Component* c = asComponent(self);
  void* found = nullptr;
  // These three IDs share one pointer. As every interface forwards its query here, asking for
  // FUnknown gives the same address wherever the host starts, which is how COM-style hosts compare
  // objects.
  if (vst3::IidEquals(iid, vst3::kIID_FUnknown) || vst3::IidEquals(iid, vst3::kIID_IPluginBase) ||
      vst3::IidEquals(iid, vst3::kIID_IComponent)) {
    found = c;
  } else if (vst3::IidEquals(iid, vst3::kIID_IAudioProcessor)) {
    found = &c->audioProcessor;
  } else if (vst3::IidEquals(iid, vst3::kIID_IEditController)) {
    found = &c->editController;
  } else if (vst3::IidEquals(iid, vst3::kIID_IUnitInfo)) {
    // Offered only when the instance has a program list. Without one, found stays null and the
    // host gets kNoInterface, the same as for an unknown ID.
    if (BridgeFactoryProgramListCount(idOf(c)) != 0) found = &c->programs;
  } else if (vst3::IidEquals(iid, vst3::kIID_IMidiMapping)) {
    // Likewise depends on the instance: a processor without a controller mapping does not show the
    // interface at all.
    if (BridgeHasMIDIControllerMapping(idOf(c)) != 0) found = &c->midiMapping;
  }
  if (found == nullptr) {
    *obj = nullptr;
    return kNoInterface;
  }
  // One count serves all interfaces, so the reference is taken on the record whichever sub-record
  // is returned. The caller already holds a reference, which keeps the record alive and lets the
  // increment be relaxed.
  c->refCount.fetch_add(1, std::memory_order_relaxed);
  *obj = found;
  return kResultOk;
}

uint32_t component_addRef(void* self) {
  return static_cast<uint32_t>(asComponent(self)->refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32_t component_release(void* self) {
  Component* c = asComponent(self);
  // fetch_sub returns the old value, so 1 is taken off to get the new count. The acquire-release
  // order lets the thread that reaches zero see what other threads wrote before they let go.
  const int32_t n = c->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n != 0) return static_cast<uint32_t>(n);
  // The ID is read out of the record, so the instance has to be released before the record is
  // destroyed. With ID 0 there is no instance and only the record goes.
  BridgeReleaseComponent(c->bridgeComponent);
  c->~Component();
  std::free(c);
  return 0;
}

// --- IComponent

tresult component_initialize(void* self, vst3::FUnknown* context) {
  return BridgeComponentInitialize(idOf(asComponent(self)), context);
}
tresult component_terminate(void* self) { return BridgeComponentTerminate(idOf(asComponent(self))); }
// Processor and controller are the same object, so there is no separate controller class to name;
// the host gets IEditController by querying this component.
tresult component_getControllerClassId(void*, char*) { return kNotImplemented; }
tresult component_setIoMode(void* self, int32_t mode) {
  return BridgeComponentSetIoMode(idOf(asComponent(self)), mode);
}
int32_t component_getBusCount(void* self, vst3::MediaType type, vst3::BusDirection dir) {
  return BridgeComponentGetBusCount(idOf(asComponent(self)), type, dir);
}
tresult component_getBusInfo(void* self, vst3::MediaType type, vst3::BusDirection dir, int32_t index,
                             vst3::BusInfo* bus) {
  return BridgeComponentGetBusInfo(idOf(asComponent(self)), type, dir, index, bus);
}
tresult component_getRoutingInfo(void*, vst3::RoutingInfo*, vst3::RoutingInfo*) { return kNotImplemented; }
tresult component_activateBus(void* self, vst3::MediaType type, vst3::BusDirection dir, int32_t index,
                              vst3::TBool state) {
  return BridgeComponentActivateBus(idOf(asComponent(self)), type, dir, index, widen(state));
}
tresult component_setActive(void* self, vst3::TBool state) {
  return BridgeComponentSetActive(idOf(asComponent(self)), widen(state));
}
tresult component_setState(void* self, vst3::IBStream* state) {
  return BridgeComponentSetState(idOf(asComponent(self)), state);
}
tresult component_getState(void* self, vst3::IBStream* state) {
  return BridgeComponentGetState(idOf(asComponent(self)), state);
}

// Filled by position in the order of IComponentVtbl. The first three entries are the FUnknown
// methods, which is what lets the record be passed as an FUnknown in createComponent.
constexpr vst3::IComponentVtbl componentVtbl = {
    component_queryInterface, component_addRef,       component_release,          component_initialize,
    component_terminate,      component_getControllerClassId, component_setIoMode, component_getBusCount,
    component_getBusInfo,     component_getRoutingInfo, component_activateBus,    component_setActive,
    component_setState,       component_getState,
};

// --- IAudioProcessor

tresult audio_queryInterface(void* self, const char* iid, void** obj) {
  // Translates self first, because component_queryInterface takes the address of the record. The
  // query, addRef and release methods of the controller and MIDI sub-records do the same.
  return component_queryInterface(fromAudio(self), iid, obj);
}
uint32_t audio_addRef(void* self) { return component_addRef(fromAudio(self)); }
uint32_t audio_release(void* self) { return component_release(fromAudio(self)); }
tresult audio_setBusArrangements(void* self, vst3::SpeakerArrangement* inputs, int32_t numIns,
                                 vst3::SpeakerArrangement* outputs, int32_t numOuts) {
  // The casts only change the pointer type: the speaker masks cross as 64-bit integers with the
  // same bits, and the arrays stay the host's own.
  return BridgeAudioSetBusArrangements(idOf(fromAudio(self)), reinterpret_cast<int64_t*>(inputs), numIns,
                                       reinterpret_cast<int64_t*>(outputs), numOuts);
}
tresult audio_getBusArrangement(void* self, vst3::BusDirection dir, int32_t index, vst3::SpeakerArrangement* arr) {
  return BridgeAudioGetBusArrangement(idOf(fromAudio(self)), dir, index, reinterpret_cast<int64_t*>(arr));
}
tresult audio_canProcessSampleSize(void* self, int32_t size) {
  return BridgeAudioCanProcessSampleSize(idOf(fromAudio(self)), size);
}
uint32_t audio_getLatencySamples(void* self) { return BridgeAudioGetLatencySamples(idOf(fromAudio(self))); }
tresult audio_setupProcessing(void* self, vst3::ProcessSetup* setup) {
  return BridgeAudioSetupProcessing(idOf(fromAudio(self)), setup);
}
tresult audio_setProcessing(void* self, vst3::TBool state) {
  return BridgeAudioSetProcessing(idOf(fromAudio(self)), widen(state));
}
// The host's ProcessData is passed on by pointer, so the bridge reads and writes the host's audio
// buffers in place.
tresult audio_process(void* self, vst3::ProcessData* data) { return BridgeAudioProcess(idOf(fromAudio(self)), data); }
uint32_t audio_getTailSamples(void* self) { return BridgeAudioGetTailSamples(idOf(fromAudio(self))); }

constexpr vst3::IAudioProcessorVtbl audioProcessorVtbl = {
    audio_queryInterface,    audio_addRef,           audio_release,       audio_setBusArrangements,
    audio_getBusArrangement, audio_canProcessSampleSize, audio_getLatencySamples, audio_setupProcessing,
    audio_setProcessing,     audio_process,          audio_getTailSamples,
};

// --- IEditController

tresult controller_queryInterface(void* self, const char* iid, void** obj) {
  return component_queryInterface(fromController(self), iid, obj);
}
uint32_t controller_addRef(void* self) { return component_addRef(fromController(self)); }
uint32_t controller_release(void* self) { return component_release(fromController(self)); }
// The instance is initialised and terminated through IComponent.
tresult controller_initialize(void*, vst3::FUnknown*) { return kResultOk; }
// Does nothing, so a host that terminates both the component and the controller ends the instance
// once, through component_terminate.
tresult controller_terminate(void*) { return kResultOk; }
tresult controller_setComponentState(void* self, vst3::IBStream* state) {
  return BridgeEditControllerSetComponentState(idOf(fromController(self)), state);
}
// Has a bridge call of its own, apart from the one behind component_setState, although both act on
// the same instance ID.
tresult controller_setState(void* self, vst3::IBStream* state) {
  return BridgeEditControllerSetState(idOf(fromController(self)), state);
}
tresult controller_getState(void* self, vst3::IBStream* state) {
  return BridgeEditControllerGetState(idOf(fromController(self)), state);
}
int32_t controller_getParameterCount(void* self) {
  return BridgeEditControllerGetParameterCount(idOf(fromController(self)));
}
tresult controller_getParameterInfo(void* self, int32_t index, vst3::ParameterInfo* info) {
  return BridgeEditControllerGetParameterInfo(idOf(fromController(self)), index, info);
}
// The text goes into the caller's buffer s with no length passed along; by the VST3 interface it
// is a String128, with room for 128 UTF-16 units.
tresult controller_getParamStringByValue(void* self, vst3::ParamID id, vst3::ParamValue value, vst3::TChar* s) {
  return BridgeEditControllerGetParamStringByValue(idOf(fromController(self)), id, value, s);
}
tresult controller_getParamValueByString(void* self, vst3::ParamID id, vst3::TChar* s, vst3::ParamValue* value) {
  return BridgeEditControllerGetParamValueByString(idOf(fromController(self)), id, s, value);
}
// Returns the value itself, so unlike the tresult methods it has no way to report an unknown
// parameter ID to the host.
vst3::ParamValue controller_normalizedParamToPlain(void* self, vst3::ParamID id, vst3::ParamValue value) {
  return BridgeEditControllerNormalizedParamToPlain(idOf(fromController(self)), id, value);
}
vst3::ParamValue controller_plainParamToNormalized(void* self, vst3::ParamID id, vst3::ParamValue plain) {
  return BridgeEditControllerPlainParamToNormalized(idOf(fromController(self)), id, plain);
}
vst3::ParamValue controller_getParamNormalized(void* self, vst3::ParamID id) {
  return BridgeEditControllerGetParamNormalized(idOf(fromController(self)), id);
}
tresult controller_setParamNormalized(void* self, vst3::ParamID id, vst3::ParamValue value) {
  return BridgeEditControllerSetParamNormalized(idOf(fromController(self)), id, value);
}
tresult controller_setComponentHandler(void* self, vst3::IComponentHandler* handler) {
  return BridgeEditControllerSetComponentHandler(idOf(fromController(self)), handler);
}
vst3::IPlugView* controller_createView(void* self, vst3::FIDString name) {
  // VST3 names the view type by string, and "editor" is the only one answered. A null name is
  // tested first because strcmp must not be given one.
  if (name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
  // The view receives the controller interface, not the record, together with the ID, so it can
  // reach the instance by itself.
  PlugView* view = createPlugView(static_cast<vst3::IEditController*>(self), idOf(fromController(self)));
  return reinterpret_cast<vst3::IPlugView*>(view);
}

constexpr vst3::IEditControllerVtbl editControllerVtbl = {
    controller_queryInterface,        controller_addRef,
    controller_release,               controller_initialize,
    controller_terminate,             controller_setComponentState,
    controller_setState,              controller_getState,
    controller_getParameterCount,     controller_getParameterInfo,
    controller_getParamStringByValue, controller_getParamValueByString,
    controller_normalizedParamToPlain, controller_plainParamToNormalized,
    controller_getParamNormalized,    controller_setParamNormalized,
    controller_setComponentHandler,   controller_createView,
};

// --- IMidiMapping

tresult midi_mapping_query(void* self, const char* iid, void** obj) {
  return component_queryInterface(fromMidi(self), iid, obj);
}
uint32_t midi_mapping_add_ref(void* self) { return component_addRef(fromMidi(self)); }
uint32_t midi_mapping_release(void* self) { return component_release(fromMidi(self)); }
tresult midi_mapping_assignment(void* self, int32_t busIndex, int16_t channel, vst3::CtrlNumber controller,
                                vst3::ParamID* id) {
  // The output pointer is checked on this side, so the bridge call always has a place for the
  // parameter ID.
  if (id == nullptr) return kInvalidArgument;
  return BridgeGetMIDIControllerAssignment(idOf(fromMidi(self)), busIndex, channel, controller, id);
}

constexpr vst3::IMidiMappingVtbl midiMappingVtbl = {
    midi_mapping_query, midi_mapping_add_ref, midi_mapping_release, midi_mapping_assignment,
};

}  // namespace

}  // namespace bridge

// Allocates with malloc and builds the record in place, matching the destructor call and free in
// component_release. Every sub-record gets its table and a pointer back to the record, so the
// record must never be moved or copied. Returns null when memory runs out; otherwise the caller
// owns the single reference.
extern "C" bridge::Component* createComponent() {
  using namespace bridge;
  void* mem = std::malloc(sizeof(Component));
  if (mem == nullptr) return nullptr;
  // The empty braces zero the fields, so bridgeComponent starts as 0, meaning no instance.
  auto* c = new (mem) Component{};
  c->lpVtbl = &componentVtbl;
  c->audioProcessor = {&audioProcessorVtbl, c};
  c->editController = {&editControllerVtbl, c};
  c->midiMapping = {&midiMappingVtbl, c};
  // The program sub-record reaches its owner as a plain FUnknown, because program.cpp does not
  // know the Component type. It also keeps its own copy of the ID, 0 for now.
  initProgramInfo(&c->programs, reinterpret_cast<vst3::FUnknown*>(c), 0);
  c->refCount.store(1);
  return c;
}

// The ID is stored twice, once for the record and once for the program sub-record, and both must
// change together. With only the first set, IUnitInfo could be offered while its methods still
// asked for ID 0. The writes are plain, so this has to happen before the host receives the object.
void bridge::bindComponent(Component* c, uintptr_t componentID) {
  c->bridgeComponent = componentID;
  c->programs.componentID = componentID;
}
