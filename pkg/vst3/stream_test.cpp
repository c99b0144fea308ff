/*
 * Checks how StreamWrapper turns a host's IBStream into counted reads and writes, whole-stream
 * reads and error values. A typical test sets switches on a MemoryStream, wraps it, runs one
 * operation, then compares the result with the stream's bytes or its call counters. ReadAll is
 * driven down two paths: with a working tell the size is known before reading, and with a failing
 * tell the data arrives in chunks until a read gives nothing.
 */
#include "pkg/vst3/stream.h"

#include <gtest/gtest.h>

#include <numeric>

#include "pkg/vst3/vst3test/host_objects.h"

namespace vst3 {
namespace {

using vst3test::MemoryStream;

// Byte i holds i modulo 256, since uint8_t wraps, so a lost or repeated run of bytes shows up in a
// comparison unless its length is a multiple of 256.
std::vector<uint8_t> Iota(size_t n) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), uint8_t{0});
  return v;
}

TEST(Vst3ErrorCodes, TextsAndCodes) {
  // The codes 0, -8 and 5 lie just outside or away from the known range -7 to -1 and share one
  // fallback text.
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {{-1, "not implemented"}, {-2, "invalid argument"}, {-3, "nil stream"}, {-4, "short read"},
               {-5, "invalid length"},  {-6, "stream failure"},   {-7, "short write"}, {0, "unknown error"},
               {-8, "unknown error"},   {5, "unknown error"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorText(c.code), c.text) << c.code;
  }
  EXPECT_EQ(ErrorCode(AsError(Error::ShortWrite)), -7);
  // The code must survive a prefix, so callers can add context without losing it; an unrelated
  // error maps to 0.
  EXPECT_EQ(ErrorCode(errs::Prefix("ctx", ErrNilStream)), -3);
  EXPECT_EQ(ErrorCode(errs::New("other")), 0);
}

TEST(StreamError, TextAndUnwrapping) {
  errs::Error e = StreamError("read", kResultFalse);
  EXPECT_EQ(e.Message(), "vst3: stream read failed with tresult 0x00000001");
  EXPECT_TRUE(e.Is(ErrStreamFailure));
  // The code is printed as its 32-bit pattern, so -1 reads as eight F digits.
  EXPECT_EQ(StreamError("tell", -1).Message(), "vst3: stream tell failed with tresult 0xFFFFFFFF");
}

TEST(StreamWrapper, NilStream) {
  StreamWrapper w(nullptr);
  uint8_t b[4];
  EXPECT_TRUE(w.Read(b).err.Is(ErrNilStream));
  EXPECT_TRUE(w.Write(b).err.Is(ErrNilStream));
  EXPECT_TRUE(w.Seek(0, SeekSet).err.Is(ErrNilStream));
  EXPECT_TRUE(w.Tell().err.Is(ErrNilStream));
  EXPECT_TRUE(w.ReadAll().error().Is(ErrNilStream));
}

TEST(StreamWrapper, ReadAllFromCurrentPosition) {
  MemoryStream s;
  s.data = Iota(110);
  // Reading starts where the stream stands: 100 of the 110 bytes are expected, and a rewind to 0
  // would give ten too many.
  s.pos = 10;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, std::vector<uint8_t>(s.data.begin() + 10, s.data.end()));
}

TEST(StreamWrapper, ReadAllEmptyStream) {
  MemoryStream s;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->empty());
}

TEST(StreamWrapper, ReadAllSizedToleratesShortReads) {
  MemoryStream s;
  s.data = Iota(250);
  // At 7 bytes a call, 250 bytes take 35 full reads and one of 5, so a single read cannot satisfy
  // the known size.
  s.maxRead = 7;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, s.data);
}

TEST(StreamWrapper, ChunkedReadWhenTellFails) {
  MemoryStream s;
  // Two chunks fit exactly, so no partial chunk hints at the end.
  s.data = std::vector<uint8_t>(8192, 0xAB);
  s.tellFails = true;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), 8192u);
  EXPECT_EQ(s.reads, 3);  // 4096, 4096, then 0
}

