#include "pkg/plugin/cbridge/registry.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "pkg/vst3/host.h"
#include "pkg/vst3/stream.h"

namespace plugin::cbridge {

namespace {

using Table = std::vector<componentWrapper*>;

// A reader counts itself in `readers` for the few instructions it uses a
// table; a writer frees replaced tables only once it has seen no reader after
// publishing, so a reader never touches a freed table.
struct InstanceTable {
  std::mutex mu;  // componentsMu
  uintptr_t nextID = 1;
  std::atomic<const Table*> current{nullptr};
  std::atomic<int64_t> readers{0};
  std::vector<std::unique_ptr<const Table>> retired;
  // The published table. Entries still filed when the module unloads belong
  // to instances the host never released; they are not torn down then.
  std::unique_ptr<const Table> owned;
};

InstanceTable& instances() {
  static InstanceTable t;
  return t;
}

// Caller holds `mu`.
void storeComponent(InstanceTable& t, uintptr_t id, componentWrapper* w) {
  const Table* old = t.current.load(std::memory_order_relaxed);
  auto next = std::make_unique<Table>(old != nullptr ? *old : Table());
  if (next->size() < id + 1) next->resize(id + 1, nullptr);
  (*next)[id] = w;
  t.current.store(next.get(), std::memory_order_seq_cst);
  if (t.owned) t.retired.push_back(std::move(t.owned));
  t.owned = std::move(next);
  if (t.readers.load(std::memory_order_seq_cst) == 0) t.retired.clear();
}

}  // namespace

uintptr_t registerComponent(std::unique_ptr<componentWrapper> wrapper) {
  InstanceTable& t = instances();
  std::lock_guard lock(t.mu);
  const uintptr_t id = t.nextID++;
  wrapper->id = id;
  storeComponent(t, id, wrapper.release());
  return id;
}

std::unique_ptr<componentWrapper> unregisterComponent(uintptr_t id) {
  InstanceTable& t = instances();
  std::lock_guard lock(t.mu);
  const Table* cur = t.current.load(std::memory_order_relaxed);
  if (cur == nullptr || id == 0 || id >= cur->size() || (*cur)[id] == nullptr) return nullptr;
  std::unique_ptr<componentWrapper> w((*cur)[id]);
  storeComponent(t, id, nullptr);
  return w;
}

componentWrapper* getWrapper(uintptr_t id) noexcept {
  if (id == 0) return nullptr;
  InstanceTable& t = instances();
  t.readers.fetch_add(1, std::memory_order_seq_cst);
  const Table* cur = t.current.load(std::memory_order_seq_cst);
  componentWrapper* w = cur != nullptr && id < cur->size() ? (*cur)[id] : nullptr;
  t.readers.fetch_sub(1, std::memory_order_release);
  return w;
}

componentImpl* getComponent(uintptr_t id) noexcept {
  componentWrapper* w = getWrapper(id);
  return w != nullptr ? w->component.get() : nullptr;
}

componentWrapper::~componentWrapper() { releaseComponentHandler(); }

void componentWrapper::setComponentHandler(vst3::IComponentHandler* h) {
  if (h != nullptr) vst3::funknown_addRef(h);
  vst3::IComponentHandler* previous = nullptr;
  {
    std::unique_lock lock(handlerMu);
    previous = componentHandler;
    componentHandler = h;
  }
  if (previous != nullptr) vst3::funknown_release(previous);
}

void componentWrapper::releaseComponentHandler() {
  vst3::IComponentHandler* previous = nullptr;
  {
    std::unique_lock lock(handlerMu);
    previous = componentHandler;
    componentHandler = nullptr;
  }
  if (previous != nullptr) vst3::funknown_release(previous);
}

vst3::IComponentHandler* componentWrapper::retainComponentHandler() {
  std::shared_lock lock(handlerMu);
  if (componentHandler != nullptr) vst3::funknown_addRef(componentHandler);
  return componentHandler;
}

template <typename F>
void componentWrapper::withHandler(F&& call) {
  vst3::IComponentHandler* h = retainComponentHandler();
  if (h == nullptr) return;
  struct Release {
    vst3::IComponentHandler* h;
    ~Release() { vst3::funknown_release(h); }
  } release{h};
  call(h);
}

void componentWrapper::notifyParamBeginEdit(uint32_t paramID) {
  withHandler([&](vst3::IComponentHandler* h) { (void)vst3::componentHandler_beginEdit(h, paramID); });
}

void componentWrapper::notifyParamPerformEdit(uint32_t paramID, double valueNormalized) {
  withHandler(
      [&](vst3::IComponentHandler* h) { (void)vst3::componentHandler_performEdit(h, paramID, valueNormalized); });
}

void componentWrapper::notifyParamEndEdit(uint32_t paramID) {
  withHandler([&](vst3::IComponentHandler* h) { (void)vst3::componentHandler_endEdit(h, paramID); });
}

void componentWrapper::notifyLatencyChanged() {
  withHandler([&](vst3::IComponentHandler* h) { (void)vst3::componentHandler_latencyChanged(h); });
}

errs::Error componentWrapper::markEditorDirty() {
  vst3::tresult r = vst3::kNotImplemented;
  withHandler([&](vst3::IComponentHandler* h) { r = vst3::componentHandler_setDirty(h); });
  return r == vst3::kResultOk ? errs::Error() : vst3::ErrNotImplemented;
}

}  // namespace plugin::cbridge
