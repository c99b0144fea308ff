/*
 * Wraps host stream calls so that results come back as a count, position or byte vector together
 * with an error. Read, Write, Seek and Tell each make one host call and turn a failing result into
 * a StreamError. ReadAll builds on them: it measures the stream by seeking to its end and back,
 * then fills a buffer of that size. When the stream cannot be measured that way, it falls back to
 * ReadAllChunked. The sentinel errors defined here are tied to the numeric codes through Sentinel.
 */
#include "pkg/vst3/stream.h"

#include <algorithm>
#include <limits>
#include <new>

#include "pkg/text/text.h"
#include "pkg/vst3/host.h"

namespace vst3 {

// The header's extern declarations give these constants external linkage; a const at namespace
// scope would otherwise be private to this file.
const errs::Error ErrNotImplemented = errs::New("not implemented");
const errs::Error ErrInvalidArgument = errs::New("invalid argument");
const errs::Error ErrNilStream = errs::New("nil stream");
const errs::Error ErrShortRead = errs::New("short read");
const errs::Error ErrInvalidLength = errs::New("invalid length");
const errs::Error ErrStreamFailure = errs::New("stream failure");
const errs::Error ErrShortWrite = errs::New("short write");

namespace {

constexpr int32_t kReadChunkSize = 4096;

// Returns the shared object rather than a copy, or null for an unknown code. A new code needs a
// case here and a wider loop in ErrorCode.
const errs::Error* Sentinel(int32_t code) {
  switch (code) {
    case -1: return &ErrNotImplemented;
    case -2: return &ErrInvalidArgument;
    case -3: return &ErrNilStream;
    case -4: return &ErrShortRead;
    case -5: return &ErrInvalidLength;
    case -6: return &ErrStreamFailure;
    case -7: return &ErrShortWrite;
    default: return nullptr;
  }
}

// Host counts are signed 32-bit, so a buffer of 3,000,000,000 bytes is requested as 2,147,483,647.
int32_t Clamp31(size_t n) {
  return static_cast<int32_t>(std::min<size_t>(n, std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string_view ErrorText(int32_t code) {
  const errs::Error* e = Sentinel(code);
  return e != nullptr ? std::string_view(e->Message()) : std::string_view("unknown error");
}

errs::Error AsError(Error code) {
  const errs::Error* e = Sentinel(static_cast<int32_t>(code));
  return e != nullptr ? *e : errs::New("unknown error");
}

int32_t ErrorCode(const errs::Error& e) {
  if (!e) return 0;
  // Each code in this range has a sentinel, so the dereference below never meets null. The first
  // match wins if an error wraps several.
  for (int32_t code = -1; code >= -7; --code) {
    if (e.Is(*Sentinel(code))) return code;
  }
  return 0;
}

errs::Error StreamError(std::string_view op, tresult code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Unsigned, so that the shifts below bring in zeros for negative codes as well.
  const uint32_t u = static_cast<uint32_t>(code);
  std::string hex(8, '0');
  // Fills from the right, one hex digit per 4 bits: 0x1A puts A in hex[7] and 1 in hex[6], giving
  // 0000001A.
  for (int i = 0; i < 8; ++i) hex[7 - i] = kHex[(u >> (4 * i)) & 0xF];
  return errs::Wrap(text::Cat("vst3: stream ", op, " failed with tresult 0x", hex), ErrStreamFailure);
}

StreamCount StreamWrapper::Read(std::span<uint8_t> buf) {
  if (stream_ == nullptr) return {0, ErrNilStream};
  if (buf.empty()) return {0, {}};
  const int32_t want = Clamp31(buf.size());
  int32_t got = 0;
  const tresult r = stream_read(stream_, buf.data(), want, &got);
  if (r != kResultOk) return {0, StreamError("read", r)};
  // A host that claims more than it was asked for cannot have written it
  // into our buffer.
  if (got < 0 || got > want) return {0, ErrInvalidLength};
  return {got, {}};
}

StreamCount StreamWrapper::Write(std::span<const uint8_t> buf) {
  if (stream_ == nullptr) return {0, ErrNilStream};
  if (buf.empty()) return {0, {}};
  const int32_t want = Clamp31(buf.size());
  int32_t wrote = 0;
  // The host method takes a non-const buffer even for writing, hence the cast.
  const tresult r = stream_write(stream_, const_cast<uint8_t*>(buf.data()), want, &wrote);
  if (r != kResultOk) return {0, StreamError("write", r)};
  if (wrote != want) return {wrote, ErrShortWrite};
  return {wrote, {}};
}

StreamPosition StreamWrapper::Seek(int64_t pos, int32_t mode) {
  if (stream_ == nullptr) return {0, ErrNilStream};
  int64_t out = 0;
  const tresult r = stream_seek(stream_, pos, mode, &out);
  if (r != kResultOk) return {0, StreamError("seek", r)};
  return {out, {}};
}

StreamPosition StreamWrapper::Tell() {
  if (stream_ == nullptr) return {0, ErrNilStream};
  int64_t out = 0;
  const tresult r = stream_tell(stream_, &out);
  if (r != kResultOk) return {0, StreamError("tell", r)};
  return {out, {}};
}

errs::Result<std::vector<uint8_t>> StreamWrapper::ReadAll() {
  if (stream_ == nullptr) return errs::Fail(ErrNilStream);
  const StreamPosition start = Tell();
  // A stream that refuses Tell, such as a non-seekable memory stream, is read in chunks instead.
  if (start.err) return ReadAllChunked();
  const StreamPosition end = Seek(0, SeekEnd);
  if (end.err) return ReadAllChunked();
  const int64_t size = end.pos - start.pos;
  // Nothing lies ahead when the position is at or past the end: start 10 and end 4 give -6. The
  // position is still restored before the empty result is returned.
  if (size <= 0) {
    const StreamPosition back = Seek(start.pos, SeekSet);
    if (back.err) return errs::Fail(back.err);
    return std::vector<uint8_t>{};
  }
  // Checked before allocating, so a huge size reported by the host cannot trigger a huge
  // allocation.
  if (size > MaxStreamSize) return errs::Fail(ErrInvalidLength);
  if (Seek(start.pos, SeekSet).err) return ReadAllChunked();
  std::vector<uint8_t> data;
  try {
    data.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return errs::Fail(errs::Detail(ErrInvalidLength, "out of memory"));
  }
  size_t filled = 0;
  // The host may deliver less than asked, so reading goes on behind what has arrived: 1000 bytes
  // may come as 600 and then 400.
  while (filled < data.size()) {
    const StreamCount c = Read(std::span<uint8_t>(data).subspan(filled));
    if (c.err) return errs::Fail(c.err);
    if (c.n == 0) break;
    filled += static_cast<size_t>(c.n);
  }
  // If the stream ended before the measured size, this cuts off the unfilled zero bytes.
  data.resize(filled);
  return data;
}

// For streams that cannot tell their size. A short read is not the end: only
// a read of 0 bytes (or an error) is.
errs::Result<std::vector<uint8_t>> StreamWrapper::ReadAllChunked() {
  std::vector<uint8_t> data;
  uint8_t chunk[kReadChunkSize];
  for (;;) {
    const StreamCount c = Read(chunk);
    if (c.err) return errs::Fail(c.err);
    if (c.n == 0) break;
    // Tested before appending, in 64 bits, so the collected data never exceeds the limit; exactly
    // MaxStreamSize bytes are still accepted.
    if (static_cast<int64_t>(data.size()) + c.n > MaxStreamSize) return errs::Fail(ErrInvalidLength);
    try {
      data.insert(data.end(), chunk, chunk + c.n);
    } catch (const std::bad_alloc&) {
      return errs::Fail(errs::Detail(ErrInvalidLength, "out of memory"));
    }
  }
  return data;
}

}  // namespace vst3
