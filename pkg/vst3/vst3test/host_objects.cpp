/*
 * Implements host-side VST3 objects as free functions gathered in constant method tables, which
 * the constructors at the end install. A module calls through the table pointer at the start of an
 * object, and the function casts the void pointer back and works on the object's public fields.
 * Those fields serve both ways: the caller sets data and failure switches beforehand, and
 * afterwards reads the counters and lists the calls left behind. Objects refer to each other by
 * plain pointers, such as a frame to its run loop, so the caller must keep them alive while a
 * module uses them.
 */
#include "pkg/vst3/vst3test/host_objects.h"

#include <algorithm>
#include <cstring>

namespace vst3::vst3test {

namespace {

// Correct only when p is the address of the Obj itself; pointers to a Handler2 must go through
// owner2 first.
template <typename Obj>
Obj* self(void* p) {
  return static_cast<Obj*>(p);
}

template <typename Obj>
uint32_t addRef(void* p) {
  return static_cast<uint32_t>(++self<Obj>(p)->refs);
}

// Returns the new count and does nothing more at 0, so objects on the stack or inside a container
// can be handed out as well.
template <typename Obj>
uint32_t release(void* p) {
  return static_cast<uint32_t>(--self<Obj>(p)->refs);
}

// Answers FUnknown and the object's own interface with the object itself.
template <typename Obj>
tresult queryOwn(void* p, const char* iid, void** obj, const Tuid& own) {
  // Without a place for the answer nothing can be returned, so this comes before the write that
  // clears it.
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (IidEquals(iid, kIID_FUnknown) || IidEquals(iid, own)) {
    // A successful query hands over a reference, which the receiver has to release.
    addRef<Obj>(p);
    *obj = p;
    return kResultOk;
  }
  return kNoInterface;
}

// --- MemoryStream

tresult streamQuery(void* p, const char* iid, void** obj) { return queryOwn<MemoryStream>(p, iid, obj, kIID_IBStream); }

tresult streamRead(void* p, void* buffer, int32_t n, int32_t* got) {
  auto* s = self<MemoryStream>(p);
  s->reads++;
  // The scripted result comes before argument checks, so it is returned whatever the caller
  // passes; the call has already been counted.
  if (s->readResult != kResultOk) return s->readResult;
  // A null buffer is accepted when no bytes are asked for.
  if (n < 0 || (buffer == nullptr && n > 0)) return kInvalidArgument;
  // A seek may have gone beyond the end; the clamp makes such a read succeed with 0 bytes.
  const int64_t avail = std::max<int64_t>(0, s->Size() - s->pos);
  // Asking for 4096 at pos 10 of 110 bytes gives 100, or 7 when maxRead is 7.
  const int64_t k = std::min<int64_t>({static_cast<int64_t>(n), avail, static_cast<int64_t>(s->maxRead)});
  for (int64_t i = 0; i < k; ++i) {
    const int64_t at = s->pos + i;
    static_cast<uint8_t*>(buffer)[i] = at < static_cast<int64_t>(s->data.size()) ? s->data[static_cast<size_t>(at)] : 0;
  }
  s->pos += k;
  // pos follows the bytes really copied, while the report may lie: 4 copied with overReport -100
  // is reported as -96.
  if (got != nullptr) *got = static_cast<int32_t>(k) + s->overReport;
  return kResultOk;
}

tresult streamWrite(void* p, void* buffer, int32_t n, int32_t* wrote) {
  auto* s = self<MemoryStream>(p);
  s->writes++;
  if (s->writeResult != kResultOk) return s->writeResult;
  if (n < 0 || (buffer == nullptr && n > 0)) return kInvalidArgument;
  const int32_t k = s->writeLimit >= 0 ? std::min(n, s->writeLimit) : n;
  // The data grows only if the write ends beyond it. When pos lies past the old end, resize fills
  // the gap with zeros.
  const auto end = static_cast<size_t>(s->pos + k);
  if (end > s->data.size()) s->data.resize(end);
  // With k 0 the buffer may be null, and memcpy does not allow a null pointer even for zero bytes.
  if (k > 0) std::memcpy(s->data.data() + s->pos, buffer, static_cast<size_t>(k));
  s->pos += k;
  if (wrote != nullptr) *wrote = k;
  return kResultOk;
}

tresult streamSeek(void* p, int64_t pos, int32_t mode, int64_t* result) {
  auto* s = self<MemoryStream>(p);
  if (s->seekFails) return kResultFalse;
  int64_t base = 0;
  // An unknown mode is refused here, and the end is the claimed virtualSize when one is set.
  if (mode == kSeekCur) {
    base = s->pos;
  } else if (mode == kSeekEnd) {
    base = s->Size();
  } else if (mode != kSeekSet) {
    return kInvalidArgument;
  }
  // Checked before pos changes: moving by -11 from pos 10 is refused and leaves pos at 10.
  // Positions past the end are allowed.
  if (base + pos < 0) return kInvalidArgument;
  s->pos = base + pos;
  if (result != nullptr) *result = s->pos;
  return kResultOk;
}

tresult streamTell(void* p, int64_t* pos) {
  auto* s = self<MemoryStream>(p);
  // The failure switch leaves the caller's output unwritten.
  if (s->tellFails) return kResultFalse;
  if (pos == nullptr) return kInvalidArgument;
  *pos = s->pos;
  return kResultOk;
}

// Entries are matched by position, so their order must follow IBStreamVtbl.
constexpr IBStreamVtbl kStreamVtbl = {
    streamQuery, addRef<MemoryStream>, release<MemoryStream>, streamRead, streamWrite, streamSeek, streamTell};

// --- ParamValueQueue / ParameterChanges

tresult queueQuery(void* p, const char* iid, void** obj) {
  return queryOwn<ParamValueQueue>(p, iid, obj, kIID_IParamValueQueue);
}
ParamID queueId(void* p) { return self<ParamValueQueue>(p)->id; }
int32_t queueCount(void* p) { return static_cast<int32_t>(self<ParamValueQueue>(p)->points.size()); }
tresult queueGet(void* p, int32_t index, int32_t* offset, double* value) {
  auto* q = self<ParamValueQueue>(p);
  // Missing outputs give the same plain failure as a bad index. The default failIndex of -1 can't
  // hide a point, since negative indexes are refused anyway.
  if (index < 0 || index >= queueCount(p) || index == q->failIndex || offset == nullptr || value == nullptr) {
    return kResultFalse;
  }
  *offset = q->points[static_cast<size_t>(index)].first;
  *value = q->points[static_cast<size_t>(index)].second;
  return kResultOk;
}
tresult queueAdd(void* p, int32_t offset, double value, int32_t* index) {
  auto* q = self<ParamValueQueue>(p);
  // Appends without sorting by offset, so the points keep the order of the calls; the third point
  // added gets index 2.
  q->points.emplace_back(offset, value);
  if (index != nullptr) *index = queueCount(p) - 1;
  return kResultOk;
}
constexpr IParamValueQueueVtbl kQueueVtbl = {
    queueQuery, addRef<ParamValueQueue>, release<ParamValueQueue>, queueId, queueCount, queueGet, queueAdd};

tresult changesQuery(void* p, const char* iid, void** obj) {
  return queryOwn<ParameterChanges>(p, iid, obj, kIID_IParameterChanges);
}
int32_t changesCount(void* p) {
  auto* c = self<ParameterChanges>(p);
  return static_cast<int32_t>(c->queues.size()) + (c->nullQueueAt0 ? 1 : 0);
}
IParamValueQueue* changesData(void* p, int32_t index) {
  auto* c = self<ParameterChanges>(p);
  // The null queue occupies index 0 and pushes the others up by one: with two real queues the
  // valid indexes are 1 and 2.
  if (c->nullQueueAt0) {
    if (index == 0) return nullptr;
    --index;
  }
  if (index < 0 || index >= static_cast<int32_t>(c->queues.size())) return nullptr;
  // The pointer stays good while more queues are appended, because a deque does not move its
  // elements then; Clear ends its life.
  return As<IParamValueQueue>(&c->queues[static_cast<size_t>(index)]);
}
IParamValueQueue* changesAddData(void* p, const ParamID* id, int32_t* index) {
  auto* c = self<ParameterChanges>(p);
  if (id == nullptr) return nullptr;
  // Creates a new queue even if one with this id exists, unlike ParameterChanges::Add.
  c->queues.emplace_back(*id);
  if (index != nullptr) *index = static_cast<int32_t>(c->queues.size()) - 1;
  return As<IParamValueQueue>(&c->queues.back());
}
constexpr IParameterChangesVtbl kChangesVtbl = {
    changesQuery, addRef<ParameterChanges>, release<ParameterChanges>, changesCount, changesData, changesAddData};

// --- EventList

tresult eventsQuery(void* p, const char* iid, void** obj) { return queryOwn<EventList>(p, iid, obj, kIID_IEventList); }
int32_t eventsCount(void* p) { return static_cast<int32_t>(self<EventList>(p)->events.size()); }
tresult eventsGet(void* p, int32_t index, Event* e) {
  auto* l = self<EventList>(p);
  if (e == nullptr || index < 0 || index >= eventsCount(p) || index == l->failIndex) return kResultFalse;
  *e = l->events[static_cast<size_t>(index)];
  return kResultOk;
}
tresult eventsAdd(void* p, Event* e) {
  if (e == nullptr) return kInvalidArgument;
  // Goes to added and not to events, so a module never reads back its own output.
  self<EventList>(p)->added.push_back(*e);
  return kResultOk;
}
constexpr IEventListVtbl kEventsVtbl = {eventsQuery, addRef<EventList>, release<EventList>,
                                        eventsCount, eventsGet,         eventsAdd};

// --- ComponentHandler

tresult handlerQuery(void* p, const char* iid, void** obj) {
  auto* h = self<ComponentHandler>(p);
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  // FUnknown gives the main object whichever face was asked, so callers can compare those pointers
  // to tell whether two interfaces belong together.
  if (IidEquals(iid, kIID_FUnknown) || IidEquals(iid, kIID_IComponentHandler)) {
    *obj = h;
  } else if (h->offersHandler2 && IidEquals(iid, kIID_IComponentHandler2)) {
    *obj = &h->handler2;
  } else {
    return kNoInterface;
  }
  // Both faces share one count, so a reference taken through either can be balanced through
  // either.
  ++h->refs;
  return kResultOk;
}
// Puts the different calls into one list, which keeps their order across both interfaces.
void record(void* p, const char* kind, ParamID id, double value) {
  self<ComponentHandler>(p)->edits.push_back({kind, id, value});
}
tresult handlerBegin(void* p, ParamID id) {
  record(p, "begin", id, 0);
  return kResultOk;
}
tresult handlerPerform(void* p, ParamID id, double value) {
  record(p, "perform", id, value);
  return kResultOk;
}
tresult handlerEnd(void* p, ParamID id) {
  record(p, "end", id, 0);
  return kResultOk;
}
tresult handlerRestart(void* p, int32_t flags) {
  // A restart has no parameter, so id is 0; the 32-bit flags fit a double exactly.
  record(p, "restart", 0, flags);
  return kResultOk;
}
constexpr IComponentHandlerVtbl kHandlerVtbl = {handlerQuery,  addRef<ComponentHandler>, release<ComponentHandler>,
                                                handlerBegin,  handlerPerform,           handlerEnd,
                                                handlerRestart};

// Calls through the second table arrive with the address of the Handler2 member, not of the
// ComponentHandler. Casting that with self would read the wrong memory, so the stored owner
// pointer leads back.
ComponentHandler* owner2(void* p) { return static_cast<ComponentHandler::Handler2*>(p)->owner; }
tresult handler2Query(void* p, const char* iid, void** obj) { return handlerQuery(owner2(p), iid, obj); }
uint32_t handler2AddRef(void* p) { return addRef<ComponentHandler>(owner2(p)); }
uint32_t handler2Release(void* p) { return release<ComponentHandler>(owner2(p)); }
tresult handler2Dirty(void* p, TBool state) {
  // The state travels in the value field, with id 0.
  record(owner2(p), "dirty", 0, state);
  return kResultOk;
}
tresult handler2Open(void*, FIDString) { return kNotImplemented; }
// Serves both group slots; groups are accepted but leave no entry in edits.
tresult handler2Group(void*) { return kResultOk; }

constexpr IComponentHandler2Vtbl kHandler2Vtbl = {handler2Query, handler2AddRef, handler2Release, handler2Dirty,
                                                  handler2Open,  handler2Group,  handler2Group};

// --- RunLoop

tresult loopQuery(void* p, const char* iid, void** obj) { return queryOwn<RunLoop>(p, iid, obj, kIID_IRunLoop); }
// File descriptor handlers are accepted but not stored, so Pump never calls them.
tresult loopRegisterHandler(void*, IEventHandler*, FileDescriptor) { return kResultOk; }
tresult loopUnregisterHandler(void*, IEventHandler*) { return kResultOk; }
tresult loopRegisterTimer(void* p, ITimerHandler* handler, TimerInterval ms) {
  auto* l = self<RunLoop>(p);
  if (handler == nullptr) return kInvalidArgument;
  // Refused before addRef, so a refused handler keeps its count unchanged.
  if (l->refuseTimers) return kResultFalse;
  // The list holds its own reference, given back in loopUnregisterTimer.
  handler->vtbl->addRef(handler);
  l->timers.push_back({handler, ms});
  ++l->registered;
  return kResultOk;
}
tresult loopUnregisterTimer(void* p, ITimerHandler* handler) {
  auto* l = self<RunLoop>(p);
  auto it =
      std::find_if(l->timers.begin(), l->timers.end(), [&](const RunLoop::Timer& t) { return t.handler == handler; });
  // An unknown handler is reported as a failure, with neither its count nor unregistered touched.
  if (it == l->timers.end()) return kResultFalse;
  l->timers.erase(it);
  ++l->unregistered;
  // Released last, as this may destroy the handler; by then no list entry points to it.
  handler->vtbl->release(handler);
  return kResultOk;
}
constexpr IRunLoopVtbl kLoopVtbl = {loopQuery,           addRef<RunLoop>,       release<RunLoop>,
                                    loopRegisterHandler, loopUnregisterHandler, loopRegisterTimer,
                                    loopUnregisterTimer};

// --- PlugFrame

tresult frameQuery(void* p, const char* iid, void** obj) {
  auto* f = self<PlugFrame>(p);
  if (obj == nullptr) return kInvalidArgument;
  // The reference is counted on the run loop, because the receiver will release through the loop's
  // pointer and not the frame's. Without a run loop the query falls through and is refused.
  if (f->runLoop != nullptr && IidEquals(iid, kIID_IRunLoop)) {
    ++f->runLoop->refs;
    *obj = f->runLoop;
    return kResultOk;
  }
  return queryOwn<PlugFrame>(p, iid, obj, kIID_IPlugFrame);
}
tresult frameResize(void* p, IPlugView* view, ViewRect* rect) {
  auto* f = self<PlugFrame>(p);
  if (view == nullptr || rect == nullptr) return kInvalidArgument;
  // Recorded before the decision, so refused requests can be checked too.
  f->resizeRequests.push_back(*rect);
  if (!f->acceptResize) return kResultFalse;
  // Runs onSize before the request returns, so the view is called back while still inside its own
  // resize call, and its result becomes the answer.
  return view->vtbl->onSize(view, rect);
}
constexpr IPlugFrameVtbl kFrameVtbl = {frameQuery, addRef<PlugFrame>, release<PlugFrame>, frameResize};

}  // namespace

MemoryStream::MemoryStream() : vtbl(&kStreamVtbl) {}
MemoryStream::MemoryStream(std::vector<uint8_t> bytes) : vtbl(&kStreamVtbl), data(std::move(bytes)) {}
ParamValueQueue::ParamValueQueue(ParamID paramId) : vtbl(&kQueueVtbl), id(paramId) {}
ParameterChanges::ParameterChanges() : vtbl(&kChangesVtbl) {}
EventList::EventList() : vtbl(&kEventsVtbl) {}
// The second face stores a pointer back to this object, so the object has to stay at its address;
// the atomic count already rules out copying.
ComponentHandler::ComponentHandler() : vtbl(&kHandlerVtbl), handler2{&kHandler2Vtbl, this} {}
RunLoop::RunLoop() : vtbl(&kLoopVtbl) {}
PlugFrame::PlugFrame() : vtbl(&kFrameVtbl) {}

ParamValueQueue& ParameterChanges::AddQueue(ParamID id, std::vector<std::pair<int32_t, double>> points) {
  // The reference stays valid while further queues are appended, as the container is a deque.
  ParamValueQueue& q = queues.emplace_back(id);
  q.points = std::move(points);
  return q;
}

void EventList::AddNote(bool on, int32_t offset, int16_t channel, int16_t pitch, float velocity) {
  Event e;
  // Zeroes the whole event, so fields left unset below have a known value.
  std::memset(&e, 0, sizeof e);
  e.sampleOffset = offset;
  e.type = on ? kNoteOnEvent : kNoteOffEvent;
  if (on) {
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = velocity;
  } else {
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = velocity;
  }
  events.push_back(e);
}

void ParameterChanges::Add(ParamID id, int32_t sampleOffset, double value) {
  // The first queue with this id takes the point. Adding id 7 at 0, id 7 at 64 and id 3 at 0 gives
  // two queues, the first with two points in call order.
  for (auto& q : queues) {
    if (q.id == id) {
      q.points.emplace_back(sampleOffset, value);
      return;
    }
  }
  queues.emplace_back(id).points.emplace_back(sampleOffset, value);
}

// Intervals play no part: each call ticks the timers once. Those registered during a tick are not
// in the copy and wait for the next call. If the first of three timers stops the third, the result
// is 2.
int RunLoop::Pump() {
  // A tick may stop its own or another timer, so tick a copy and skip the gone.
  const std::vector<Timer> now = timers;
  int ran = 0;
  for (const Timer& t : now) {
    const bool live = std::any_of(timers.begin(), timers.end(), [&](const Timer& u) { return u.handler == t.handler; });
    if (!live) continue;
    // A timer that unregisters itself inside onTimer drops the list's reference; this extra one
    // keeps the handler alive until the call has returned.
    t.handler->vtbl->addRef(t.handler);
    t.handler->vtbl->onTimer(t.handler);
    t.handler->vtbl->release(t.handler);
    ++ran;
  }
  return ran;
}

}  // namespace vst3::vst3test
