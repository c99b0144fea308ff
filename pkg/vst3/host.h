// Thin calls into host objects. Each checks the object, its method table and
// the method for null first, so a host that leaves a method out gets a
// neutral answer instead of a crash. No locks, no state.
#pragma once

#include <cstdint>

#include "pkg/vst3/abi.h"

namespace vst3 {

// IBStream; a missing stream or method answers kResultFalse.
tresult stream_read(IBStream* s, void* buffer, int32_t numBytes, int32_t* numBytesRead);
tresult stream_write(IBStream* s, void* buffer, int32_t numBytes, int32_t* numBytesWritten);
tresult stream_seek(IBStream* s, int64_t pos, int32_t mode, int64_t* result);
tresult stream_tell(IBStream* s, int64_t* pos);

// FUnknown reference counting; nothing happens for a null object or method.
void funknown_addRef(void* obj);
void funknown_release(void* obj);

// IComponentHandler; a missing handler or method answers kResultFalse.
tresult componentHandler_beginEdit(IComponentHandler* h, ParamID id);
tresult componentHandler_performEdit(IComponentHandler* h, ParamID id, ParamValue value);
tresult componentHandler_endEdit(IComponentHandler* h, ParamID id);
// restartComponent with kLatencyChanged.
tresult componentHandler_latencyChanged(IComponentHandler* h);
// Queries IComponentHandler2, calls setDirty(true) and releases the queried
// pointer; kNotImplemented when the handler does not offer it.
tresult componentHandler_setDirty(IComponentHandler* h);

// Process-data accessors.
int32_t getParameterChangeCount(IParameterChanges* changes);
IParamValueQueue* getParameterData(IParameterChanges* changes, int32_t index);
ParamID getParameterId(IParamValueQueue* queue);
int32_t getPointCount(IParamValueQueue* queue);
// Stores the value only when the host answers kResultOk.
tresult getPoint(IParamValueQueue* queue, int32_t index, int32_t* sampleOffset, double* value);
int32_t getEventCount(IEventList* list);
tresult getEvent(IEventList* list, int32_t index, Event* e);
uint16_t getEventType(const Event* e);
NoteOnEvent* getNoteOnEvent(Event* e);
NoteOffEvent* getNoteOffEvent(Event* e);
float** getChannelBuffers32(AudioBusBuffers* bus);

// Appends a note-on or note-off (bus 0, note ID -1, velocity / 127) to the
// host's output event list.
void addOutputNote(IEventList* list, int32_t offset, uint8_t channel, uint8_t pitch, uint8_t velocity,
                   int noteOn);

inline tresult editor_invalid_argument() { return kInvalidArgument; }

}  // namespace vst3
