// A fixed-size array of plain values.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <type_traits>

#include "renderer/internal/array/out_of_bounds.h"

namespace vg::array {

// Run length at or below which the rasteriser's cell sort uses insertion sort.
inline constexpr int QuickSortThreshold = 9;

template <typename T>
  requires std::is_trivially_copyable_v<T>
class PodArray {
 public:
  PodArray() = default;
  PodArray(PodArray&&) noexcept = default;
  PodArray& operator=(PodArray&&) noexcept = default;

  int Size() const { return size_; }

  // The first Size() elements.
  std::span<T> Data() { return {array_.get(), static_cast<std::size_t>(size_)}; }
  std::span<const T> Data() const { return {array_.get(), static_cast<std::size_t>(size_)}; }

  // New zero-filled storage of exactly n elements, keeping the first
  // min(Size(), n); 0 (or less) releases the storage.
  void Resize(int n) {
    if (n < 0) n = 0;
    if (n == size_) return;
    if (n == 0) {
      array_.reset();
      size_ = 0;
      return;
    }
    auto fresh = std::make_unique<T[]>(static_cast<std::size_t>(n));
    std::copy_n(array_.get(), std::min(size_, n), fresh.get());
    array_ = std::move(fresh);
    size_ = n;
  }

  const T& At(int i) const {
    if (i < 0 || i >= size_) ThrowOutOfBounds(i, size_);
    return array_[i];
  }
  void Set(int i, const T& v) {
    if (i < 0 || i >= size_) ThrowOutOfBounds(i, size_);
    array_[i] = v;
  }
  // Bounded by the storage, which here always holds exactly Size() elements.
  T& ValueAt(int i) {
    if (i < 0 || i >= size_) ThrowOutOfBounds(i, size_);
    return array_[i];
  }

 private:
  std::unique_ptr<T[]> array_;
  int size_ = 0;
};

}  // namespace vg::array
