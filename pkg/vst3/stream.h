// Internal error codes and the reader/writer over a host IBStream used by the
// state calls.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/vst3/abi.h"

namespace vst3 {

inline constexpr tresult ResultOk = kResultOk;
inline constexpr tresult ResultOK = kResultOk;
inline constexpr tresult ResultTrue = kResultTrue;
inline constexpr tresult ResultFalse = kResultFalse;

// Internal error codes -1..-7; never handed to the host.
enum class Error : int32_t {
  NotImplemented = -1,
  InvalidArgument = -2,
  NilStream = -3,
  ShortRead = -4,
  InvalidLength = -5,
  StreamFailure = -6,
  ShortWrite = -7,
};

extern const errs::Error ErrNotImplemented;   // "not implemented"
extern const errs::Error ErrInvalidArgument;  // "invalid argument"
extern const errs::Error ErrNilStream;        // "nil stream"
extern const errs::Error ErrShortRead;        // "short read"
extern const errs::Error ErrInvalidLength;    // "invalid length"
extern const errs::Error ErrStreamFailure;    // "stream failure"
extern const errs::Error ErrShortWrite;       // "short write"

// The text of a code; "unknown error" for any other value.
std::string_view ErrorText(int32_t code);
// The sentinel of a code; an unknown code gives a fresh "unknown error".
errs::Error AsError(Error code);
// The code `e` is or wraps, or 0 when it is none of them.
int32_t ErrorCode(const errs::Error& e);

// A host stream call that answered something other than kResultOk:
// "vst3: stream <op> failed with tresult 0x%08X"; it wraps ErrStreamFailure.
errs::Error StreamError(std::string_view op, tresult code);

inline constexpr int64_t MaxStreamSize = 268435456;  // 256 MiB
inline constexpr int32_t SeekSet = kSeekSet;
inline constexpr int32_t SeekCur = kSeekCur;
inline constexpr int32_t SeekEnd = kSeekEnd;

struct StreamCount {
  int32_t n = 0;
  errs::Error err;
};

struct StreamPosition {
  int64_t pos = 0;
  errs::Error err;
};

// Reads and writes a host stream it does not own (no reference is taken).
// One wrapper lives for one host call on one thread.
class StreamWrapper {
 public:
  explicit StreamWrapper(IBStream* stream) : stream_(stream) {}

  // One host read of up to min(size, 2^31-1) bytes. A count below the request
  // is no error; a negative count, or one above the request, is an invalid
  // length and nothing is taken.
  StreamCount Read(std::span<uint8_t> buf);
  // One host write; a count other than the request is ErrShortWrite.
  StreamCount Write(std::span<const uint8_t> buf);
  StreamPosition Seek(int64_t pos, int32_t mode);
  StreamPosition Tell();
  // Everything from the current position to the end, at most MaxStreamSize.
  errs::Result<std::vector<uint8_t>> ReadAll();

 private:
  errs::Result<std::vector<uint8_t>> ReadAllChunked();
  IBStream* stream_;
};

inline StreamWrapper NewStreamWrapper(IBStream* stream) { return StreamWrapper(stream); }

}  // namespace vst3
