/*
 * Round-trips tiny pictures through libpng's writer and DecodePNG to check the channel expansion,
 * then damages an encoded file in several places to check that each one is refused.
 */
#include "internal/orvikpanel/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "internal/orvikpanel/captions.h"

namespace orvikpanel {
namespace {

// A tiny PNG written through libpng's simplified writer.
std::vector<uint8_t> encode(int format, const std::vector<uint16_t>& pix, int w, int h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = static_cast<png_uint_32>(format);
  png_alloc_size_t size = 0;
  // Linear formats take the 16-bit samples as they are; the others need the bytes narrowed below.
  const bool wide = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
  std::vector<uint8_t> bytes;
  for (uint16_t v : pix) bytes.push_back(static_cast<uint8_t>(v));
  const void* data = wide ? static_cast<const void*>(pix.data()) : bytes.data();
  // With no buffer the call only reports the size needed; the second call writes.
  EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, data, 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, data, 0, nullptr));
  out.resize(size);
  return out;
}

TEST(DecodePNG, ExpandsToStraightRGBA) {
  auto rgb = DecodePNG(encode(PNG_FORMAT_RGB, {10, 20, 30, 40, 50, 60}, 2, 1));
  ASSERT_TRUE(rgb) << rgb.error().Message();
  EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}), rgb->Pix);
  auto gray = DecodePNG(encode(PNG_FORMAT_GA, {7, 128}, 1, 1));
  ASSERT_TRUE(gray);
  EXPECT_EQ((std::vector<uint8_t>{7, 7, 7, 128}), gray->Pix);
}

TEST(DecodePNG, RejectsBrokenData) {
  auto ok = encode(PNG_FORMAT_RGBA, std::vector<uint16_t>(4 * 16, 9), 4, 4);
  // 0 and 7 bytes are shorter than the signature, and 30 ends inside the header chunk. The closing
  // chunk takes 12 bytes, so cutting 13 also takes the last checksum byte before it.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{30}, ok.size() - 13}) {
    std::vector<uint8_t> broken(ok.begin(), ok.begin() + static_cast<ptrdiff_t>(cut));
    auto r = DecodePNG(broken);
    ASSERT_FALSE(r) << cut;
    EXPECT_EQ(0u, r.error().Message().find("png: ")) << r.error().Message();
  }
  ok[40] ^= 0xFF;  // image data with a bad checksum
  EXPECT_FALSE(DecodePNG(ok));
}

}  // namespace
}  // namespace orvikpanel
