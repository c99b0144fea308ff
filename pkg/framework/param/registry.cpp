/*
 * Holds each parameter in a map for lookup by ID and in a vector for order. Add fills both under
 * the exclusive lock, while readers share it.
 */
#include "pkg/framework/param/registry.h"

#include <mutex>

#include "pkg/text/text.h"

namespace framework::param {

errs::Error Registry::Add(std::span<const std::shared_ptr<Parameter>> parameters) {
  std::unique_lock lock(mu_);
  for (const std::shared_ptr<Parameter>& p : parameters) {
    if (!p) continue;
    // Checked before either container changes, so the two stay in step; an ID repeated within one
    // call is caught too.
    if (params_.contains(p->ID)) return errs::Detail(ErrDuplicateID, text::Cat(p->ID));
    params_.emplace(p->ID, p);
    order_.push_back(p);
  }
  return {};
}

Parameter* Registry::GetOK(uint32_t id) const {
  std::shared_lock lock(mu_);
  auto it = params_.find(id);
  return it == params_.end() ? nullptr : it->second.get();
}

std::pair<double, bool> Registry::GetNormalized(uint32_t id) const {
  // GetOK has released the lock by the time it returns; the value is then read from the
  // parameter's own atomic.
  const Parameter* p = GetOK(id);
  if (!p) return {0, false};
  return {p->GetNormalized(), true};
}

Parameter* Registry::GetByIndex(int32_t index) const {
  std::shared_lock lock(mu_);
  if (index < 0 || static_cast<size_t>(index) >= order_.size()) return nullptr;
  return order_[static_cast<size_t>(index)].get();
}

int32_t Registry::Count() const {
  std::shared_lock lock(mu_);
  return static_cast<int32_t>(order_.size());
}

std::vector<std::shared_ptr<Parameter>> Registry::All() const {
  std::shared_lock lock(mu_);
  return order_;
}

std::shared_ptr<Registry> NewRegistry() { return std::make_shared<Registry>(); }

}  // namespace framework::param
