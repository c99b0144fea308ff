/*
 * Checks the byte blend formulas against the exactly rounded quotient and against rearranged forms
 * of the same sums. The loops run through whole byte ranges, so agreement is proved for each input
 * and not sampled; a few hand-worked values stand beside them. The last two tests fix the memory
 * layout of the colour record and its alpha conversions. ASSERT inside the loops ends a test at
 * its first mismatch, which keeps a broken formula from printing millions of failures.
 */
#include "renderer/internal/color/rgba8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vg::color {
namespace {

// a*b/255 to nearest; 255 is odd, so the quotient is never exactly half-way.
int RoundedQuotient(int n) { return n >= 0 ? (2 * n + 255) / 510 : -((-2 * n + 255) / 510); }

TEST(RGBA8Arithmetic, KnownValues) {
  struct Case {
    const char* what;
    int got;
    int want;
  };
  // 200*100/255 is 78.43 and rounds to 78; lerp(100,200,64) adds 25.1, rounded to 25;
  // prelerp(200,100,128) is 200 + 100 - 100.
  const Case cases[] = {
      {"mult(128,128)", RGBA8Multiply(128, 128), 64},
      {"mult(200,100)", RGBA8Multiply(200, 100), 78},
      {"lerp(100,200,64)", RGBA8Lerp(100, 200, 64), 125},
      {"lerp(255,0,128)", RGBA8Lerp(255, 0, 128), 127},
      {"prelerp(200,100,128)", RGBA8Prelerp(200, 100, 128), 200},
      {"multcover(255,128)", RGBA8MultCover(255, 128), 128},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(RGBA8Arithmetic, MultiplyExhaustive) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const auto ua = static_cast<uint8_t>(a), ub = static_cast<uint8_t>(b);
      const uint8_t got = RGBA8Multiply(ua, ub);
      ASSERT_EQ(got, RoundedQuotient(a * b)) << a << "*" << b;
      ASSERT_EQ(RGBA8MultCover(ua, ub), got);
      // The equivalent one-bias form.
      const uint32_t t = uint32_t(a * b) + 128;
      // For 200*100, t is 20128 and t >> 8 is 78, so the result is 20206 >> 8 = 78.
      ASSERT_EQ(got, (t + (t >> 8)) >> 8);
    }
    EXPECT_EQ(RGBA8Multiply(static_cast<uint8_t>(a), 255), a);
    EXPECT_EQ(RGBA8Multiply(static_cast<uint8_t>(a), 0), 0);
  }
}

TEST(RGBA8Arithmetic, LerpAndPrelerpExhaustive) {
  for (int p = 0; p < 256; ++p) {
    for (int q = 0; q < 256; ++q) {
      for (int a = 0; a < 256; ++a) {
        const auto up = static_cast<uint8_t>(p), uq = static_cast<uint8_t>(q),
                   ua = static_cast<uint8_t>(a);
        const int lerp = RGBA8Lerp(up, uq, ua);
        ASSERT_EQ(lerp, p + RoundedQuotient((q - p) * a)) << p << " " << q << " " << a;
        // The split form the vector kernels use.
        const int split = q >= p ? p + RGBA8Multiply(static_cast<uint8_t>(q - p), ua)
                                 : p - RGBA8Multiply(static_cast<uint8_t>(p - q), ua);
        ASSERT_EQ(lerp, split) << p << " " << q << " " << a;
        // q may exceed a here, so the sum can pass 255 and the mask mirrors the narrowing to a
        // byte: p = 255, q = 255, a = 0 gives 510, kept as 254.
        ASSERT_EQ(RGBA8Prelerp(up, uq, ua), (p + q - RGBA8Multiply(up, ua)) & 255);
      }
      ASSERT_EQ(RGBA8Lerp(static_cast<uint8_t>(p), static_cast<uint8_t>(q), 0), p);
      ASSERT_EQ(RGBA8Lerp(static_cast<uint8_t>(p), static_cast<uint8_t>(q), 255), q);
    }
  }
}

TEST(RGBA8Arithmetic, AlphaUpdateForms) {
  // New alpha as prelerp and as da + mult(255 - da, alpha) agree everywhere.
  for (int da = 0; da < 256; ++da) {
    for (int a = 0; a < 256; ++a) {
      const auto uda = static_cast<uint8_t>(da), ua = static_cast<uint8_t>(a);
      // With da = 100 and a = 128 the left side is 100 + 128 - 50 and the right side 100 + 78,
      // both 178.
      ASSERT_EQ(RGBA8Prelerp(uda, ua, ua), da + RGBA8Multiply(static_cast<uint8_t>(255 - da), ua));
    }
  }
}

TEST(RGBA8Arithmetic, PrelerpOfValidPremultipliedSourceStaysInRange) {
  for (int p = 0; p < 256; ++p) {
    for (int a = 0; a < 256; ++a) {
      for (int q = 0; q <= a; ++q) {
        // The sum is formed in int, because a byte result would wrap and hide an overflow.
        ASSERT_LE(p + q - RGBA8Multiply(static_cast<uint8_t>(p), static_cast<uint8_t>(a)), 255);
      }
    }
  }
}

TEST(RGBA8, LayoutIsFourBytesInOrder) {
  using C = RGBA8<Linear>;
  static_assert(sizeof(C) == 4);
  static_assert(std::is_trivially_copyable_v<C>);
  static_assert(std::is_standard_layout_v<C>);
  const C colours[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  uint8_t bytes[8];
  std::memcpy(bytes, colours, sizeof bytes);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], i + 1);
}

TEST(RGBA8, PredicatesAndConversions) {
  using C = RGBA8<Linear>;
  EXPECT_TRUE((C{9, 9, 9, 0}).IsTransparent());
  EXPECT_FALSE((C{0, 0, 0, 1}).IsTransparent());
  EXPECT_TRUE((C{0, 0, 0, 255}).IsOpaque());
  EXPECT_EQ(C::Transparent(), (C{0, 0, 0, 0}));
  C c{1, 2, 3, 4};
  c.Clear();
  EXPECT_EQ(c, C::Transparent());
  EXPECT_EQ((C{200, 100, 50, 128}).Premultiply(), (C{100, 50, 25, 128}));
  // The round trip is lossy: 200 became 100 above, and (100*255 + 64)/128 truncates to 199.
  EXPECT_EQ((C{100, 50, 25, 128}).Demultiply(), (C{199, 100, 50, 128}));
  EXPECT_EQ((C{130, 0, 0, 128}).Demultiply(), (C{255, 0, 0, 128}));
  EXPECT_EQ((C{7, 7, 7, 0}).Demultiply(), C::Transparent());
  EXPECT_DOUBLE_EQ((C{0, 0, 0, 51}).GetOpacity(), 0.2);
}

}  // namespace
}  // namespace vg::color
