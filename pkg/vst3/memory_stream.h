// An IBStream over a growable byte buffer (malloc-based, not thread-safe).
#pragma once

#include <cstdint>

#include "pkg/vst3/abi.h"

namespace vst3 {

struct BridgeMemoryStream {
  const IBStreamVtbl* lpVtbl;
  uint8_t* data;
  int64_t size;  // highest position written so far
  int64_t capacity;
  int64_t pos;
  uint32_t refCount;
  int seekable;
};
static_assert(offsetof(BridgeMemoryStream, lpVtbl) == 0);

// A new stream with one reference, or null when out of memory.
BridgeMemoryStream* bridgeMemStreamNew(int seekable);

tresult bridgeMemStreamQueryInterface(void* self, const char* iid, void** obj);
uint32_t bridgeMemStreamAddRef(void* self);
uint32_t bridgeMemStreamRelease(void* self);
tresult bridgeMemStreamRead(void* self, void* buffer, int32_t numBytes, int32_t* numBytesRead);
tresult bridgeMemStreamWrite(void* self, void* buffer, int32_t numBytes, int32_t* numBytesWritten);
tresult bridgeMemStreamSeek(void* self, int64_t pos, int32_t mode, int64_t* result);
tresult bridgeMemStreamTell(void* self, int64_t* pos);

inline IBStream* AsIBStream(BridgeMemoryStream* s) { return reinterpret_cast<IBStream*>(s); }

}  // namespace vst3
