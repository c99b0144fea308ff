/*
 * Exercises the three containers on bounds failures, on what survives a resize and on when storage
 * is replaced. The bounds cases run through a helper that turns an exception into its message, so
 * one table covers all containers. The storage tests save an element's address, grow or refill the
 * container and compare addresses afterwards. Stale values matter too: several checks rely on old
 * elements being either kept or zeroed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "renderer/internal/array/pod_array.h"
#include "renderer/internal/array/pod_bvector.h"
#include "renderer/internal/array/pod_vector.h"

namespace vg::array {
namespace {

// The message of the failure that `f` throws, or "" when it throws none.
std::string FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "";
}

TEST(OutOfBounds, EveryContainerStopsWithTheIndexAndSize) {
  PodArray<int16_t> a;
  a.Resize(3);
  PodVector<int> v;
  v.Resize(2);
  PodBVector<double> b;
  b.Add(1);
  struct Case {
    std::function<void()> call;
    std::string want;
  };
  // The limit is the logical size, not the storage: `b` has a whole block of 64 slots after one
  // Add, yet index 1 must fail.
  const Case cases[] = {
      {[&] { (void)a.At(3); }, "index 3 out of bounds [0, 3)"},
      {[&] { (void)a.At(-1); }, "index -1 out of bounds [0, 3)"},
      {[&] { a.Set(7, 1); }, "index 7 out of bounds [0, 3)"},
      {[&] { (void)a.ValueAt(3); }, "index 3 out of bounds [0, 3)"},
      {[&] { (void)v.At(2); }, "index 2 out of bounds [0, 2)"},
      {[&] { v.Set(-5, 0); }, "index -5 out of bounds [0, 2)"},
      {[&] { (void)b.At(1); }, "index 1 out of bounds [0, 1)"},
      {[&] { b.Set(-1, 0); }, "index -1 out of bounds [0, 1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.call), c.want);
  // The helper catches the base class std::out_of_range, so the derived type needs its own check.
  EXPECT_THROW((void)a.At(3), OutOfBoundsError);
  EXPECT_EQ(FailureOf([&] { (void)a.At(2); }), "");
}

TEST(PodArray, ResizeKeepsLeadingElementsAndZeroFills) {
  PodArray<uint8_t> a;
  EXPECT_EQ(a.Size(), 0);
  EXPECT_TRUE(a.Data().empty());
  a.Resize(2);
  a.Set(0, 7);
  a.Set(1, 9);
  a.Resize(4);
  ASSERT_EQ(a.Size(), 4);
  EXPECT_EQ(a.At(0), 7);
  EXPECT_EQ(a.At(1), 9);
  EXPECT_EQ(a.At(2), 0);
  EXPECT_EQ(a.At(3), 0);
  a.ValueAt(3) = 5;
  EXPECT_EQ(a.Data()[3], 5);
  a.Resize(0);
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.Data().data(), nullptr);
}

TEST(PodVector, AllocateKeepsStorageThatSuffices) {
  PodVector<int> v;
  v.Allocate(20, 0);
  EXPECT_EQ(v.Capacity(), 20);
  for (int i = 0; i < 20; ++i) v.Set(i, i + 100);
  const int* before = v.Data().data();

  // 10 elements fit the capacity of 20, so nothing is reallocated or cleared and element 9 still
  // holds 109.
  v.Allocate(10, 0);
  EXPECT_EQ(v.Size(), 10);
  EXPECT_EQ(v.Capacity(), 20);
  EXPECT_EQ(v.Data().data(), before);
  EXPECT_EQ(v.At(9), 109);

  // 30 + 2 = 32 exceeds the capacity of 20, so fresh zeroed storage replaces the old and the
  // values from 100 up are gone.
  v.Allocate(30, 2);
  EXPECT_EQ(v.Size(), 30);
  EXPECT_EQ(v.Capacity(), 32);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(v.At(i), 0) << i;
}

TEST(PodVector, ResizeGrowsOnlyPastCapacity) {
  PodVector<int> v;
  v.Resize(3);
  v.Set(0, 1);
  v.Set(2, 3);
  v.Resize(8);
  EXPECT_EQ(v.Capacity(), 8);
  EXPECT_EQ(v.At(0), 1);
  EXPECT_EQ(v.At(2), 3);
  EXPECT_EQ(v.At(7), 0);
  const int* storage = v.Data().data();
  v.Resize(2);
  v.Resize(6);  // inside the capacity: the old elements show again
  EXPECT_EQ(v.Data().data(), storage);
  EXPECT_EQ(v.At(2), 3);
  v.Clear();
  EXPECT_EQ(v.Size(), 0);
  EXPECT_EQ(v.Capacity(), 8);
}

TEST(PodBVector, BlocksAreReusedAndElementsNeverMove) {
  PodBVector<double> b;
  EXPECT_EQ(b.Scale().Size, 64);
  // Indexes 0..63 fill block 0; index 64 opens block 1, as 64 >> 6 = 1, at slot 64 & 63 = 0.
  for (int i = 0; i < 65; ++i) b.Add(i);
  EXPECT_EQ(b.Size(), 65);
  EXPECT_EQ(b.NumBlocks(), 2);
  const double* first = &b.At(0);
  const double* last = &b.At(64);
  EXPECT_EQ(b.At(64), 64);

  b.RemoveAll();
  EXPECT_EQ(b.Size(), 0);
  // Negated values show that the reused slots are really overwritten: slot 0 of block 1 goes from
  // 64 to -64.
  for (int i = 0; i < 65; ++i) b.Add(-i);
  EXPECT_EQ(b.NumBlocks(), 2);
  EXPECT_EQ(&b.At(0), first);
  EXPECT_EQ(&b.At(64), last);
  EXPECT_EQ(b.At(64), -64);

  b.RemoveLast();
  EXPECT_EQ(b.Size(), 64);
  b.Set(63, 0.5);
  EXPECT_EQ(b.At(63), 0.5);
  b.RemoveAll();
  // Removing from an empty vector must leave the size at 0, not -1.
  b.RemoveLast();
  EXPECT_EQ(b.Size(), 0);
}

TEST(PodBVector, GrowsTheBlockTableWithoutMovingBlocks) {
  // 100 elements in blocks of 4 need 25 blocks, so the table is enlarged at blocks 0, 4, 8 and so
  // on up to 24.
  PodBVector<int> b(BlockScale{2, 4, 3});  // table grows by 4 entries
  for (int i = 0; i < 4; ++i) b.Add(i);
  const int* first = &b.At(0);
  for (int i = 4; i < 100; ++i) b.Add(i);
  EXPECT_EQ(b.NumBlocks(), 25);
  EXPECT_EQ(&b.At(0), first);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(b.At(i), i);
}

}  // namespace
}  // namespace vg::array
