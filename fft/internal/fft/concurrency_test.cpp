// Concurrent callers of the driver's caches, pools and transforms.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "fft/internal/fft/driver_testing.h"
#include "fft/internal/fft/leaf.h"
#include "fft/internal/kernels/load_or_store_map.h"
#include "fft/internal/fft/pool.h"
#include "fft/internal/kernels/prepared_twiddle.h"
#include "fft/internal/fft/stage.h"

namespace fft::driver {
namespace {

using namespace testing;

constexpr int threads = 6;

// Returns after the threads have joined, so callers may read what the bodies wrote without locks.
template <typename F>
void runTogether(F body) {
  // The count must equal the number of threads started, or arrive_and_wait would never let them
  // go. Without the barrier early threads could finish before later ones begin, and little would
  // race.
  std::barrier start(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    // t is copied because the loop changes it; start and body can be references since the joins
    // keep them alive.
    pool.emplace_back([&, t] {
      start.arrive_and_wait();
      body(t);
    });
  }
  for (auto& th : pool) th.join();
}

int64_t sizeOf(int64_t n) { return n; }
void prepare(int64_t n, bool inverse, std::span<Complex64> dst) {
  for (auto& v : dst) v = {static_cast<float>(n), inverse ? -1.0f : 1.0f};
}

TEST(Concurrency, PreparedTwiddleCacheHandsEveryCallerOneTable) {
  kernels::preparedTwiddleCache<float> cache;
  std::vector<const Complex64*> seen(threads * 40);
  runTogether([&](int t) {
    // 7 and 40 share no factor, so a thread meets each key once: thread 1 takes 13, 20, 27, 34, 1
    // and so on. Slot t * 40 + key belongs to one thread, so the writes need no lock.
    for (int k = 0; k < 40; ++k) {
      // Every thread asks for the same 40 keys, in different orders, so that
      // first requests race and the map grows while others read it.
      const int key = (k * 7 + t * 13) % 40;
      seen[static_cast<size_t>(t * 40 + key)] = cache.get(16 + key, key % 2 == 1, "dit_race_avx2", sizeOf, prepare,
                                                          memory::AllocAlignedComplex64).data();
    }
  });
  for (int key = 0; key < 40; ++key) {
    // Compares addresses, not contents: two equal tables built by racing threads would still fail.
    for (int t = 1; t < threads; ++t) EXPECT_EQ(seen[static_cast<size_t>(t * 40 + key)], seen[static_cast<size_t>(key)]) << key;
  }
  EXPECT_EQ(cache.Size(), 40u);
}

struct IntHash {
  size_t operator()(int64_t k) const { return kernels::mixHash(static_cast<uint64_t>(k)); }
};

TEST(Concurrency, LoadOrStoreMapKeepsTheFirstValue) {
  kernels::LoadOrStoreMap<int64_t, int64_t, IntHash> m;
  std::vector<std::vector<const int64_t*>> got(threads, std::vector<const int64_t*>(500));
  runTogether([&](int t) {
    for (int64_t k = 0; k < 500; ++k) {
      // The address is kept while the map goes on growing, so entries must not move once stored.
      got[static_cast<size_t>(t)][static_cast<size_t>(k)] = &m.LoadOrStore(k, k * 10 + t);
      if (const int64_t* v = m.Load((k * 31) % 500)) {
        // t is below 10, so dividing by 10 recovers the key whichever thread stored first: key 31
        // from thread 4 is 314, and 314 / 10 = 31.
        EXPECT_EQ(*v / 10, (k * 31) % 500);
      }
    }
  });
  for (int64_t k = 0; k < 500; ++k) {
    for (int t = 1; t < threads; ++t) EXPECT_EQ(got[static_cast<size_t>(t)][static_cast<size_t>(k)], got[0][static_cast<size_t>(k)]);
  }
}

TEST(Concurrency, PoolLendsEachObjectToOneTakerAtATime) {
  struct Slot {
    std::atomic<int> holders{0};
  };
  ObjectPool<Slot> pool;
  std::atomic<int> overlaps{0};
  runTogether([&](int) {
    for (int i = 0; i < 2000; ++i) {
      Slot* s = pool.Get();
      // fetch_add returns the count before the addition, so a nonzero result means another thread
      // holds the same slot.
      if (s->holders.fetch_add(1) != 0) ++overlaps;
      // Must come before Put, or the next taker could still see this holder and count a false
      // overlap.
      s->holders.fetch_sub(1);
      pool.Put(s);
    }
  });
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(pool.Idle(), pool.Created());
  // A thread holds one slot at a time, so at most six are out together and no seventh is needed.
  EXPECT_LE(pool.Created(), static_cast<size_t>(threads));
}

// Transforms sharing stage tables, leaf twiddles and scratch pools give the
// same bits as one thread alone.
TEST(Concurrency, TransformsOnManyThreads) {
  StartPackages();
  const registry::CodeletEntry<float> leaf = SyntheticRow<float, 64>("dit64_testdft_avx2");
  const std::vector<int64_t> leafList = {3, 64}, plainList = {5, 3, 8};
  const V<float> x = ffttest::RandomSignal<float>(192, 1), y = ffttest::RandomSignal<float>(120, 2);
  // Single-threaded answers, computed with fresh caches by the other threads'
  // first requests racing below.
  std::vector<V<float>> leafOut(threads), plainOut(threads);
  // Odd threads run the inverse, so both directions compete for the shared state.
  runTogether([&](int t) {
    leafOut[static_cast<size_t>(t)] = Transform<float>(x, leafList, t % 2 == 1, &leaf);
    plainOut[static_cast<size_t>(t)] = Transform<float>(y, plainList, t % 2 == 1);
  });
  for (int t = 0; t < threads; ++t) {
    const bool inverse = t % 2 == 1;
    EXPECT_TRUE(ffttest::BitEqual<float>(leafOut[static_cast<size_t>(t)], Transform<float>(x, leafList, inverse, &leaf)));
    EXPECT_TRUE(ffttest::BitEqual<float>(plainOut[static_cast<size_t>(t)], Transform<float>(y, plainList, inverse)));
  }
  EXPECT_EQ(mrScratchPool64().Idle(), mrScratchPool64().Created());
}

}  // namespace
}  // namespace fft::driver
