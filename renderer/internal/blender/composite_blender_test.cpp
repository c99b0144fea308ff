/*
 * Compares the compositing blenders with a second, separately written set of formulas, then pins
 * down edge cases by exact bytes. Expected turns a pixel pair into fractions, asks Reference for
 * the operator's factors or blend function, and rounds through the same to8 as the blenders. The
 * remaining tests cover unknown operators, empty pixels and sources, clamping, and the span
 * methods, which must agree with single-pixel or scalar blending.
 */
#include "renderer/internal/blender/composite_blender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "renderer/internal/order/rgba.h"

namespace vg::blender {
namespace {

using Px = std::array<uint8_t, 4>;
using Pre = CompositeBlenderPre<color::Linear, order::RGBA>;
using Plain = CompositeBlenderPlain<color::Linear, order::RGBA>;
using Straight = CompositeBlender<color::Linear, order::RGBA>;

// Works on its own copy of d and returns it, so the pairs can be reused for every operator.
Px BlendPre(CompOp op, Px d, Px s, uint8_t cover = 255) {
  Pre(op).BlendPix(Pixel(d), s[0], s[1], s[2], s[3], cover);
  return d;
}

// The reference: the general compositing form, written independently of the
// operator table. Porter-Duff operators as Sc * Fa + Dc * Fb; blend modes as
// Sc (1 - Da) + Dc (1 - Sa) + Sa Da B(Cb, Cs) on straight colours.
struct Ref {
  // These weigh the source and the pixel in that order, so SrcOver is 1 and 1 - Sa.
  double fa, fb;  // Porter-Duff factors, used when blend is empty
  std::function<double(double cb, double cs)> blend;
};

// Blend modes leave both factors at 0 and fill in the function, whose presence tells Expected
// which form to use.
Ref Reference(CompOp op, double Sa, double Da) {
  switch (op) {
    case CompOpClear: return {0, 0, {}};
    case CompOpSrc: return {1, 0, {}};
    case CompOpDst: return {0, 1, {}};
    case CompOpSrcOver: return {1, 1 - Sa, {}};
    case CompOpDstOver: return {1 - Da, 1, {}};
    case CompOpSrcIn: return {Da, 0, {}};
    case CompOpDstIn: return {0, Sa, {}};
    case CompOpSrcOut: return {1 - Da, 0, {}};
    case CompOpDstOut: return {0, 1 - Sa, {}};
    case CompOpSrcAtop: return {Da, 1 - Sa, {}};
    case CompOpDstAtop: return {1 - Da, Sa, {}};
    case CompOpXor: return {1 - Da, 1 - Sa, {}};
    case CompOpPlus: return {1, 1, {}};
    case CompOpMultiply: return {0, 0, [](double b, double s) { return b * s; }};
    case CompOpScreen: return {0, 0, [](double b, double s) { return b + s - b * s; }};
    case CompOpOverlay:
      return {0, 0, [](double b, double s) {
                return b <= 0.5 ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b);
              }};
    case CompOpDarken: return {0, 0, [](double b, double s) { return std::min(b, s); }};
    case CompOpLighten: return {0, 0, [](double b, double s) { return std::max(b, s); }};
    case CompOpColorDodge:
      return {0, 0, [](double b, double s) {
                // Black is tested before the source, so it stays black even under a full source,
                // where the next line would give 1.
                if (b == 0) return 0.0;
                return s >= 1 ? 1.0 : std::min(1.0, b / (1 - s));
              }};
    case CompOpColorBurn:
      return {0, 0, [](double b, double s) {
                // White likewise comes first and stays white, even when the source is 0.
                if (b >= 1) return 1.0;
                return s <= 0 ? 0.0 : 1 - std::min(1.0, (1 - b) / s);
              }};
    case CompOpHardLight:
      return {0, 0, [](double b, double s) {
                return s <= 0.5 ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b);
              }};
    case CompOpSoftLight:
      return {0, 0, [](double b, double s) {
                if (s <= 0.5) return b - (1 - 2 * s) * b * (1 - b);
                const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
                return b + (2 * s - 1) * (d - b);
              }};
    case CompOpDifference: return {0, 0, [](double b, double s) { return std::fabs(b - s); }};
    case CompOpExclusion: return {0, 0, [](double b, double s) { return b + s - 2 * b * s; }};
  }
  return {1, 1 - Sa, {}};
}

Px Expected(CompOp op, Px d, Px s) {
  auto f = [](uint8_t v) { return v / 255.0; };
  const double Sa = f(s[3]), Da = f(d[3]);
  const Ref ref = Reference(op, Sa, Da);
  double out[4];
  for (int k = 0; k < 3; ++k) {
    const double Sc = f(s[k]), Dc = f(d[k]);
    // Dividing by alpha recovers the straight colours, so every test pair needs alphas above 0.
    // For Multiply on the first translucent pair, red is 0.1015 + 0.0484 + 0.1661 = 0.316, stored
    // as 81.
    out[k] = ref.blend ? Sc * (1 - Da) + Dc * (1 - Sa) + Sa * Da * ref.blend(Dc / Da, Sc / Sa)
                       : Sc * ref.fa + Dc * ref.fb;
  }
  // Plus needs the exception because its factors 1 and 1 would add the alphas. For alphas 200 and
  // 220 the union is 0.9704, stored as 247, where the sum would clamp to 255.
  out[3] = ref.blend || op == CompOpPlus ? Sa + Da - Sa * Da : Sa * ref.fa + Da * ref.fb;
  Px px;
  for (int k = 0; k < 4; ++k) px[k] = to8(out[k]);
  return px;
}

