/*
 * Checks the dial panel's pictures, from the numbers behind them to the finished canvas. The first
 * tests pin how a parameter value becomes a dial frame and how one colour channel is blended. The
 * caption tests feed whole and damaged gzip streams to the decoder, and the last tests compare
 * decoded images and painted canvases with the source art. The edition number, 0 to 3, picks the
 * rounding, the blend rule and the caption set. Expected pixels are rebuilt here from the raw art,
 * so a change in layout or rounding shows as a mismatch.
 */
#include "plugins/distortion/tessaran/artwork.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <vector>

#include "internal/orvikpanel/png.h"
#include "plugins/distortion/tessaran/editor_testing.h"

namespace tessaran {
namespace {

TEST(DialFrame, ValueToFrameTable) {
  struct Case {
    double value;
    int legacy;   // editions 0 and 1
    int rounded;  // editions 2 and 3
  };
  // The two columns part where the scaled position falls between frames: 0.9 gives position 0.82,
  // and 0.82 * 64 = 52.48, shown as 52 in editions 2 and 3 but as 53 in editions 0 and 1.
  const Case cases[] = {
      {0.5, 32, 32},
      {0, 0, 0},
      {1, 64, 64},
      {0.9, 53, 52},
      {0.995, 64, 63},
      {0.25, 24, 24},
      // Out of range: still a frame of the strip.
      {-0.5, 0, 0},
      {1.5, 64, 64},
      {std::nan(""), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.legacy, dialFrame(0, c.value)) << c.value;
    EXPECT_EQ(c.legacy, dialFrame(1, c.value)) << c.value;
    EXPECT_EQ(c.rounded, dialFrame(2, c.value)) << c.value;
    EXPECT_EQ(c.rounded, dialFrame(3, c.value)) << c.value;
  }
}

// With q = 2 * value - 1 the position is (q * |q| + 1) / 2. For 0.25, q is -0.5, its signed square
// -0.25 and the position 0.375. The curve is flattest around the centre. Results that a float
// holds exactly are compared with EXPECT_EQ, the others with a tolerance.
TEST(DialFrame, PositionIsTheSignedSquare) {
  EXPECT_EQ(0.5f, dialPosition(0.5));
  EXPECT_NEAR(0.82f, dialPosition(0.9), 1e-6);
  EXPECT_NEAR(0.18f, dialPosition(0.1), 1e-6);
  EXPECT_EQ(0.375f, dialPosition(0.25));
  EXPECT_EQ(0.0f, dialPosition(0));
  EXPECT_EQ(1.0f, dialPosition(1));
}

TEST(DialFrame, DefaultScreen) {
  testing::fakeContext ctx;
  for (waveshaperClass e = 0; e < editionCount; ++e) {
    const dialSnapshot frames = snapshot(e, ctx.Parameters());
    // The first dial starts at full value, frame 64; the others start at the centre, frame 32.
    EXPECT_EQ(64, frames[0]);
    for (int i = 1; i < dialCount; ++i) EXPECT_EQ(32, frames[static_cast<size_t>(i)]) << i;
  }
}

TEST(DialChannel, RulesAAndB) {
  struct Case {
    int bg, fg, alpha, ruleA, ruleB;
  };
  // The rules differ only in how a fraction is settled. 116 * 254 / 255 is about 115.5, which A
  // makes 116 and B 115; 88 * 1 / 255 is about 0.35, which A makes 1 and B 0. Alpha 0 and 255 must
  // give the exact background and foreground under both.
  const Case cases[] = {
      {116, 0, 1, 116, 115},
      {88, 0, 254, 1, 0},
      {88, 200, 0, 88, 88},
      {88, 200, 255, 200, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ruleA, dialChannel(2, c.bg, c.fg, c.alpha))
        << c.bg << " " << c.fg << " " << c.alpha;
    EXPECT_EQ(c.ruleB, dialChannel(3, c.bg, c.fg, c.alpha))
        << c.bg << " " << c.fg << " " << c.alpha;
  }
  // An edition without a blend rule answers -1, which cannot be mistaken for a channel value.
  EXPECT_EQ(-1, dialChannel(0, 88, 0, 10));
  EXPECT_EQ(-1, dialChannel(7, 88, 0, 10));
}

std::vector<uint8_t> gzipOf(size_t n) {
  std::vector<uint8_t> data(n, 7);
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  EXPECT_EQ(Z_OK, deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
  // The buffer has to hold the whole result, because deflate is called just once with Z_FINISH and
  // must reach the end of the stream.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(n)) + 64);
  z.next_in = data.data();
  z.avail_in = static_cast<uInt>(n);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(Captions, StreamOfTheWrongLengthFails) {
  // Three sets of 24 captions, each 48 x 16 RGB pixels, take 3 * 24 * 768 * 3 = 165888 bytes. The
  // lengths tried are one short, one over and empty.
  for (size_t n : {size_t{165887}, size_t{165889}, size_t{0}}) {
    auto r = buildCaptionImages(gzipOf(n));
    ASSERT_FALSE(r) << n;
    EXPECT_EQ("invalid embedded Tessaran caption art", r.error().Message());
  }
  auto truncated = gzipOf(captionBytes);
  // Half the stream still has a good gzip header, so the failure comes while reading the data and
  // carries the art message.
  truncated.resize(truncated.size() / 2);
  auto r = inflateCaptions(truncated);
  ASSERT_FALSE(r);
  EXPECT_EQ("invalid embedded Tessaran caption art", r.error().Message());
  EXPECT_TRUE(inflateCaptions(gzipOf(captionBytes)));
}

// The stream is read to its end: bytes after the last member are a read
// error, and members that follow one another make one stream.
TEST(Captions, StreamIsReadWhole) {
  struct Case {
    const char* name;
    std::vector<uint8_t> gz;
    bool ok;
  };
  const auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The two good members add up to captionBytes. The lone 0x1f is the first byte of a gzip header,
  // so it looks like the start of another member, and the last case is valid gzip whose total is
  // one byte too long.
  const Case cases[] = {
      {"one member", gzipOf(captionBytes), true},
      {"two members", cat(gzipOf(100000), gzipOf(captionBytes - 100000)), true},
      {"trailing junk", cat(gzipOf(captionBytes), {'j', 'u', 'n', 'k', 0, 0, 0, 0, 0, 0}), false},
      {"trailing byte", cat(gzipOf(captionBytes), {0x1f}), false},
      {"trailing member too long", cat(gzipOf(captionBytes), gzipOf(1)), false},
  };
  for (const Case& c : cases) {
    auto r = inflateCaptions(c.gz);
    EXPECT_EQ(c.ok, r.has_value()) << c.name;
    if (!r) {
      EXPECT_EQ("invalid embedded Tessaran caption art", r.error().Message()) << c.name;
    }
  }
}

TEST(Captions, BrokenHeaderCarriesTheGzipError) {
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'g', 'z', 'i', 'p', 0, 0, 0, 0};
  auto r = inflateCaptions(junk);
  ASSERT_FALSE(r);
  EXPECT_NE("invalid embedded Tessaran caption art", r.error().Message());
  // Position 0 means the message starts with the prefix, not merely that it contains it.
  EXPECT_EQ(0u, r.error().Message().find("gzip: ")) << r.error().Message();
}

TEST(Captions, TilesPerEdition) {
  const auto& art = captionImages();
  ASSERT_TRUE(art) << art.error().Message();
  auto rgb = inflateCaptions(captionResource());
  ASSERT_TRUE(rgb);
  // Editions 0 and 1 share the first caption set.
  const int setOf[editionCount] = {0, 0, 1, 2};
  for (int e = 0; e < editionCount; ++e) {
    for (int t = 0; t < dialCount; ++t) {
      const vg::Image& img = art->images[static_cast<size_t>(e)][static_cast<size_t>(t)];
      ASSERT_EQ(48, img.Width());
      ASSERT_EQ(16, img.Height());
      ASSERT_EQ(192, img.Stride());
      const auto data = img.Data();
      for (int p = 0; p < 48 * 16; ++p) {
        // Captions lie one after another, 768 pixels each, with 3 bytes per pixel here and 4 in
        // the image. Edition 3, caption 5 is tile 2 * 24 + 5 = 53 and starts at byte 53 * 768 * 3
        // = 122112.
        const size_t src =
            (static_cast<size_t>(setOf[e] * 24 + t) * 768 + static_cast<size_t>(p)) * 3;
        ASSERT_EQ((*rgb)[src], data[static_cast<size_t>(p) * 4]);
        ASSERT_EQ((*rgb)[src + 2], data[static_cast<size_t>(p) * 4 + 2]);
        ASSERT_EQ(255, data[static_cast<size_t>(p) * 4 + 3]);
      }
    }
  }
  // Equal addresses show that the two editions use the same pixel storage, not equal copies.
  EXPECT_EQ(art->images[0][5].Data().data(), art->images[1][5].Data().data());
}

TEST(Dials, FramesAreTheStripsCompositedOnTheBackground) {
  const auto& art = dialImages();
  ASSERT_TRUE(art) << art.error().Message();
  auto strip = orvikpanel::DecodePNG(dialPNG());
  auto legacy = orvikpanel::DecodePNG(legacyDialPNG());
  ASSERT_TRUE(strip && legacy);
  const int bg[3] = {88, 109, 116};
  for (int e = 0; e < editionCount; ++e) {
    for (int k : {0, 17, 32, 50, 64}) {
      const vg::Image& img = art->images[static_cast<size_t>(e)][static_cast<size_t>(k)];
      ASSERT_EQ(48, img.Width());
      ASSERT_EQ(48, img.Height());
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
          const uint8_t* got = &img.Data()[static_cast<size_t>(y * 48 + x) * 4];
          const auto& src = e < 2 ? *legacy : *strip;
          // Frames stand side by side in the strip, so frame k starts at column 48 * k (816 for k
          // = 17) and a row step is the full strip width.
          const uint8_t* s = &src.Pix[static_cast<size_t>(y * src.Width + 48 * k + x) * 4];
          ASSERT_EQ(255, got[3]);
          for (int c = 0; c < 3; ++c) {
            // Legacy frames are expected unblended, with the source alpha ignored; the newer
            // editions blend over the panel colour.
            const int want = e < 2 ? s[c] : dialChannel(e, bg[c], s[c], s[3]);
            ASSERT_EQ(want, got[c]) << e << " " << k << " " << x << "," << y;
          }
        }
      }
    }
  }
}

// The first two calls damage one strip at a time, so neither can fail unnoticed behind a good
// partner.
TEST(Dials, BrokenStripFails) {
  const std::vector<uint8_t> junk(100, 1);
  EXPECT_FALSE(loadDialImages(junk, legacyDialPNG()));
  EXPECT_FALSE(loadDialImages(dialPNG(), junk));
  // A strip of the wrong size.
  EXPECT_FALSE(loadDialImages(legacyDialPNG(), std::span(dialPNG()).first(dialPNG().size() - 20)));
}

// The 1x canvas: background, then each dial frame and caption copied exactly.
TEST(Painting, LogicalSizeMatchesTheLayout) {
  // An error converts to true, so this asserts that the art loaded; the image results are
  // dereferenced below without another check.
  ASSERT_FALSE(artReady());
  dialSnapshot frames{};
  // Spreads the dials over the whole strip: dial 0 gets frame 0, dial 12 frame 33 and dial 23
  // frame 64.
  for (int i = 0; i < dialCount; ++i)
    frames[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 64 / 23);
  for (waveshaperClass e = 0; e < editionCount; ++e) {
    vg::Context ctx = dialCanvas(e, frames, editorWidth, editorHeight);
    const auto px = ctx.GetImage().Data();
    ASSERT_EQ(344u * 296u * 4u, px.size());
    std::vector<uint8_t> want(px.size());
    for (size_t i = 0; i < want.size(); i += 4) {
      want[i] = 88, want[i + 1] = 109, want[i + 2] = 116, want[i + 3] = 255;
    }
    const auto blit = [&](const vg::Image& img, int x0, int y0) {
      for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width() * 4; ++x) {
          want[static_cast<size_t>((y0 + y) * 344 * 4 + x0 * 4 + x)] =
              img.Data()[static_cast<size_t>(y * img.Stride() + x)];
        }
      }
    };
    for (int i = 0; i < dialCount; ++i) {
      const auto [x, y] = dialOrigin(i);
      // Six dials to a row, 56 pixels apart across and 72 down, after a margin of 8: dial 7 sits
      // at (64, 80). The caption goes straight below the 48 pixel dial.
      EXPECT_EQ(8 + 56 * (i % 6), x);
      EXPECT_EQ(8 + 72 * (i / 6), y);
      blit((*dialImages()).images[e][frames[static_cast<size_t>(i)]], x, y);
      blit((*captionImages()).images[e][static_cast<size_t>(i)], x, y + 48);
    }
    EXPECT_TRUE(std::equal(want.begin(), want.end(), px.begin())) << "edition " << int(e);
    for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(255, px[i]);
  }
}

