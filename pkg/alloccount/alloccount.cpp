/*
 * Replaces the global allocation functions so that a program can count its heap requests and make
 * large ones fail. The throwing forms go through allocateOrThrow and the nothrow forms straight to
 * allocate, which counts, applies the limit and picks malloc or posix_memalign. Both kinds of
 * block can be given to free, so one release serves every delete. The counter and the limit are
 * shared by all threads.
 */
#include "pkg/alloccount/alloccount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloccount {
namespace {

// Both atomics are constant-initialised, so they are ready for allocations made by other static
// constructors before main.
std::atomic<long> allocations{0};
std::atomic<std::size_t> failAbove{0};

// Every form of operator new ends here and every form of delete in release,
// so memory is always returned to the allocator that gave it. Null means
// the request failed or was refused.
[[gnu::noinline]] void* allocate(std::size_t size, std::size_t alignment) noexcept {
  // Counted before the limit is checked, so a refused request counts as well.
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t limit = failAbove.load(std::memory_order_relaxed);
  // Only sizes above the limit are refused: with a limit of 100, 100 passes and 101 does not.
  if (limit != 0 && size > limit) return nullptr;
  // malloc(0) may return null, which would look like a failure here; operator new has to give a
  // real pointer for size zero.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // Over-aligned: a power of two above 16, as posix_memalign wants (and,
  // unlike aligned_alloc, for any size).
  void* p = nullptr;
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = allocate(size, alignment)) return p;
  throw std::bad_alloc();
}

// free ignores null, as operator delete must.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }

constexpr std::size_t plain = alignof(std::max_align_t);
constexpr std::size_t aligned(std::align_val_t a) { return static_cast<std::size_t>(a); }

}  // namespace

long Count() { return allocations.load(); }

void FailAbove(std::size_t bytes) { failAbove.store(bytes, std::memory_order_relaxed); }

}  // namespace alloccount

void* operator new(std::size_t size) { return alloccount::allocateOrThrow(size, alloccount::plain); }
void* operator new[](std::size_t size) { return alloccount::allocateOrThrow(size, alloccount::plain); }
// The nothrow forms call allocate directly: an exception leaving a noexcept function would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return alloccount::allocate(size, alloccount::plain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return alloccount::allocate(size, alloccount::plain);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return alloccount::allocateOrThrow(size, alloccount::aligned(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return alloccount::allocateOrThrow(size, alloccount::aligned(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return alloccount::allocate(size, alloccount::aligned(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return alloccount::allocate(size, alloccount::aligned(a));
}

void operator delete(void* p) noexcept { alloccount::release(p); }
void operator delete[](void* p) noexcept { alloccount::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { alloccount::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { alloccount::release(p); }
// The size and alignment passed to these forms are not needed, since free finds the block from its
// address alone.
void operator delete(void* p, std::size_t) noexcept { alloccount::release(p); }
void operator delete[](void* p, std::size_t) noexcept { alloccount::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { alloccount::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { alloccount::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { alloccount::release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { alloccount::release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { alloccount::release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { alloccount::release(p); }
