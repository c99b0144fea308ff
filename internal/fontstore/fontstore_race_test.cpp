// Glyphs, metrics and notices from many threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "internal/fontstore/fontstore.h"

namespace fontstore {
namespace {

TEST(Concurrency, ThreadsShareTheFacesAndTheNotices) {
  // Rendered before the threads start, as the fixed glyph that each thread's own result must
  // equal.
  const auto want = RenderGlyph(U'g', true, 17);
  ASSERT_TRUE(want);
  ::testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  // Each thread writes only its own slot, and the slots are read after the joins, so no lock is
  // needed.
  std::vector<int> ok(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &ok, &want] {
      int good = 0;
      for (int i = 0; i < 50; ++i) {
        // Runs through 10 to 14: thread 3 in round 4 uses 12.
        const double size = 10 + (t + i) % 5;  // new and cached faces
        auto g = RenderGlyph(U'g', true, 17);
        auto m = Metrics(t % 2 == 0, size);
        std::vector<uint8_t> mask(40 * 20);
        auto d = Draw(mask, 40, 20, 1, 15, "Hz", size, false);
        good += g && m && d && g->Coverage == want->Coverage;
        Fallback("Race product");
      }
      ok[static_cast<size_t>(t)] = good;
    });
  }
  for (auto& th : threads) th.join();
  const std::string err = ::testing::internal::GetCapturedStderr();
  for (int good : ok) EXPECT_EQ(50, good);
  // The 400 calls to Fallback name one product, so a single newline is expected, with no error
  // lines beside it.
  EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
}

}  // namespace
}  // namespace fontstore
