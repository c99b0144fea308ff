// The functions through which the C object layer (bridge/) reaches the
// instance logic. Each waits for the module's start-up, arms the failure
// guard, resolves the registry ID without a lock and forwards one call. They
// have C linkage but stay inside the module (hidden visibility). The calls
// run one way: the instance side never names a C object function, it gets
// what it needs from the C layer as function pointers (PlugViewCalls).
#pragma once

#include <cstdint>

#include "pkg/vst3/abi.h"

extern "C" {

// Factory (class registry).
void BridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags);
int32_t BridgeCountClasses();
vst3::tresult BridgeGetClassInfo(int32_t index, char* cid, int32_t* cardinality, char* category, char* name);
// Files a new instance of the class and returns its registry ID, for the C
// layer to wrap in its component object; 0 when there is none.
uintptr_t BridgeCreateInstance(const char* cid);
void BridgeReleaseComponent(uintptr_t componentID);

// IComponent.
vst3::tresult BridgeComponentInitialize(uintptr_t id, void* context);
vst3::tresult BridgeComponentTerminate(uintptr_t id);
void BridgeComponentGetControllerClassId(uintptr_t id, char* classId);
vst3::tresult BridgeComponentSetIoMode(uintptr_t id, int32_t mode);
int32_t BridgeComponentGetBusCount(uintptr_t id, int32_t mediaType, int32_t dir);
vst3::tresult BridgeComponentGetBusInfo(uintptr_t id, int32_t mediaType, int32_t dir, int32_t index,
                                        vst3::BusInfo* bus);
vst3::tresult BridgeComponentActivateBus(uintptr_t id, int32_t mediaType, int32_t dir, int32_t index,
                                         int32_t state);
vst3::tresult BridgeComponentSetActive(uintptr_t id, int32_t state);
vst3::tresult BridgeComponentSetState(uintptr_t id, void* stream);
vst3::tresult BridgeComponentGetState(uintptr_t id, void* stream);

// IAudioProcessor.
vst3::tresult BridgeAudioSetBusArrangements(uintptr_t id, int64_t* inputs, int32_t numIns, int64_t* outputs,
                                            int32_t numOuts);
vst3::tresult BridgeAudioGetBusArrangement(uintptr_t id, int32_t dir, int32_t index, int64_t* arr);
vst3::tresult BridgeAudioCanProcessSampleSize(uintptr_t id, int32_t symbolicSampleSize);
uint32_t BridgeAudioGetLatencySamples(uintptr_t id);
vst3::tresult BridgeAudioSetupProcessing(uintptr_t id, vst3::ProcessSetup* setup);
vst3::tresult BridgeAudioSetProcessing(uintptr_t id, int32_t state);
vst3::tresult BridgeAudioProcess(uintptr_t id, void* data);
uint32_t BridgeAudioGetTailSamples(uintptr_t id);

// IEditController.
vst3::tresult BridgeEditControllerSetComponentState(uintptr_t id, void* stream);
vst3::tresult BridgeEditControllerSetState(uintptr_t id, void* stream);
vst3::tresult BridgeEditControllerGetState(uintptr_t id, void* stream);
int32_t BridgeEditControllerGetParameterCount(uintptr_t id);
vst3::tresult BridgeEditControllerGetParameterInfo(uintptr_t id, int32_t paramIndex, vst3::ParameterInfo* info);
vst3::tresult BridgeEditControllerGetParamStringByValue(uintptr_t id, uint32_t paramID, double valueNormalized,
                                                        vst3::TChar* string);
vst3::tresult BridgeEditControllerGetParamValueByString(uintptr_t id, uint32_t paramID, vst3::TChar* string,
                                                        double* valueNormalized);
double BridgeEditControllerNormalizedParamToPlain(uintptr_t id, uint32_t paramID, double value);
double BridgeEditControllerPlainParamToNormalized(uintptr_t id, uint32_t paramID, double plain);
double BridgeEditControllerGetParamNormalized(uintptr_t id, uint32_t paramID);
vst3::tresult BridgeEditControllerSetParamNormalized(uintptr_t id, uint32_t paramID, double value);
vst3::tresult BridgeEditControllerSetComponentHandler(uintptr_t id, void* handler);

// IMidiMapping.
int32_t BridgeHasMIDIControllerMapping(uintptr_t id);
vst3::tresult BridgeGetMIDIControllerAssignment(uintptr_t id, int32_t busIndex, int16_t channel,
                                                int16_t controller, vst3::ParamID* paramID);

// IUnitInfo (the factory program list).
int32_t BridgeFactoryProgramListCount(uintptr_t id);
vst3::tresult BridgeFactoryProgramListInfo(uintptr_t id, vst3::ProgramListInfo* info);
vst3::tresult BridgeFactoryProgramName(uintptr_t id, int32_t listID, int32_t programIndex, vst3::TChar* name);

// What the view's C object does for the instance side: ask the host frame
// for a new size, and start and stop a run-loop timer whose ticks reach
// BridgePlugViewTimerTick(id). Each takes the view or the timer it made.
struct PlugViewCalls {
  vst3::tresult (*requestResize)(void* view, vst3::ViewRect* rect);
  // The timer, or null when the host gives none.
  void* (*startTimer)(void* view, uintptr_t id, vst3::TimerInterval milliseconds);
  void (*stopTimer)(void* timer);
};

// IPlugView and its timers (handles issued by BridgeEditControllerCreateView).
// `calls` lives as long as the module; without it the editor gets no host
// resize and no timer.
uintptr_t BridgeEditControllerCreateView(uintptr_t componentID, void* view, vst3::TBool* scalable,
                                         const PlugViewCalls* calls);
void BridgePlugViewDestroy(uintptr_t view);
vst3::tresult BridgePlugViewSupportsPlatform(uintptr_t view, const char* type);
vst3::tresult BridgePlugViewAttach(uintptr_t view, uintptr_t parent, const char* type);
vst3::tresult BridgePlugViewRemove(uintptr_t view);
vst3::tresult BridgePlugViewWheel(uintptr_t view, float distance);
vst3::tresult BridgePlugViewKey(uintptr_t view, vst3::char16 key, int16_t keyCode, int16_t modifiers,
                                vst3::TBool down);
vst3::tresult BridgePlugViewGetSize(uintptr_t view, vst3::ViewRect* rect);
vst3::tresult BridgePlugViewResize(uintptr_t view, vst3::ViewRect* rect);
vst3::tresult BridgePlugViewFocus(uintptr_t view, vst3::TBool focused);
vst3::tresult BridgePlugViewCanResize(uintptr_t view);
vst3::tresult BridgePlugViewConstrainSize(uintptr_t view, vst3::ViewRect* rect);
vst3::tresult BridgePlugViewScale(uintptr_t view, float factor);
void BridgePlugViewTimerTick(uintptr_t tick);

}  // extern "C"
