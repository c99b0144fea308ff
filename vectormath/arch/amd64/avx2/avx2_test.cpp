#include "vectormath/arch/amd64/avx2/avx2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vectormath/cpu/cpu.h"

namespace vectormath::arch::amd64::avx2 {
namespace {

using Doubles = std::vector<double>;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class AVX2 : public testing::Test {
 protected:
  void SetUp() override {
    if (!cpu::HostSupports(cpu::SIMDAVX2)) GTEST_SKIP() << "this processor has no AVX2";
  }
};

// Four lane totals, added in lane order.
TEST_F(AVX2, SumAndDotProductInFourLanes) {
  EXPECT_EQ(Sum(Doubles{1e16, 1, 1, 1, -1e16, 0, 0, 0}), 3);  // generic: 0
  EXPECT_EQ(Sum(Doubles{1e16, 1, -1e16, 1}), 1);              // lane order is index order
  EXPECT_EQ(Sum(Doubles{1e16, 1, 1, 1, -1e16, 0, 0}), 0);     // seven: the generic order
  // Lengths 5 and 9: ((p0 + p1) + p2) + p3, then p4.
  const Doubles a = {1e16, 1, -1e16, 1, 3};
  const Doubles b = {1, 1, 1, 1, 1, 9, 9, 9, 9};
  EXPECT_EQ(DotProduct(a, b), 4);
  EXPECT_EQ(DotProduct(b, a), 4);
}

TEST_F(AVX2, MaxAbs) {
  EXPECT_EQ(MaxAbs(Doubles{nan, 1, 2, 3}), 3);             // generic: NaN
  EXPECT_TRUE(std::isnan(MaxAbs(Doubles{1, 2, 3, nan})));  // generic: 3
  EXPECT_EQ(MaxAbs(Doubles{-7, 2, 5}), 7);
  EXPECT_EQ(MaxAbs(Doubles{1, 2, 3, 4, -9, 1, 1, 1, 2}), 9);
}

TEST_F(AVX2, AddScaledBlockInPlace) {
  Doubles dst = {1, 2, 3, 4, 5};
  AddScaledBlockInPlace(dst, Doubles{1, 1, 1, 1, 2}, -2);
  EXPECT_EQ(dst, (Doubles{-1, 0, 1, 2, 1}));
}

}  // namespace
}  // namespace vectormath::arch::amd64::avx2
