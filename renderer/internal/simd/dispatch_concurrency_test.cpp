#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

#include "renderer/internal/simd/simd.h"

namespace vg::simd {
namespace {

// The first dispatch of the process happens on many threads at once: every
// thread sees the same table and its kernels run outside the lock.
TEST(DispatchConcurrency, FirstUseFromManyThreads) {
  constexpr int kThreads = 8;
  std::atomic<bool> go{false};
  std::vector<std::string_view> names(kThreads);
  std::vector<std::vector<uint8_t>> canvases(kThreads, std::vector<uint8_t>(4 * 257));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < 50; ++i) {
        FillRGBA(canvases[t], static_cast<uint8_t>(t), 2, 3, 255, 257);
        BlendHlineRGBA(canvases[t], 9, 9, 9, 128, 255, 257, false);
      }
      names[t] = currentImplementation().name;
    });
  }
  go.store(true);
  for (auto& th : threads) th.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(names[t], names[0]);
  for (int t = 1; t < kThreads; ++t) {
    std::vector<uint8_t> want(4 * 257);
    for (int i = 0; i < 50; ++i) {
      FillRGBA(want, static_cast<uint8_t>(t), 2, 3, 255, 257);
      BlendHlineRGBA(want, 9, 9, 9, 128, 255, 257, false);
    }
    EXPECT_EQ(canvases[t], want);
  }
}

}  // namespace
}  // namespace vg::simd
