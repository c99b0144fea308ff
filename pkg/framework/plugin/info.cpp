/*
 * Derives a stable class ID from the plug-in's ID string by hashing it and overwriting the version
 * and variant bits.
 */
#include "pkg/framework/plugin/info.h"

#include <span>

#include "pkg/framework/plugin/md5.h"

namespace framework::plugin {

errs::Error Info::ValidateUID() const {
  static const errs::Error kEmptyID = errs::New("plugin ID cannot be empty");
  if (ID.empty()) return kEmptyID;
  return {};
}

framework::plugin::UID Info::UID() const { return generateDeterministicUID(ID); }

framework::plugin::UID generateDeterministicUID(std::string_view id) {
  framework::plugin::UID uid =
      MD5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(id.data()), id.size()));
  // Only the top bits are replaced: 0xb2 becomes 0x42 here, and 0xe9 becomes 0xa9 below.
  uid[6] = static_cast<uint8_t>((uid[6] & 0x0F) | 0x40);
  uid[8] = static_cast<uint8_t>((uid[8] & 0x3F) | 0x80);
  return uid;
}

}  // namespace framework::plugin
