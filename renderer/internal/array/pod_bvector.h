// A block vector: elements live in fixed blocks and never move once stored.
#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>

#include "renderer/internal/array/out_of_bounds.h"

namespace vg::array {

// Size = 1 << Shift, Mask = Size - 1.
struct BlockScale {
  int Shift;
  int Size;
  int Mask;
};

// Index 70 lies in block 70 >> 6 = 1, at slot 70 & 63 = 6.
inline constexpr BlockScale DefaultBlockScale{6, 64, 63};

template <typename T>
  requires std::is_trivially_copyable_v<T>
class PodBVector {
 public:
  PodBVector() : PodBVector(DefaultBlockScale) {}
  // The block table grows by as many entries as a block has elements, 64 by default.
  explicit PodBVector(BlockScale scale) : scale_(scale), block_ptr_inc_(scale.Size) {}
  PodBVector(PodBVector&&) noexcept = default;
  PodBVector& operator=(PodBVector&&) noexcept = default;

  void Add(const T& v) {
    const int nb = size_ >> scale_.Shift;
    // Elements are appended one at a time, so a missing block is always the next one, nb ==
    // num_blocks_. After RemoveAll the old blocks pass this test and are refilled.
    if (nb >= num_blocks_) AllocateBlock(nb);
    blocks_[nb][size_ & scale_.Mask] = v;
    ++size_;
  }

  const T& At(int i) const {
    if (i < 0 || i >= size_) ThrowOutOfBounds(i, size_);
    return blocks_[i >> scale_.Shift][i & scale_.Mask];
  }
  T& At(int i) {
    if (i < 0 || i >= size_) ThrowOutOfBounds(i, size_);
    return blocks_[i >> scale_.Shift][i & scale_.Mask];
  }
  void Set(int i, const T& v) { At(i) = v; }

  // Keeps the blocks for the next elements.
  void RemoveAll() { size_ = 0; }
  void RemoveLast() {
    if (size_ > 0) --size_;
  }
  int Size() const { return size_; }

  int NumBlocks() const { return num_blocks_; }
  BlockScale Scale() const { return scale_; }

 private:
  void AllocateBlock(int nb) {
    if (nb >= max_blocks_) {
      auto fresh = std::make_unique<std::unique_ptr<T[]>[]>(
          static_cast<std::size_t>(max_blocks_ + block_ptr_inc_));
      // Only the pointers to the blocks move, so references to elements stay valid. On the first
      // call num_blocks_ is 0 and the range is empty.
      std::move(blocks_.get(), blocks_.get() + num_blocks_, fresh.get());
      blocks_ = std::move(fresh);
      max_blocks_ += block_ptr_inc_;
    }
    blocks_[nb] = std::make_unique<T[]>(static_cast<std::size_t>(scale_.Size));
    ++num_blocks_;
  }

  BlockScale scale_;
  int size_ = 0;
  int num_blocks_ = 0;
  int max_blocks_ = 0;
  // Table of max_blocks_ entries, of which the first num_blocks_ own a block.
  std::unique_ptr<std::unique_ptr<T[]>[]> blocks_;
  int block_ptr_inc_;
};

}  // namespace vg::array
