// The failure guard of the bridge functions: an exception that reaches the
// C boundary stops there, is printed with a stack trace, and the function
// returns its neutral value.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

namespace plugin::cbridge {

// Writes "zelmor: panic in <operation>: <value>\n<stack trace>\n" to stderr.
void logPanic(std::string_view operation, std::string_view value);

// The text of the exception being handled ("unknown failure" for non-standard ones).
void logCurrentPanic(std::string_view operation) noexcept;

// Runs fn; a caught failure is logged under `operation` and gives `fallback`.
template <typename R, typename F>
R recoverPanic(std::string_view operation, R fallback, F&& fn) noexcept {
  try {
    return std::forward<F>(fn)();
  } catch (...) {
    logCurrentPanic(operation);
  }
  return fallback;
}

// The same for functions without a result.
template <typename F>
void recoverPanicVoid(std::string_view operation, F&& fn) noexcept {
  try {
    std::forward<F>(fn)();
  } catch (...) {
    logCurrentPanic(operation);
  }
}

// For functions that return a result code: a caught failure gives kResultFalse (1).
template <typename F>
int32_t recoverPanicResult(std::string_view operation, F&& fn) noexcept {
  return recoverPanic<int32_t>(operation, 1, std::forward<F>(fn));
}

}  // namespace plugin::cbridge
