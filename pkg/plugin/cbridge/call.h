// The one pattern every bridge function shares: wait for start-up, arm the
// failure guard, resolve the registry ID without a lock, forward one call.
#pragma once

#include <cstdint>
#include <string_view>

#include "pkg/errs/errors.h"
#include "pkg/plugin/cbridge/guard.h"
#include "pkg/plugin/cbridge/registry.h"
#include "pkg/plugin/cbridge/startup.h"
#include "pkg/vst3/abi.h"

namespace plugin::cbridge {

inline vst3::tresult resultOf(const errs::Error& err) { return err ? vst3::kResultFalse : vst3::kResultOk; }

// For functions that return a value: `fallback` when the instance is not
// resolved or a failure was caught. fn(componentWrapper&) -> R.
template <typename R, typename F>
R callInstance(std::string_view operation, uintptr_t id, R fallback, F&& fn) noexcept {
  if (!WaitStarted()) return fallback;
  return recoverPanic<R>(operation, fallback, [&]() -> R {
    componentWrapper* w = getWrapper(id);
    if (w == nullptr) return fallback;
    return fn(*w);
  });
}

// For functions that return a result code: kResultFalse when unresolved or
// after a caught failure. fn(componentWrapper&) -> tresult.
template <typename F>
vst3::tresult callResult(std::string_view operation, uintptr_t id, F&& fn) noexcept {
  return callInstance<vst3::tresult>(operation, id, vst3::kResultFalse, std::forward<F>(fn));
}

}  // namespace plugin::cbridge
