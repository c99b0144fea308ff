/*
 * Checks the names given to enumeration values, in and out of range, and the two tests for whether
 * spans coincide.
 */
#include "fft/internal/fftypes/fftypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace fft::fftypes {
namespace {

TEST(Strings, LevelsAndKindsWithUnknownValues) {
  // Held as int so that values without an enumerator can be cast: 6 is the first past SIMDNEON,
  // 255 the largest the uint8_t base holds.
  const std::pair<int, std::string_view> levels[] = {
      {0, "generic"}, {1, "sse2"}, {2, "sse3"}, {3, "avx2"},
      {4, "avx512"},  {5, "neon"}, {6, "unknown"}, {255, "unknown"}};
  for (auto [v, s] : levels) EXPECT_EQ(String(static_cast<SIMDLevel>(v)), s) << v;
  EXPECT_EQ(String(KernelTypeCore), "core");
  EXPECT_EQ(String(KernelTypeDIT), "dit");
  EXPECT_EQ(String(static_cast<KernelType>(2)), "unknown");
  EXPECT_EQ(String(static_cast<KernelType>(-1)), "unknown");
}

TEST(Spans, SameFirstAndSameSpan) {
  std::vector<Complex64> a(8), b(8);
  const std::span<Complex64> whole(a);
  EXPECT_TRUE(SameSpan<float>(whole, std::span<const Complex64>(a)));
  // The first four of eight elements share the start but not the length, which separates the two
  // predicates.
  EXPECT_TRUE(SameFirst<float>(whole, whole.first(4)));
  EXPECT_FALSE(SameSpan<float>(whole, whole.first(4)));
  EXPECT_FALSE(SameFirst<float>(whole, std::span<const Complex64>(b)));
}

}  // namespace
}  // namespace fft::fftypes
