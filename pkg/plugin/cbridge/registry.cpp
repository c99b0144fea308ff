#include "pkg/plugin/cbridge/registry.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "pkg/cacheline/cacheline.h"
#include "pkg/vst3/host.h"
#include "pkg/vst3/stream.h"

namespace plugin::cbridge {

namespace {

using Slot = std::atomic<componentWrapper*>;

// Entries by ID. The table and its slots take whole cache lines of their
// own, so a lookup never reads a line that something else writes. A slot
// changes in place, one atomic word; the table is replaced only to grow.
struct alignas(cacheline::kSize) Table {
  explicit Table(size_t size) : slots(size) {}
  cacheline::Vector<Slot> slots;  // sized once, never resized: atomics do not move
};

// Lookups run on every audio thread at once and write nothing, so a lookup
// cannot tell a writer that it still reads a replaced table: replaced tables
// are kept until the module unloads. Each growth at least doubles the size,
// so together they hold fewer slots than the current table.
struct InstanceTable {
  // Alone on its cache line: the writers' fields below change while lookups
  // read this one.
  alignas(cacheline::kSize) std::atomic<Table*> current{nullptr};
  alignas(cacheline::kSize) std::mutex mu;  // componentsMu
  uintptr_t nextID = 1;
  // Every table published, the current one last. Entries still filed when
  // the module unloads belong to instances the host never released; they
  // are not torn down then.
  std::vector<std::unique_ptr<Table>> tables;
};

constinit InstanceTable instances;

constexpr size_t kFirstTableSlots = 2 * cacheline::kSize / sizeof(Slot);

// Caller holds `mu`.
void storeComponent(InstanceTable& t, uintptr_t id, componentWrapper* w) {
  Table* cur = t.current.load(std::memory_order_relaxed);
  const size_t have = cur != nullptr ? cur->slots.size() : 0;
  if (id < have) {
    cur->slots[id].store(w, std::memory_order_release);
    return;
  }
  size_t size = std::max(kFirstTableSlots, 2 * have);
  while (size <= id) size *= 2;
  t.tables.reserve(t.tables.size() + 1);
  auto next = std::make_unique<Table>(size);
  for (size_t i = 0; i < have; ++i) {
    next->slots[i].store(cur->slots[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
  }
  next->slots[id].store(w, std::memory_order_relaxed);
  t.tables.push_back(std::move(next));
  t.current.store(t.tables.back().get(), std::memory_order_release);
}

}  // namespace

uintptr_t registerComponent(std::unique_ptr<componentWrapper> wrapper) {
  InstanceTable& t = instances;
  std::lock_guard lock(t.mu);
  const uintptr_t id = t.nextID;
  wrapper->id = id;
  storeComponent(t, id, wrapper.get());
  wrapper.release();
  ++t.nextID;
  return id;
}

std::unique_ptr<componentWrapper> unregisterComponent(uintptr_t id) {
  InstanceTable& t = instances;
  std::lock_guard lock(t.mu);
  const Table* cur = t.current.load(std::memory_order_relaxed);
  if (cur == nullptr || id == 0 || id >= cur->slots.size()) return nullptr;
  componentWrapper* w = cur->slots[id].load(std::memory_order_relaxed);
  if (w == nullptr) return nullptr;
  storeComponent(t, id, nullptr);
  return std::unique_ptr<componentWrapper>(w);
}

componentWrapper* getWrapper(uintptr_t id) noexcept {
  const Table* cur = instances.current.load(std::memory_order_acquire);
  if (cur == nullptr || id >= cur->slots.size()) return nullptr;
  return cur->slots[id].load(std::memory_order_acquire);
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
