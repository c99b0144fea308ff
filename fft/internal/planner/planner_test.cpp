/*
 * Checks the strategy names in both directions, and that unknown names and values give no result.
 */
#include "fft/internal/planner/planner.h"

#include <gtest/gtest.h>

namespace fft::planner {
namespace {

TEST(Planner, NamesBothWays) {
  Init();
  const std::pair<fftypes::KernelStrategy, std::string_view> rows[] = {
      {fftypes::KernelDIT, "dit_fallback"},    {fftypes::KernelStockham, "stockham"},
      {fftypes::KernelSixStep, "sixstep"},     {fftypes::KernelBluestein, "bluestein"},
      {fftypes::KernelRecursive, "recursive"}, {fftypes::KernelSplitRadix, "splitradix"},
      {fftypes::KernelFourStep, "fourstep"},   {fftypes::KernelMixedRadix, "mixedradix"}};
  // Each pair must survive the round trip, so a name shared by two strategies would fail here.
  for (auto [s, name] : rows) {
    EXPECT_EQ(StrategyName(s), name);
    EXPECT_EQ(StrategyFromName(name), s);
  }
  EXPECT_EQ(StrategyFromName("mixedradix"), fftypes::KernelMixedRadix);
  // Lookup needs the whole name; a prefix of "dit_fallback" finds nothing.
  EXPECT_FALSE(StrategyFromName("dit").has_value());
  EXPECT_FALSE(StrategyName(fftypes::KernelAuto).has_value());
  // Casts a number that no row of the name table carries.
  EXPECT_FALSE(StrategyName(static_cast<fftypes::KernelStrategy>(4)).has_value());
}

}  // namespace
}  // namespace fft::planner
