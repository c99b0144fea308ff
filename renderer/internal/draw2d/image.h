// The facade's view of an RGBA8 source image, and the edge-clamping image
// source that the image span filters sample from.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "renderer/internal/buffer/rendering_buffer.h"
#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/span/span_image_filter.h"

namespace vg::draw2d {

using Color = color::RGBA8<color::Linear>;

// Caller-owned pixel bytes, 4 per pixel in the order R, G, B, A; never copied.
class Image {
 public:
  // An image without pixels and without a rendering buffer.
  Image() = default;

  // stride in bytes; negative for bottom-up rows.
  Image(std::span<const uint8_t> data, int width, int height, int stride)
      : data_(data), width_(width), height_(height) {
    renBuf_.emplace();
    renBuf_->Attach(data, width, height, stride);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return renBuf_ ? renBuf_->Stride() : 0; }
  std::span<const uint8_t> Data() const { return data_; }
  const buffer::RenderingBuffer<const uint8_t>* RenBuf() const {
    return renBuf_ ? &*renBuf_ : nullptr;
  }

  // The stored bytes of pixel (x, y); (0, 0, 0, 0) outside the image or its bytes.
  Color GetPixel(int x, int y) const {
    if (data_.empty() || !renBuf_ || x < 0 || x >= width_ || y < 0 || y >= height_) return Color{};
    const std::span<const uint8_t> row = renBuf_->Row(y);
    const size_t off = static_cast<size_t>(x) * 4;
    if (off + 4 > row.size()) return Color{};
    return Color{row[off], row[off + 1], row[off + 2], row[off + 3]};
  }

 private:
  std::span<const uint8_t> data_;
  int width_ = 0;
  int height_ = 0;
  std::optional<buffer::RenderingBuffer<const uint8_t>> renBuf_;
};

inline Image NewImage(std::span<const uint8_t> data, int width, int height, int stride) {
  return Image(data, width, height, stride);
}

// Hands out one pixel at a time, clamping every position to the image's edge.
// Each answer is 4 bytes, valid until the next call.
class imagePixelFormat {
 public:
  explicit imagePixelFormat(const Image* img) : img_(img) {}

  int Width() const { return img_ ? img_->Width() : 0; }
  int Height() const { return img_ ? img_->Height() : 0; }
  span::ChannelOrder OrderType() const { return span::ChannelOrder{0, 1, 2, 3}; }
  Color Pixel(int x, int y) const { return img_ ? img_->GetPixel(x, y) : Color{}; }

  std::span<const uint8_t> Span(int x, int y, int /*len*/) {
    x_ = x;
    x0_ = x;
    y_ = y;
    loadRow();
    return fetch();
  }
  std::span<const uint8_t> NextX() {
    ++x_;
    return fetch();
  }
  std::span<const uint8_t> NextY() {
    ++y_;
    x_ = x0_;
    loadRow();
    return fetch();
  }

  // The pixels (x, y), (x + 1, y) at *top and (x, y + 1), (x + 1, y + 1) at
  // *bottom, 8 bytes each, when all four lie inside the image; the same
  // bytes Span, NextX, NextY and NextX would give.
  bool Block2x2(int x, int y, const uint8_t** top, const uint8_t** bottom) {
    if (!img_ || x < 0 || y < 0 || x + 1 >= img_->Width() || y + 1 >= img_->Height()) return false;
    if (y != blockY_) {
      blockY_ = y;
      blockTop_ = RowPtr(y);
      blockBottom_ = RowPtr(y + 1);
    }
    if (blockTop_.empty() || blockBottom_.empty()) return false;
    *top = blockTop_.data() + static_cast<size_t>(x) * 4;
    *bottom = blockBottom_.data() + static_cast<size_t>(x) * 4;
    return true;
  }

  // The first width x 4 bytes of row y; empty when the row is missing or short.
  std::span<const uint8_t> RowPtr(int y) const {
    if (!img_ || img_->Data().empty() || !img_->RenBuf()) return {};
    if (y < 0 || y >= img_->Height() || y >= img_->RenBuf()->Height()) return {};
    const std::span<const uint8_t> row = img_->RenBuf()->Row(y);
    const size_t need = static_cast<size_t>(img_->Width()) * 4;
    if (row.size() < need) return {};
    return row.first(need);
  }

 private:
  // The row of the clamped y; empty when the image has no pixels there.
  void loadRow() {
    row_ = {};
    if (!img_ || img_->Data().empty() || img_->Width() <= 0 || img_->Height() <= 0) return;
    row_ = RowPtr(std::clamp(y_, 0, img_->Height() - 1));
  }

  // A pixel inside the image is handed out as a view of the image's own
  // bytes; a missing one as four zero bytes.
  std::span<const uint8_t> fetch() {
    if (!row_.empty()) {
      const size_t off = static_cast<size_t>(std::clamp(x_, 0, img_->Width() - 1)) * 4;
      if (off + 4 <= row_.size()) return row_.subspan(off, 4);
    }
    pixelBuf_ = {0, 0, 0, 0};
    return pixelBuf_;
  }

  const Image* img_;
  int x_ = 0;
  int y_ = 0;
  int x0_ = 0;
  std::span<const uint8_t> row_;
  std::array<uint8_t, 4> pixelBuf_{};
  // The rows of the last block read; the image does not change during a draw.
  int blockY_ = -1;
  std::span<const uint8_t> blockTop_;
  std::span<const uint8_t> blockBottom_;
};

static_assert(span::ImageSource<imagePixelFormat>);

}  // namespace vg::draw2d
