/*
 * Implements the reference-counted C objects behind an editor view: the view, its content-scale
 * sub-object and the run-loop timer. Host calls arrive through the vtables and are mostly
 * forwarded to the instance side by the bridgeView handle. Requests from the editor travel the
 * other way through viewCalls, which reach the host's frame and run loop. The view holds
 * references on its owner and frame until its last release, while a timer holds the run loop from
 * start to stop.
 */
#include "bridge/view.h"

#include <cstdlib>
#include <new>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/vst3/host.h"

namespace bridge {

namespace {

using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kResultFalse;
using vst3::kResultOk;
using vst3::tresult;

PlugView* asView(void* self) { return static_cast<PlugView*>(self); }
// The sub-object has no count of its own; its back pointer leads to the view, whose count serves
// both interfaces.
PlugView* fromScale(void* self) { return static_cast<ViewScale*>(self)->view; }
PlugViewTimer* asTimer(void* self) { return static_cast<PlugViewTimer*>(self); }

// --- IPlugView

uint32_t view_add_ref(void* self) { return asView(self)->references.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t view_release(void* self) {
  PlugView* v = asView(self);
  // Acquire-release ordering makes writes by other threads that dropped references visible to the
  // thread that destroys the view.
  const uint32_t n = v->references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n != 0) return n;
  // The instance side goes first, while frame and owner are still held, because destroying an
  // attached view also removes its editor.
  BridgePlugViewDestroy(v->bridgeView);
  if (v->frame != nullptr) vst3::funknown_release(v->frame);
  vst3::funknown_release(v->owner);
  v->~PlugView();
  std::free(v);
  return 0;
}

tresult view_query_interface(void* self, const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (iid == nullptr) return kInvalidArgument;
  PlugView* v = asView(self);
  void* found = nullptr;
  if (vst3::IidEquals(iid, vst3::kIID_FUnknown) || vst3::IidEquals(iid, vst3::kIID_IPlugView)) {
    found = v;
  } else if (v->scalable != 0 && vst3::IidEquals(iid, vst3::kIID_IPlugViewContentScaleSupport)) {
    found = &v->scale;
  }
  if (found == nullptr) return kNoInterface;
  // The reference is taken on the view even when the scale pointer is returned, since a release
  // through either pointer lowers the same count.
  view_add_ref(v);
  *obj = found;
  return kResultOk;
}

tresult view_supports_platform(void* self, vst3::FIDString type) {
  return BridgePlugViewSupportsPlatform(asView(self)->bridgeView, type);
}
tresult view_attach(void* self, void* parent, vst3::FIDString type) {
  return BridgePlugViewAttach(asView(self)->bridgeView, reinterpret_cast<uintptr_t>(parent), type);
}
tresult view_remove(void* self) { return BridgePlugViewRemove(asView(self)->bridgeView); }
tresult view_wheel(void* self, float distance) { return BridgePlugViewWheel(asView(self)->bridgeView, distance); }
tresult view_key_down(void* self, vst3::char16 key, int16_t keyCode, int16_t modifiers) {
  return BridgePlugViewKey(asView(self)->bridgeView, key, keyCode, modifiers, 1);
}
tresult view_key_up(void* self, vst3::char16 key, int16_t keyCode, int16_t modifiers) {
  return BridgePlugViewKey(asView(self)->bridgeView, key, keyCode, modifiers, 0);
}
tresult view_get_size(void* self, vst3::ViewRect* rect) { return BridgePlugViewGetSize(asView(self)->bridgeView, rect); }
tresult view_resize(void* self, vst3::ViewRect* rect) { return BridgePlugViewResize(asView(self)->bridgeView, rect); }
tresult view_focus(void* self, vst3::TBool state) {
  // Any nonzero TBool is reduced to 1 before it crosses the bridge.
  return BridgePlugViewFocus(asView(self)->bridgeView, state != 0 ? 1 : 0);
}

tresult view_set_frame(void* self, vst3::IPlugFrame* frame) {
  PlugView* v = asView(self);
  // Setting the same frame again must not add a second reference, since the view gives back just
  // one.
  if (frame == v->frame) return kResultOk;
  if (frame != nullptr) vst3::funknown_addRef(frame);
  // The new frame is stored before the old one is released, so code run by that release already
  // finds the new frame.
  vst3::IPlugFrame* previous = v->frame;
  v->frame = frame;
  if (previous != nullptr) vst3::funknown_release(previous);
  return kResultOk;
}

tresult view_can_resize(void* self) { return BridgePlugViewCanResize(asView(self)->bridgeView); }
tresult view_constrain_size(void* self, vst3::ViewRect* rect) {
  return BridgePlugViewConstrainSize(asView(self)->bridgeView, rect);
}

// The entries are positional and must follow the member order of IPlugViewVtbl.
constexpr vst3::IPlugViewVtbl view_vtable = {
    view_query_interface, view_add_ref,   view_release,   view_supports_platform, view_attach,
    view_remove,          view_wheel,     view_key_down,  view_key_up,            view_get_size,
    view_resize,          view_focus,     view_set_frame, view_can_resize,        view_constrain_size,
};

// --- IPlugViewContentScaleSupport

tresult view_scale_query_interface(void* self, const char* iid, void** obj) {
  return view_query_interface(fromScale(self), iid, obj);
}
uint32_t view_scale_add_ref(void* self) { return view_add_ref(fromScale(self)); }
uint32_t view_scale_release(void* self) { return view_release(fromScale(self)); }
tresult view_scale_set(void* self, float factor) { return BridgePlugViewScale(fromScale(self)->bridgeView, factor); }

constexpr vst3::IPlugViewContentScaleSupportVtbl view_scale_vtable = {
    view_scale_query_interface, view_scale_add_ref, view_scale_release, view_scale_set,
};

// --- ITimerHandler

uint32_t timer_add_ref(void* self) { return asTimer(self)->references.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t timer_release(void* self) {
  PlugViewTimer* t = asTimer(self);
  const uint32_t n = t->references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n != 0) return n;
  t->~PlugViewTimer();
  std::free(t);
  return 0;
}

tresult timer_query(void* self, const char* iid, void** obj) {
  if (obj == nullptr || iid == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (vst3::IidEquals(iid, vst3::kIID_FUnknown) || vst3::IidEquals(iid, vst3::kIID_ITimerHandler)) {
    timer_add_ref(self);
    *obj = self;
    return kResultOk;
  }
  return kNoInterface;
}

// A timer stopped and released from inside its own tick stays valid until
// the tick returns.
void timer_tick(void* self) {
  PlugViewTimer* t = asTimer(self);
  const uintptr_t id = t->id.load(std::memory_order_acquire);
  // The host may still hold a stopped timer; its id is 0, so a late tick ends here.
  if (id == 0) return;
  timer_add_ref(t);
  BridgePlugViewTimerTick(id);
  timer_release(t);
}

constexpr vst3::ITimerHandlerVtbl timer_vtable = {timer_query, timer_add_ref, timer_release, timer_tick};

}  // namespace

// Handed to the instance side with every view.
constexpr PlugViewCalls viewCalls = {requestPlugViewResize, startPlugViewTimer, stopPlugViewTimer};

}  // namespace bridge

extern "C" {

bridge::PlugView* createPlugView(vst3::IEditController* owner, uintptr_t componentID) {
  using namespace bridge;
  // Memory comes from calloc with placement new, so teardown must pair an explicit destructor call
  // with free.
  void* mem = std::calloc(1, sizeof(PlugView));
  if (mem == nullptr) return nullptr;
  auto* v = new (mem) PlugView{};
  // The instance side gets the view's address before the other fields are set. The frame is still
  // null, so a resize or timer request made during this call would be refused. The call also fills
  // in scalable, and a zero handle means there is no view.
  v->bridgeView = BridgeEditControllerCreateView(componentID, v, &v->scalable, &viewCalls);
  if (v->bridgeView == 0) {
    // No owner reference has been taken yet, so freeing the memory is enough.
    v->~PlugView();
    std::free(v);
    return nullptr;
  }
  v->iface = &view_vtable;
  v->scale = {&view_scale_vtable, v};
  v->owner = owner;
  // This first reference belongs to the caller.
  v->references.store(1);
  vst3::funknown_addRef(owner);
  return v;
}

vst3::tresult requestPlugViewResize(void* view, vst3::ViewRect* rect) {
  using namespace bridge;
  PlugView* v = asView(view);
  vst3::IPlugFrame* frame = v->frame;
  if (frame == nullptr || frame->vtbl == nullptr || frame->vtbl->resizeView == nullptr) return kResultFalse;
  // The host may replace the frame or release the view from inside resizeView, so both are held
  // across the call. The local frame pointer is the one released afterwards, as v->frame may have
  // changed by then.
  vst3::funknown_addRef(frame);
  view_add_ref(v);
  const tresult r = frame->vtbl->resizeView(frame, reinterpret_cast<vst3::IPlugView*>(v), rect);
  vst3::funknown_release(frame);
  view_release(v);
  return r;
}

void* startPlugViewTimer(void* view, uintptr_t id, vst3::TimerInterval milliseconds) {
  using namespace bridge;
  vst3::IPlugFrame* frame = asView(view)->frame;
  if (frame == nullptr || frame->vtbl == nullptr || frame->vtbl->queryInterface == nullptr) return nullptr;
  void* loopObj = nullptr;
  // A successful query returns the run loop with a reference, which the timer takes over or a
  // failure path below gives back.
  if (frame->vtbl->queryInterface(frame, vst3::kIID_IRunLoop.data(), &loopObj) != kResultOk || loopObj == nullptr) {
    return nullptr;
  }
  auto* loop = static_cast<vst3::IRunLoop*>(loopObj);
  void* mem = std::calloc(1, sizeof(PlugViewTimer));
  // One branch covers a failed allocation and an unusable run loop; free accepts null.
  if (mem == nullptr || loop->vtbl == nullptr || loop->vtbl->registerTimer == nullptr) {
    std::free(mem);
    vst3::funknown_release(loop);
    return nullptr;
  }
  auto* t = new (mem) PlugViewTimer{};
  t->iface = &timer_vtable;
  t->loop = loop;
  t->references.store(1);
  // The id is set before registration, so a tick delivered as soon as the loop knows the timer
  // already works.
  t->id.store(id);
  if (loop->vtbl->registerTimer(loop, reinterpret_cast<vst3::ITimerHandler*>(t), milliseconds) != kResultOk) {
    // Clearing the id first leaves the handler inert if the loop kept a reference despite refusing
    // it.
    t->id.store(0);
    timer_release(t);
    vst3::funknown_release(loop);
    return nullptr;
  }
  // The creation reference goes out with the pointer and is given up in stopPlugViewTimer, which
  // must therefore run once for a started timer.
  return t;
}

void stopPlugViewTimer(void* timer) {
  using namespace bridge;
  PlugViewTimer* t = asTimer(timer);
  // The id is cleared before unregistering, so a tick arriving in between does nothing. The store
  // pairs with the acquire load in timer_tick.
  t->id.store(0, std::memory_order_release);
  vst3::IRunLoop* loop = t->loop;
  t->loop = nullptr;
  if (loop != nullptr && loop->vtbl != nullptr && loop->vtbl->unregisterTimer != nullptr) {
    loop->vtbl->unregisterTimer(loop, reinterpret_cast<vst3::ITimerHandler*>(t));
  }
  vst3::funknown_release(loop);
  timer_release(t);
}

}  // extern "C"
