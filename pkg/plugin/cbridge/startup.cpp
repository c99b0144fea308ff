/*
 * Runs ModuleInit once and keeps the outcome in startState, so later calls need only an atomic
 * load. A failure is final and is not retried.
 */
#include "pkg/plugin/cbridge/startup.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>

namespace plugin::cbridge {

namespace {

enum : int { kNotStarted = 0, kStarted = 1, kFailed = 2 };

std::atomic<int> startState{kNotStarted};
std::once_flag startOnce;

void start() noexcept {
  try {
    ModuleInit();
    // Pairs with the acquire loads in WaitStarted: a thread that sees kStarted also sees
    // everything ModuleInit wrote.
    startState.store(kStarted, std::memory_order_release);
    return;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelmor: module initialisation failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "zelmor: module initialisation failed\n");
  }
  startState.store(kFailed, std::memory_order_release);
}

}  // namespace

bool WaitStarted() noexcept {
  int s = startState.load(std::memory_order_acquire);
  if (s == kNotStarted) {
    // Simultaneous first callers block here until start has stored a result.
    std::call_once(startOnce, start);
    s = startState.load(std::memory_order_acquire);
  }
  return s == kStarted;
}

}  // namespace plugin::cbridge
