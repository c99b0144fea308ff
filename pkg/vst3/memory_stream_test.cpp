/*
 * Exercises the memory stream both directly and through StreamWrapper. The cases cover buffer
 * growth, zero-filled gaps, unreachable positions, rejected arguments and reference counts. The
 * tests read the struct's fields to check state that the stream calls do not report, such as
 * capacity.
 */
#include "pkg/vst3/memory_stream.h"

#include <gtest/gtest.h>

#include <limits>

#include "pkg/vst3/stream.h"

namespace vst3 {
namespace {

TEST(MemoryStream, WriteSeekReadRoundTrip) {
  BridgeMemoryStream* s = bridgeMemStreamNew(1);
  ASSERT_NE(s, nullptr);
  std::vector<uint8_t> payload(1000);
  // The cast wraps modulo 256, for example 37 * 7 = 259 is stored as 3, so the pattern varies
  // across the buffer.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  StreamWrapper w(AsIBStream(s));
  EXPECT_FALSE(w.Write(payload).err);
  EXPECT_EQ(s->size, 1000);
  // Growing from 64 by doubling reaches 1024 for 1000 bytes; the test only demands enough room.
  EXPECT_GE(s->capacity, 1000);
  EXPECT_EQ(w.Seek(0, SeekSet).pos, 0);
  auto all = w.ReadAll();
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(*all, payload);
  // The wrapper took no reference, so this single release drops the count to 0.
  EXPECT_EQ(bridgeMemStreamRelease(s), 0u);
}

TEST(MemoryStream, GapAfterSeekPastEndIsZero) {
  BridgeMemoryStream* s = bridgeMemStreamNew(1);
  uint8_t one = 9;
  int64_t pos = 0;
  EXPECT_EQ(bridgeMemStreamSeek(s, 10, kSeekSet, &pos), kResultOk);
  EXPECT_EQ(bridgeMemStreamWrite(s, &one, 1, nullptr), kResultOk);
  // Ten skipped bytes plus the one written at position 10.
  EXPECT_EQ(s->size, 11);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s->data[i], 0) << i;
  bridgeMemStreamRelease(s);
}

TEST(MemoryStream, WriteFarPastTheEndIsOutOfMemory) {
  // Positions past the end are allowed, but no buffer can reach them: the
  // write fails and changes nothing, also where pos + n leaves 64 bits.
  const int64_t far[] = {int64_t{1} << 50, std::numeric_limits<int64_t>::max() - 3,
                         std::numeric_limits<int64_t>::max()};
  // The first position fails at the doubling limit; for the other two, adding 8 already overflows
  // 64 bits.
  for (int64_t at : far) {
    BridgeMemoryStream* s = bridgeMemStreamNew(1);
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int32_t n = -1;
    ASSERT_EQ(bridgeMemStreamWrite(s, bytes, 2, &n), kResultOk);
    ASSERT_EQ(bridgeMemStreamSeek(s, at, kSeekSet, nullptr), kResultOk);
    EXPECT_EQ(bridgeMemStreamWrite(s, bytes, 8, &n), kOutOfMemory) << at;
    EXPECT_EQ(s->pos, at);
    EXPECT_EQ(s->size, 2);
    // Still the capacity from the first 2-byte write, so the failed write did not grow the buffer.
    EXPECT_EQ(s->capacity, 64);
    bridgeMemStreamRelease(s);
  }
}

TEST(MemoryStream, ArgumentChecks) {
  BridgeMemoryStream* s = bridgeMemStreamNew(0);
  int32_t n = -1;
  EXPECT_EQ(bridgeMemStreamRead(nullptr, nullptr, 0, &n), kInvalidArgument);
  EXPECT_EQ(bridgeMemStreamRead(s, nullptr, 1, &n), kInvalidArgument);
  EXPECT_EQ(bridgeMemStreamWrite(s, nullptr, -1, &n), kInvalidArgument);
  // A null buffer is accepted when no bytes are requested, and the count is still set, replacing
  // -1 with 0.
  EXPECT_EQ(bridgeMemStreamWrite(s, nullptr, 0, &n), kResultOk);
  EXPECT_EQ(n, 0);
  int64_t p = 0;
  // The stream was created with seekable 0, so even a seek to the current position is refused.
  EXPECT_EQ(bridgeMemStreamSeek(s, 0, kSeekSet, &p), kNotImplemented);
  EXPECT_EQ(bridgeMemStreamTell(s, &p), kNotImplemented);
  bridgeMemStreamRelease(s);

  BridgeMemoryStream* t = bridgeMemStreamNew(1);
  EXPECT_EQ(bridgeMemStreamSeek(t, -1, kSeekSet, &p), kInvalidArgument);
  EXPECT_EQ(bridgeMemStreamSeek(t, -1, kSeekCur, &p), kInvalidArgument);
  // Mode 3 is none of the three seek modes.
  EXPECT_EQ(bridgeMemStreamSeek(t, 5, 3, &p), kInvalidArgument);
  EXPECT_EQ(bridgeMemStreamSeek(t, 1, kSeekSet, &p), kResultOk);
  // The position is 1 here, so adding the largest 64-bit value overflows.
  EXPECT_EQ(bridgeMemStreamSeek(t, std::numeric_limits<int64_t>::max(), kSeekCur, &p), kInvalidArgument);
  EXPECT_EQ(bridgeMemStreamTell(t, nullptr), kInvalidArgument);
  bridgeMemStreamRelease(t);
}

TEST(MemoryStream, QueryInterfaceCountsReferences) {
  BridgeMemoryStream* s = bridgeMemStreamNew(1);
  void* obj = nullptr;
  EXPECT_EQ(bridgeMemStreamQueryInterface(s, kIID_IBStream.data(), &obj), kResultOk);
  EXPECT_EQ(obj, s);
  EXPECT_EQ(s->refCount, 2u);
  // A refused query clears obj and adds no reference, so the count stays at 2 and the two releases
  // below bring it to 1 and then 0.
  EXPECT_EQ(bridgeMemStreamQueryInterface(s, kIID_IComponent.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(bridgeMemStreamRelease(s), 1u);
  EXPECT_EQ(bridgeMemStreamRelease(s), 0u);
}

}  // namespace
}  // namespace vst3
