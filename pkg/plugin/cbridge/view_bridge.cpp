/*
 * Joins the host's view object to the product's editor, in both directions. Host calls arrive at
 * the extern "C" functions, which look up a handle in a table and run the matching bridge method
 * or editor interface inside an exception guard. Editor requests go the other way, through an
 * editorContext to the bridge and on to the host's PlugViewCalls. Timer functions have their own
 * handle table: the host gets the handle when a timer starts and sends it back with each tick. The
 * bridge's attachment state decides what is allowed, so timers and input need an attached view,
 * and removal or destruction stops the timers.
 */
#include "pkg/plugin/cbridge/view_bridge.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/call.h"
#include "pkg/text/text.h"
#include "pkg/vst3/stream.h"

namespace plugin::cbridge {

namespace {

using vst3::kInvalidArgument;
using vst3::tresult;

// Handles for views and timer ticks, from 1, never reused.
template <typename T>
class handleTable {
 public:
  // The table shares ownership until release, so the caller may drop its own reference. Starting
  // at 1 leaves 0 free to mean "no view" in createView.
  uintptr_t add(std::shared_ptr<T> value) {
    std::lock_guard lock(mu_);
    const uintptr_t h = next_++;
    items_.emplace(h, std::move(value));
    return h;
  }
  // Hands out a shared copy, so the object outlives a release that happens while the caller is
  // still using it.
  std::shared_ptr<T> get(uintptr_t h) const {
    std::lock_guard lock(mu_);
    auto it = items_.find(h);
    return it != items_.end() ? it->second : nullptr;
  }
  // Named, so a stale handle is a failure the guard reports.
  std::shared_ptr<T> must(uintptr_t h) const {
    auto v = get(h);
    if (v == nullptr) throw std::invalid_argument(text::Cat("unknown handle ", h));
    return v;
  }
  void release(uintptr_t h) {
    // Declared before the lock, so it is destroyed after the lock is given up. The value's
    // destructor then runs with the mutex free and may itself use this table; under the lock that
    // would deadlock.
    std::shared_ptr<T> gone;
    std::lock_guard lock(mu_);
    auto it = items_.find(h);
    if (it == items_.end()) return;
    gone = std::move(it->second);
    items_.erase(it);
  }

 private:
  mutable std::mutex mu_;
  uintptr_t next_ = 1;
  std::unordered_map<uintptr_t, std::shared_ptr<T>> items_;
};

// Built on first use, so it does not depend on the order of static initialisation across the
// program.
handleTable<editorViewBridge>& views() {
  static handleTable<editorViewBridge> t;
  return t;
}

handleTable<TimerTick>& ticks() {
  static handleTable<TimerTick> t;
  return t;
}

// The editor's parameter access over the instance's registry entry.
class editorParameters final : public EditorParameters {
 public:
  // The wrapper is borrowed, not owned, and has to outlive the editor that holds this object.
  explicit editorParameters(componentWrapper& w) : wrapper_(&w) {}

  // The flag tells a parameter that stands at 0 from an id that is unknown.
  std::pair<double, bool> Normalized(uint32_t id) const override {
    framework::param::Parameter* p = parameter(id);
    if (p == nullptr) return {0, false};
    return {p->GetNormalized(), true};
  }

  errs::Error BeginEdit(uint32_t id) override {
    if (parameter(id) == nullptr) return vst3::ErrInvalidArgument;
    wrapper_->notifyParamBeginEdit(id);
    return {};
  }

  errs::Error PerformEdit(uint32_t id, double normalized) override {
    if (parameter(id) == nullptr || !std::isfinite(normalized)) return vst3::ErrInvalidArgument;
    // Clamps to 0..1, so 1.5 becomes 1.0 and -0.2 becomes 0.0. NaN and infinities were refused
    // above, since NaN would fail both comparisons and pass through.
    const double v = normalized <= 0 ? 0.0 : normalized > 1 ? 1.0 : normalized;
    // The component takes the value first, and the host is notified only if that worked, with the
    // same clamped number. Going through the component's setter also gives a program-change id its
    // special route.
    if (auto err = wrapper_->component->SetParamNormalized(id, v)) return err;
    wrapper_->notifyParamPerformEdit(id, v);
    return {};
  }

  errs::Error EndEdit(uint32_t id) override {
    if (parameter(id) == nullptr) return vst3::ErrInvalidArgument;
    wrapper_->notifyParamEndEdit(id);
    return {};
  }

