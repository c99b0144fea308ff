// The class ID a host expects for a plug-in ID, computed independently of the
// module: MD5 of the ID, marked as a version-4 UUID of the RFC 4122 variant.
#pragma once

#include <md5.h>

#include <cstdint>
#include <string>

#include "pkg/vst3/abi.h"

namespace tests {

inline vst3::Tuid classID(const std::string& id) {
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, reinterpret_cast<const uint8_t*>(id.data()), id.size());
  vst3::Tuid t{};
  MD5Final(t.bytes, &ctx);
  t.bytes[6] = static_cast<uint8_t>((t.bytes[6] & 0x0F) | 0x40);
  t.bytes[8] = static_cast<uint8_t>((t.bytes[8] & 0x3F) | 0x80);
  return t;
}

}  // namespace tests
