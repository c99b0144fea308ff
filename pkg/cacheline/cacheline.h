// The cache line, the unit two cores fight over: its size, and an allocator
// that hands out whole lines.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace cacheline {

// The line size of x86-64; alignas(kSize) gives a type lines of its own.
inline constexpr std::size_t kSize = 64;

// Hands out whole cache lines: every block starts on a line and is rounded up
// to whole lines, so no other allocation shares a line with it.
template <typename T>
class Allocator {
 public:
  using value_type = T;

  Allocator() = default;
  template <typename U>
  constexpr Allocator(const Allocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > (std::numeric_limits<std::size_t>::max() - kSize) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(::operator new(bytes(n), std::align_val_t{kSize}));
  }
  void deallocate(T* p, std::size_t n) noexcept { ::operator delete(p, bytes(n), std::align_val_t{kSize}); }

  template <typename U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }

 private:
  static std::size_t bytes(std::size_t n) { return (n * sizeof(T) + kSize - 1) / kSize * kSize; }
};

template <typename T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace cacheline
