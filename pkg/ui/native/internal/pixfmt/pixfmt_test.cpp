/*
 * Checks the pixel conversion from single channels up to whole scaled frames. Frame supplies
 * sources whose bytes encode their own coordinates, so a wrong row or column shows up as a wrong
 * value, and ConvertOne reduces a layout to the bytes of one pixel. Other cases compare the fast
 * path with the general one, and the general one with Pixel. Buffers prefilled with a marker byte
 * show which bytes a band or a refused call left alone.
 */
#include "pkg/ui/native/internal/pixfmt/pixfmt.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui::native::pixfmt {
namespace {

constexpr Visual kDepth24{24, 32, 32, false, 0xFF0000, 0xFF00, 0xFF};
constexpr Visual kDepth32{32, 32, 32, false, 0xFF0000, 0xFF00, 0xFF};
constexpr Visual kRGB565{16, 16, 32, false, 0xF800, 0x7E0, 0x1F};

// A w x h frame whose pixel (x, y) is (x, y, x + y, 77), rows padded by `extra` bytes.
struct Frame {
  std::vector<uint8_t> pix;
  Image image;
  // The image is a view of this object's own vector, so the Frame must outlive each use of its
  // image. Coordinates are stored in one byte and wrap: column 300 holds 44.
  Frame(int w, int h, int extra = 0) : pix(static_cast<size_t>((w * 4 + extra) * h)) {
    const int stride = w * 4 + extra;
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        uint8_t* p = &pix[y * stride + x * 4];
        p[0] = x, p[1] = y, p[2] = x + y, p[3] = 77;
      }
    }
    image = Image{pix, stride, {0, 0, w, h}};
  }
};

std::vector<uint8_t> ConvertOne(const Visual& v, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const std::vector<uint8_t> src = {r, g, b, a};
  // The marker fill makes a pixel byte that Convert failed to write stand out as 0xAA.
  std::vector<uint8_t> dst(v.Stride(1), 0xAA);
  EXPECT_FALSE(v.Convert(dst, Image{src, 4, {0, 0, 1, 1}}, 1, 1, 0, 1));
  // Drops the row padding: a 16-bit pixel occupies a 4-byte row here, and just its first 2 bytes
  // are compared.
  dst.resize(v.BitsPerPixel / 8);
  return dst;
}

// The source alpha differs from the expected top byte in the 32-bit cases, so copying it through
// would fail: 128 goes in, and 0 or 255 comes out depending on depth. The last case keeps full red
// and blue without green, 0xE0 | 0x03 = 0xE3.
TEST(Pixfmt, OnePixelInEachLayout) {
  Visual msb565 = kRGB565;
  msb565.MSBFirst = true;
  Visual slow24 = kDepth24;
  slow24.MSBFirst = true;
  const Visual packed24{24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF};
  const Visual gray8{8, 8, 32, false, 0xE0, 0x1C, 0x3};
  struct Case {
    const char* name;
    Visual visual;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> want;
  } cases[] = {
      {"depth 24 fast", kDepth24, {10, 20, 30, 128}, {30, 20, 10, 0}},
      {"depth 32 fast", kDepth32, {10, 20, 30, 128}, {30, 20, 10, 255}},
      {"depth 24 msb first", slow24, {10, 20, 30, 128}, {0, 10, 20, 30}},
      {"565 white", kRGB565, {255, 255, 255, 0}, {0xFF, 0xFF}},
      {"565 red 128 lsb", kRGB565, {128, 0, 0, 255}, {0x00, 0x80}},
      {"565 red 128 msb", msb565, {128, 0, 0, 255}, {0x80, 0x00}},
      {"24 bits a pixel", packed24, {1, 2, 3, 4}, {3, 2, 1}},
      {"332 in 8 bits", gray8, {255, 0, 255, 0}, {0xE3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertOne(c.visual, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]), c.want) << c.name;
  }
}

TEST(Pixfmt, ChannelScalesWithRounding) {
  EXPECT_EQ(Channel(0, 200), 0u);
  EXPECT_EQ(Channel(0xF800, 255), 0xF800u);
  EXPECT_EQ(Channel(0xF800, 128), 0x8000u);  // 31 * 128 / 255 = 15.56 rounds to 16
  // Green has 6 bits: (63 * 128 + 127) / 255 is 32, placed at bit 5.
  EXPECT_EQ(Channel(0x7E0, 128), 32u << 5);
  EXPECT_EQ(kRGB565.Pixel(255, 255, 255), 0xFFFFu);
  EXPECT_EQ(kDepth32.Opaque(), 0xFF000000u);
  EXPECT_EQ(kDepth24.Opaque(), 0u);
}

// The same 5 pixels of 3 bytes take 16 bytes with a 32-bit pad, or with pad 0 read as 32, but 15
// with an 8-bit pad.
TEST(Pixfmt, StrideRoundsUpToThePad) {
  struct Case {
    Visual visual;
    int width;
    size_t want;
  } cases[] = {
      {{24, 24, 32}, 5, 16}, {{24, 24, 0}, 5, 16}, {{24, 24, 8}, 5, 15},
      {{16, 16, 32}, 3, 8},  {{8, 8, 32}, 1, 4},   {kDepth24, 344, 1376},
  };
  for (const Case& c : cases) EXPECT_EQ(c.visual.Stride(c.width), c.want) << c.width;
}

