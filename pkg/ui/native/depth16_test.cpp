// Frames on a 16-bit-deep server take the general conversion path.
#include <gtest/gtest.h>

#include "pkg/ui/native/internal/pixfmt/pixfmt.h"
#include "pkg/ui/native/window.h"
#include "pkg/ui/native/window_fixture.h"

namespace ui::native {
namespace {

using testing::ImageOf;
using testing::OpenChild;
using testing::Pattern;

class NativeDepth16 : public xvfbtest::XvfbTestAt<16> {};

// The expected value comes from Pixel itself, so the test checks how frames are stored and
// presented, not how Pixel rounds.
uint16_t Expected565(const uint8_t* rgba) {
  const pixfmt::Visual v{16, 16, 32, false, 0xF800, 0x7E0, 0x1F};
  return static_cast<uint16_t>(v.Pixel(rgba[0], rgba[1], rgba[2]));
}

TEST_F(NativeDepth16, PresentedFrameReadsBack) {
  ASSERT_EQ(host().RootDepth(), 16);
  for (const Size size : {Size{344, 296}, Size{688, 592}}) {
    auto o = OpenChild(host(), size);
    ASSERT_TRUE(o);
    const auto pix = Pattern(size.Width, size.Height, 5);
    const Image img = ImageOf(pix, size.Width, size.Height);
    ASSERT_FALSE(o->window->PresentRect(img, img.Bounds));
    const auto matches = [&](const std::vector<uint8_t>& got) {
      // Rows carry no pad bytes here: 344 pixels of 2 bytes are 688 bytes and 688 pixels are 1376,
      // both already multiples of 4. An odd width would need the stride counted in.
      if (got.size() != static_cast<size_t>(size.Width) * size.Height * 2) return false;
      for (int i = 0; i < size.Width * size.Height; i++) {
        // Joins two bytes low byte first, matching the LSB-first visual above. The shift binds
        // tighter than the OR, so bytes 0x00, 0x80 give 0x8000.
        const uint16_t v = static_cast<uint16_t>(got[i * 2] | got[i * 2 + 1] << 8);
        if (v != Expected565(&pix[i * 4])) return false;
      }
      return true;
    };
    // The window's own connection may be handled after the host's: read until it shows.
    EXPECT_TRUE(xvfbtest::PollUntil([&] {
      auto got = host().GetImage(o->child, 0, 0, size.Width, size.Height);
      return got && matches(*got);
    })) << size.Width
        << " wide";
    o->window->Close();
  }
}

}  // namespace
}  // namespace ui::native
