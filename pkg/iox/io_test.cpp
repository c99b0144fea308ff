/*
 * Checks that full reads survive a source delivering single bytes, and that encoded numbers and
 * raw writes share one output vector in the expected order.
 */
#include "pkg/iox/io.h"

#include <gtest/gtest.h>

namespace iox {
namespace {

// Hands out at most one byte per call, as a stream delivering in pieces would.
class TrickleReader final : public Reader {
 public:
  explicit TrickleReader(std::span<const uint8_t> d) : inner_(d) {}
  IoResult Read(std::span<uint8_t> buf) override { return inner_.Read(buf.first(std::min<size_t>(1, buf.size()))); }
 private:
  BytesReader inner_;
};

TEST(Io, ReadFullAcrossPiecesAndAtTheEnd) {
  const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
  TrickleReader r(data);
  uint8_t four[4];
  ASSERT_FALSE(ReadFull(r, four));
  EXPECT_EQ(four[3], 4);
  // One byte of the five is left, so this read consumes it and ends part-way; the next read gets
  // nothing and reports a plain end.
  EXPECT_EQ(ReadFull(r, four), ErrUnexpectedEOF);
  EXPECT_EQ(ReadFull(r, four), ErrEOF);
}

TEST(Io, LittleEndianRoundTrip) {
  std::vector<uint8_t> out;
  BytesWriter w(out);
  PutU32(out, 0x01020304);
  PutF64(out, -0.5);
  ASSERT_FALSE(WriteAll(w, std::vector<uint8_t>{9}));
  // Four bytes, then eight, then the single 9.
  ASSERT_EQ(out.size(), 13u);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(GetU32(out.data()), 0x01020304u);
  EXPECT_EQ(GetF64(out.data() + 4), -0.5);
  EXPECT_EQ(out[12], 9);
}

}  // namespace
}  // namespace iox
