// In-process host objects for tests: each is a C++ object whose first word
// is its method table, as a host built against the interface would give.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "pkg/vst3/abi.h"

namespace vst3test {

using vst3::tresult;

// An IBStream over bytes, with switches for misbehaving hosts.
struct FakeStream {
  // Must stay the first member: stream() passes the struct's own address as the interface pointer,
  // and callers take its first word as the method table.
  const vst3::IBStreamVtbl* vtbl = &kVtbl;
  std::vector<uint8_t> data;
  int64_t pos = 0;
  // When >= 0 the stream claims this size; reads beyond `data` give zeros.
  int64_t virtualSize = -1;
  // Affects Tell alone; Seek keeps working, so a reader can meet a stream that moves but won't say
  // where it is.
  bool tellFails = false;
  bool seekFails = false;
  int32_t maxRead = std::numeric_limits<int32_t>::max();  // short reads
  int32_t overReport = 0;                                  // added to the reported count
  tresult readResult = vst3::kResultOk;
  int32_t writeLimit = -1;  // when >= 0, at most this many bytes per write
  tresult writeResult = vst3::kResultOk;
  int reads = 0;
  int writes = 0;

  vst3::IBStream* stream() { return reinterpret_cast<vst3::IBStream*>(this); }
  int64_t Size() const { return virtualSize >= 0 ? virtualSize : static_cast<int64_t>(data.size()); }

  // The method table hands back the interface pointer as void, which is the struct's address, so a
  // plain cast recovers the object.
  static FakeStream* Self(void* p) { return static_cast<FakeStream*>(p); }
  // Refuses each interface asked for, and clears the output first so the caller is not left with a
  // stale pointer.
  static tresult Query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  // Fills both the addRef and the release slot; the constant fits because the test owns the object
  // and no count is kept.
  static uint32_t Ref(void*) { return 1; }
  static tresult Read(void* p, void* buf, int32_t n, int32_t* got) {
    FakeStream* s = Self(p);
    // Counted before the scripted failure, so failed calls show up in reads too.
    s->reads++;
    if (s->readResult != vst3::kResultOk) return s->readResult;
    // Seek can leave pos beyond the end; the clamp then turns a negative remainder into a
    // successful read of 0 bytes.
    int64_t avail = std::max<int64_t>(0, s->Size() - s->pos);
    // The smallest limit wins: asking for 50 with 20 left and maxRead 7 delivers 7.
    int64_t k = std::min<int64_t>({static_cast<int64_t>(n), avail, static_cast<int64_t>(s->maxRead)});
    for (int64_t i = 0; i < k; ++i) {
      const int64_t at = s->pos + i;
      // With 3 bytes of data and a virtualSize of 5, a read from 0 gives the 3 bytes and then two
      // zeros.
      static_cast<uint8_t*>(buf)[i] = at < static_cast<int64_t>(s->data.size()) ? s->data[at] : 0;
    }
    s->pos += k;
    // Only the reported count is altered; pos has moved by the bytes really delivered. With k 4
    // and overReport 1 the caller is told 5.
    if (got) *got = static_cast<int32_t>(k) + s->overReport;
    return vst3::kResultOk;
  }
  static tresult Write(void* p, void* buf, int32_t n, int32_t* wrote) {
    FakeStream* s = Self(p);
    s->writes++;
    if (s->writeResult != vst3::kResultOk) return s->writeResult;
    // A limit of 0 accepts nothing yet still reports success, while a negative limit means none.
    int32_t k = s->writeLimit >= 0 ? std::min(n, s->writeLimit) : n;
    // Grows the data only when the write passes its end. Writing 3 bytes at pos 5 of 10 replaces
    // bytes 5 to 7 and keeps the size at 10.
    if (s->pos + k > static_cast<int64_t>(s->data.size())) s->data.resize(s->pos + k);
    std::memcpy(s->data.data() + s->pos, buf, k);
    s->pos += k;
    if (wrote) *wrote = k;
    return vst3::kResultOk;
  }
  static tresult Seek(void* p, int64_t pos, int32_t mode, int64_t* result) {
    FakeStream* s = Self(p);
    if (s->seekFails) return vst3::kResultFalse;
    // Modes other than set and current count from the end, which is the claimed virtualSize when
    // one is set. With 10 bytes, an offset of -3 from the end lands on 7.
    int64_t base = mode == vst3::kSeekSet ? 0 : mode == vst3::kSeekCur ? s->pos : s->Size();
    s->pos = base + pos;
    if (result) *result = s->pos;
    return vst3::kResultOk;
  }
  static tresult Tell(void* p, int64_t* pos) {
    FakeStream* s = Self(p);
    // On failure the output is left untouched, so callers must look at the result first.
    if (s->tellFails) return vst3::kResultFalse;
    *pos = s->pos;
    return vst3::kResultOk;
  }
  // Filled by position, so the order must follow IBStreamVtbl; the two Ref entries have the same
  // signature, and a swap of such slots would compile unnoticed.
  static constexpr vst3::IBStreamVtbl kVtbl = {Query, Ref, Ref, Read, Write, Seek, Tell};
};

// One parameter's points.
struct FakeQueue {
  const vst3::IParamValueQueueVtbl* vtbl = &kVtbl;
  vst3::ParamID id = 0;
  std::vector<std::pair<int32_t, double>> points;
  int failIndex = -1;  // getPoint of this index fails

