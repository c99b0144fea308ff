/*
 * Computes the digest in one pass through libmd: initialise, feed all bytes, then finalise into
 * the result.
 */
#include "pkg/framework/plugin/md5.h"

#include <md5.h>

namespace framework::plugin {

std::array<uint8_t, 16> MD5(std::span<const uint8_t> data) {
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, data.data(), data.size());
  std::array<uint8_t, 16> out{};
  MD5Final(out.data(), &ctx);
  return out;
}

}  // namespace framework::plugin