// Both pixels are premultiplied, so no colour in the tables below is larger than its alpha.
struct Pair {
  Px d, s;
};

TEST(CompositeBlenderPre, EveryOperatorMatchesItsFormula) {
  const Pair translucent[] = {
      {{90, 160, 30, 200}, {120, 20, 180, 220}},
      {{10, 60, 5, 80}, {100, 3, 70, 140}},
      {{200, 100, 50, 255}, {40, 90, 10, 100}},
  };
  // Opaque pairs are kept apart because they are the ones used for all 24 operators.
  const Pair opaque[] = {
      {{200, 40, 100, 255}, {30, 150, 90, 255}},
      {{20, 240, 128, 255}, {200, 60, 127, 255}},
  };
  for (CompOp op = 0; op < 24; ++op) {
    std::vector<Pair> pairs(std::begin(opaque), std::end(opaque));
    // This soft-light form agrees with the usual one on opaque colours only.
    if (op != CompOpSoftLight) pairs.insert(pairs.end(), std::begin(translucent), std::end(translucent));
    for (const Pair& p : pairs) {
      const Px got = BlendPre(op, p.d, p.s);
      const Px want = Expected(op, p.d, p.s);
      for (int k = 0; k < 4; ++k) {
        // One step of tolerance allows for the two ways of computing landing on different sides of
        // a rounding boundary.
        EXPECT_NEAR(got[k], want[k], 1) << "op " << op << " channel " << k << " d " << int(p.d[0])
                                        << " s " << int(p.s[0]);
      }
    }
  }
}

TEST(CompositeBlender, OutOfRangeOperatorsAreSrcOver) {
  const Px d{90, 160, 30, 200}, s{120, 20, 180, 220};
  const Px want = BlendPre(CompOpSrcOver, d, s);
  // Covers the first value past the table, one far beyond it, and a negative one.
  for (CompOp op : {24, 100, -1}) EXPECT_EQ(BlendPre(op, d, s), want) << op;
}

TEST(CompositeBlender, ClearZeroesThePixel) {
  Px d{1, 2, 3, 4};
  // The source alpha of 9 matters: with alpha 0 BlendPix would return before it applied the
  // operator.
  Plain(CompOpClear).BlendPix(Pixel(d), 9, 9, 9, 9, 255);
  EXPECT_EQ(d, (Px{0, 0, 0, 0}));
  EXPECT_EQ(BlendPre(CompOpClear, {1, 2, 3, 4}, {9, 9, 9, 9}), (Px{0, 0, 0, 0}));
}

TEST(CompositeBlender, DstKeepsTheBytes) {
  for (Px d : {Px{10, 20, 30, 40}, Px{255, 128, 1, 255}, Px{7, 8, 9, 200}}) {
    EXPECT_EQ(BlendPre(CompOpDst, d, {50, 60, 70, 80}), d);
    Px p = d;
    // The straight blender multiplies by alpha and divides again, so this also checks that
    // rounding brings back each byte, even at alpha 40.
    Plain(CompOpDst).BlendPix(Pixel(p), 50, 60, 70, 80, 255);
    EXPECT_EQ(p, d);
  }
  Px empty{10, 20, 30, 0};  // a result alpha of 0 clears a straight pixel
  Plain(CompOpDst).BlendPix(Pixel(empty), 50, 60, 70, 80, 255);
  EXPECT_EQ(empty, (Px{0, 0, 0, 0}));
}

TEST(CompositeBlender, TransparentSourceLeavesThePixel) {
  const Px d{10, 20, 30, 40};
  for (uint8_t a : {uint8_t{0}, uint8_t{200}}) {
    // Exactly one of the two is 0 in each round: alpha 0 with cover 255, then alpha 200 with cover
    // 0. Either must be enough to skip the pixel.
    const uint8_t cover = a == 0 ? 255 : 0;
    Px p1 = d, p2 = d, p3 = d;
    Plain(CompOpSrcOver).BlendPix(Pixel(p1), 0, 0, 0, a, cover);
    Straight(CompOpSrcOver).BlendPix(Pixel(p2), 0, 0, 0, a, cover);
    Pre(CompOpSrcOver).BlendPix(Pixel(p3), 0, 0, 0, a, cover);
    EXPECT_EQ(p1, d);
    EXPECT_EQ(p2, d);
    EXPECT_EQ(p3, d);
  }
}

