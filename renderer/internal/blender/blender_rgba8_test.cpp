/*
 * Checks four 8-bit pixel blenders one pixel at a time, first at compile time through their
 * concepts and empty size, then with tables of exact bytes and seeded random input. The example
 * table reaches every blender through the Blend helper, which works on a copy, so no case can
 * affect another. Random pixels then show that a different channel order only rearranges the
 * result, and a grid of alphas and colours bounds what the plain fixed blender may return.
 */
#include "renderer/internal/blender/blender_rgba8.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "renderer/internal/order/rgba.h"

namespace vg::blender {
namespace {

using color::Linear;
using order::RGBA;
using Px = std::array<uint8_t, 4>;

using Straight = BlenderRGBA8<Linear, RGBA>;
using Pre = BlenderRGBA8Pre<Linear, RGBA>;
using Plain = BlenderRGBA8Plain<Linear, RGBA>;
using PlainFixed = BlenderRGBA8PlainFixed<Linear, RGBA>;

// Alpha first, then blue, green, red: every index differs from RGBA's.
struct ABGR {
  // With no index shared with RGBA, a blender that used a fixed byte position in place of these
  // functions would give different bytes.
  static constexpr int IdxR() { return 3; }
  static constexpr int IdxG() { return 2; }
  static constexpr int IdxB() { return 1; }
  static constexpr int IdxA() { return 0; }
};

static_assert(RawRGBAOrder<Straight> && RawRGBAOrder<Pre> && RawRGBAOrder<Plain> &&
              RawRGBAOrder<PlainFixed>);
// A blender that gains or loses the fast concept stops the build here, so the choice of path
// cannot change unnoticed.
static_assert(RGBAFastBlender<Straight> && RGBAFastBlender<Pre>);
static_assert(!RGBAFastBlender<Plain> && !RGBAFastBlender<PlainFixed>);
static_assert(!RGBAFastPathDisabler<Straight> && !RGBAFastPathDisabler<Pre>);
static_assert(!Straight::PremulSrc() && Pre::PremulSrc());
// The blenders carry no state; Blend below calls BlendPix on the type itself, without an object.
static_assert(std::is_empty_v<Straight> && std::is_empty_v<Pre> && std::is_empty_v<Plain> &&
              std::is_empty_v<PlainFixed>);

// Takes dst by value and blends into that copy, so a pixel shared by several cases, such as blue,
// keeps its bytes.
template <typename B>
Px Blend(Px dst, Px src, uint8_t cover) {
  B::BlendPix(Pixel(dst), src[0], src[1], src[2], src[3], cover);
  return dst;
}

// The function pointer lets one table mix blender types, since every Blend<B> has the same
// signature.
struct Case {
  const char* what;
  Px (*blend)(Px, Px, uint8_t);
  Px dst;
  Px src;
  uint8_t cover;
  Px want;
};

TEST(Blenders, Examples) {
  const Px blue = {0, 0, 255, 255};
  // Under half red, opaque blue keeps 255 * (255 - 128) / 255 = 127. The fixed blender stores an
  // opaque source exactly at cover 255, but at cover 254 the mix 100 + 100 * 254 / 255 = 199.6
  // comes out as 199.
  const Case cases[] = {
      {"pre cover 0", Blend<Pre>, {10, 20, 30, 40}, {200, 100, 50, 255}, 0, {10, 20, 30, 40}},
      {"pre zero colour", Blend<Pre>, {10, 20, 30, 40}, {0, 0, 0, 0}, 255, {10, 20, 30, 40}},
      {"pre additive alpha 0", Blend<Pre>, {10, 20, 30, 40}, {5, 5, 5, 0}, 255, {15, 25, 35, 40}},
      {"pre half red", Blend<Pre>, blue, {128, 0, 0, 128}, 255, {128, 0, 127, 255}},
      {"pre red cover 128", Blend<Pre>, blue, {255, 0, 0, 255}, 128, {128, 0, 127, 255}},
      {"straight half red", Blend<Straight>, blue, {255, 0, 0, 128}, 255, {128, 0, 127, 255}},
      {"straight alpha 0", Blend<Straight>, {1, 2, 3, 4}, {255, 0, 0, 0}, 255, {1, 2, 3, 4}},
      {"plain black on white",
       Blend<Plain>,
       {255, 255, 255, 255},
       {0, 0, 0, 128},
       255,
       {127, 127, 127, 255}},
      {"plain onto transparent",
       Blend<Plain>,
       {0, 0, 0, 0},
       {200, 100, 50, 128},
       255,
       {199, 99, 49, 128}},
      {"plain cover 0", Blend<Plain>, {9, 8, 7, 6}, {200, 100, 50, 128}, 0, {9, 8, 7, 6}},
      {"fixed opaque overwrite",
       Blend<PlainFixed>,
       {1, 2, 3, 4},
       {200, 100, 50, 255},
       255,
       {200, 100, 50, 255}},
      {"fixed cover 254",
       Blend<PlainFixed>,
       {100, 100, 100, 255},
       {200, 200, 200, 255},
       254,
       {199, 199, 199, 255}},
      {"fixed half red", Blend<PlainFixed>, blue, {255, 0, 0, 128}, 255, {127, 0, 127, 255}},
      {"fixed onto transparent",
       Blend<PlainFixed>,
       {0, 0, 0, 0},
       {200, 100, 50, 128},
       255,
       {200, 100, 50, 128}},
      {"fixed alpha 0", Blend<PlainFixed>, {1, 2, 3, 4}, {200, 100, 50, 0}, 255, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.blend(c.dst, c.src, c.cover), c.want) << c.what;
}

TEST(Blenders, DemultiplyClampsAndTruncates) {
  struct DemulCase {
    Px in;
    Px want;
  };
  // At alpha 128, 130 * 255 / 128 is about 259 and clamps to 255, while 64 gives 127.5 and is cut
  // to 127. Alpha 0 clears the colour, and alpha 255 changes nothing.
  const DemulCase cases[] = {
      {{130, 64, 1, 128}, {255, 127, 1, 128}},
      {{9, 9, 9, 0}, {0, 0, 0, 0}},
      {{9, 9, 9, 255}, {9, 9, 9, 255}},
      {{100, 50, 25, 128}, {199, 99, 49, 128}},
  };
  for (DemulCase c : cases) {
    demultiplyRGBA8Plain(Pixel(c.in), 0, 1, 2, 3);
    EXPECT_EQ(c.in, c.want);
  }
}

TEST(Blenders, GetPlainReturnsStoredBytes) {
  const Px px = {200, 10, 20, 30};  // premultiplied bytes are not undone
  using C = color::RGBA8<Linear>;
  EXPECT_EQ(Straight::GetPlain(ConstPixel(px)), (C{200, 10, 20, 30}));
  EXPECT_EQ(Pre::GetPlain(ConstPixel(px)), (C{200, 10, 20, 30}));
  EXPECT_EQ(Plain::GetPlain(ConstPixel(px)), (C{200, 10, 20, 30}));
  EXPECT_EQ(PlainFixed::GetPlain(ConstPixel(px)), (C{200, 10, 20, 30}));
  // With alpha stored first, the bytes 200, 10, 20, 30 read back as red 30, green 20, blue 10 and
  // alpha 200.
  EXPECT_EQ((BlenderRGBA8Pre<Linear, ABGR>::GetPlain(ConstPixel(px))), (C{30, 20, 10, 200}));
  Px out{};
  BlenderRGBA8Pre<Linear, ABGR>::SetPlain(Pixel(out), 1, 2, 3, 4);
  EXPECT_EQ(out, (Px{4, 3, 2, 1}));
}

// Each blender computes the same on a pixel in another channel order.
template <template <typename, typename> class B>
void ExpectOrderIndependent() {
  // The fixed seed repeats the same pixels on every run, so a failure can be reproduced.
  std::mt19937 rng(3);
  for (int i = 0; i < 20000; ++i) {
    Px d, s;
    for (auto& v : d) v = static_cast<uint8_t>(rng());
    for (auto& v : s) v = static_cast<uint8_t>(rng());
    // Every third pixel gets full cover, which random bytes alone would seldom produce.
    const auto cover = static_cast<uint8_t>(i % 3 == 0 ? 255 : rng());
    Px rgba = d;
    B<Linear, RGBA>::BlendPix(Pixel(rgba), s[0], s[1], s[2], s[3], cover);
    Px abgr = {d[3], d[2], d[1], d[0]};
    B<Linear, ABGR>::BlendPix(Pixel(abgr), s[0], s[1], s[2], s[3], cover);
    ASSERT_EQ(abgr, (Px{rgba[3], rgba[2], rgba[1], rgba[0]}));
  }
}

TEST(Blenders, ChannelOrderOnlyMovesBytes) {
  ExpectOrderIndependent<BlenderRGBA8>();
  ExpectOrderIndependent<BlenderRGBA8Pre>();
  ExpectOrderIndependent<BlenderRGBA8Plain>();
  ExpectOrderIndependent<BlenderRGBA8PlainFixed>();
}

// Source alpha starts at 1, so the grid stays off the case of a source that adds nothing.
TEST(Blenders, FixedIsAConvexCombination) {
  // The result lies between source and destination and alpha never drops.
  for (int da = 0; da < 256; da += 5) {
    for (int a = 1; a < 256; a += 3) {
      for (int c : {0, 77, 255}) {
        for (int s : {0, 128, 255}) {
          const Px got =
              Blend<PlainFixed>({static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(da)},
                                {static_cast<uint8_t>(s), 0, 0, static_cast<uint8_t>(a)}, 200);
          ASSERT_LE(got[0], std::max(c, s));
          // The lower bound gives way by one step for results that are cut down; the upper bound
          // is strict.
          ASSERT_GE(got[0] + 1, std::min(c, s));
          ASSERT_GE(got[3], da);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vg::blender
