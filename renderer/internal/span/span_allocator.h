// The reusable colour buffer that the render loop asks for each span.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace vg::span {

template <typename C>
class SpanAllocator {
 public:
  SpanAllocator() { buffer_.reserve(256); }

  // n zeroed colours, valid until the next call. Storage grows to twice the
  // request ahead of need and is kept.
  std::span<C> Allocate(int n) {
    if (n < 0) n = 0;
    const auto size = static_cast<size_t>(n);
    if (buffer_.capacity() < size) {
      std::vector<C> grown;
      grown.reserve(2 * size);
      buffer_.swap(grown);
    }
    buffer_.resize(size);
    std::fill(buffer_.begin(), buffer_.end(), C{});
    return std::span<C>(buffer_);
  }

  size_t Capacity() const { return buffer_.capacity(); }

 private:
  std::vector<C> buffer_;
};

template <typename C>
SpanAllocator<C> NewSpanAllocator() {
  return SpanAllocator<C>();
}

}  // namespace vg::span
