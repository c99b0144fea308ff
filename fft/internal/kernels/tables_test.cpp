/*
 * Looks at the finished tables from outside: their lengths, contents and a few known entries, then
 * the radix-3 constants, including the sign of a zero. Small broken tables are also handed
 * straight to RequirePermutation, to show that the load-time check stops them.
 */
#include "fft/internal/kernels/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fft::kernels {
namespace {

TEST(LoadTimeTables, SizesOrderAndPermutations) {
  const LoadTimeTables& t = Tables();
  const std::pair<const math::PermutationTable*, int64_t> all[] = {
      {&t.bitrevSize16Radix2, 16},          {&t.bitrevSize64Radix4, 64},
      {&t.bitrevSize256Radix2, 256},        {&t.bitrevSize256Radix4, 256},
      {&t.bitrevSize512Radix2, 512},        {&t.bitrevSize512Radix8, 512},
      {&t.bitrevSize512Radix4Then2, 512},   {&t.bitrevSize1024Radix4, 1024},
      {&t.bitrevSize2048Radix4Then2, 2048}, {&t.bitrevSize4096Radix4, 4096},
      {&t.bitrevSize8192Radix4Then2, 8192}, {&t.bitrevSize16384Radix4, 16384},
      {&t.bitrevSize32768Radix4Then2, 32768}, {&t.bitrevSize65536Radix4, 65536},
      {&t.bitrev128Radix2, 128},            {&t.bitrev32Mixed24, 32},
      {&t.bitrev32Radix2, 32},              {&t.bitrev32Radix4Then2, 32},
      {&t.bitrev64Radix2, 64},              {&t.bitrevSize1024Radix2, 1024},
      {&t.bitrevSize4096Radix2, 4096},      {&t.bitrevSize8192Radix2, 8192},
      {&t.bitrevSize16384Radix2, 16384},
  };
  size_t total = 0;
  for (const auto& [table, n] : all) {
    ASSERT_EQ(table->size(), static_cast<size_t>(n));
    // Sorting a copy gives 0, 1, 2, ... exactly when the table is a permutation, so this does not
    // lean on RequirePermutation.
    math::PermutationTable sorted = *table;
    std::sort(sorted.begin(), sorted.end());
    for (int64_t i = 0; i < n; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << n;
    total += table->size();
  }
  EXPECT_EQ(total, 162160u);

  // Bit reversal would begin 0, 256, 128, so this head tells the split order apart from it.
  const math::PermutationTable head{0, 128, 256, 384, 32, 160, 288, 416};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), t.bitrevSize512Radix4Then2.begin()));
  EXPECT_EQ(t.bitrevSize512Radix4Then2[256], 1);
  EXPECT_EQ(t.bitrev32Radix4Then2, t.bitrev32Mixed24);
  // Entry 1 already differs: 4096 in base 4, 8192 in bit reversal.
  EXPECT_NE(t.bitrevSize16384Radix4, t.bitrevSize16384Radix2);
  EXPECT_EQ(&Tables(), &t);
}

// The codelets read the tables unchecked: a bad one fails here, at load.
TEST(LoadTimeTables, ABadPermutationIsFatal) {
  // In turn: one entry short, a value past the end, a negative value, a duplicate.
  const math::PermutationTable bad[] = {{0, 1, 2}, {0, 1, 4, 3}, {0, -1, 2, 3}, {0, 1, 1, 3}};
  for (size_t i = 0; i < std::size(bad); ++i) {
    EXPECT_THROW(RequirePermutation(bad[i], 4, "bad"), fftypes::FatalError) << i;
  }
  EXPECT_NO_THROW(RequirePermutation(math::PermutationTable{3, 2, 1, 0}, 4, "good"));
}

TEST(LoadTimeTables, Radix3Constants) {
  EXPECT_EQ(radix3CoefFwd64.re, 0.0f);
  // 0.0f == -0.0f holds, so only the sign bit shows which zero this is.
  EXPECT_FALSE(std::signbit(radix3CoefFwd64.re));
  // A single widens to double exactly, so the literal must give its full decimal value.
  EXPECT_EQ(static_cast<double>(radix3CoefFwd64.im), -0.866025388240814208984375);
  EXPECT_EQ(radix3CoefInv64.im, -radix3CoefFwd64.im);
  EXPECT_EQ(radix3CoefFwd128.im, -std::sqrt(3.0) / 2);
  EXPECT_EQ(radix3CoefInv128.im, std::sqrt(3.0) / 2);
  EXPECT_EQ(static_cast<float>(-std::sqrt(3.0) / 2), radix3CoefFwd64.im);
  EXPECT_EQ(radix3Half64, (Complex64{-0.5f, 0.0f}));
  EXPECT_EQ(radix3Half128, (Complex128{-0.5, 0.0}));
}

}  // namespace
}  // namespace fft::kernels
