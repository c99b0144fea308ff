// The failure of an index outside a container's logical size: a programming
// error of the caller, not a drawing failure.
#pragma once

#include <stdexcept>

namespace vg::array {

class OutOfBoundsError : public std::out_of_range {
 public:
  // "index <index> out of bounds [0, <size>)"
  OutOfBoundsError(long long index, long long size);
};

[[noreturn]] void ThrowOutOfBounds(long long index, long long size);

}  // namespace vg::array
