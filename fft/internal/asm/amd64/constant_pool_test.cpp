/*
 * Compares the constants and permutation tables with values obtained another way: factors with a
 * plain division, masks by XOR on float bits, and tables with the order
 * math::ComputePermutationIndices returns for the same length and radix code. Literal table
 * prefixes are checked as well, so an error shared by a table and the library's order would still
 * show there.
 */
#include "fft/internal/asm/amd64/constant_pool.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "fft/internal/asm/amd64/permutation_tables.h"
#include "fft/internal/math/math.h"

namespace fft::amd64 {
namespace {

// Exponents 2 to 15 cover n = 4 to 32768. The reciprocal of a power of two is exact in both types,
// so plain equality holds with no tolerance.
TEST(ConstantPool, FactorsAreExactPowersOfTwo) {
  for (int e = 2; e <= 15; ++e) {
    const int64_t n = int64_t{1} << e;
    SCOPED_TRACE(n);
    EXPECT_EQ(inverseFactor<float>(n), 1.0f / static_cast<float>(n));
    EXPECT_EQ(inverseFactor<double>(n), 1.0 / static_cast<double>(n));
  }
  // The two ways to reach the default case: 3 is not a power of two, and 65536 is one doubling
  // past the last entry.
  EXPECT_EQ(inverseFactor<float>(3), 0.0f);
  EXPECT_EQ(inverseFactor<double>(65536), 0.0);
  EXPECT_EQ(oneThirtyTwoThousandSevenHundredSixtyEighth32, 0.000030517578125f);
  EXPECT_EQ(std::bit_cast<uint32_t>(-0.0f), signbit32);
  EXPECT_EQ(std::bit_cast<uint64_t>(-0.0), signbit64);
}

TEST(ConstantPool, MasksFlipOnePartAndLieOnSixteenBytes) {
  const float v[4] = {1.5f, -2.5f, 3.5f, -4.5f};
  auto flipped = [&](const Lanes32x4& m) {
    float out[4];
    for (int i = 0; i < 4; ++i) out[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(v[i]) ^ m.lane[i]);
    return std::to_array(out);
  };
  // Lanes 0 and 2 are real parts, so 1.5 and 3.5 turn negative while the imaginary -2.5 and -4.5
  // stay.
  EXPECT_EQ(flipped(maskNegLoPS), (std::array<float, 4>{-1.5f, -2.5f, -3.5f, -4.5f}));
  EXPECT_EQ(flipped(maskNegHiPS), (std::array<float, 4>{1.5f, 2.5f, 3.5f, 4.5f}));
  EXPECT_EQ(maskNegLoPD.lane[0], signbit64);
  EXPECT_EQ(maskNegLoPD.lane[1], 0u);
  EXPECT_EQ(maskNegHiPD.lane[0], 0u);
  EXPECT_EQ(maskNegHiPD.lane[1], signbit64);
  for (const void* p : {static_cast<const void*>(&maskNegLoPS), static_cast<const void*>(&maskNegHiPS),
                        static_cast<const void*>(&maskNegLoPD), static_cast<const void*>(&maskNegHiPD)}) {
    // An SSE arithmetic instruction faults on a memory operand that is not 16-byte aligned.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  }
}

// The span's length doubles as the transform size handed to the library.
struct TableCase {
  const char* name;
  std::span<const int64_t> table;
  int64_t radix;  // the library's radix code for the same order
};

TEST(PermutationTables, EqualTheLibraryOrders) {
  const TableCase cases[] = {
      {"bitrevSSE2Size16Radix4", bitrevSSE2Size16Radix4, 4},
      {"bitrevSSE2Size32Radix2", bitrevSSE2Size32Radix2, 2},
      {"bitrevSSE2Size32Radix4Then2", bitrevSSE2Size32Radix4Then2, -24},
      {"bitrevSSE2Size64Radix2", bitrevSSE2Size64Radix2, 2},
      {"bitrevSSE2Size64Radix4", bitrevSSE2Size64Radix4, 4},
      {"bitrevSSE2Size128Radix2", bitrevSSE2Size128Radix2, 2},
      {"bitrevSSE2Size128Radix4Then2", bitrevSSE2Size128Radix4Then2, -24},
      {"bitrev256_r2", bitrev256_r2, 2},
      {"bitrevSSE2Size256Radix4", bitrevSSE2Size256Radix4, 4},
      {"bitrevSSE2Size512Radix2", bitrevSSE2Size512Radix2, 2},
      {"bitrevSSE2Size512Radix4Then2", bitrevSSE2Size512Radix4Then2, -24},
      {"bitrevSSE2Size1024Radix4", bitrevSSE2Size1024Radix4, 4},
      {"bitrevSSE2Size2048Radix4Then2", bitrevSSE2Size2048Radix4Then2, -24},
      {"bitrev4096_r4", bitrev4096_r4, 4},
      {"bitrev8192_m24", bitrev8192_m24, -24},
      {"bitrev16384_r4", bitrev16384_r4, 4},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto want = math::ComputePermutationIndices(static_cast<int64_t>(c.table.size()), c.radix);
    // This has to stop the test on a mismatch: the std::equal below takes no end for the table and
    // would read past it if want were longer.
    ASSERT_EQ(want.size(), c.table.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), c.table.begin()));
  }
}

TEST(PermutationTables, StartAsTheirRulesSay) {
  // Five-bit reversal: index 1 (00001) gives 16 (10000), index 3 (00011) gives 24 (11000).
  EXPECT_EQ((std::vector<int64_t>(bitrevSSE2Size32Radix2.begin(), bitrevSSE2Size32Radix2.begin() + 6)),
            (std::vector<int64_t>{0, 16, 8, 24, 4, 20}));
  // Two base-4 digits exchanged: index 6 is 12 in base 4 and gives 21, which is 9.
  EXPECT_EQ((std::vector<int64_t>(bitrevSSE2Size16Radix4.begin(), bitrevSSE2Size16Radix4.begin() + 9)),
            (std::vector<int64_t>{0, 4, 8, 12, 1, 5, 9, 13, 2}));
  // Mixed order: the low base-4 digit of the index weighs 8, the next weighs 2 and the top bit
  // weighs 1. Index 6 has digits 2 and 1, giving 2 * 8 + 1 * 2 = 18; index 16 has only the top
  // bit, giving 1.
  EXPECT_EQ((std::vector<int64_t>(bitrevSSE2Size32Radix4Then2.begin(), bitrevSSE2Size32Radix4Then2.begin() + 9)),
            (std::vector<int64_t>{0, 8, 16, 24, 2, 10, 18, 26, 4}));
  EXPECT_EQ(bitrevSSE2Size32Radix4Then2[16], 1);
  EXPECT_EQ((std::vector<int64_t>(bitrevSSE2Size64Radix4.begin(), bitrevSSE2Size64Radix4.begin() + 16)),
            (std::vector<int64_t>{0, 16, 32, 48, 4, 20, 36, 52, 8, 24, 40, 56, 12, 28, 44, 60}));
}

}  // namespace
}  // namespace fft::amd64