 private:
  framework::param::Parameter* parameter(uint32_t id) const {
    // The raw pointer outlives this local reference to the registry, so it is usable only while
    // the processor keeps the registry and the parameter.
    auto registry = wrapper_->component->processor().GetParameters();
    return registry != nullptr ? registry->GetOK(id) : nullptr;
  }

  componentWrapper* wrapper_;
};

// What the editor holds; it reaches the bridge only while the view lives.
class editorContext final : public EditorContext {
 public:
  // The bridge owns the view, and the view may keep this context. A strong pointer back to the
  // bridge would close a cycle, and none of the three would be freed.
  editorContext(componentWrapper& w, std::weak_ptr<editorViewBridge> bridge)
      : parameters_(w), wrapper_(&w), bridge_(std::move(bridge)) {}

  EditorParameters& Parameters() override { return parameters_; }

  errs::Error RequestResize(EditorSize size) override {
    auto b = bridge_.lock();
    if (b == nullptr) return vst3::ErrNotImplemented;
    return b->requestResize(size);
  }

  errs::Result<StopTimer> StartTimer(std::chrono::nanoseconds interval, TimerTick tick) override {
    auto b = bridge_.lock();
    if (b == nullptr) {
      // Checks the arguments even with the bridge gone, so a bad call gets the same error as it
      // does from a live view.
      if (!tick || interval.count() <= 0) return errs::Fail(vst3::ErrInvalidArgument);
      return errs::Fail(vst3::ErrNotImplemented);
    }
    return b->startTimer(interval, std::move(tick));
  }

  // Goes straight to the wrapper, so it does not depend on the bridge still being there.
  errs::Error MarkDirty() override { return wrapper_->markEditorDirty(); }

 private:
  editorParameters parameters_;
  componentWrapper* wrapper_;
  std::weak_ptr<editorViewBridge> bridge_;
};

// Takes 64-bit values because the difference of two 32-bit edges may not fit in 32 bits: right
// 2147483647 and left -1 give 2147483648, which is refused here.
bool validSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= std::numeric_limits<int32_t>::max() &&
         height <= std::numeric_limits<int32_t>::max();
}

}  // namespace

uint64_t timerMilliseconds(std::chrono::nanoseconds interval) {
  const int64_t ns = interval.count();
  // Adds one when a remainder is left: 32000001 ns is 32 + 1 = 33 ms, and 1 ns is 0 + 1 = 1 ms, so
  // a positive interval never turns into 0. startTimer has already refused zero and negative ones.
  return static_cast<uint64_t>(ns / 1000000 + (ns % 1000000 != 0 ? 1 : 0));
}

