// How the vector-math operations fail: a caller's contract violation is fatal
// and thrown; only the module's boundary catches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

namespace vectormath::registry {

inline constexpr const char* kLengthMismatch = "vecmath: slice length mismatch";
inline constexpr const char* kDitherPosition = "vecmath: dither position out of range";

class FatalError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void Fatal(const char* message);

// Fails with kLengthMismatch unless every length equals the first.
inline void RequireEqualLengths(std::initializer_list<size_t> lengths) {
  const size_t first = *lengths.begin();
  for (size_t n : lengths) {
    if (n != first) Fatal(kLengthMismatch);
  }
}

// Fails with kDitherPosition unless 0 <= pos < 64.
inline void RequireDitherPosition(int64_t pos) {
  if (static_cast<uint64_t>(pos) >= 64) Fatal(kDitherPosition);
}

}  // namespace vectormath::registry
