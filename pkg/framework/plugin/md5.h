// MD5 digest (libmd); used for class identities only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace framework::plugin {

std::array<uint8_t, 16> MD5(std::span<const uint8_t> data);

}  // namespace framework::plugin
