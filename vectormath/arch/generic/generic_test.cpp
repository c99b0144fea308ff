/*
 * Checks the scalar operations against values worked out by hand: formulas, rounding, signed
 * zeros, NaN, dither state and rotation. Most inputs are exact in binary, so results are compared
 * with plain equality, and where rounding matters the expected value is derived from it. Failure
 * cases also check that outputs and state keep their earlier contents. The dither tests carry one
 * field through several calls, so the order of their steps matters.
 */
#include "vectormath/arch/generic/generic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "vectormath/internal/registry/failure.h"

namespace vectormath::arch::generic {
namespace {

using registry::FatalError;
using Doubles = std::vector<double>;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Generic, AddBlockLengths) {
  Doubles none;
  AddBlock(none, none, none);
  Doubles dst = {7, 7, 7};
  const Doubles a = {1, 2};
  const Doubles b = {3, 4};
  try {
    // Here b is too long; the later call has a dst that is too long. FAIL is reached only if
    // nothing is thrown.
    AddBlock(std::span<double>(dst).first(2), a, Doubles{1, 2, 3});
    FAIL() << "no failure";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "vecmath: slice length mismatch");
  }
  EXPECT_THROW(AddBlock(dst, a, b), FatalError);
  EXPECT_EQ(dst, (Doubles{7, 7, 7}));
  AddBlock(std::span<double>(dst).first(2), a, b);
  // The third element lies outside the two-element span and keeps its 7.
  EXPECT_EQ(dst, (Doubles{4, 6, 7}));
}

TEST(Generic, ElementWiseFormulas) {
  const Doubles a = {1.5, -2, 0.25};
  const Doubles b = {4, 0.5, -8};
  const Doubles c = {1, 2, 3};
  Doubles d(3);
  MulBlock(d, a, b);
  EXPECT_EQ(d, (Doubles{6, -1, -2}));
  AddMulBlock(d, a, b, 2);
  EXPECT_EQ(d, (Doubles{11, -3, -15.5}));
  MulAddBlock(d, a, b, c);
  EXPECT_EQ(d, (Doubles{7, 1, 1}));
  ScaleBlock(d, a, -2);
  EXPECT_EQ(d, (Doubles{-3, 4, -0.5}));
  // From here to AddScaledBlockInPlace each call works on the previous result, so an early error
  // shows up in the later checks too. The first element goes -3, -1.5, -0.5, -2 and finally -2 + 1
  // * 10 = 8.
  ScaleBlockInPlace(d, 0.5);
  EXPECT_EQ(d, (Doubles{-1.5, 2, -0.25}));
  AddBlockInPlace(d, c);
  EXPECT_EQ(d, (Doubles{-0.5, 4, 2.75}));
  MulBlockInPlace(d, b);
  EXPECT_EQ(d, (Doubles{-2, 2, -22}));
  AddScaledBlockInPlace(d, c, 10);
  EXPECT_EQ(d, (Doubles{8, 22, 8}));
  Power(d, a, b);
  EXPECT_EQ(d, (Doubles{18.25, 4.25, 64.0625}));
  // The output may be an input.
  Doubles x = a;
  AddBlock(x, x, b);
  EXPECT_EQ(x, (Doubles{5.5, -1.5, -7.75}));
}

// a * b is 1 + 2^-29 + 2^-60 before rounding: a fused operation would keep
// the 2^-60.
TEST(Generic, ProductsAreRoundedBeforeTheSum) {
  const double a = 1 + std::ldexp(1, -30);
  const double c = -(1 + std::ldexp(1, -29));
  // Confirms that a fused operation gives something other than 0 for these inputs; without that,
  // the zeros expected below would prove nothing.
  ASSERT_NE(std::fma(a, a, c), 0);
  Doubles d(1);
  MulAddBlock(d, Doubles{a}, Doubles{a}, Doubles{c});
  EXPECT_EQ(d[0], 0);
  Doubles acc = {c};
  AddScaledBlockInPlace(acc, Doubles{a}, a);
  EXPECT_EQ(acc[0], 0);
  // The first product is exactly c, so the sum is c plus the rounded a * a, again 0.
  EXPECT_EQ(DotProduct(Doubles{1, a}, Doubles{c, a}), 0);
}