errs::Error editorViewBridge::requestResize(EditorSize size) {
  if (native_ == nullptr || calls_ == nullptr || calls_->requestResize == nullptr) return vst3::ErrNotImplemented;
  // Keeps the top-left corner and moves the other one: a view at 10,20 asked for 400 x 300 becomes
  // 10,20,410,320. The sums are 64-bit so that the limit check below sees the true value.
  const int64_t right = int64_t{rect.left} + size.Width;
  const int64_t bottom = int64_t{rect.top} + size.Height;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (size.Width <= 0 || size.Height <= 0 || right > kMax || bottom > kMax) return vst3::ErrInvalidArgument;
  vst3::ViewRect wanted{rect.left, rect.top, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
  // Only asks. The stored rect stays as it is until the host calls BridgePlugViewResize with the
  // size it grants.
  const tresult r = calls_->requestResize(native_, &wanted);
  if (r != vst3::kResultOk) return errs::New(text::Cat("host resizeView returned ", r));
  return {};
}

errs::Result<StopTimer> editorViewBridge::startTimer(std::chrono::nanoseconds interval, TimerTick tick) {
  if (!tick || interval.count() <= 0) return errs::Fail(vst3::ErrInvalidArgument);
  // Attaching counts too, so that an editor can start its timers from inside its own Attach.
  if (native_ == nullptr || (attachment != editorAttaching && attachment != editorAttached)) {
    return errs::Fail(vst3::ErrNotImplemented);
  }
  if (calls_ == nullptr || calls_->startTimer == nullptr || calls_->stopTimer == nullptr) {
    return errs::Fail(vst3::ErrNotImplemented);
  }
  // Registered before the host call, because the host needs the handle and a tick may arrive as
  // soon as the timer exists.
  const uintptr_t tickHandle = ticks().add(std::make_shared<TimerTick>(std::move(tick)));
  void* hostTimer = calls_->startTimer(native_, tickHandle, timerMilliseconds(interval));
  if (hostTimer == nullptr) {
    ticks().release(tickHandle);
    return errs::Fail(vst3::ErrNotImplemented);
  }
  auto timer = std::make_shared<editorTimer>();
  // Captures what it needs by value and not the bridge, so it still works after destroy() has
  // cleared native_. The host timer stops before its handle goes, so that no tick is left pointing
  // at a released handle.
  timer->stop = [calls = calls_, hostTimer, tickHandle] {
    calls->stopTimer(hostTimer);
    ticks().release(tickHandle);
  };
  timers_.push_back(timer);
  std::weak_ptr<editorViewBridge> self = weak_from_this();
  std::weak_ptr<editorTimer> weakTimer = timer;
  // Holds weak pointers only, so calling it a second time, or after the view is gone, does
  // nothing.
  return StopTimer([self, weakTimer] {
    auto b = self.lock();
    auto t = weakTimer.lock();
    if (b != nullptr && t != nullptr) b->stopTimer(t);
  });
}

void editorViewBridge::stopTimer(const std::shared_ptr<editorTimer>& timer) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (*it == timer) {
      // Taken off the list before it is stopped, so a nested stop finds nothing to do. The
      // argument must not refer to the list's own element, which erase destroys; the closure in
      // startTimer passes its own copy.
      timers_.erase(it);
      timer->stop();
      return;
    }
  }
}

void editorViewBridge::stopTimers() {
  std::vector<std::shared_ptr<editorTimer>> all;
  // Empties the member list first, so a stop that reaches back into the bridge cannot disturb the
  // loop.
  all.swap(timers_);
  for (auto& t : all) t->stop();
}

bool editorViewBridge::attach(EditorPlatform platform, uintptr_t parent) {
  component()->traceHostCall("IPlugView.attached", 0);
  // A view that is already attached, or in the middle of a change, refuses a second attach.
  if (attachment != editorDetached || !view->SupportsPlatform(platform)) return false;
  attachment = editorAttaching;
  errs::Error err;
  try {
    err = view->Attach(platform, parent);
  } catch (...) {
    // Timers started during the failed Attach are stopped, so none goes on ticking for a detached
    // view. The exception then travels on to the guard.
    if (attachment == editorAttaching) {
      attachment = editorDetached;
      stopTimers();
    }
    throw;
  }
  if (!err) {
    attachment = editorAttached;
    return true;
  }
  if (attachment == editorAttaching) {
    attachment = editorDetached;
    stopTimers();
  }
  return false;
}

bool editorViewBridge::remove() {
  component()->traceHostCall("IPlugView.removed", 0);
  if (attachment != editorAttached) return false;
  // While in this state startTimer refuses and input() returns null, so the editor cannot pick up
  // new work during its Remove.
  attachment = editorRemoving;
  stopTimers();
  // Returns the state to detached even when Remove throws, so the view can be attached again.
  struct Detach {
    editorViewBridge* b;
    ~Detach() { b->attachment = editorDetached; }
  } detach{this};
  view->Remove();
  return true;
}

// remove() does nothing but trace unless the view is attached.
void editorViewBridge::destroy() {
  // Cleared before remove(), so an editor that asks for a resize or a timer while being removed is
  // refused and the C object is not called.
  native_ = nullptr;
  remove();
}

EditorInput* editorViewBridge::input() const {
  if (attachment != editorAttached) return nullptr;
  // Also null when the editor does not implement EditorInput; wheel, key and focus calls then
  // answer false.
  return dynamic_cast<EditorInput*>(view.get());
}

