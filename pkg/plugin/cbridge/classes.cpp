/*
 * Builds the table of plug-in classes and keeps the factory description. RegisterClasses checks
 * each plugin while filling a private list, so an early return on error leaves the earlier table
 * in place. A finished list goes out through one atomic pointer, which factoryClasses reads
 * without a lock, while the mutex in Tables orders the writers. The description can change at any
 * time, so it is copied in and out under its own mutex.
 */
#include "pkg/plugin/cbridge/classes.h"

#include <atomic>
#include <mutex>
#include <set>

#include "pkg/text/text.h"
#include "pkg/text/unicode.h"

namespace plugin::cbridge {

namespace {

std::atomic<const ClassList*> published{nullptr};

// Every table ever published, kept alive for readers until the module unloads.
struct Tables {
  std::mutex mu;
  std::vector<std::unique_ptr<ClassList>> all;
};

Tables& tables() {
  static Tables t;
  return t;
}

struct FactoryInfoStore {
  std::mutex mu;
  FactoryInfo info = defaultFactoryInfo();
};

FactoryInfoStore& factoryInfoStore() {
  static FactoryInfoStore s;
  return s;
}

}  // namespace

errs::Error RegisterClasses(std::span<const std::shared_ptr<Plugin>> plugins) {
  if (plugins.empty()) return errs::New("register classes: at least one plugin is required");
  auto list = std::make_unique<ClassList>();
  // Duplicates are judged by the derived class ID, the value stored in the table, not by the ID
  // string.
  std::set<framework::plugin::UID> seen;
  for (size_t index = 0; index < plugins.size(); ++index) {
    const auto& p = plugins[index];
    if (p == nullptr) return errs::New(text::Cat("register class ", index, ": plugin is nil"));
    const framework::plugin::Info info = p->GetInfo();
    if (auto err = info.ValidateUID()) return errs::Prefix(text::Cat("register class ", index), err);
    const framework::plugin::UID cid = info.UID();
    if (!seen.insert(cid).second) {
      return errs::New(text::Cat("register class ", index, ": duplicate class ID for ", text::Quote(info.ID)));
    }
    list->push_back({p, cid, info.Name});
  }
  Tables& t = tables();
  std::lock_guard lock(t.mu);
  published.store(list.get(), std::memory_order_release);
  t.all.push_back(std::move(list));
  return {};
}

// The acquire load pairs with the release store in RegisterClasses, so a reader that gets a
// pointer also sees the finished entries behind it.
const ClassList* factoryClasses() { return published.load(std::memory_order_acquire); }

FactoryInfo defaultFactoryInfo() { return FactoryInfo{"Zelmor", "https://zelmor.org", "info@zelmor.org"}; }

void SetFactoryInfo(const FactoryInfo& info) {
  FactoryInfoStore& s = factoryInfoStore();
  std::lock_guard lock(s.mu);
  s.info = info;
}

FactoryInfo globalFactoryInfo() {
  FactoryInfoStore& s = factoryInfoStore();
  std::lock_guard lock(s.mu);
  return s.info;
}

}  // namespace plugin::cbridge
