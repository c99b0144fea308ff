/*
 * Checks which bytes each row of a rendering buffer refers to, for both row directions and for
 * arrays too short for the stated size. Where reduces a row to its offset and length, so the tests
 * compare positions instead of contents. The fixture holds 24 bytes, enough for three rows of 8.
 */
#include "renderer/internal/buffer/rendering_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace vg::buffer {
namespace {

class RenderingBufferTest : public ::testing::Test {
 protected:
  RenderingBufferTest() { std::iota(bytes.begin(), bytes.end(), 0); }

  // Offset of the row's first byte in `bytes` and its length; (-1, 0) when
  // the row is empty.
  std::pair<long, std::size_t> Where(int y) const {
    const auto row = RowU8(rb, y);
    // An empty span may have no data pointer, so no offset is taken from it.
    if (row.empty()) return {-1, 0};
    return {row.data() - bytes.data(), row.size()};
  }

  std::array<uint8_t, 24> bytes{};
  RenderingBuffer<uint8_t> rb;
};

TEST_F(RenderingBufferTest, EmptyBufferHasNoRows) {
  EXPECT_EQ(rb.Width(), 0);
  EXPECT_EQ(rb.Height(), 0);
  EXPECT_EQ(Where(0), std::make_pair(-1L, std::size_t{0}));
}

TEST_F(RenderingBufferTest, RowsOfTopDownAndBottomUpBuffers) {
  struct Case {
    int stride, y;
    long off;
    std::size_t len;
  };
  // With stride -8 and height 3, row 0 starts at 2 * 8 = 16 and row 1 at 16 - 8 = 8.
  const Case cases[] = {
      {-8, 0, 16, 8}, {-8, 1, 8, 8}, {-8, 2, 0, 8}, {-8, 3, -1, 0}, {-8, -1, -1, 0},
      {8, 0, 0, 8},   {8, 2, 16, 8}, {8, 3, -1, 0}, {8, -1, -1, 0},
  };
  for (const Case& c : cases) {
    rb.Attach(bytes, 2, 3, c.stride);
    EXPECT_EQ(rb.Stride(), c.stride);
    EXPECT_EQ(Where(c.y), std::make_pair(c.off, c.len)) << c.stride << " row " << c.y;
  }
}

TEST_F(RenderingBufferTest, ShortArraysCutOrDropRows) {
  rb.Attach(std::span(bytes).first(20), 2, 3, 8);
  EXPECT_EQ(Where(2), std::make_pair(16L, std::size_t{4}));  // cut short
  rb.Attach(std::span(bytes).first(12), 2, 3, 8);
  EXPECT_EQ(Where(2), std::make_pair(-1L, std::size_t{0}));  // outside the bytes
  rb.Attach(std::span(bytes).first(12), 2, 3, -8);          // start beyond the bytes
  EXPECT_EQ(Where(0), std::make_pair(-1L, std::size_t{0}));
  EXPECT_EQ(Where(1), std::make_pair(8L, std::size_t{4}));
  // The smallest int has no positive counterpart in int, so the stride must be widened before it
  // is negated. Rows 0 and 1 then start far past the array, and row 2 at offset 0.
  rb.Attach(bytes, 2, 3, -2147483647 - 1);  // no overflow on extreme strides
  EXPECT_EQ(Where(0), std::make_pair(-1L, std::size_t{0}));
  EXPECT_EQ(Where(1), std::make_pair(-1L, std::size_t{0}));
  EXPECT_EQ(Where(2), std::make_pair(0L, std::size_t{24}));
}

}  // namespace
}  // namespace vg::buffer