namespace {

uintptr_t createView(uintptr_t componentID, void* native, vst3::TBool* scalable, const PlugViewCalls* calls) {
  componentWrapper* w = getWrapper(componentID);
  if (w == nullptr) return 0;
  componentImpl& c = *w->component;
  c.traceHostCall("IEditController.createView", 0);
  auto* provider = dynamic_cast<EditorProvider*>(&c.processor());
  if (provider == nullptr) return 0;
  // Has to be a shared pointer before the context is made, since the context keeps a weak pointer
  // to it.
  auto bridge = std::make_shared<editorViewBridge>(*w, native, calls);
  auto ctx = std::make_shared<editorContext>(*w, bridge);
  bridge->view = provider->CreateEditor(ctx);
  if (bridge->view == nullptr) return 0;
  const EditorSize size = bridge->view->InitialSize();
  if (size.Width < 1 || size.Height < 1) return 0;
  bridge->rect = vst3::ViewRect{0, 0, size.Width, size.Height};
  if (scalable != nullptr) *scalable = dynamic_cast<ScalableEditor*>(bridge->view.get()) != nullptr ? 1 : 0;
  // Registered last, so the earlier returns have no handle to give back; the half-built bridge is
  // simply freed.
  return views().add(std::move(bridge));
}

// View calls: wait for start-up, guard, resolve the handle (a stale one is a
// caught failure), forward.
template <typename F>
tresult viewCall(std::string_view operation, uintptr_t handle, F&& fn) noexcept {
  if (!WaitStarted()) return editorFalse;
  return recoverPanicResult(operation, [&] {
    // This copy keeps the bridge alive until fn returns, even if the handle is released during the
    // call.
    std::shared_ptr<editorViewBridge> b = views().must(handle);
    return fn(*b);
  });
}

}  // namespace

}  // namespace plugin::cbridge

using namespace plugin::cbridge;
using plugin::EditorKey;
using plugin::EditorSize;
using vst3::kInvalidArgument;
using vst3::tresult;