  static FakeQueue* Self(void* p) { return static_cast<FakeQueue*>(p); }
  static tresult Query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  static uint32_t Ref(void*) { return 1; }
  static vst3::ParamID Id(void* p) { return Self(p)->id; }
  static int32_t Count(void* p) { return static_cast<int32_t>(Self(p)->points.size()); }
  static tresult Get(void* p, int32_t i, int32_t* off, double* v) {
    FakeQueue* q = Self(p);
    // The default failIndex of -1 matches no valid index. With three points and failIndex 1,
    // points 0 and 2 can still be read.
    if (i < 0 || i >= Count(p) || i == q->failIndex) return vst3::kResultFalse;
    *off = q->points[i].first;
    *v = q->points[i].second;
    return vst3::kResultOk;
  }
  // The queue is read-only through the interface; tests fill points directly.
  static tresult Add(void*, int32_t, double, int32_t*) { return vst3::kResultFalse; }
  static constexpr vst3::IParamValueQueueVtbl kVtbl = {Query, Ref, Ref, Id, Count, Get, Add};
};

// Parameter changes whose queues live by value in a vector. Data hands out addresses inside that
// vector, so an Add that makes it grow invalidates pointers and references given out before.
struct FakeChanges {
  const vst3::IParameterChangesVtbl* vtbl = &kVtbl;
  std::vector<FakeQueue> queues;  // reserve before taking pointers
  bool nullQueueAt0 = false;

  vst3::IParameterChanges* changes() { return reinterpret_cast<vst3::IParameterChanges*>(this); }
  // Does not merge by id: adding the same id twice gives two separate queues.
  FakeQueue& Add(vst3::ParamID id, std::vector<std::pair<int32_t, double>> pts) {
    FakeQueue q;
    q.id = id;
    q.points = std::move(pts);
    queues.push_back(std::move(q));
    return queues.back();
  }
  static FakeChanges* Self(void* p) { return static_cast<FakeChanges*>(p); }
  static tresult Query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  static uint32_t Ref(void*) { return 1; }
  // The null queue is counted as well, so two real queues with the switch on report 3.
  static int32_t Count(void* p) { return static_cast<int32_t>(Self(p)->queues.size()) + (Self(p)->nullQueueAt0 ? 1 : 0); }
  static vst3::IParamValueQueue* Data(void* p, int32_t i) {
    FakeChanges* c = Self(p);
    // The null entry takes index 0 and shifts the rest: index 1 then reads queues[0].
    if (c->nullQueueAt0) {
      if (i == 0) return nullptr;
      --i;
    }
    if (i < 0 || i >= static_cast<int32_t>(c->queues.size())) return nullptr;
    return reinterpret_cast<vst3::IParamValueQueue*>(&c->queues[i]);
  }
  static vst3::IParamValueQueue* AddData(void*, const vst3::ParamID*, int32_t*) { return nullptr; }
  static constexpr vst3::IParameterChangesVtbl kVtbl = {Query, Ref, Ref, Count, Data, AddData};
};

// Keeps two lists apart: Get reads from events and Add appends to added, so what a module sends
// out never appears among its own input.
struct FakeEventList {
  const vst3::IEventListVtbl* vtbl = &kVtbl;
  std::vector<vst3::Event> events;
  std::vector<vst3::Event> added;
  int failIndex = -1;

