/*
 * Calls host objects through their C-style method tables and hands the answers back. Table fetches
 * an object's method table, and the slot is tested only after the table itself, because the
 * conditions short-circuit from left to right. The plain accessors then forward their arguments
 * and the host's result unchanged. Three functions do more: getPoint shields the caller's value,
 * componentHandler_setDirty runs a query, call and release sequence, and addOutputNote builds the
 * event it sends.
 */
#include "pkg/vst3/host.h"

#include <cstring>

namespace vst3 {

namespace {

// The object's table, or null when the object or its table is missing.
template <typename Obj>
auto Table(Obj* o) -> decltype(o->vtbl) {
  return o != nullptr ? o->vtbl : nullptr;
}

}  // namespace

// The stream itself goes along as the first argument, since a table entry is a plain function
// pointer with no implied object.
tresult stream_read(IBStream* s, void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  auto* t = Table(s);
  if (t == nullptr || t->read == nullptr) return kResultFalse;
  return t->read(s, buffer, numBytes, numBytesRead);
}

tresult stream_write(IBStream* s, void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  auto* t = Table(s);
  if (t == nullptr || t->write == nullptr) return kResultFalse;
  return t->write(s, buffer, numBytes, numBytesWritten);
}

tresult stream_seek(IBStream* s, int64_t pos, int32_t mode, int64_t* result) {
  auto* t = Table(s);
  if (t == nullptr || t->seek == nullptr) return kResultFalse;
  return t->seek(s, pos, mode, result);
}

tresult stream_tell(IBStream* s, int64_t* pos) {
  auto* t = Table(s);
  if (t == nullptr || t->tell == nullptr) return kResultFalse;
  return t->tell(s, pos);
}

// The object is viewed as an FUnknown whatever its real interface is, so its table must begin with
// the FUnknown methods, as COM-style tables do.
void funknown_addRef(void* obj) {
  auto* t = Table(static_cast<FUnknown*>(obj));
  if (t != nullptr && t->addRef != nullptr) t->addRef(obj);
}

void funknown_release(void* obj) {
  auto* t = Table(static_cast<FUnknown*>(obj));
  if (t != nullptr && t->release != nullptr) t->release(obj);
}

tresult componentHandler_beginEdit(IComponentHandler* h, ParamID id) {
  auto* t = Table(h);
  if (t == nullptr || t->beginEdit == nullptr) return kResultFalse;
  return t->beginEdit(h, id);
}

tresult componentHandler_performEdit(IComponentHandler* h, ParamID id, ParamValue value) {
  auto* t = Table(h);
  if (t == nullptr || t->performEdit == nullptr) return kResultFalse;
  return t->performEdit(h, id, value);
}

tresult componentHandler_endEdit(IComponentHandler* h, ParamID id) {
  auto* t = Table(h);
  if (t == nullptr || t->endEdit == nullptr) return kResultFalse;
  return t->endEdit(h, id);
}

tresult componentHandler_latencyChanged(IComponentHandler* h) {
  auto* t = Table(h);
  if (t == nullptr || t->restartComponent == nullptr) return kResultFalse;
  return t->restartComponent(h, kLatencyChanged);
}

// Failure to reach the second interface at any step gives kNotImplemented, unlike the kResultFalse
// of the other handler calls. Once setDirty is found, the host's own result is returned instead.
tresult componentHandler_setDirty(IComponentHandler* h) {
  auto* t = Table(h);
  if (t == nullptr || t->queryInterface == nullptr) return kNotImplemented;
  void* obj = nullptr;
  // Both the result and the pointer are tested, so a host that answers kResultOk but leaves obj
  // null is treated as not offering the interface.
  if (t->queryInterface(h, kIID_IComponentHandler2.data(), &obj) != kResultOk || obj == nullptr) {
    return kNotImplemented;
  }
  auto* h2 = static_cast<IComponentHandler2*>(obj);
  tresult r = kNotImplemented;
  if (h2->vtbl != nullptr && h2->vtbl->setDirty != nullptr) r = h2->vtbl->setDirty(h2, 1);
  // A successful queryInterface hands over a reference, so it is given back even when setDirty was
  // missing. The result was saved in r first because h2 may not be used after this.
  funknown_release(h2);
  return r;
}

int32_t getParameterChangeCount(IParameterChanges* changes) {
  auto* t = Table(changes);
  if (t == nullptr || t->getParameterCount == nullptr) return 0;
  return t->getParameterCount(changes);
}

IParamValueQueue* getParameterData(IParameterChanges* changes, int32_t index) {
  auto* t = Table(changes);
  if (t == nullptr || t->getParameterData == nullptr) return nullptr;
  return t->getParameterData(changes, index);
}

// A 0 does not prove that the queue is missing, since the host's own answer is passed on unchanged
// and may be 0 too.
ParamID getParameterId(IParamValueQueue* queue) {
  auto* t = Table(queue);
  if (t == nullptr || t->getParameterId == nullptr) return 0;
  return t->getParameterId(queue);
}

int32_t getPointCount(IParamValueQueue* queue) {
  auto* t = Table(queue);
  if (t == nullptr || t->getPointCount == nullptr) return 0;
  return t->getPointCount(queue);
}

tresult getPoint(IParamValueQueue* queue, int32_t index, int32_t* sampleOffset, double* value) {
  auto* t = Table(queue);
  if (t == nullptr || t->getPoint == nullptr || sampleOffset == nullptr || value == nullptr) {
    return kResultFalse;
  }
  // The host writes into a local, so whatever it stores before failing does not reach *value. The
  // sample offset has no such buffer and goes to the host directly.
  double local = 0;
  const tresult r = t->getPoint(queue, index, sampleOffset, &local);
  if (r == kResultOk) *value = local;
  return r;
}

int32_t getEventCount(IEventList* list) {
  auto* t = Table(list);
  if (t == nullptr || t->getEventCount == nullptr) return 0;
  return t->getEventCount(list);
}

tresult getEvent(IEventList* list, int32_t index, Event* e) {
  auto* t = Table(list);
  if (t == nullptr || t->getEvent == nullptr || e == nullptr) return kResultFalse;
  return t->getEvent(list, index, e);
}

// These four accessors read through the pointer without a null test, so the caller must pass a
// real event or bus. The note accessors do not look at the type either; check getEventType first
// to know which payload is valid.
uint16_t getEventType(const Event* e) { return e->type; }
NoteOnEvent* getNoteOnEvent(Event* e) { return &e->noteOn; }
NoteOffEvent* getNoteOffEvent(Event* e) { return &e->noteOff; }
float** getChannelBuffers32(AudioBusBuffers* bus) { return bus->channelBuffers32; }

void addOutputNote(IEventList* list, int32_t offset, uint8_t channel, uint8_t pitch, uint8_t velocity,
                   int noteOn) {
  auto* t = Table(list);
  if (t == nullptr || t->addEvent == nullptr) return;
  Event e;
  // Clears the fields not set below, along with the unused part of the payload union, so the host
  // sees no leftover stack bytes.
  std::memset(&e, 0, sizeof e);
  e.busIndex = 0;
  e.sampleOffset = offset;
  // Maps 0..127 to 0..1: 127 gives exactly 1.0, 64 gives about 0.504 and 0 gives 0.0.
  const float v = static_cast<float>(velocity) / 127.0f;
  if (noteOn != 0) {
    e.type = kNoteOnEvent;
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.tuning = 0;
    e.noteOn.velocity = v;
    e.noteOn.length = 0;
    e.noteOn.noteId = -1;
  } else {
    e.type = kNoteOffEvent;
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = v;
    e.noteOff.noteId = -1;
    e.noteOff.tuning = 0;
  }
  // The event lives on this stack frame, so the pointer is valid only during the call. The host's
  // result is dropped, so a refused event goes unnoticed by the caller.
  t->addEvent(list, &e);
}

}  // namespace vst3
