#include "pkg/alloccount/alloccount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloccount {
namespace {

std::atomic<long> allocations{0};
std::atomic<std::size_t> failAbove{0};

[[gnu::noinline]] void* allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t limit = failAbove.load(std::memory_order_relaxed);
  if (limit != 0 && size > limit) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }

}  // namespace

long Count() { return allocations.load(); }

void FailAbove(std::size_t bytes) { failAbove.store(bytes, std::memory_order_relaxed); }

}  // namespace alloccount

void* operator new(std::size_t size) { return alloccount::allocate(size); }
void* operator new[](std::size_t size) { return alloccount::allocate(size); }
void operator delete(void* p) noexcept { alloccount::release(p); }
void operator delete[](void* p) noexcept { alloccount::release(p); }
void operator delete(void* p, std::size_t) noexcept { alloccount::release(p); }
void operator delete[](void* p, std::size_t) noexcept { alloccount::release(p); }