TEST(Pixfmt, FastPathOnlyForTheCommonLayout) {
  EXPECT_TRUE(kDepth24.Fast());
  EXPECT_TRUE(kDepth32.Fast());
  EXPECT_FALSE(kRGB565.Fast());
  Visual bgr = kDepth24;
  // Swapping the red and blue masks keeps size and byte order the same, so the masks alone must
  // rule out the fast path.
  std::swap(bgr.Red, bgr.Bl);
  EXPECT_FALSE(bgr.Fast());
}

TEST(Pixfmt, SlowAndFastPathsAgree) {
  Visual slow = kDepth32;
  slow.MSBFirst = true;  // forces the general path; then undo the byte order
  // The 8 extra bytes per row make the source stride 36 instead of 28, so both paths must step by
  // the stride and not by the width.
  const Frame f(7, 5, 8);
  std::vector<uint8_t> fast(kDepth32.Stride(7) * 5), general(fast.size());
  ASSERT_FALSE(kDepth32.Convert(fast, f.image, 7, 5, 0, 5));
  ASSERT_FALSE(slow.Convert(general, f.image, 7, 5, 0, 5));
  for (size_t i = 0; i < fast.size(); i += 4) {
    // The general output is MSB first, so byte k of a fast pixel must equal byte 3 - k of the
    // general one.
    EXPECT_EQ(fast[i], general[i + 3]);
    EXPECT_EQ(fast[i + 1], general[i + 2]);
    EXPECT_EQ(fast[i + 2], general[i + 1]);
    EXPECT_EQ(fast[i + 3], general[i]);
  }
}

// Every channel value of every layout the general path serves is written as
// Pixel gives it, in the visual's byte order.
TEST(Pixfmt, GeneralPathWritesPixelOfEachSourcePixel) {
  const Visual cases[] = {
      kRGB565,
      {16, 16, 32, true, 0xF800, 0x7E0, 0x1F},
      {8, 8, 32, false, 0xE0, 0x1C, 0x3},
      {15, 16, 32, false, 0x7C00, 0x3E0, 0x1F},
      {24, 24, 32, true, 0xFF0000, 0xFF00, 0xFF},
      {30, 32, 32, false, 0x3FF00000, 0xFFC00, 0x3FF},
      {32, 32, 32, false, 0xFF, 0xFF00, 0xFF0000},  // BGR, alpha in the top byte
      {32, 32, 32, true, 0xFF0000, 0xFF00, 0xFF},
  };
  std::vector<uint8_t> src(256 * 4);
  // The offsets 85 and 170 wrap modulo 256, so one row gives each channel all 256 values while the
  // three channels differ within every pixel. At i = 100 the pixel is (100, 185, 14).
  for (int i = 0; i < 256; i++) {
    src[i * 4] = static_cast<uint8_t>(i);
    src[i * 4 + 1] = static_cast<uint8_t>(i + 85);
    src[i * 4 + 2] = static_cast<uint8_t>(i + 170);
    src[i * 4 + 3] = static_cast<uint8_t>(i * 3);
  }
  const Image img{src, 256 * 4, {0, 0, 256, 1}};
  for (const Visual& v : cases) {
    // Guards the table above: a layout that qualified for the fast path would leave the general
    // path untested.
    ASSERT_FALSE(v.Fast());
    std::vector<uint8_t> dst(v.Stride(256));
    ASSERT_FALSE(v.Convert(dst, img, 256, 1, 0, 1));
    const int bytes = v.BitsPerPixel / 8;
    for (int i = 0; i < 256; i++) {
      uint32_t got = 0;
      for (int k = 0; k < bytes; k++) {
        const int shift = 8 * (v.MSBFirst ? bytes - 1 - k : k);
        got |= static_cast<uint32_t>(dst[i * bytes + k]) << shift;
      }
      const uint32_t want = v.Pixel(src[i * 4], src[i * 4 + 1], src[i * 4 + 2]);
      // Keeps the bits that fit the stored pixel. Four bytes are a separate case because shifting
      // a 32-bit value by 32 is undefined.
      const uint32_t kept = bytes == 4 ? ~0u : (1u << (8 * bytes)) - 1;
      ASSERT_EQ(got, want & kept) << "depth " << int(v.Depth) << " pixel " << i;
    }
  }
}

