/*
 * Implements the host's side of the VST3 interfaces as plain structs behind hand-built method
 * tables. A call from the module goes through the table in the object's first word to a static
 * function here, which casts the pointer back to its struct and works on the fields that the host
 * also reads directly. Table entries are positional, so their order has to follow the interface
 * declarations. Only the reference counts are atomic; the containers have no lock, so calls on one
 * object must not overlap.
 */
#include "tools/vst3host/host_objects.h"

#include <algorithm>
#include <cstring>

namespace vst3host {

using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kResultFalse;
using vst3::kResultOk;
using vst3::tresult;

namespace {

// Valid only because the table pointer is each struct's first member, which makes the interface
// pointer and the object's address the same. A field placed before vtbl would break every cast.
template <typename Obj>
Obj* self(void* p) {
  return static_cast<Obj*>(p);
}

template <typename Obj>
uint32_t addRef(void* p) {
  return static_cast<uint32_t>(++self<Obj>(p)->refs);
}

// The count starts at 1 for the caller, so balanced use by the module brings it back to 1. One
// release too many shows as a lower count instead of a destroyed object.
template <typename Obj>
uint32_t release(void* p) {
  return static_cast<uint32_t>(--self<Obj>(p)->refs);
}

// Answers FUnknown and the object's own interface with the object itself.
template <typename Obj>
tresult queryOwn(void* p, const char* iid, void** obj, const vst3::Tuid& own) {
  // The result is cleared before the comparison, so a refused query leaves null behind and not the
  // caller's old pointer.
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (vst3::IidEquals(iid, vst3::kIID_FUnknown) || vst3::IidEquals(iid, own)) {
    addRef<Obj>(p);
    *obj = p;
    return kResultOk;
  }
  return kNoInterface;
}

// --- MemoryStream

tresult streamQuery(void* p, const char* iid, void** obj) {
  return queryOwn<MemoryStream>(p, iid, obj, vst3::kIID_IBStream);
}

// A short read is still a success: with 10 bytes, pos 6 and n 8, it copies 4, moves pos to 10 and
// reports 4. At the end it reports 0, so callers must look at the count to notice it.
tresult streamRead(void* p, void* buffer, int32_t n, int32_t* got) {
  auto* s = self<MemoryStream>(p);
  if (n < 0 || (buffer == nullptr && n > 0)) return kInvalidArgument;
  // A seek may have left pos beyond the data; size 4 and pos 6 would give -2, which is raised to 0
  // so that nothing is copied.
  const int64_t avail = std::max<int64_t>(0, static_cast<int64_t>(s->data.size()) - s->pos);
  const int64_t k = std::min<int64_t>(n, avail);
  if (k > 0) std::memcpy(buffer, s->data.data() + s->pos, static_cast<size_t>(k));
  s->pos += k;
  if (got != nullptr) *got = static_cast<int32_t>(k);
  return kResultOk;
}

tresult streamWrite(void* p, void* buffer, int32_t n, int32_t* wrote) {
  auto* s = self<MemoryStream>(p);
  if (n < 0 || (buffer == nullptr && n > 0)) return kInvalidArgument;
  const auto end = static_cast<size_t>(s->pos + n);
  // Grows only, so overwriting in the middle keeps the tail. After a seek past the end the gap is
  // filled with zeros: size 4, pos 6 and n 3 give size 9, with bytes 4 and 5 zero.
  if (end > s->data.size()) s->data.resize(end);
  if (n > 0) std::memcpy(s->data.data() + s->pos, buffer, static_cast<size_t>(n));
  s->pos += n;
  if (wrote != nullptr) *wrote = n;
  return kResultOk;
}

// The offset is signed and relative to the chosen base: size 10, end mode and -4 give 6. A target
// below 0 is refused and pos stays as it was; one past the end is accepted, and a later write
// fills the gap.
tresult streamSeek(void* p, int64_t pos, int32_t mode, int64_t* result) {
  auto* s = self<MemoryStream>(p);
  int64_t base = 0;
  if (mode == vst3::kSeekCur) base = s->pos;
  else if (mode == vst3::kSeekEnd) base = static_cast<int64_t>(s->data.size());
  else if (mode != vst3::kSeekSet) return kInvalidArgument;
  if (base + pos < 0) return kInvalidArgument;
  s->pos = base + pos;
  if (result != nullptr) *result = s->pos;
  return kResultOk;
}

tresult streamTell(void* p, int64_t* pos) {
  if (pos == nullptr) return kInvalidArgument;
  *pos = self<MemoryStream>(p)->pos;
  return kResultOk;
}

constexpr vst3::IBStreamVtbl kStreamVtbl = {streamQuery,  addRef<MemoryStream>, release<MemoryStream>,
                                            streamRead,   streamWrite,          streamSeek,
                                            streamTell};

// --- ParamValueQueue / ParameterChanges

tresult queueQuery(void* p, const char* iid, void** obj) {
  return queryOwn<ParamValueQueue>(p, iid, obj, vst3::kIID_IParamValueQueue);
}
vst3::ParamID queueId(void* p) { return self<ParamValueQueue>(p)->id; }
int32_t queueCount(void* p) { return static_cast<int32_t>(self<ParamValueQueue>(p)->points.size()); }
tresult queueGet(void* p, int32_t index, int32_t* offset, double* value) {
  auto* q = self<ParamValueQueue>(p);
  if (index < 0 || index >= queueCount(p) || offset == nullptr || value == nullptr) return kResultFalse;
  *offset = q->points[static_cast<size_t>(index)].first;
  *value = q->points[static_cast<size_t>(index)].second;
  return kResultOk;
}
// Points stay in call order and are not sorted by offset, so the index reported is that of the
// last element.
tresult queueAdd(void* p, int32_t offset, double value, int32_t* index) {
  auto* q = self<ParamValueQueue>(p);
  q->points.emplace_back(offset, value);
  if (index != nullptr) *index = queueCount(p) - 1;
  return kResultOk;
}
constexpr vst3::IParamValueQueueVtbl kQueueVtbl = {queueQuery, addRef<ParamValueQueue>, release<ParamValueQueue>,
                                                   queueId,    queueCount,              queueGet,
                                                   queueAdd};

tresult changesQuery(void* p, const char* iid, void** obj) {
  return queryOwn<ParameterChanges>(p, iid, obj, vst3::kIID_IParameterChanges);
}
int32_t changesCount(void* p) { return static_cast<int32_t>(self<ParameterChanges>(p)->queues.size()); }
// The returned pointer carries no extra reference. It stays valid while queues are appended, since
// a deque does not move its elements then, but Clear ends its life.
vst3::IParamValueQueue* changesData(void* p, int32_t index) {
  auto* c = self<ParameterChanges>(p);
  if (index < 0 || index >= changesCount(p)) return nullptr;
  return As<vst3::IParamValueQueue>(&c->queues[static_cast<size_t>(index)]);
}
vst3::IParamValueQueue* changesAddData(void* p, const vst3::ParamID* id, int32_t* index) {
  auto* c = self<ParameterChanges>(p);
  if (id == nullptr) return nullptr;
  c->queues.emplace_back(*id);
  if (index != nullptr) *index = changesCount(p) - 1;
  return As<vst3::IParamValueQueue>(&c->queues.back());
}
constexpr vst3::IParameterChangesVtbl kChangesVtbl = {changesQuery, addRef<ParameterChanges>,
                                                      release<ParameterChanges>, changesCount, changesData,
                                                      changesAddData};

// --- EventList

tresult eventsQuery(void* p, const char* iid, void** obj) {
  return queryOwn<EventList>(p, iid, obj, vst3::kIID_IEventList);
}
int32_t eventsCount(void* p) { return static_cast<int32_t>(self<EventList>(p)->events.size()); }
tresult eventsGet(void* p, int32_t index, vst3::Event* e) {
  if (e == nullptr || index < 0 || index >= eventsCount(p)) return kResultFalse;
  *e = self<EventList>(p)->events[static_cast<size_t>(index)];
  return kResultOk;
}
tresult eventsAdd(void* p, vst3::Event* e) {
  if (e == nullptr) return kInvalidArgument;
  self<EventList>(p)->events.push_back(*e);
  return kResultOk;
}
constexpr vst3::IEventListVtbl kEventsVtbl = {eventsQuery, addRef<EventList>, release<EventList>,
                                              eventsCount, eventsGet,         eventsAdd};

// --- ComponentHandler

tresult handlerQuery(void* p, const char* iid, void** obj) {
  // Serves queries made through either interface, so FUnknown gives the same main pointer
  // whichever one was asked. The second interface needs an address of its own because its first
  // word must be a different table; both share one reference count.
  auto* h = self<ComponentHandler>(p);
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (vst3::IidEquals(iid, vst3::kIID_FUnknown) || vst3::IidEquals(iid, vst3::kIID_IComponentHandler)) {
    *obj = h;
  } else if (h->offersHandler2 && vst3::IidEquals(iid, vst3::kIID_IComponentHandler2)) {
    *obj = &h->handler2;
  } else {
    return kNoInterface;
  }
  ++h->refs;
  return kResultOk;
}
// All notifications land in one list, so their relative order can be checked. Calls without a
// parameter store id 0, and restart flags or the dirty state travel in value, where a double holds
// any 32-bit integer exactly.
void record(void* p, const char* kind, vst3::ParamID id, double value) {
  self<ComponentHandler>(p)->edits.push_back({kind, id, value});
}
tresult handlerBegin(void* p, vst3::ParamID id) {
  record(p, "begin", id, 0);
  return kResultOk;
}
tresult handlerPerform(void* p, vst3::ParamID id, double value) {
  record(p, "perform", id, value);
  return kResultOk;
}
tresult handlerEnd(void* p, vst3::ParamID id) {
  record(p, "end", id, 0);
  return kResultOk;
}
tresult handlerRestart(void* p, int32_t flags) {
  record(p, "restart", 0, flags);
  return kResultOk;
}
constexpr vst3::IComponentHandlerVtbl kHandlerVtbl = {handlerQuery, addRef<ComponentHandler>,
                                                      release<ComponentHandler>, handlerBegin, handlerPerform,
                                                      handlerEnd, handlerRestart};

// Here p is the address of the embedded handler2 member, not of the ComponentHandler, so self
// would give a wrong object; the stored back pointer leads to the right one.
ComponentHandler* owner2(void* p) { return static_cast<ComponentHandler::Handler2*>(p)->owner; }
tresult handler2Query(void* p, const char* iid, void** obj) { return handlerQuery(owner2(p), iid, obj); }
uint32_t handler2AddRef(void* p) { return addRef<ComponentHandler>(owner2(p)); }
uint32_t handler2Release(void* p) { return release<ComponentHandler>(owner2(p)); }
tresult handler2Dirty(void* p, vst3::TBool state) {
  record(owner2(p), "dirty", 0, state);
  return kResultOk;
}
tresult handler2Open(void*, vst3::FIDString) { return vst3::kNotImplemented; }
tresult handler2Group(void*) { return kResultOk; }

constexpr vst3::IComponentHandler2Vtbl kHandler2Vtbl = {handler2Query, handler2AddRef, handler2Release,
                                                        handler2Dirty, handler2Open,   handler2Group,
                                                        handler2Group};

// --- RunLoop

tresult loopQuery(void* p, const char* iid, void** obj) {
  return queryOwn<RunLoop>(p, iid, obj, vst3::kIID_IRunLoop);
}
// Handlers for file descriptors are accepted but not kept; Pump calls timer handlers only.
tresult loopRegisterHandler(void*, vst3::IEventHandler*, vst3::FileDescriptor) { return kResultOk; }
tresult loopUnregisterHandler(void*, vst3::IEventHandler*) { return kResultOk; }
tresult loopRegisterTimer(void* p, vst3::ITimerHandler* handler, vst3::TimerInterval ms) {
  auto* l = self<RunLoop>(p);
  if (handler == nullptr) return kInvalidArgument;
  if (l->refuseTimers) return kResultFalse;
  // The list holds its own reference until the timer is unregistered. The interval is stored for
  // inspection, and Pump does not consult it.
  handler->vtbl->addRef(handler);
  l->timers.push_back({handler, ms});
  ++l->registered;
  return kResultOk;
}
tresult loopUnregisterTimer(void* p, vst3::ITimerHandler* handler) {
  auto* l = self<RunLoop>(p);
  auto it = std::find_if(l->timers.begin(), l->timers.end(), [&](const RunLoop::Timer& t) { return t.handler == handler; });
  if (it == l->timers.end()) return kResultFalse;
  // The entry goes first and the reference last, as the release may destroy the handler. If a
  // handler was registered twice, one call removes just the earlier entry.
  l->timers.erase(it);
  ++l->unregistered;
  handler->vtbl->release(handler);
  return kResultOk;
}
constexpr vst3::IRunLoopVtbl kLoopVtbl = {loopQuery,           addRef<RunLoop>,       release<RunLoop>,
                                          loopRegisterHandler, loopUnregisterHandler, loopRegisterTimer,
                                          loopUnregisterTimer};

// --- PlugFrame

tresult frameQuery(void* p, const char* iid, void** obj) {
  auto* f = self<PlugFrame>(p);
  if (obj == nullptr) return kInvalidArgument;
  // The run loop is a separate object, so its own count is raised, not the frame's. Without one,
  // the query falls through and ends in kNoInterface.
  if (f->runLoop != nullptr && vst3::IidEquals(iid, vst3::kIID_IRunLoop)) {
    ++f->runLoop->refs;
    *obj = f->runLoop;
    return kResultOk;
  }
  return queryOwn<PlugFrame>(p, iid, obj, vst3::kIID_IPlugFrame);
}
tresult frameResize(void* p, vst3::IPlugView* view, vst3::ViewRect* rect) {
  auto* f = self<PlugFrame>(p);
  if (view == nullptr || rect == nullptr) return kInvalidArgument;
  // Recorded before the decision, so refused requests are listed too. When granted, onSize runs
  // inside the view's own resize call and its result becomes the answer.
  f->resizeRequests.push_back(*rect);
  if (!f->acceptResize) return kResultFalse;
  return view->vtbl->onSize(view, rect);
}
constexpr vst3::IPlugFrameVtbl kFrameVtbl = {frameQuery, addRef<PlugFrame>, release<PlugFrame>, frameResize};

}  // namespace

MemoryStream::MemoryStream() : vtbl(&kStreamVtbl) {}
MemoryStream::MemoryStream(std::vector<uint8_t> bytes) : vtbl(&kStreamVtbl), data(std::move(bytes)) {}
ParamValueQueue::ParamValueQueue(vst3::ParamID paramId) : vtbl(&kQueueVtbl), id(paramId) {}
ParameterChanges::ParameterChanges() : vtbl(&kChangesVtbl) {}
EventList::EventList() : vtbl(&kEventsVtbl) {}
// The back pointer ties handler2 to this address, so the object must stay where it was built; the
// atomic count already rules out copying and moving.
ComponentHandler::ComponentHandler() : vtbl(&kHandlerVtbl), handler2{&kHandler2Vtbl, this} {}
RunLoop::RunLoop() : vtbl(&kLoopVtbl) {}
PlugFrame::PlugFrame() : vtbl(&kFrameVtbl) {}

void ParameterChanges::Add(vst3::ParamID id, int32_t sampleOffset, double value) {
  for (auto& q : queues) {
    if (q.id == id) {
      q.points.emplace_back(sampleOffset, value);
      return;
    }
  }
  // Reached only for a parameter without a queue. Later points for the same id join that queue in
  // call order, so callers should add them by rising offset if the module expects that.
  queues.emplace_back(id).points.emplace_back(sampleOffset, value);
}

int RunLoop::Pump() {
  // A tick may stop its own or another timer, so tick a copy and skip the gone.
  const std::vector<Timer> now = timers;
  int ran = 0;
  for (const Timer& t : now) {
    // Checked before the handler is touched, as an unregistered one may be gone. With timers A and
    // B, if A's tick stops B, B is skipped and the result is 1. A timer added during a tick waits
    // for the next call.
    const bool live = std::any_of(timers.begin(), timers.end(), [&](const Timer& u) { return u.handler == t.handler; });
    if (!live) continue;
    // A handler that unregisters itself in onTimer loses the list's reference; this extra one
    // keeps it alive until the call has returned.
    t.handler->vtbl->addRef(t.handler);
    t.handler->vtbl->onTimer(t.handler);
    t.handler->vtbl->release(t.handler);
    ++ran;
  }
  return ran;
}

}  // namespace vst3host
