/*
 * Checks that Init makes the transform references point at the kernels' own functions, then runs
 * the double-precision one on a 64-point random signal and compares the result with a reference
 * transform.
 */
#include "fft/internal/transform/transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/stockham.h"
#include "fft/internal/math/math.h"

namespace fft::transform {
namespace {

TEST(Transform, InitTakesTheKernelsStockhamReferences) {
  Init();
  EXPECT_EQ(forwardStockhamComplex64, &kernels::forwardStockhamComplex64);
  EXPECT_EQ(forwardStockhamComplex128, &kernels::forwardStockhamComplex128);
  // And the reference transforms.
  const auto x = ffttest::RandomSignal<double>(64, 3);
  const auto tw = math::ComputeTwiddleFactors<double>(64);
  std::vector<fftypes::Complex128> y(64), scratch(64);
  // An ASSERT, since y is worth comparing only after a successful call.
  ASSERT_TRUE(forwardStockhamComplex128(y, x, tw, scratch));
  EXPECT_LT(ffttest::RelativeRMSError<double>(y, ffttest::Reference<double>(x, false)), 1e-13);
}

}  // namespace
}  // namespace fft::transform