TEST(Pixfmt, DoubleSizeRepeatsEachPixelInABlock) {
  const Frame f(344, 296);
  const int w = 688, h = 592;
  std::vector<uint8_t> dst(kDepth24.Stride(w) * h);
  ASSERT_FALSE(kDepth24.Convert(dst, f.image, w, h, 0, h));
  // Neighbouring pairs at both edges catch an off-by-one in the scaling: rows 590 and 591 must
  // both show source row 295, and columns 686 and 687 source column 343.
  for (int y : {0, 1, 2, 3, 301, 590, 591}) {
    for (int x : {0, 1, 2, 3, 500, 686, 687}) {
      const uint8_t* p = &dst[(y * w + x) * 4];
      const uint8_t* s = &f.pix[((y / 2) * 344 + x / 2) * 4];
      EXPECT_EQ(p[0], s[2]) << x << "," << y;
      EXPECT_EQ(p[1], s[1]) << x << "," << y;
      EXPECT_EQ(p[2], s[0]) << x << "," << y;
    }
  }
}

TEST(Pixfmt, ShrinkTruncatesAndStrideIsHonoured) {
  const Frame f(10, 9, 12);
  std::vector<uint8_t> dst(kDepth24.Stride(4) * 3);
  ASSERT_FALSE(kDepth24.Convert(dst, f.image, 4, 3, 0, 3));
  // Column x reads source 10 * x / 4, row y reads 9 * y / 3.
  const int xs[] = {0, 2, 5, 7}, ys[] = {0, 3, 6};
  for (int y = 0; y < 3; y++) {
    for (int x = 0; x < 4; x++) {
      // The layout stores blue, green, red, so byte 2 holds the source column and byte 1 the
      // source row. The source rows are 52 bytes apart, 40 of them pixels.
      EXPECT_EQ(dst[(y * 4 + x) * 4 + 2], xs[x]);
      EXPECT_EQ(dst[(y * 4 + x) * 4 + 1], ys[y]);
    }
  }
}

TEST(Pixfmt, BandTouchesOnlyItsRowsAndKeepsThePad) {
  const Visual packed{24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF};
  const Frame f(5, 4);
  std::vector<uint8_t> dst(packed.Stride(5) * 4, 0xEE);
  ASSERT_FALSE(packed.Convert(dst, f.image, 5, 4, 1, 3));
  for (size_t i = 0; i < dst.size(); i++) {
    // Five 3-byte pixels fill 15 bytes of each 16-byte row, so column 15 is padding. Rows 1 and 2
    // are bytes 16 to 47.
    const size_t row = i / 16, col = i % 16;
    const bool written = row >= 1 && row < 3 && col < 15;
    if (!written) {
      EXPECT_EQ(dst[i], 0xEE) << i;
    }
  }
  // Without this check, a Convert that wrote nothing at all would pass the loop above.
  EXPECT_EQ(dst[16 + 1], 1);  // green of (0, 1)
}

TEST(Pixfmt, RefusedRequests) {
  const Frame f(4, 4);
  std::vector<uint8_t> dst(kDepth24.Stride(4) * 4);
  const Visual nibble{4, 4, 32};
  EXPECT_EQ(nibble.Convert(dst, f.image, 4, 4, 0, 4), ErrFormat);
  EXPECT_EQ(ErrFormat.Message(), "pixfmt: unsupported pixel format");
  // An empty band is a success, not an error, since there are no rows to write.
  EXPECT_FALSE(kDepth24.Convert(dst, f.image, 4, 4, 2, 2));
  EXPECT_EQ(kDepth24.Convert(dst, f.image, 4, 4, 0, 5), ErrDestination);
  EXPECT_EQ(kDepth24.Convert(dst, f.image, 4, 4, -1, 2), ErrDestination);
  EXPECT_EQ(kDepth24.Convert(dst, f.image, 4, 4, 3, 2), ErrDestination);
  EXPECT_EQ(ErrDestination.Message(), "pixfmt: destination too small");
  // One byte short of the full frame is refused although the call asks for row 0 alone.
  std::vector<uint8_t> small(dst.size() - 1);
  EXPECT_EQ(kDepth24.Convert(small, f.image, 4, 4, 0, 1), ErrDestination);
}

// A 4 x 4 source at stride 16 needs 16 * 3 + 16 = 64 bytes, exactly what the frame holds, so each
// case breaks one condition of the source check. The destination comparison proves that the
// refusal comes before the first write.
TEST(Pixfmt, ShortSourceIsRefusedBeforeReading) {
  const Frame f(4, 4);
  std::vector<uint8_t> dst(kDepth24.Stride(4) * 4, 0x55);
  const std::vector<uint8_t> want = dst;
  const std::span<const uint8_t> all = f.pix;
  const Image cases[] = {
      {all.first(all.size() - 1), 16, {0, 0, 4, 4}},  // one byte short
      {all, 15, {0, 0, 4, 4}},                        // rows overlap
      {all, 16, {0, 0, 5, 4}},                        // wider than its bytes
      {all, 16, {0, 0, 0, 4}},                        // empty
      {all, -16, {0, 0, 4, 4}},
  };
  for (const Image& src : cases) {
    EXPECT_EQ(kDepth24.Convert(dst, src, 4, 4, 0, 4), ErrSource);
    EXPECT_EQ(dst, want);
  }
}

}  // namespace
}  // namespace ui::native::pixfmt