TEST(Generic, Magnitude) {
  Doubles d(3);
  Magnitude(d, Doubles{3, 1e200, -0.0}, Doubles{4, 1, -0.0});
  EXPECT_EQ(d[0], 5);
  EXPECT_EQ(d[1], inf);  // the square overflows; no rescaling
  // Comparing the bits proves +0: the squares of negative zeros are +0, and so is the root of
  // their sum.
  EXPECT_EQ(std::bit_cast<uint64_t>(d[2]), 0u);
}

TEST(Generic, Reductions) {
  EXPECT_EQ(Sum({}), 0);
  const double minusZero[] = {-0.0};
  EXPECT_FALSE(std::signbit(Sum(minusZero)));
  EXPECT_EQ(Sum(Doubles{1e16, 1, -1e16, 1}), 1);
  // Doubles near 1e16 are 2 apart, so each added 1 is a tie that rounds back to 1e16 and is lost.
  // Summing in two lanes would keep the 1s at the odd indexes and give 2.
  EXPECT_EQ(Sum(Doubles{1e16, 1, 1, 1, -1e16, 0, 0, 0}), 0);
  EXPECT_EQ(DotProduct(Doubles{1, 2, 3}, Doubles{4, 5, 6, 100, 1000}), 32);
  EXPECT_EQ(DotProduct(Doubles{1, 2, 3, 100, 1000}, Doubles{4, 5, 6}), 32);
  EXPECT_EQ(DotProduct({}, Doubles{1, 2}), 0);

  struct row {
    Doubles x;
    double want;
  };
  const row rows[] = {
      {{}, 0},         {{-3, 2}, 3}, {{nan, 5}, nan},  {{1, nan, 0.5}, 1},
      {{-7, 2, 5}, 7}, {{-0.0}, 0},  {{2, -inf}, inf},
  };
  for (const row& r : rows) {
    const double got = MaxAbs(r.x);
    // NaN equals nothing, itself included, so rows that expect it need their own test. The sign
    // check in the other branch matters for the row holding -0.
    if (std::isnan(r.want)) {
      EXPECT_TRUE(std::isnan(got)) << r.x.size();
    } else {
      EXPECT_EQ(got, r.want) << r.x.size();
      EXPECT_FALSE(std::signbit(got));
    }
  }
}

TEST(Generic, DitherSteps) {
  DitherField field{};
  Doubles d(20, 7);
  // Twenty steps move the position by 80: 8 + 80 = 88, which is 24 mod 64. An all-zero field
  // produces zeros and stays zero, so the 7s are overwritten.
  EXPECT_EQ(GenerateTPDF(d, 1, field, 8), 8 + 80 % 64);
  EXPECT_EQ(d, Doubles(20, 0));
  EXPECT_EQ(field, DitherField{});

  // The step at position 0 works on words 63, 0, 1 and 2. The value is (4 >> 1) + (6 >> 1) = 2 + 3
  // = 5, and afterwards words 63 and 1 hold 4 and 6.
  field[0] = 4;
  field[2] = 6;
  Doubles one(1);
  EXPECT_EQ(GenerateTPDF(one, 1, field, 0), 4);
  EXPECT_EQ(one[0], 5);
  DitherField want{};
  want[0] = 4;
  want[1] = 6;
  want[2] = 6;
  want[63] = 4;
  EXPECT_EQ(field, want);

  // A word with all bits set halves to -1; the scale multiplies the sum.
  field = {};
  field[60] = 0xFFFFFFFFu;
  // As a signed 32-bit number this is -2147483648, and the shift keeps the sign: -1073741824. The
  // position goes from 60 to 64, which wraps to 0.
  field[62] = 0x80000000u;
  Doubles acc = {0.5};
  EXPECT_EQ(AddDitherTPDF(acc, 0.25, field, 60), 0);
  EXPECT_EQ(acc[0], 0.5 + (-1.0 - 1073741824.0) * 0.25);
  EXPECT_EQ(field[59], 0xFFFFFFFFu);
  EXPECT_EQ(field[61], 0x80000000u);

  // Sixteen steps go once round the words.
  for (uint32_t i = 0; i < 64; ++i) field[i] = i * 2654435761u;
  Doubles sixteen(16);
  EXPECT_EQ(GenerateTPDF(sixteen, 1e-9, field, 13), 13);
  EXPECT_EQ(AddDitherTPDF(sixteen, 1e-9, field, 13), 13);
}

