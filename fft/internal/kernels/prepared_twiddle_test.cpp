/*
 * Exercises the prepared-twiddle cache with counting hooks, so that a test can tell a cache hit
 * from a rebuild. The hooks write the index, the size and the direction into the table, which lets
 * a test recognise whose table it got back. The cases cover key separation, refused requests, a
 * store that loses to an earlier one, and the process-wide caches behind the registry rows.
 */
#include "fft/internal/kernels/prepared_twiddle.h"

#include <gtest/gtest.h>

#include <vector>


namespace fft::kernels {
namespace {


int sizeCalls = 0, prepareCalls = 0, allocCalls = 0;

int64_t sizeOf(int64_t n) {
  ++sizeCalls;
  // Two entries more than n, so a length taken from the hook differs from n itself: 16 gives 18.
  // Sizes below 4 are refused with 0.
  return n >= 4 ? n + 2 : 0;
}
// Entry k = (k, +-n): the size and the direction can be read back.
void prepare(int64_t n, bool inverse, std::span<Complex64> dst) {
  ++prepareCalls;
  for (size_t k = 0; k < dst.size(); ++k) dst[k] = {static_cast<float>(k), static_cast<float>(inverse ? -n : n)};
}
memory::AlignedBuffer<float> alloc(int64_t n) {
  ++allocCalls;
  return memory::AllocAlignedComplex64(n);
}

class PreparedTwiddles : public ::testing::Test {
 protected:
  // The counters are namespace-scope and outlive a test, while the fixture's cache is new for each
  // one.
  void SetUp() override { sizeCalls = prepareCalls = allocCalls = 0; }
  preparedTwiddleCache<float> cache;
};

TEST_F(PreparedTwiddles, OneTablePerSizeDirectionAndSignature) {
  const auto a = cache.get(16, false, "dit16_a_avx2", sizeOf, prepare, alloc);
  ASSERT_EQ(a.size(), 18u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % 64, 0u);
  EXPECT_TRUE(a[5] == (Complex64{5, 16}));
  EXPECT_EQ(cache.get(16, false, "dit16_a_avx2", sizeOf, prepare, alloc).data(), a.data());
  EXPECT_EQ(prepareCalls, 1);
  EXPECT_EQ(allocCalls, 1);

  const auto b = cache.get(16, false, "dit16_b_avx2", sizeOf, prepare, alloc);
  const auto inv = cache.get(16, true, "dit16_a_avx2", sizeOf, prepare, alloc);
  const auto other = cache.get(32, false, "dit16_a_avx2", sizeOf, prepare, alloc);
  EXPECT_NE(b.data(), a.data());
  EXPECT_NE(inv.data(), a.data());
  EXPECT_TRUE(inv[5] == (Complex64{5, -16})) << "the inverse direction's table";
  EXPECT_EQ(other.size(), 34u);
  // The four keys differ from the first in signature, direction or size; the repeated request
  // added none.
  EXPECT_EQ(cache.Size(), 4u);
}

TEST_F(PreparedTwiddles, NoTableWithoutHooksOrSize) {
  EXPECT_TRUE(cache.get(16, false, "x", nullptr, prepare, alloc).empty());
  EXPECT_TRUE(cache.get(16, false, "x", sizeOf, nullptr, alloc).empty());
  // The hooks are checked before the size is asked for.
  EXPECT_EQ(sizeCalls, 0);
  EXPECT_TRUE(cache.get(2, false, "x", sizeOf, prepare, alloc).empty());
  EXPECT_TRUE(cache.get(2, false, "x", sizeOf, prepare, alloc).empty());
  EXPECT_EQ(sizeCalls, 2) << "nothing is stored for a rejected size: it is asked again";
  EXPECT_EQ(prepareCalls, 0);
  EXPECT_EQ(cache.Size(), 0u);
}

// A caller that stores first wins: here the first request's prepare makes a
// second request for the same key, which stores its own table first.
preparedTwiddleCache<float>* reentrant = nullptr;
std::span<const Complex64> innerTable;
void prepareInner(int64_t n, bool inverse, std::span<Complex64> dst) {
  prepare(n, inverse, dst);
  dst[0] = {-1, -1};
}
void prepareOuter(int64_t n, bool inverse, std::span<Complex64> dst) {
  // The hooks are plain function pointers and can't capture, so the cache and the inner result
  // travel through globals. The nested get succeeds because the outer one holds no lock while it
  // prepares.
  innerTable = reentrant->get(n, inverse, "dit8_race_avx2", sizeOf, prepareInner, alloc);
  prepare(n, inverse, dst);
}

TEST_F(PreparedTwiddles, FirstStoreWins) {
  reentrant = &cache;
  const auto outer = cache.get(8, false, "dit8_race_avx2", sizeOf, prepareOuter, alloc);
  EXPECT_EQ(outer.data(), innerTable.data());
  EXPECT_TRUE(outer[0] == (Complex64{-1, -1})) << "the earlier table stays";
  // Both requests missed and allocated, but only the inner table was kept.
  EXPECT_EQ(allocCalls, 2);
  EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(PreparedTwiddles, RegistryRowsShareTheProcessWideCache) {
  registry::CodeletEntry<float> row;
  // The process-wide cache outlives this test, so the row needs a signature that no other user of
  // the cache shares.
  row.Signature = "dit64_testprepared_avx2";
  row.TwiddleSize = sizeOf;
  row.PrepareTwiddle = prepare;
  const auto t = GetPreparedTwiddle64(row, 64, true);
  EXPECT_EQ(t.size(), 66u);
  EXPECT_EQ(GetPreparedTwiddle64(row, 64, true).data(), t.data());
  // Asking the cache directly with the same key finds the row's table, so the fixture's alloc
  // isn't used.
  EXPECT_EQ(preparedTwiddleCache64().get(64, true, row.Signature, sizeOf, prepare, alloc).data(), t.data());
  row.TwiddleSize = nullptr;
  EXPECT_TRUE(GetPreparedTwiddle64(row, 128, true).empty());
  registry::CodeletEntry<double> plain;
  EXPECT_TRUE(GetPreparedTwiddle128(plain, 64, false).empty());
}

}  // namespace
}  // namespace fft::kernels
