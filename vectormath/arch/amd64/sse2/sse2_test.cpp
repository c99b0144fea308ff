/*
 * Pins down where the SSE2 level differs from the generic one, namely lane order in the reductions
 * and NaN in MaxAbs, and that the wrappers check their arguments before they write. The expected
 * values depend on a width of two lanes.
 */
#include "vectormath/arch/amd64/sse2/sse2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vectormath/cpu/cpu.h"
#include "vectormath/internal/registry/failure.h"

namespace vectormath::arch::amd64::sse2 {
namespace {

using Doubles = std::vector<double>;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Two lane totals: (1e16 + -1e16) and (1 + 1).
TEST(SSE2, SumAndDotProductInTwoLanes) {
  ASSERT_TRUE(cpu::HostSupports(cpu::SIMDSSE2));
  // In index order the first 1 would be lost against 1e16 and the result would be 1.
  EXPECT_EQ(Sum(Doubles{1e16, 1, -1e16, 1}), 2);
  EXPECT_EQ(Sum(Doubles{1e16, 1, -1e16}), 0);  // three elements: the generic order
  EXPECT_EQ(Sum(Doubles{-0.0, -0.0}), 0);
  // EXPECT_EQ treats -0 and +0 as equal, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(Sum(Doubles{-0.0, -0.0, -0.0})));
  EXPECT_EQ(DotProduct(Doubles{1e16, 1, -1e16, 1, 5}, Doubles{1, 1, 1, 1}), 2);
  EXPECT_EQ(DotProduct(Doubles{1, 2, 3}, Doubles{4, 5, 6, 7, 8}), 32);
}

TEST(SSE2, MaxAbs) {
  EXPECT_EQ(MaxAbs(Doubles{-7, 2, 5}), 7);
  // Lane 0 meets NaN then 2 and keeps the later 2; lane 1 gives 3. Below, NaN comes last in lane 1
  // and survives.
  EXPECT_EQ(MaxAbs(Doubles{nan, 1, 2, 3}), 3);             // generic: NaN
  EXPECT_TRUE(std::isnan(MaxAbs(Doubles{1, 2, 3, nan})));  // generic: 3
  EXPECT_EQ(MaxAbs(Doubles{1, -4}), 4);
  EXPECT_TRUE(std::isnan(MaxAbs(Doubles{nan})));
}

TEST(SSE2, WrappersCheckBeforeTheKernel) {
  Doubles dst = {7, 7};
  EXPECT_THROW(AddBlock(dst, Doubles{1, 2}, Doubles{1}), registry::FatalError);
  EXPECT_EQ(dst, (Doubles{7, 7}));
  AddBlock({}, {}, {});
  registry::DitherField field{};
  EXPECT_EQ(GenerateTPDF({}, 1, field, 70), 70);
  EXPECT_THROW(GenerateTPDF(dst, 1, field, 70), registry::FatalError);
}

}  // namespace
}  // namespace vectormath::arch::amd64::sse2
