/*
 * Formats the index and size into the exception's message and throws it from a single non-template
 * function.
 */
#include "renderer/internal/array/out_of_bounds.h"

#include "pkg/text/text.h"

namespace vg::array {

OutOfBoundsError::OutOfBoundsError(long long index, long long size)
    : std::out_of_range(text::Cat("index ", index, " out of bounds [0, ", size, ")")) {}

void ThrowOutOfBounds(long long index, long long size) { throw OutOfBoundsError(index, size); }

}  // namespace vg::array
