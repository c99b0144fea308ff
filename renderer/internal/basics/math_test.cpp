/*
 * Pins the numeric routines with tables of inputs and expected results. Square roots are compared
 * with fixed values, with the rules behind the lookup tables and with std::sqrt. The Bessel,
 * intersection and distance tests use small inputs with known answers. The rounding tests
 * concentrate on halves, range ends, infinities and NaN, where a plain cast would be undefined.
 */
#include "renderer/internal/basics/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vg::basics {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FastSqrt, TableOfValues) {
  struct Case {
    uint32_t in, want;
  };
  // 1000000 has its top bit at 19, so it is shifted right by 10 to 976; entry 976 is 63982, and
  // 63982 >> 6 = 999. The largest input reaches entry 1023 unshifted, hence 65504 rather than
  // 65535.
  const Case cases[] = {{0, 0},         {1, 1},         {3, 1},     {4, 2},
                        {255, 15},      {256, 16},      {1024, 32}, {65535, 255},
                        {65536, 256},   {1000000, 999}, {4294967295u, 65504}};
  for (const Case& c : cases) EXPECT_EQ(FastSqrt(c.in), c.want) << c.in;
}

TEST(FastSqrt, TablesFollowTheirRules) {
  EXPECT_EQ(gSqrtTable[0], 0);
  EXPECT_EQ(gSqrtTable[1], 2048);
  EXPECT_EQ(gSqrtTable[1023], 65504);
  for (int i = 0; i < 1024; ++i) {
    EXPECT_EQ(gSqrtTable[i], static_cast<uint16_t>(std::lround(std::sqrt(i) * 2048))) << i;
  }
  EXPECT_EQ(gElderBitTable[0], 0);
  for (int i = 1; i < 256; ++i) EXPECT_EQ(gElderBitTable[i], std::ilogb(i)) << i;
}

TEST(FastSqrt, CloseToTheExactRoot) {
  // The 64-bit counter lets v pass 0xFFFFFFFF and end the loop; a 32-bit one would wrap and never
  // fail the condition.
  for (uint64_t v = 1; v <= 0xFFFFFFFFu; v = v * 3 + 1) {
    const double exact = std::sqrt(static_cast<double>(v));
    EXPECT_NEAR(FastSqrt(static_cast<uint32_t>(v)), exact, exact * 0.01 + 1) << v;
  }
}

TEST(BesselJ, KnownValues) {
  EXPECT_NEAR(BesselJ(1, 0), 0.7651977, 1e-6);
  EXPECT_NEAR(BesselJ(1, 1), 0.4400506, 1e-6);
  EXPECT_NEAR(BesselJ(10, 1), 0.0434727, 1e-6);
  EXPECT_NEAR(BesselJ(-1, 1), -0.4400506, 1e-6);
  EXPECT_EQ(BesselJ(1, -1), 0);
  // Below 1e-6 the function returns the value at 0 directly, without dividing by x.
  EXPECT_EQ(BesselJ(1e-7, 0), 1);
  EXPECT_EQ(BesselJ(1e-7, 1), 0);
}

TEST(BesselJ, NonFiniteArgumentsEnd) {
  EXPECT_TRUE(std::isnan(BesselJ(kNaN, 1)));
  EXPECT_EQ(BesselJ(kInf, 1), 0);
  EXPECT_EQ(BesselJ(-kInf, 0), 0);
}

TEST(CalcIntersection, CrossingAndParallelLines) {
  const auto hit = CalcIntersection(0, 0, 2, 0, 1, -1, 1, 1);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->X, 1);
  EXPECT_EQ(hit->Y, 0);
  EXPECT_FALSE(CalcIntersection(0, 0, 2, 0, 0, 1, 2, 1).has_value());  // parallel
  EXPECT_FALSE(CalcIntersection(0, 0, 2, 0, 1, 0, 3, 0).has_value());  // coincident
}

TEST(Distances, CrossProductSide) {
  EXPECT_EQ(CalcDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(CalcSqDistance(1, 1, 4, 5), 25);
  EXPECT_GT(CrossProduct(0, 0, 0, 1, 1, 0.5), 0);
  EXPECT_LT(CrossProduct(0, 0, 0, 1, -1, 0.5), 0);
  EXPECT_EQ(CrossProduct(0, 0, 0, 1, 0, 7), 0);
}

TEST(Rounding, RoundsAndSaturates) {
  struct Case {
    double in;
    int want;
  };
  // The lower limit is spelt -2147483647 - 1 because 2147483648 does not fit an int. 2147483646.6
  // reaches the maximum by rounding, not by saturation.
  const Case cases[] = {{0.5, 1},         {-0.5, -1},      {1.49, 1},
                        {-1.5, -2},       {2.5e9, 2147483647}, {-2.5e9, -2147483647 - 1},
                        {kInf, 2147483647}, {-kInf, -2147483647 - 1}, {kNaN, 0},
                        {2147483646.6, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(IRound(c.in), c.want) << c.in;

  struct UCase {
    double in;
    uint32_t want;
  };
  // NaN is not below 0, so it passes URound's sign test and becomes 0 in TruncSaturate.
  const UCase ucases[] = {{-3, 0},      {0.49, 0},         {0.5, 1},         {4294967294.4, 4294967294u},
                          {5e9, 4294967295u}, {kInf, 4294967295u}, {-kInf, 0}, {kNaN, 0}};
  for (const UCase& c : ucases) EXPECT_EQ(URound(c.in), c.want) << c.in;
  EXPECT_EQ(IMin(3, -2), -2);
}

TEST(Rounding, TruncSaturateWidths) {
  EXPECT_EQ(TruncSaturate<int64_t>(1e30), std::numeric_limits<int64_t>::max());
  // Exactly -2^63 is still in range and goes through the cast, not the lower clamp.
  EXPECT_EQ(TruncSaturate<int64_t>(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(TruncSaturate<int>(-7.9), -7);
  EXPECT_EQ(TruncSaturate<uint8_t>(300.0), 255);
  EXPECT_EQ(TruncSaturate<uint8_t>(-0.5), 0);
}

}  // namespace
}  // namespace vg::basics
