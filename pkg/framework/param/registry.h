// The parameters of one processor instance, by ID and in insertion order.
// The order is the host's parameter list order and the state blob's order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <shared_mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/framework/param/param.h"

namespace framework::param {

// Every call holds the reader/writer lock for its own duration only. Add runs
// while the instance is built, before any processing; lookups may run on the
// audio thread (shared lock, no allocation). Parameters are never removed, so
// a pointer handed out stays valid as long as the registry.
class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Adds in the given order; stops at the first ID already present with
  // "parameter ID already registered: <id>", keeping the ones added before.
  errs::Error Add(std::span<const std::shared_ptr<Parameter>> parameters);
  errs::Error Add(std::initializer_list<std::shared_ptr<Parameter>> parameters) {
    return Add(std::span<const std::shared_ptr<Parameter>>(parameters.begin(), parameters.size()));
  }

  // Null when the ID is not registered.
  Parameter* GetOK(uint32_t id) const;
  // (value, true), or (0, false) for an ID that is not registered.
  std::pair<double, bool> GetNormalized(uint32_t id) const;
  // Null when index < 0 or index >= Count().
  Parameter* GetByIndex(int32_t index) const;
  int32_t Count() const;
  // A snapshot of the list in insertion order; the values stay live.
  std::vector<std::shared_ptr<Parameter>> All() const;

 private:
  std::unordered_map<uint32_t, std::shared_ptr<Parameter>> params_;
  std::vector<std::shared_ptr<Parameter>> order_;
  mutable std::shared_mutex mu_;
};

std::shared_ptr<Registry> NewRegistry();

}  // namespace framework::param
