/*
 * Builds tables from the real kernels and compares their entries in units of 1/16384. Entry reads
 * one slot and Phase gathers a slot per tap, so expectations are written by table index or as a
 * whole phase. Tables built without normalisation show the rounded kernel values, and the
 * normalised ones show what rescaling changes.
 */
#include "renderer/internal/image/image_filter_lut.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vg::image {
namespace {

int Entry(const ImageFilterLUT& lut, int i) { return lut.WeightArray()[static_cast<size_t>(i)]; }

// The taps of a phase lie 256 entries apart: for diameter 4, phase 128 is entries 128, 384, 640
// and 896.
std::vector<int> Phase(const ImageFilterLUT& lut, int phase) {
  std::vector<int> taps;
  for (int j = 0; j < lut.Diameter(); ++j) taps.push_back(Entry(lut, j * 256 + phase));
  return taps;
}

TEST(ImageFilterLUT, BilinearNormalised) {
  ImageFilterLUT lut = NewImageFilterLUTWithFilter(BilinearFilter{}, true);
  EXPECT_EQ(lut.Diameter(), 2);
  EXPECT_EQ(lut.Start(), 0);
  EXPECT_EQ(lut.Radius(), 1.0);
  ASSERT_EQ(lut.WeightArray().size(), 512u);
  // Phase 0 starts as 64 + 16384 = 16448; scaling by 16384 / 16448 takes the centre to 16320,
  // while 64 rounds back to itself.
  const std::pair<int, int> want[] = {{0, 64},      {1, 64},      {2, 128},   {255, 16320},
                                      {256, 16320}, {257, 16320}, {511, 64}};
  for (auto [i, v] : want) EXPECT_EQ(Entry(lut, i), v) << "entry " << i;
}

TEST(ImageFilterLUT, BilinearWithoutNormalisationKeepsTheCentre) {
  ImageFilterLUT lut = NewImageFilterLUTWithFilter(BilinearFilter{}, false);
  EXPECT_EQ(Entry(lut, 256), 16384);
  EXPECT_EQ(Entry(lut, 0), 64);
}

TEST(ImageFilterLUT, HanningNormalised) {
  ImageFilterLUT lut = NewImageFilterLUTWithFilter(HanningFilter{}, true);
  // The raw phase is 1 + 16384, one too many, and rescaling rounds the centre down.
  EXPECT_EQ(Entry(lut, 256), 16383);
  EXPECT_EQ(Entry(lut, 128), 8192);
  EXPECT_EQ(Entry(lut, 384), 8192);
  EXPECT_EQ(Entry(lut, 0), 1);
  EXPECT_EQ(Entry(lut, 511), 1);
}

TEST(ImageFilterLUT, BicubicPhases) {
  ImageFilterLUT lut = NewImageFilterLUTWithFilter(BicubicFilter{}, true);
  EXPECT_EQ(lut.Diameter(), 4);
  EXPECT_EQ(lut.Start(), -1);
  // The raw taps 0, 2731, 10923 and 2731 sum to 16385; after scaling only the centre rounds to a
  // different value.
  EXPECT_EQ(Phase(lut, 0), (std::vector<int>{0, 2731, 10922, 2731}));
  // These are the weights at distances 0.5 and 1.5; they already sum to 16384, so nothing is
  // rescaled.
  EXPECT_EQ(Phase(lut, 128), (std::vector<int>{341, 7851, 7851, 341}));
  ImageFilterLUT raw = NewImageFilterLUTWithFilter(BicubicFilter{}, false);
  EXPECT_EQ(Phase(raw, 0)[2], 10923);
}

TEST(ImageFilterLUT, GaussianResidueTakenFromTheCentre) {
  ImageFilterLUT raw = NewImageFilterLUTWithFilter(GaussianFilter{}, false);
  EXPECT_EQ(Phase(raw, 0), (std::vector<int>{5, 1769, 13073, 1769}));
  ImageFilterLUT lut = NewImageFilterLUTWithFilter(GaussianFilter{}, true);
  // The raw sum is 16616. Scaling gives 5, 1744, 12890 and 1744, which is 16383, and the missing
  // unit goes to the centre.
  EXPECT_EQ(Phase(lut, 0), (std::vector<int>{5, 1744, 12891, 1744}));
}

// Normalisation makes every phase sum to 1.0; mirroring the taps afterwards
// can move a phase by a unit or two.
TEST(ImageFilterLUT, EveryPhaseSumsToOne) {
  auto check = [](const auto& filter, const char* name) {
    ImageFilterLUT lut = NewImageFilterLUTWithFilter(filter, true);
    for (int i = 0; i < 256; ++i) {
      auto taps = Phase(lut, i);
      EXPECT_NEAR(std::accumulate(taps.begin(), taps.end(), 0), 16384, 2) << name << " phase " << i;
    }
  };
  check(BilinearFilter{}, "bilinear");
  check(HanningFilter{}, "hanning");
  check(HammingFilter{}, "hamming");
  check(HermiteFilter{}, "hermite");
  check(QuadricFilter{}, "quadric");
  check(BicubicFilter{}, "bicubic");
  check(NewKaiserFilter(6.33), "kaiser");
  check(CatromFilter{}, "catrom");
  check(NewMitchellFilter(0, 0), "mitchell");
  check(Spline16Filter{}, "spline16");
  check(Spline36Filter{}, "spline36");
  check(GaussianFilter{}, "gaussian");
  check(BesselFilter{}, "bessel");
  check(NewSincFilter(4), "sinc");
  check(NewLanczosFilter(4), "lanczos");
  check(NewBlackmanFilter(4), "blackman");
}

TEST(ImageFilters, MitchellZeroMeansOneThird) {
  MitchellFilter a = NewMitchellFilter(0, 0);
  MitchellFilter b = NewMitchellFilter(1.0 / 3.0, 1.0 / 3.0);
  EXPECT_EQ(a.p0, b.p0);
  EXPECT_EQ(a.p2, b.p2);
  EXPECT_EQ(a.p3, b.p3);
  EXPECT_EQ(a.q0, b.q0);
  EXPECT_EQ(a.q1, b.q1);
  EXPECT_EQ(a.q2, b.q2);
  EXPECT_EQ(a.q3, b.q3);
  // Only b is 0 here, so the one-third default does not apply and p0 is 6/6 rather than 8/9.
  MitchellFilter c = NewMitchellFilter(0, 0.5);
  EXPECT_EQ(c.p0, 1.0);  // b stays 0
}

TEST(ImageFilters, KaiserCentreIsOne) {
  ImageFilterLUT raw = NewImageFilterLUTWithFilter(NewKaiserFilter(6.33), false);
  EXPECT_EQ(Entry(raw, 256), 16384);
}

TEST(ImageFilterLUT, ArrayKeepsTheWidestSize) {
  ImageFilterLUT lut;
  lut.Calculate(NewLanczosFilter(4), true);
  EXPECT_EQ(lut.WeightArray().size(), 2048u);
  lut.Calculate(BilinearFilter{}, true);
  EXPECT_EQ(lut.WeightArray().size(), 2048u);
  EXPECT_EQ(lut.Diameter(), 2);
  // The narrow table is laid out from index 0 again, so its centre is entry 256 although the array
  // is longer.
  EXPECT_EQ(Entry(lut, 256), 16320);
}

TEST(ImageFilterLUT, EmptyTableNormalisesToNothing) {
  ImageFilterLUT lut;
  // Diameter 0 must return before the mirroring step, which would otherwise read entry -1.
  lut.Normalize();
  EXPECT_EQ(lut.Diameter(), 0);
  EXPECT_TRUE(lut.WeightArray().empty());
}

}  // namespace
}  // namespace vg::image
