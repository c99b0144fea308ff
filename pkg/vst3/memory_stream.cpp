/*
 * Implements a reference-counted stream in memory whose methods are reached through a static
 * table, as a host would call them. Reads and writes share one position; writes grow the buffer by
 * doubling, and size marks the end of the readable data. Bytes between size and capacity are kept
 * zero, so a gap left by seeking past the end reads as zeros. The final release frees both the
 * buffer and the object.
 */
#include "pkg/vst3/memory_stream.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace vst3 {

namespace {

// Entries are matched by position, so their order must follow the declaration of IBStreamVtbl.
constexpr IBStreamVtbl bridgeMemStreamVtbl = {
    bridgeMemStreamQueryInterface, bridgeMemStreamAddRef, bridgeMemStreamRelease, bridgeMemStreamRead,
    bridgeMemStreamWrite,          bridgeMemStreamSeek,   bridgeMemStreamTell,
};

// Doubling stops once the capacity exceeds this, which keeps cap *= 2 far from overflow and ends
// the loop for unreachable positions.
constexpr int64_t kMaxCapacityBeforeDoubling = int64_t{1} << 40;

BridgeMemoryStream* Self(void* self) { return static_cast<BridgeMemoryStream*>(self); }

}  // namespace

BridgeMemoryStream* bridgeMemStreamNew(int seekable) {
  // Zeroed memory already gives a null buffer and zero size, capacity and position; only the other
  // fields need setting.
  auto* s = static_cast<BridgeMemoryStream*>(std::calloc(1, sizeof(BridgeMemoryStream)));
  if (s == nullptr) return nullptr;
  s->lpVtbl = &bridgeMemStreamVtbl;
  s->refCount = 1;
  s->seekable = seekable;
  return s;
}

tresult bridgeMemStreamQueryInterface(void* self, const char* iid, void** obj) {
  if (self == nullptr || obj == nullptr) return kInvalidArgument;
  if (IidEquals(iid, kIID_IBStream) || IidEquals(iid, kIID_FUnknown)) {
    // The pointer handed out carries its own reference, which the caller must release.
    Self(self)->refCount++;
    *obj = self;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t bridgeMemStreamAddRef(void* self) {
  if (self == nullptr) return 0;
  return ++Self(self)->refCount;
}

uint32_t bridgeMemStreamRelease(void* self) {
  if (self == nullptr) return 0;
  BridgeMemoryStream* s = Self(self);
  if (s->refCount == 0) return 0;
  const uint32_t n = --s->refCount;
  if (n == 0) {
    std::free(s->data);
    std::free(s);
  }
  return n;
}

tresult bridgeMemStreamRead(void* self, void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (self == nullptr || numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  BridgeMemoryStream* s = Self(self);
  int64_t avail = s->size - s->pos;
  // After a seek past the end the difference is negative; it counts as nothing to read.
  if (avail < 0) avail = 0;
  // With size 10 and position 8, a request for 4 yields 2 bytes. At the end it yields 0 with
  // kResultOk, so callers detect the end by the count.
  const int64_t n = numBytes < avail ? numBytes : avail;
  if (n > 0) std::memcpy(buffer, s->data + s->pos, static_cast<size_t>(n));
  s->pos += n;
  if (numBytesRead != nullptr) *numBytesRead = static_cast<int32_t>(n);
  return kResultOk;
}

tresult bridgeMemStreamWrite(void* self, void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  if (self == nullptr || numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  BridgeMemoryStream* s = Self(self);
  if (numBytes == 0) {
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    return kResultOk;
  }
  int64_t end = 0;
  // A position so far past the end that pos + n leaves 64 bits cannot be
  // reached by any buffer.
  if (__builtin_add_overflow(s->pos, numBytes, &end)) return kOutOfMemory;
  if (end > s->capacity) {
    // Starts at 64 and doubles until the write fits: an end of 108 gives 64, then 128.
    int64_t cap = s->capacity == 0 ? 64 : s->capacity;
    while (cap < end) {
      if (cap > kMaxCapacityBeforeDoubling) return kOutOfMemory;
      cap *= 2;
    }
    auto* grown = static_cast<uint8_t*>(std::realloc(s->data, static_cast<size_t>(cap)));
    // A failed realloc leaves the old block valid, and s->data still points to it, so the stream
    // is unchanged.
    if (grown == nullptr) return kOutOfMemory;
    // Clears from the old size onward, which keeps the zero-gap rule for the new space.
    std::memset(grown + s->size, 0, static_cast<size_t>(cap - s->size));
    s->data = grown;
    s->capacity = cap;
  }
  std::memcpy(s->data + s->pos, buffer, static_cast<size_t>(numBytes));
  s->pos = end;
  // Overwriting earlier data must not shrink the stream, so size only moves up.
  if (s->pos > s->size) s->size = s->pos;
  if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult bridgeMemStreamSeek(void* self, int64_t pos, int32_t mode, int64_t* result) {
  if (self == nullptr) return kInvalidArgument;
  BridgeMemoryStream* s = Self(self);
  // A non-seekable stream refuses Seek and Tell alike, so its position moves only through reads
  // and writes.
  if (!s->seekable) return kNotImplemented;
  int64_t next = 0;
  switch (mode) {
    case kSeekSet:
      if (pos < 0) return kInvalidArgument;
      next = pos;
      break;
    case kSeekCur:
    case kSeekEnd: {
      const int64_t base = mode == kSeekCur ? s->pos : s->size;
      // Rejects both a sum outside 64 bits and a target before the start. The position is assigned
      // only after the switch, so a refused seek leaves it alone.
      if (__builtin_add_overflow(base, pos, &next) || next < 0) return kInvalidArgument;
      break;
    }
    default:
      return kInvalidArgument;
  }
  s->pos = next;
  if (result != nullptr) *result = next;
  return kResultOk;
}

tresult bridgeMemStreamTell(void* self, int64_t* pos) {
  if (self == nullptr || pos == nullptr) return kInvalidArgument;
  BridgeMemoryStream* s = Self(self);
  if (!s->seekable) return kNotImplemented;
  *pos = s->pos;
  return kResultOk;
}

}  // namespace vst3
