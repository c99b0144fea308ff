/*
 * Checks the integer stepping behind spans, the reusable span buffer and the gradient generators.
 * A gradient takes its coordinates from an interpolator, turns them into a distance and uses that
 * to index a colour table. The matrix, interpolator and table are passed by pointer or view, so
 * each test keeps them as locals until Generate is done. Ramp gives every table entry its own
 * colour, so a pixel reveals which index was chosen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "renderer/internal/span/span_allocator.h"
#include "renderer/internal/span/span_gradient.h"
#include "renderer/internal/span/span_interpolator.h"
#include "renderer/internal/transform/trans_affine.h"

namespace vg::span {
namespace {

using RGBA8 = color::RGBA8<color::Linear>;

// Returns count + 1 values, from y1 through the value after the last step, so both ends can be
// checked.
std::vector<int> Steps(int y1, int y2, int count) {
  Dda2LineInterpolator li;
  li.Init(y1, y2, count);
  std::vector<int> ys{li.Y()};
  for (int i = 0; i < count; ++i) {
    li.Inc();
    ys.push_back(li.Y());
  }
  return ys;
}

// From 0 to 10 in 4 steps the base step is 2 with remainder 2, and every second step adds 1. Going
// down, the remainder is made positive and the base step becomes -3, so the same carry logic
// works.
TEST(Dda2LineInterpolator, SpreadsTheRemainder) {
  EXPECT_EQ(Steps(0, 10, 4), (std::vector<int>{0, 2, 5, 7, 10}));
  EXPECT_EQ(Steps(0, -10, 4), (std::vector<int>{0, -3, -5, -8, -10}));
  EXPECT_EQ(Steps(5, 5, 0), (std::vector<int>{5}));
  Dda2LineInterpolator li;
  // A count of 0 is raised to 1, which avoids dividing by zero. The base step is then -1 with a
  // carry on each Inc, so the value stays at 5.
  li.Init(5, 5, 0);
  li.Inc();
  EXPECT_EQ(li.Y(), 5);
}

TEST(SpanInterpolatorLinear, IdentityGivesPixelCentres) {
  transform::TransAffine id;
  auto in = NewSpanInterpolatorLinearDefault(&id);
  in.Begin(10.5, 3.5, 4);
  // Coordinates is read before Next, so the first value is the start itself: 10.5 * 256 = 2688,
  // then 256 more per pixel.
  for (int want : {2688, 2944, 3200, 3456}) {
    int x = 0, y = 0;
    in.Coordinates(&x, &y);
    EXPECT_EQ(x, want);
    EXPECT_EQ(y, 896);
    in.Next();
  }
}

// Converting such doubles straight to int is undefined in C++. The huge x is held at 2^30 - 1 and
// the NaN y becomes 0.
TEST(SpanInterpolatorLinear, NonFiniteTransformStaysInRange) {
  transform::TransAffine m(1e300, 0, 0, std::nan(""), 0, 0);
  auto in = NewSpanInterpolatorLinearDefault(&m);
  in.Begin(1, 1, 3);
  int x = 0, y = 0;
  in.Coordinates(&x, &y);
  EXPECT_EQ(x, 1073741823);
  EXPECT_EQ(y, 0);
}

TEST(SpanAllocator, ReusesAndZeroes) {
  SpanAllocator<RGBA8> alloc;
  EXPECT_GE(alloc.Capacity(), 256u);
  auto a = alloc.Allocate(100);
  ASSERT_EQ(a.size(), 100u);
  // Filling with non-zero pixels makes the clearing visible when the second request gets the same
  // memory.
  for (auto& c : a) c = RGBA8{1, 2, 3, 4};
  const RGBA8* before = a.data();
  auto b = alloc.Allocate(100);
  EXPECT_EQ(b.data(), before);
  for (auto& c : b) EXPECT_EQ(c, RGBA8{});
  // 300 elements outgrow the buffer, and the new capacity is twice the request.
  auto big = alloc.Allocate(300);
  EXPECT_EQ(big.size(), 300u);
  EXPECT_EQ(alloc.Capacity(), 600u);
}

std::vector<RGBA8> Ramp() {
  std::vector<RGBA8> lut(256);
  for (int i = 0; i < 256; ++i) {
    lut[i] = RGBA8{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0, 255};
  }
  return lut;
}

TEST(SpanGradient, LinearRamp) {
  auto lut = Ramp();
  // Shifted by half a pixel so that pixel x samples the distance x exactly.
  transform::TransAffine m(1, 0, 0, 1, -0.5, 0);
  auto in = NewSpanInterpolatorLinearDefault(&m);
  auto gen = NewLinearGradientFromLUT(&in, std::span<const RGBA8>(lut), 0, 100);
  std::vector<RGBA8> out(120);
  gen.Generate(out, -10, 0, 120);
  // The span starts at x = -10, so pixel x is stored at index x + 10.
  auto at = [&out](int x) { return out[static_cast<size_t>(x + 10)]; };
  EXPECT_EQ(at(-1), lut[0]);
  EXPECT_EQ(at(0), lut[0]);
  EXPECT_EQ(at(50), lut[128]);  // 800 in 1/16 pixel
  EXPECT_EQ(at(100), lut[255]);
  EXPECT_EQ(at(109), lut[255]);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(at(x), lut[static_cast<size_t>(256 * x * 16 / 1600)]) << x;
}

TEST(SpanGradient, RadialRamp) {
  auto lut = Ramp();
  transform::TransAffine m(1, 0, 0, 1, -50, -50);  // centre at (50, 50)
  auto in = NewSpanInterpolatorLinearDefault(&m);
  auto gen = NewRadialGradientFromLUT(&in, std::span<const RGBA8>(lut), 0, 40);
  std::vector<RGBA8> row(100);
  // Row 49 has its centre at 49.5, half a pixel from the gradient centre. Columns 49 and 50 lie
  // 0.5 to either side, so the pairs 49 - i and 50 + i are equally far away.
  gen.Generate(row, 0, 49, 100);
  // Symmetric about the centre column, darkest red in the middle.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(row[49 - i], row[50 + i]) << i;
  // The distance is about 0.71 pixels, and 0.71 / 40 * 256 is roughly 4.5.
  EXPECT_LE(row[50].R, 8);
  EXPECT_EQ(row[0], lut[255]);
  for (int i = 51; i < 100; ++i) EXPECT_GE(row[i].R, row[i - 1].R);
}

// A zero range would divide by zero, so it counts as one unit of 1/16 pixel. Pixel 10 is at 168
// units against 160, far enough past to reach the last entry.
TEST(SpanGradient, EqualDistancesUseOneUnit) {
  auto lut = Ramp();
  transform::TransAffine id;
  auto in = NewSpanInterpolatorLinearDefault(&id);
  auto gen = NewLinearGradientFromLUT(&in, std::span<const RGBA8>(lut), 10, 10);
  std::vector<RGBA8> out(20);
  gen.Generate(out, 0, 0, 20);
  EXPECT_EQ(out[9], lut[0]);     // 9.5 px < 10
  EXPECT_EQ(out[10], lut[255]);  // 10.5 px: one unit past d1 already saturates
}

TEST(SpanGradient, LengthBeyondTheSpanFillsTheSpan) {
  auto lut = Ramp();
  transform::TransAffine m(1, 0, 0, 1, -0.5, 0);
  auto in = NewSpanInterpolatorLinearDefault(&m);
  auto gen = NewLinearGradientFromLUT(&in, std::span<const RGBA8>(lut), 0, 100);
  std::vector<RGBA8> out(8, RGBA8{9, 9, 9, 9});
  // The length of 100 has to be cut to the four pixels of the span. The other four belong to the
  // same vector and keep their 9s unless the generator overruns.
  gen.Generate(std::span<RGBA8>(out).first(4), 50, 0, 100);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], lut[static_cast<size_t>(256 * (50 + i) * 16 / 1600)]) << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(out[i], (RGBA8{9, 9, 9, 9})) << i;
}

// With no entry to index, the old pixels must survive rather than turn transparent, hence the
// non-zero fill.
TEST(SpanGradient, EmptyTableWritesNothing) {
  transform::TransAffine id;
  auto in = NewSpanInterpolatorLinearDefault(&id);
  auto gen = NewLinearGradientFromLUT(&in, std::span<const RGBA8>(), 0, 100);
  std::vector<RGBA8> out(4, RGBA8{9, 9, 9, 9});
  gen.Generate(out, 0, 0, 4);
  for (auto& c : out) EXPECT_EQ(c, (RGBA8{9, 9, 9, 9}));
}

}  // namespace
}  // namespace vg::span
