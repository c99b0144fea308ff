/*
 * Presents the plug-in to the host as a C function table around one reference-counted factory.
 * GetPluginFactory waits for start-up, then hands out a reference to the live factory or builds a
 * new one. Through that object the host lists the classes and calls createInstance, which joins a
 * new component record to a new instance ID. Lookup, creation and release of the factory all take
 * factoryMu, so globalFactory never points at an object whose count has reached zero once the lock
 * is free.
 */
#include "bridge/bridge.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "bridge/component.h"
#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/startup.h"

namespace bridge {

namespace {

using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kResultOk;
using vst3::tresult;

// Guards the creation of the factory and its release to zero, so two host
// threads never make two factories or use a freed one.
std::mutex factoryMu;
PluginFactory* globalFactory = nullptr;
// 1 between ModuleEntry and ModuleExit.
std::atomic<int32_t> moduleInitialized{0};

tresult factory_queryInterface(void* self, const char* iid, void** obj);
uint32_t factory_addRef(void* self);
uint32_t factory_release(void* self);
tresult factory_getFactoryInfo(void* self, vst3::PFactoryInfo* info);
int32_t factory_countClasses(void* self);
tresult factory_getClassInfo(void* self, int32_t index, vst3::PClassInfo* info);
tresult factory_createInstance(void* self, vst3::FIDString cid, vst3::FIDString iid, void** obj);

// Filled by position, so the order must follow the fields of IPluginFactoryVtbl, through which the
// host calls.
constexpr vst3::IPluginFactoryVtbl factoryVtbl = {
    factory_queryInterface, factory_addRef,      factory_release,        factory_getFactoryInfo,
    factory_countClasses,   factory_getClassInfo, factory_createInstance,
};

PluginFactory* asFactory(void* self) { return static_cast<PluginFactory*>(self); }

tresult factory_queryInterface(void* self, const char* iid, void** obj) {
  if (iid == nullptr || obj == nullptr) return kInvalidArgument;
  if (vst3::IidEquals(iid, vst3::kIID_FUnknown) || vst3::IidEquals(iid, vst3::kIID_IPluginFactory)) {
    *obj = self;
    // The pointer handed out carries its own reference, which the caller has to release.
    factory_addRef(self);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t factory_addRef(void* self) {
  return static_cast<uint32_t>(asFactory(self)->refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32_t factory_release(void* self) {
  PluginFactory* f = asFactory(self);
  // The lock is taken before the count drops. Otherwise zelmorGetPluginFactory could still find
  // the pointer after the count reached zero and hand out an object about to be freed.
  std::lock_guard lock(factoryMu);
  const int32_t n = f->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n != 0) return static_cast<uint32_t>(n);
  if (globalFactory == f) globalFactory = nullptr;
  // The object was built by placement new in malloc memory, so it is destroyed by hand and given
  // to free, not delete.
  f->~PluginFactory();
  std::free(f);
  return 0;
}

tresult factory_getFactoryInfo(void*, vst3::PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  BridgeGetFactoryInfo(info->vendor, info->url, info->email, &info->flags);
  return kResultOk;
}

int32_t factory_countClasses(void*) { return BridgeCountClasses(); }

tresult factory_getClassInfo(void*, int32_t index, vst3::PClassInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  // Cleared first, so fields the bridge call leaves alone reach the host as zero.
  std::memset(info, 0, sizeof *info);
  return BridgeGetClassInfo(index, info->cid, &info->cardinality, info->category, info->name);
}

tresult factory_createInstance(void*, vst3::FIDString cid, vst3::FIDString iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr) return kInvalidArgument;
  // The record comes before the instance, so running out of memory never
  // leaves an instance to drop.
  Component* component = createComponent();
  if (component == nullptr) return kNoInterface;
  const uintptr_t id = BridgeCreateInstance(cid);
  if (id == 0) {
    // The record still carries ID 0, so this release frees it without touching an instance.
    component->lpVtbl->release(component);
    return kNoInterface;
  }
  // Must come before queryInterface, which asks the instance by ID whether it offers IUnitInfo or
  // IMidiMapping.
  bindComponent(component, id);
  const tresult r = component->lpVtbl->queryInterface(component, iid, obj);
  // Drops the creation reference. On success the count goes 1, 2, 1 and the host owns what is
  // left; on a refused interface it goes 1, 0, which releases the instance too.
  component->lpVtbl->release(component);
  if (r != kResultOk) {
    *obj = nullptr;
    return kNoInterface;
  }
  return kResultOk;
}

}  // namespace

}  // namespace bridge

extern "C" {

vst3::IPluginFactory* zelmorGetPluginFactory() {
  using bridge::globalFactory;
  std::lock_guard lock(bridge::factoryMu);
  if (globalFactory != nullptr) {
    // Relaxed order is enough, since the mutex already orders this against a release.
    globalFactory->refCount.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<vst3::IPluginFactory*>(globalFactory);
  }
  void* mem = std::malloc(sizeof(bridge::PluginFactory));
  if (mem == nullptr) return nullptr;
  // The count starts at 1, and that reference belongs to the caller. The cast below works because
  // the vtable pointer is the first member.
  globalFactory = new (mem) bridge::PluginFactory{&bridge::factoryVtbl, {1}};
  return reinterpret_cast<vst3::IPluginFactory*>(globalFactory);
}

int zelmorModuleEntry() {
  int32_t expected = 0;
  bridge::moduleInitialized.compare_exchange_strong(expected, 1);
  return 1;
}

int zelmorModuleExit() {
  bridge::moduleInitialized.store(0);
  return 1;
}

// A module whose start-up failed (a registration error, say) offers no
// factory: the host sees a module without classes instead of a crash.
vst3::IPluginFactory* GetPluginFactory() {
  if (!plugin::cbridge::WaitStarted()) return nullptr;
  return zelmorGetPluginFactory();
}

bool ModuleEntry(void*) {
  // The result is not used: the module still loads after a failed start-up, and GetPluginFactory
  // then reports it by returning null.
  plugin::cbridge::WaitStarted();
  return zelmorModuleEntry() != 0;
}

bool ModuleExit() {
  plugin::cbridge::WaitStarted();
  return zelmorModuleExit() != 0;
}

}  // extern "C"
