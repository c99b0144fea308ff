// Bounds checks of the driver package: an index outside a span is a fatal
// error raised before the access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fft::driver::detail {

// Fatal: "spectrel: <what> index <index> out of range (length <length>)".
[[noreturn]] void indexError(std::string_view what, __int128 index, size_t length);

// Indices and counts are exact: a caller's product of sizes is formed in 128
// bits (or checked for overflow) before it is compared, so it cannot wrap
// into range.

// Fatal unless index lies in [0, length).
inline void checkIndex(std::string_view what, __int128 index, size_t length) {
  if (index < 0 || index >= static_cast<__int128>(length)) indexError(what, index, length);
}

// Fatal unless indices 0, stride, ..., (count-1) stride all lie in [0, length).
inline void checkStrided(std::string_view what, int64_t count, int64_t stride, size_t length) {
  if (count <= 0) return;
  const __int128 last = static_cast<__int128>(count - 1) * stride;
  if (length == 0) indexError(what, 0, length);
  if (last < 0 || last >= static_cast<__int128>(length)) indexError(what, last, length);
}

// Fatal unless the first `count` elements lie within the span: count <= length.
inline void checkLength(std::string_view what, __int128 count, size_t length) {
  if (count > 0 && count > static_cast<__int128>(length)) indexError(what, count - 1, length);
}

// Fatal unless offset <= length (a subspan from there on exists).
inline void checkOffset(std::string_view what, __int128 offset, size_t length) {
  if (offset < 0 || offset > static_cast<__int128>(length)) indexError(what, offset, length);
}

// radix * span, the elements a stage's columns reach, exactly; 0 when either
// is not positive.
inline __int128 columnsReach(int64_t radix, int64_t span) {
  return radix > 0 && span > 0 ? static_cast<__int128>(radix) * span : 0;
}

}  // namespace fft::driver::detail