  vst3::IEventList* list() { return reinterpret_cast<vst3::IEventList*>(this); }
  void AddNote(bool on, int32_t offset, int16_t channel, int16_t pitch, float velocity) {
    vst3::Event e;
    // Clears the whole event, so fields not set below read as zero instead of stack leftovers.
    std::memset(&e, 0, sizeof e);
    e.sampleOffset = offset;
    e.type = on ? vst3::kNoteOnEvent : vst3::kNoteOffEvent;
    // A reader picks the member by type, so the values must go into the one that matches it.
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
  static FakeEventList* Self(void* p) { return static_cast<FakeEventList*>(p); }
  static tresult Query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  static uint32_t Ref(void*) { return 1; }
  static int32_t Count(void* p) { return static_cast<int32_t>(Self(p)->events.size()); }
  static tresult Get(void* p, int32_t i, vst3::Event* e) {
    FakeEventList* l = Self(p);
    if (i < 0 || i >= Count(p) || i == l->failIndex) return vst3::kResultFalse;
    *e = l->events[i];
    return vst3::kResultOk;
  }
  static tresult Add(void* p, vst3::Event* e) {
    Self(p)->added.push_back(*e);
    return vst3::kResultOk;
  }
  static constexpr vst3::IEventListVtbl kVtbl = {Query, Ref, Ref, Count, Get, Add};
};

// A component handler that records edits and counts references.
struct FakeHandler {
  const vst3::IComponentHandlerVtbl* vtbl = &kVtbl;
  // Starts at 1 for the test's own reference and deletes nothing at 0; a user that balances its
  // calls brings it back to 1.
  std::atomic<int> refs{1};
  std::vector<std::string> calls;
  int restarts = 0;

  vst3::IComponentHandler* handler() { return reinterpret_cast<vst3::IComponentHandler*>(this); }
  static FakeHandler* Self(void* p) { return static_cast<FakeHandler*>(p); }
  static tresult Query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  static uint32_t AddRef(void* p) { return static_cast<uint32_t>(++Self(p)->refs); }
  static uint32_t Release(void* p) { return static_cast<uint32_t>(--Self(p)->refs); }
  static tresult Begin(void* p, vst3::ParamID id) {
    Self(p)->calls.push_back("begin " + std::to_string(id));
    return vst3::kResultOk;
  }
  static tresult Perform(void* p, vst3::ParamID id, double v) {
    // std::to_string prints six decimals, so id 7 with 0.5 is recorded as "perform 7 0.500000",
    // and expected strings must match that.
    Self(p)->calls.push_back("perform " + std::to_string(id) + " " + std::to_string(v));
    return vst3::kResultOk;
  }
  static tresult End(void* p, vst3::ParamID id) {
    Self(p)->calls.push_back("end " + std::to_string(id));
    return vst3::kResultOk;
  }
  static tresult Restart(void* p, int32_t flags) {
    Self(p)->restarts++;
    // Also kept in calls, so a test can check where a restart falls among the edits.
    Self(p)->calls.push_back("restart " + std::to_string(flags));
    return vst3::kResultOk;
  }
  static constexpr vst3::IComponentHandlerVtbl kVtbl = {Query, AddRef, Release, Begin, Perform, End, Restart};
};

}  // namespace vst3test
