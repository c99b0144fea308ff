// A growable vector of plain values whose storage is reused, never shrunk.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <type_traits>

#include "renderer/internal/array/out_of_bounds.h"

namespace vg::array {

template <typename T>
  requires std::is_trivially_copyable_v<T>
class PodVector {
 public:
  PodVector() = default;
  PodVector(PodVector&&) noexcept = default;
  PodVector& operator=(PodVector&&) noexcept = default;

  // Size becomes `size`; the storage is replaced by zeroed storage of
  // size + extraTail elements only when the capacity is smaller, and the old
  // contents are not kept then. Negative arguments count as 0.
  void Allocate(int size, int extraTail) {
    size = std::max(size, 0);
    extraTail = std::max(extraTail, 0);
    size_ = 0;
    const int want = size + extraTail;
    if (capacity_ < want) {
      capacity_ = want;
      array_ = std::make_unique<T[]>(static_cast<std::size_t>(want));
    }
    size_ = size;
  }

  // Grows the storage to exactly n elements (keeping the first Size()) when
  // n exceeds both size and capacity; the size becomes n in every case.
  void Resize(int n) {
    n = std::max(n, 0);
    if (n > size_ && n > capacity_) {
      auto fresh = std::make_unique<T[]>(static_cast<std::size_t>(n));
      std::copy_n(array_.get(), size_, fresh.get());
      array_ = std::move(fresh);
      capacity_ = n;
    }
    size_ = n;
  }

  void Clear() { size_ = 0; }
  void RemoveAll() { size_ = 0; }
  int Size() const { return size_; }
  int Capacity() const { return capacity_; }

  const T& At(int i) const {
    if (i < 0 || i >= size_) ThrowOutOfBounds(i, size_);
    return array_[i];
  }
  void Set(int i, const T& v) {
    if (i < 0 || i >= size_) ThrowOutOfBounds(i, size_);
    array_[i] = v;
  }

  // The first Size() elements.
  std::span<T> Data() { return {array_.get(), static_cast<std::size_t>(size_)}; }
  std::span<const T> Data() const { return {array_.get(), static_cast<std::size_t>(size_)}; }

 private:
  std::unique_ptr<T[]> array_;
  int size_ = 0;
  int capacity_ = 0;
};

}  // namespace vg::array
