// A plug-in class's description and its class identity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pkg/errs/errors.h"

namespace framework::plugin {

using UID = std::array<uint8_t, 16>;

struct Info {
  std::string ID;  // must not be empty; the class ID derives from it
  std::string Name;
  std::string Version;
  std::string Vendor;
  std::string Category;

  // "plugin ID cannot be empty" when ID is empty.
  errs::Error ValidateUID() const;
  // The 16-byte class ID: the MD5 digest of ID marked as a version-4 UUID of
  // the RFC 4122 variant. The same ID always yields the same class ID.
  framework::plugin::UID UID() const;
};

framework::plugin::UID generateDeterministicUID(std::string_view id);

}  // namespace framework::plugin