TEST(CompositeBlender, PlusClampsWhenStored) {
  // Red reaches 400 / 255 and is cut to 255, while alpha stays at 1 + 1 - 1 = 1.
  EXPECT_EQ(BlendPre(CompOpPlus, {200, 0, 0, 255}, {200, 0, 0, 255}), (Px{255, 0, 0, 255}));
}

TEST(CompositeBlender, DstOverOpaqueUnchanged) {
  EXPECT_EQ(BlendPre(CompOpDstOver, {1, 2, 3, 255}, {100, 100, 100, 200}), (Px{1, 2, 3, 255}));
}

// An empty pixel has no colour to divide by its alpha, so blendOperation hands back the source,
// and its bytes survive the trip through fractions.
TEST(CompositeBlender, DodgeAndBurnOntoEmptyGiveTheSource) {
  for (CompOp op : {CompOpColorDodge, CompOpColorBurn, CompOpSoftLight}) {
    EXPECT_EQ(BlendPre(op, {0, 0, 0, 0}, {30, 60, 90, 120}), (Px{30, 60, 90, 120})) << op;
  }
}

TEST(CompositeBlender, StraightSourceOntoPremultipliedPixel) {
  // (255, 0, 0) at alpha 128 over opaque blue: source-over of premultiplied bytes.
  Px d{0, 0, 255, 255};
  Straight(CompOpSrcOver).BlendPix(Pixel(d), 255, 0, 0, 128, 255);
  // Red is 255 scaled by 128 / 255, which is 128, and blue keeps 1 - 128 / 255 of its 255, which
  // is 127.
  EXPECT_EQ(d, (Px{128, 0, 127, 255}));
}

TEST(CompositeBlender, ColorHspanUsesFullCoverPastTheCovers) {
  std::vector<uint8_t> row(4 * 4, 0);
  const std::array<uint8_t, 2> covers{0, 255};
  // Two covers serve four pixels: the first is skipped, the second is drawn at 255, and the last
  // two have no cover of their own.
  Straight(CompOpSrc).BlendColorHspan(row, 0, 0, 4, 16, 10, 20, 30, 255,
                                      Covers(std::span<const uint8_t>(covers)));
  EXPECT_EQ((Px{row[0], row[1], row[2], row[3]}), (Px{0, 0, 0, 0}));  // cover 0 skips
  // Src replaces the pixel, so any cover below 255 would show up as a lower alpha.
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ((Px{row[4 * i], row[4 * i + 1], row[4 * i + 2], row[4 * i + 3]}), (Px{10, 20, 30, 255}));
  }
}

TEST(CompositeBlenderPlain, SolidSpanSameWithAndWithoutTheKernel) {
  std::vector<uint8_t> a, b;
  // The odd count of 37 leaves a remainder for a kernel that handles pixels in even groups.
  for (int i = 0; i < 37; ++i) {
    const uint8_t v = static_cast<uint8_t>(i * 7);
    // Every fifth pixel starts with alpha 0, so the empty destination is tested beside partly
    // transparent ones, whose alpha goes up to 240.
    for (uint8_t c : {v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2),
                      static_cast<uint8_t>(i % 5 == 0 ? 0 : 60 + i * 5)}) {
      a.push_back(c);
      b.push_back(c);
    }
  }
  const Plain blend(CompOpSrcOver);
  // The buffers carry over from one alpha to the next, so a difference would persist. Alpha 255
  // comes last because it overwrites every pixel with the same colour.
  for (uint8_t alpha : {uint8_t{1}, uint8_t{77}, uint8_t{128}, uint8_t{255}}) {
    blend.BlendSolidSpanStraight(a, 200, 30, 90, alpha, Covers(), 37);
    blend.BlendSolidSpanStraightLoop(b, 200, 30, 90, alpha, Covers(), 37);
    EXPECT_EQ(a, b) << int(alpha);
  }
}

TEST(CompositeBlenderPlain, ColorSpanMatchesBlendPix) {
  // The middle colour has alpha 0 and must leave its pixel at 100, while the third lies past the
  // two covers.
  const std::array<color::RGBA8<color::Linear>, 3> colors{{{200, 0, 0, 128}, {0, 0, 0, 0}, {5, 6, 7, 255}}};
  const std::array<uint8_t, 2> covers{255, 128};
  std::vector<uint8_t> row(12, 100);
  Plain(CompOpMultiply).BlendColorSpanStraight(row, colors, Covers(std::span<const uint8_t>(covers)), 64, 3);
  for (int i = 0; i < 3; ++i) {
    Px want{100, 100, 100, 100};
    // The third pixel takes the fallback cover 64 that was passed to the span.
    const uint8_t cv = i < 2 ? covers[i] : 64;
    Plain(CompOpMultiply).BlendPix(Pixel(want), colors[i].R, colors[i].G, colors[i].B, colors[i].A, cv);
    EXPECT_EQ((Px{row[4 * i], row[4 * i + 1], row[4 * i + 2], row[4 * i + 3]}), want) << i;
  }
}

}  // namespace
}  // namespace vg::blender