TEST(Painting, DoubleSizeScalesTheWholeCanvas) {
  dialSnapshot frames{};
  frames.fill(32);
  vg::Context ctx = dialCanvas(2, frames, 688, 592);
  const auto px = ctx.GetImage().Data();
  ASSERT_EQ(688u * 592u * 4u, px.size());
  const auto pixel = [&](int x, int y) { return &px[static_cast<size_t>(y * 688 + x) * 4]; };
  const auto isBackground = [&](int x, int y) {
    const uint8_t* p = pixel(x, y);
    return p[0] == 88 && p[1] == 109 && p[2] == 116 && p[3] == 255;
  };
  // Dial 6 (harmonic 7) covers (16, 160)-(112, 256); the gaps around it stay background.
  int inside = 0;
  for (int y = 160; y < 256; ++y) {
    for (int x = 16; x < 112; ++x) inside += !isBackground(x, y);
    // Column 8 lies in the left margin, and column 120 in the gap between this dial's edge at 112
    // and the next dial at 128.
    EXPECT_TRUE(isBackground(8, y));
    EXPECT_TRUE(isBackground(120, y));
  }
  // A quarter of the square is enough, since parts of a frame may match the background; this only
  // proves that a dial was drawn there at scale.
  EXPECT_GT(inside, 96 * 96 / 4);
  for (int x = 0; x < 688; ++x) EXPECT_TRUE(isBackground(x, 4));
  for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(255, px[i]);
}

}  // namespace
}  // namespace tessaran
