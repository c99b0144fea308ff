// The instance registry: every live effect instance under a numeric ID (from
// 1, never reused). Writers file and remove entries under one mutex, each one
// atomic store into the entry's slot; the table is copied only to grow.
// Lookups are one atomic load, a bounds check and an indexed read and write
// nothing, so any number of audio threads look up at once without slowing
// each other.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>

#include "pkg/errs/errors.h"
#include "pkg/plugin/component.h"
#include "pkg/vst3/abi.h"

namespace plugin::cbridge {

// One registry entry: the instance and the host's component handler.
class componentWrapper {
 public:
  explicit componentWrapper(std::unique_ptr<componentImpl> c) : component(std::move(c)) {}
  ~componentWrapper();
  componentWrapper(const componentWrapper&) = delete;
  componentWrapper& operator=(const componentWrapper&) = delete;

  const std::unique_ptr<componentImpl> component;
  uintptr_t id = 0;

  // Takes a reference on `h` (when not null) and drops the one on the handler
  // it replaces; setting the held handler again changes no count.
  void setComponentHandler(vst3::IComponentHandler* h);
  void releaseComponentHandler();
  // The handler with one added reference, or null.
  vst3::IComponentHandler* retainComponentHandler();

  // Host calls through the handler, made outside every lock; results dropped.
  void notifyParamBeginEdit(uint32_t paramID);
  void notifyParamPerformEdit(uint32_t paramID, double valueNormalized);
  void notifyParamEndEdit(uint32_t paramID);
  void notifyLatencyChanged();
  // setDirty(true) through IComponentHandler2; ErrNotImplemented without a
  // handler or when the host does not answer kResultOk.
  errs::Error markEditorDirty();

 private:
  template <typename F>
  void withHandler(F&& call);

  std::shared_mutex handlerMu;
  vst3::IComponentHandler* componentHandler = nullptr;
};

// Files the entry under the next ID, stores the ID in it and returns it.
uintptr_t registerComponent(std::unique_ptr<componentWrapper> wrapper);
// Removes and returns the entry, or null when the ID names none.
std::unique_ptr<componentWrapper> unregisterComponent(uintptr_t id);
// Lock-free lookups; null for 0, an unknown or a released ID.
componentWrapper* getWrapper(uintptr_t id) noexcept;
componentImpl* getComponent(uintptr_t id) noexcept;

}  // namespace plugin::cbridge