extern "C" {

uintptr_t BridgeEditControllerCreateView(uintptr_t componentID, void* view, vst3::TBool* scalable,
                                         const PlugViewCalls* calls) {
  // The result 0 means no view. The host gets it when start-up did not succeed and from every
  // failed step of createView.
  if (!WaitStarted()) return 0;
  return recoverPanic<uintptr_t>("BridgeEditControllerCreateView", 0,
                                 [&] { return createView(componentID, view, scalable, calls); });
}

void BridgePlugViewDestroy(uintptr_t handle) {
  if (!WaitStarted()) return;
  recoverPanicVoid("BridgePlugViewDestroy", [&] {
    std::shared_ptr<editorViewBridge> b = views().must(handle);
    // Gives the handle back even if destroy() throws. It is declared after b, so the table entry
    // goes first and the bridge itself is freed last.
    struct Release {
      uintptr_t h;
      ~Release() { views().release(h); }
    } release{handle};
    b->destroy();
  });
}

tresult BridgePlugViewSupportsPlatform(uintptr_t handle, const char* type) {
  return viewCall("BridgePlugViewSupportsPlatform", handle, [&](editorViewBridge& b) {
    if (type == nullptr) return editorFalse;
    return b.view->SupportsPlatform(type) ? editorOK : editorFalse;
  });
}

tresult BridgePlugViewAttach(uintptr_t handle, uintptr_t parent, const char* type) {
  return viewCall("BridgePlugViewAttach", handle, [&](editorViewBridge& b) {
    // Bad arguments are told apart from a refusal: the first gives kInvalidArgument, an
    // unsupported platform or a view already attached gives false.
    if (parent == 0 || type == nullptr) return kInvalidArgument;
    return b.attach(type, parent) ? editorOK : editorFalse;
  });
}

tresult BridgePlugViewRemove(uintptr_t handle) {
  return viewCall("BridgePlugViewRemove", handle,
                  [&](editorViewBridge& b) { return b.remove() ? editorOK : editorFalse; });
}

tresult BridgePlugViewGetSize(uintptr_t handle, vst3::ViewRect* rect) {
  return viewCall("BridgePlugViewGetSize", handle, [&](editorViewBridge& b) {
    if (rect == nullptr) return kInvalidArgument;
    *rect = b.rect;
    return editorOK;
  });
}

tresult BridgePlugViewResize(uintptr_t handle, vst3::ViewRect* rect) {
  return viewCall("BridgePlugViewResize", handle, [&](editorViewBridge& b) {
    if (rect == nullptr) return kInvalidArgument;
    const int64_t width = int64_t{rect->right} - rect->left;
    const int64_t height = int64_t{rect->bottom} - rect->top;
    if (!validSize(width, height)) return kInvalidArgument;
    // A returned error means the editor refused. The stored rect then keeps the last accepted
    // size, which GetSize goes on reporting.
    if (b.view->Resize(EditorSize{static_cast<int32_t>(width), static_cast<int32_t>(height)})) return editorFalse;
    b.rect = *rect;
    return editorOK;
  });
}

tresult BridgePlugViewCanResize(uintptr_t handle) {
  return viewCall("BridgePlugViewCanResize", handle, [&](editorViewBridge& b) {
    return dynamic_cast<plugin::ResizableEditor*>(b.view.get()) != nullptr ? editorOK : editorFalse;
  });
}

tresult BridgePlugViewConstrainSize(uintptr_t handle, vst3::ViewRect* rect) {
  return viewCall("BridgePlugViewConstrainSize", handle, [&](editorViewBridge& b) {
    if (rect == nullptr) return kInvalidArgument;
    const int64_t width = int64_t{rect->right} - rect->left;
    const int64_t height = int64_t{rect->bottom} - rect->top;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    // Zero and negative sizes pass here, unlike in Resize, because correcting them is the editor's
    // job. Only values that do not fit EditorSize are refused.
    if (width < kMin || width > kMax || height < kMin || height > kMax) return kInvalidArgument;
    auto* resizable = dynamic_cast<plugin::ResizableEditor*>(b.view.get());
    if (resizable == nullptr) return editorFalse;
    const EditorSize s =
        resizable->ConstrainSize(EditorSize{static_cast<int32_t>(width), static_cast<int32_t>(height)});
    // The top-left corner stays: for 10,20,60,40 and an answer of 200 x 100 the rect becomes
    // 10,20,210,120. It is checked before it is written, so a false result leaves the host's rect
    // untouched.
    const int64_t right = int64_t{rect->left} + s.Width;
    const int64_t bottom = int64_t{rect->top} + s.Height;
    if (s.Width < 1 || s.Height < 1 || right > kMax || bottom > kMax) return editorFalse;
    rect->right = static_cast<int32_t>(right);
    rect->bottom = static_cast<int32_t>(bottom);
    return editorOK;
  });
}

void BridgePlugViewTimerTick(uintptr_t tick) {
  // A tick that arrives after its timer was stopped names an unknown handle and ends as a caught
  // failure. As handles are not reused, it cannot run another timer's function.
  if (!WaitStarted()) return;
  recoverPanicVoid("BridgePlugViewTimerTick", [&] {
    // A copy: the tick may stop its own timer, which releases the handle.
    std::shared_ptr<plugin::TimerTick> fn = ticks().must(tick);
    (*fn)();
  });
}

tresult BridgePlugViewWheel(uintptr_t handle, float distance) {
  return viewCall("BridgePlugViewWheel", handle, [&](editorViewBridge& b) {
    plugin::EditorInput* in = b.input();
    return in != nullptr && in->OnWheel(distance) ? editorOK : editorFalse;
  });
}

tresult BridgePlugViewKey(uintptr_t handle, vst3::char16 key, int16_t keyCode, int16_t modifiers, vst3::TBool down) {
  return viewCall("BridgePlugViewKey", handle, [&](editorViewBridge& b) {
    plugin::EditorInput* in = b.input();
    const EditorKey k{static_cast<uint16_t>(key), keyCode, modifiers};
    return in != nullptr && in->OnKey(k, down != 0) ? editorOK : editorFalse;
  });
}

tresult BridgePlugViewFocus(uintptr_t handle, vst3::TBool focused) {
  return viewCall("BridgePlugViewFocus", handle, [&](editorViewBridge& b) {
    plugin::EditorInput* in = b.input();
    if (in == nullptr) return editorFalse;
    // OnFocus reports nothing back, so OK means just that an attached editor received the call.
    in->OnFocus(focused != 0);
    return editorOK;
  });
}

tresult BridgePlugViewScale(uintptr_t handle, float factor) {
  return viewCall("BridgePlugViewScale", handle, [&](editorViewBridge& b) {
    // Written as a negated comparison so that NaN is refused as well; isfinite then catches
    // infinity.
    if (!(factor > 0) || !std::isfinite(factor)) return kInvalidArgument;
    auto* scalable = dynamic_cast<plugin::ScalableEditor*>(b.view.get());
    return scalable != nullptr && !scalable->SetScaleFactor(factor) ? editorOK : editorFalse;
  });
}

}  // extern "C"
