/*
 * Checks that the map keeps the first value stored under a key, that references survive table
 * growth, and that a string key can be found through a view.
 */
#include "fft/internal/kernels/load_or_store_map.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace fft::kernels {
namespace {

struct IntHash {
  size_t operator()(int64_t k) const { return mixHash(static_cast<uint64_t>(k)); }
};
struct StringHash {
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

TEST(LoadOrStoreMap, FirstValueStaysAndValuesNeverMove) {
  LoadOrStoreMap<int64_t, std::vector<int>, IntHash> m;
  EXPECT_EQ(m.Load(int64_t{3}), nullptr);
  const std::vector<int>& first = m.LoadOrStore(int64_t{3}, {1, 2});
  EXPECT_EQ(&m.LoadOrStore(int64_t{3}, {9}), &first);
  EXPECT_EQ(first, (std::vector<int>{1, 2}));
  std::vector<const std::vector<int>*> stored;
  // The table starts at 16 slots and doubles when more than half full, so these inserts take it to
  // 2048. The keys are multiples of 4096: without the mixing in IntHash their low bits would all
  // be zero and every one would probe from slot 0.
  for (int64_t k = 0; k < 1000; ++k) stored.push_back(&m.LoadOrStore(k * 4096, {static_cast<int>(k)}));
  for (int64_t k = 0; k < 1000; ++k) {
    ASSERT_EQ(m.Load(k * 4096), stored[static_cast<size_t>(k)]) << k;
    EXPECT_EQ((*stored[static_cast<size_t>(k)])[0], k);
  }
  EXPECT_EQ(m.Load(int64_t{3}), &first);
  EXPECT_EQ(m.Load(int64_t{5}), nullptr);
  EXPECT_EQ(m.Size(), 1001u);
}

TEST(LoadOrStoreMap, LooksUpByAView) {
  LoadOrStoreMap<std::string, int, StringHash> m;
  const std::string key(40, 'k');
  m.LoadOrStore(std::string_view(key), 7);
  const std::string_view view(key);
  ASSERT_NE(m.Load(view), nullptr);
  EXPECT_EQ(*m.Load(view), 7);
  EXPECT_EQ(m.Load(std::string_view("k")), nullptr);
}

}  // namespace
}  // namespace fft::kernels
