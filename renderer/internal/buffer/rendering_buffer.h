// A row-addressed view of a caller's pixel bytes, top-down or bottom-up.
#pragma once

#include <cstdint>
#include <span>

namespace vg::buffer {

template <typename T>
class RenderingBuffer {
 public:
  RenderingBuffer() = default;

  // A negative stride means bottom-up rows: row 0 is the last row in memory.
  // The buffer neither copies nor owns `buf`.
  void Attach(std::span<T> buf, int width, int height, int stride) {
    buf_ = buf;
    width_ = width;
    height_ = height;
    stride_ = stride;
    element_stride_ = stride;
    start_offset_ = 0;
    start_ = buf;
    if (stride < 0) {
      start_offset_ = (static_cast<int64_t>(height) - 1) * -static_cast<int64_t>(stride);
      if (start_offset_ >= 0 && start_offset_ < static_cast<int64_t>(buf.size())) {
        start_ = buf.subspan(static_cast<std::size_t>(start_offset_));
      }
    }
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }

  // The caller's whole array.
  std::span<T> Buf() const { return buf_; }

  // The elements of row y, cut at the end of the array; empty for rows
  // outside the buffer or outside the array.
  std::span<T> Row(int y) const {
    if (y < 0 || y >= height_) return {};
    const int64_t off = static_cast<int64_t>(y) * element_stride_ + start_offset_;
    const int64_t len = static_cast<int64_t>(buf_.size());
    if (off < 0 || off >= len) return {};
    const int64_t step = element_stride_ < 0 ? -static_cast<int64_t>(element_stride_) : element_stride_;
    const int64_t end = off + step < len ? off + step : len;
    return buf_.subspan(static_cast<std::size_t>(off), static_cast<std::size_t>(end - off));
  }

 private:
  std::span<T> buf_;
  std::span<T> start_;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int element_stride_ = 0;
  int64_t start_offset_ = 0;
};

inline std::span<uint8_t> RowU8(const RenderingBuffer<uint8_t>& rb, int y) { return rb.Row(y); }

}  // namespace vg::buffer