TEST(Generic, DitherPosition) {
  DitherField field{};
  // A non-zero word lets the comparison notice a step that mixed the field before throwing; an
  // all-zero field could hide it.
  field[5] = 99;
  const DitherField before = field;
  for (int64_t pos :
       {int64_t{-1}, int64_t{64}, int64_t{100}, std::numeric_limits<int64_t>::min()}) {
    EXPECT_EQ(GenerateTPDF({}, 1, field, pos), pos);
    EXPECT_EQ(AddDitherTPDF({}, 1, field, pos), pos);
    Doubles d = {7, 7};
    try {
      GenerateTPDF(d, 1, field, pos);
      FAIL() << pos;
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), "vecmath: dither position out of range");
    }
    EXPECT_THROW(AddDitherTPDF(d, 1, field, pos), FatalError);
    EXPECT_EQ(d, (Doubles{7, 7}));
    EXPECT_EQ(field, before);
  }
  Doubles d(1);
  // 63 is the last valid position: 63 + 4 = 67 wraps to 3.
  EXPECT_EQ(GenerateTPDF(d, 1, field, 63), 3);
}

TEST(Generic, RotateDecay) {
  using Floats = std::vector<float>;
  const Floats ones(3, 1), zeros(3, 0);
  Floats re = {1.5f, -2, 0}, im = {0.25f, 3, -1};
  RotateDecayComplexF32(re, im, ones, zeros, ones);
  EXPECT_EQ(re, (Floats{1.5f, -2, 0}));
  EXPECT_EQ(im, (Floats{0.25f, 3, -1}));
  // A cosine of 0 and a sine of 1 make a quarter turn: (re, im) becomes (-im, re), so (1.5, 0.25)
  // turns into (-0.25, 1.5).
  RotateDecayComplexF32(re, im, zeros, ones, ones);
  EXPECT_EQ(re, (Floats{-0.25f, -3, 1}));
  EXPECT_EQ(im, (Floats{1.5f, -2, 0}));
  // The decay scales both parts; single-precision rounding throughout.
  Floats r1 = {1}, m1 = {1};
  RotateDecayComplexF32(r1, m1, Floats{0.6f}, Floats{0.8f}, Floats{0.5f});
  // The expected value repeats the same single-precision steps in the same order, because 0.6 and
  // 0.8 are not exact in binary.
  EXPECT_EQ(r1[0], (0.6f * 1 - 0.8f * 1) * 0.5f);
  EXPECT_EQ(m1[0], (0.8f * 1 + 0.6f * 1) * 0.5f);

  // The accumulation takes the rotated real part.
  Floats dst = {10, 10, 10};
  re = {1, 2, 3};
  im = {4, 5, 6};
  // A quarter turn with decay 2 takes (1, 4) to (-8, 2); gain 1 then gives 10 - 8 = 2. The third
  // element gives 10 + (-1) * (-12) = 22. Using the old real part would give 11 and 7.
  RotateDecayAccumulateF32(dst, re, im, zeros, ones, Floats(3, 2), Floats{1, 0.5f, -1});
  EXPECT_EQ(re, (Floats{-8, -10, -12}));
  EXPECT_EQ(im, (Floats{2, 4, 6}));
  EXPECT_EQ(dst, (Floats{2, 5, 22}));
  EXPECT_THROW(RotateDecayComplexF32(re, im, ones, zeros, Floats(2, 1)), FatalError);
  Floats four(4);
  EXPECT_THROW(RotateDecayAccumulateF32(four, re, im, ones, zeros, ones, ones), FatalError);
  // Neither rejected call has rotated anything.
  EXPECT_EQ(re, (Floats{-8, -10, -12}));
}

}  // namespace
}  // namespace vectormath::arch::generic
