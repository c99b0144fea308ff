// Bounds checks of the driver package: an index outside a span is a fatal
// error raised before the access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fft::driver::detail {

// Fatal: "spectrel: <what> index <index> out of range (length <length>)".
[[noreturn]] void indexError(std::string_view what, __int128 index, size_t length);

// Fatal unless index lies in [0, length).
inline void checkIndex(std::string_view what, int64_t index, size_t length) {
  if (index < 0 || static_cast<uint64_t>(index) >= length) indexError(what, index, length);
}

// Fatal unless indices 0, stride, ..., (count-1) stride all lie in [0, length).
inline void checkStrided(std::string_view what, int64_t count, int64_t stride, size_t length) {
  if (count <= 0) return;
  const __int128 last = static_cast<__int128>(count - 1) * stride;
  if (length == 0) indexError(what, 0, length);
  if (last < 0 || last >= static_cast<__int128>(length)) indexError(what, last, length);
}

// Fatal unless the first `count` elements lie within the span: count <= length.
inline void checkLength(std::string_view what, int64_t count, size_t length) {
  if (count > 0 && static_cast<uint64_t>(count) > length) indexError(what, count - 1, length);
}

// Fatal unless offset <= length (a subspan from there on exists).
inline void checkOffset(std::string_view what, int64_t offset, size_t length) {
  if (offset < 0 || static_cast<uint64_t>(offset) > length) indexError(what, offset, length);
}

}  // namespace fft::driver::detail