// A short read is not the end of a stream that cannot tell its size.
TEST(StreamWrapper, ChunkedReadContinuesAfterShortRead) {
  MemoryStream s;
  s.data = Iota(10000);
  s.tellFails = true;
  // Stopping at the first count below the chunk size would return 1000 of the 10000 bytes.
  s.maxRead = 1000;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, s.data);
}

// A host that reports more bytes than asked for never makes us take bytes
// beyond the buffer: the read is refused as an invalid length.
TEST(StreamWrapper, OverReportedCountIsInvalidLength) {
  for (bool tellFails : {false, true}) {
    MemoryStream s;
    s.data = Iota(100);
    // With tell failing, the first read delivers 100 bytes and reports 105; at the end of the data
    // the stream still reports 5, so a zero count never comes.
    s.overReport = 5;
    s.tellFails = tellFails;
    StreamWrapper w(s.stream());
    auto got = w.ReadAll();
    ASSERT_FALSE(got.has_value()) << tellFails;
    EXPECT_TRUE(got.error().Is(ErrInvalidLength));
  }
  MemoryStream s;
  s.data = Iota(10);
  s.overReport = 1;
  uint8_t b[4];
  // Four bytes are delivered but five reported, more than b can hold, so the count is dropped to
  // 0.
  StreamCount c = StreamWrapper(s.stream()).Read(b);
  EXPECT_EQ(c.n, 0);
  EXPECT_TRUE(c.err.Is(ErrInvalidLength));
}

TEST(StreamWrapper, NegativeCountIsInvalidLength) {
  MemoryStream s;
  s.data = Iota(10);
  // Four delivered bytes minus 100 are reported as -96.
  s.overReport = -100;
  uint8_t b[4];
  EXPECT_TRUE(StreamWrapper(s.stream()).Read(b).err.Is(ErrInvalidLength));
}

TEST(StreamWrapper, SeekableStreamOverCapIsInvalidLength) {
  MemoryStream s;
  // A claimed size needs no memory, and zero reads show that the size is refused before data is
  // fetched.
  s.virtualSize = MaxStreamSize + 1;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(got.error().Is(ErrInvalidLength));
  EXPECT_EQ(s.reads, 0);
}

TEST(StreamWrapper, UnseekableStreamFailsOncePastCap) {
  MemoryStream s;
  s.virtualSize = MaxStreamSize + 10;
  s.tellFails = true;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(got.error().Is(ErrInvalidLength));
  // MaxStreamSize / 4096 full chunks stay within the cap, and the next read crosses it.
  EXPECT_EQ(s.reads, MaxStreamSize / 4096 + 1);
}

TEST(StreamWrapper, ReadFailureIsStreamError) {
  MemoryStream s;
  s.data = Iota(10);
  s.readResult = kResultFalse;
  auto got = StreamWrapper(s.stream()).ReadAll();
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(), "vst3: stream read failed with tresult 0x00000001");
  EXPECT_TRUE(got.error().Is(ErrStreamFailure));
}

TEST(StreamWrapper, WriteShortAndFailing) {
  std::vector<uint8_t> payload(100, 1);
  MemoryStream s;
  s.writeLimit = 60;
  StreamCount c = StreamWrapper(s.stream()).Write(payload);
  // The accepted count comes back together with the error, and the single write shows that the
  // remaining 40 bytes are not retried.
  EXPECT_EQ(c.n, 60);
  EXPECT_TRUE(c.err.Is(ErrShortWrite));
  EXPECT_EQ(s.writes, 1);

  MemoryStream f;
  f.writeResult = kInvalidArgument;
  c = StreamWrapper(f.stream()).Write(payload);
  EXPECT_EQ(c.n, 0);
  EXPECT_EQ(c.err.Message(), "vst3: stream write failed with tresult 0x00000002");

  MemoryStream ok;
  // An empty payload succeeds without calling the host.
  c = StreamWrapper(ok.stream()).Write({});
  EXPECT_EQ(c.n, 0);
  EXPECT_FALSE(c.err);
  EXPECT_EQ(ok.writes, 0);
}

}  // namespace
}  // namespace vst3
