// Objects lent to one taker at a time: a mutex-protected free list. Once the
// pool holds as many objects as are ever taken at once, taking and handing
// back allocate nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace fft::driver {

template <typename Object>
class ObjectPool {
 public:
  // An idle object, or a new default-constructed one when none is idle.
  Object* Get() {
    std::lock_guard lock(mu_);
    if (!idle_.empty()) {
      Object* o = idle_.back();
      idle_.pop_back();
      return o;
    }
    all_.push_back(std::make_unique<Object>());
    idle_.reserve(all_.size());  // so that Put never allocates
    return all_.back().get();
  }

  // Hands back an object that Get returned.
  void Put(Object* o) {
    std::lock_guard lock(mu_);
    idle_.push_back(o);
  }

  size_t Created() const {
    std::lock_guard lock(mu_);
    return all_.size();
  }
  size_t Idle() const {
    std::lock_guard lock(mu_);
    return idle_.size();
  }

 private:
  mutable std::mutex mu_;
  std::vector<Object*> idle_;
  std::vector<std::unique_ptr<Object>> all_;
};

}  // namespace fft::driver
