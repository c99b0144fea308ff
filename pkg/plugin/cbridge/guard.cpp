/*
 * Turns the exception being handled into a stderr message with a stack trace, and lets no failure
 * of its own escape to the caller.
 */
#include "pkg/plugin/cbridge/guard.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "pkg/text/text.h"

namespace plugin::cbridge {

namespace {

std::string stackTrace() {
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::string out;
  char** names = backtrace_symbols(frames, n);
  if (names == nullptr) return out;
  for (int i = 0; i < n; ++i) {
    if (i > 0) out.push_back('\n');
    out.append(names[i]);
  }
  // backtrace_symbols returns one allocated block that also holds the strings, so a single free
  // covers them all.
  free(names);
  return out;
}

}  // namespace

// The message is assembled first and written in one call, so output from other threads does not
// split it.
void logPanic(std::string_view operation, std::string_view value) {
  const std::string line = text::Cat("zelmor: panic in ", operation, ": ", value, "\n", stackTrace(), "\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Must be called from inside a catch block: the bare throw rethrows the current exception to learn
// its type, and without one it would terminate the process.
void logCurrentPanic(std::string_view operation) noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      logPanic(operation, e.what());
    } catch (...) {
      logPanic(operation, "unknown failure");
    }
  } catch (...) {
    // Out of memory while formatting: the line is lost, the host survives.
  }
}

}  // namespace plugin::cbridge
