/*
 * Runs each kernel table this CPU supports against a reference and demands identical bytes. The
 * bilinear passes are checked together against a direct 2 x 2 sum and the vertical pass also
 * alone, while the blend is compared with the colour span kernel from simd. Inputs come from fixed
 * seeds, so a failing trial number can be reproduced. The last test covers table choice and
 * pinning, which is process-wide state.
 */
#include "renderer/internal/imagespan/imagespan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "renderer/internal/simd/kernels.h"
#include "renderer/internal/simd/simd.h"

namespace vg::imagespan {
namespace {

std::vector<const Kernels*> Supported() {
  // The generic table is tested on every machine; the AVX2 one would fault on a CPU without those
  // instructions.
  std::vector<const Kernels*> out{&genericKernels};
  if (simd::DetectFeatures().HasAVX2) out.push_back(&avx2Kernels);
  return out;
}

// The 2 x 2 weighted sum with edge clamping, pixel by pixel.
void bilinearReference(uint8_t* out, const int32_t* xs, int n, const uint8_t* top,
                       const uint8_t* bottom, int width, int fy) {
  for (int i = 0; i < n; ++i) {
    // The shift rounds towards minus infinity and the mask matches it: x = -128 gives xl = -1 and
    // fx = 128, and both columns then clamp to pixel 0.
    const int xl = xs[i] >> 8;
    const uint32_t fx = static_cast<uint32_t>(xs[i] & 255), gy = static_cast<uint32_t>(fy);
    const int a = std::clamp(xl, 0, width - 1), b = std::clamp(xl + 1, 0, width - 1);
    for (int k = 0; k < 4; ++k) {
      // Half of 65536, the combined scale of the two weights, so the final shift rounds to
      // nearest.
      uint32_t acc = 0x8000;
      acc += top[4 * a + k] * (256 - fx) * (256 - gy);
      acc += top[4 * b + k] * fx * (256 - gy);
      acc += bottom[4 * a + k] * (256 - fx) * gy;
      acc += bottom[4 * b + k] * fx * gy;
      out[4 * i + k] = static_cast<uint8_t>(std::min<uint32_t>(acc >> 16, 255));
    }
  }
}

TEST(BilinearRows, MatchTheWeightedSumOnEveryTable) {
  std::mt19937 rng(7);
  for (const Kernels* k : Supported()) {
    SCOPED_TRACE(k->name);
    for (int trial = 0; trial < 3000; ++trial) {
      // Width 1 makes both columns the same pixel, and counts that are not multiples of 8 exercise
      // the tail after the vector loop.
      const int width = 1 + static_cast<int>(rng() % 70);
      const int n = 1 + static_cast<int>(rng() % 90);
      std::vector<uint8_t> top(4 * static_cast<size_t>(width)), bottom(top.size());
      for (auto& b : top) b = static_cast<uint8_t>(rng());
      for (auto& b : bottom) b = static_cast<uint8_t>(rng() % 3 == 0 ? 255 : rng());
      // Monotonic runs as the interpolator gives, at times far outside the row.
      std::vector<int32_t> xs(static_cast<size_t>(n));
      // Starts between 4.5 pixels left of the row and roughly twice its width, so both edge clamps
      // are reached.
      int32_t x = static_cast<int32_t>(rng() % (512 * width + 2048)) - 1024 - 128;
      const int32_t step = static_cast<int32_t>(rng() % 600) - 300;
      for (auto& v : xs) {
        v = x;
        x += step + static_cast<int32_t>(rng() % 2);
      }
      const int fy = static_cast<int>(rng() % 256);
      // The 0xCD fill exposes output pixels a kernel fails to write.
      std::vector<uint8_t> want(4 * static_cast<size_t>(n)), got(want.size(), 0xCD);
      std::vector<uint16_t> ht(4 * static_cast<size_t>(n)), hb(ht.size());
      bilinearReference(want.data(), xs.data(), n, top.data(), bottom.data(), width, fy);
      k->horizontalRow(ht.data(), xs.data(), n, top.data(), width);
      k->horizontalRow(hb.data(), xs.data(), n, bottom.data(), width);
      k->verticalRow(got.data(), ht.data(), hb.data(), n, fy);
      ASSERT_EQ(got, want) << "trial " << trial;
    }
  }
}

// Any pair of row sums (0..255 x 256) at every fraction.
TEST(VerticalRow, MatchesTheRoundedSumOnEveryTable) {
  std::mt19937 rng(5);
  for (const Kernels* k : Supported()) {
    SCOPED_TRACE(k->name);
    for (int fy = 0; fy < 256; ++fy) {
      const int n = 1 + static_cast<int>(rng() % 64);
      std::vector<uint16_t> t(4 * static_cast<size_t>(n)), b(t.size());
      for (size_t j = 0; j < t.size(); ++j) {
        // 65280 is 255 * 256, the largest sum a row can hold. Lanes whose index divides by 35 get
        // it in both rows, which is where a 16-bit overflow would show.
        t[j] = static_cast<uint16_t>(j % 7 == 0 ? 65280 : rng() % 65281);
        b[j] = static_cast<uint16_t>(j % 5 == 0 ? 65280 : rng() % 65281);
      }
      std::vector<uint8_t> want(t.size()), got(t.size(), 0xCD);
      const uint32_t wt = 256 - static_cast<uint32_t>(fy), wb = static_cast<uint32_t>(fy);
      for (size_t j = 0; j < t.size(); ++j) {
        want[j] = static_cast<uint8_t>((wt * t[j] + wb * b[j] + 0x8000) >> 16);
      }
      k->verticalRow(got.data(), t.data(), b.data(), n, fy);
      ASSERT_EQ(got, want) << "fy " << fy;
    }
  }
}

TEST(BlendPremulSpan, MatchesTheColourSpanKernelOnEveryTable) {
  std::mt19937 rng(11);
  for (const Kernels* k : Supported()) {
    SCOPED_TRACE(k->name);
    for (int trial = 0; trial < 3000; ++trial) {
      const int n = 1 + static_cast<int>(rng() % 70);
      const size_t bytes = 4 * static_cast<size_t>(n);
      std::vector<uint8_t> src(bytes), dst(bytes), covers(static_cast<size_t>(n));
      const int mode = trial % 4;  // opaque, premultiplied, any bytes, mixed
      for (int i = 0; i < n; ++i) {
        uint8_t* s = src.data() + 4 * i;
        // Outside mode 0 about a third of the pixels are opaque and a sixth have alpha 0, so
        // groups of eight mix the copy, keep and blend cases.
        const uint8_t a = mode == 0 || rng() % 3 == 0 ? 255 : rng() % 4 == 0 ? 0 : rng();
        for (int c = 0; c < 3; ++c) {
          // Only mode 2 lets a colour byte exceed alpha, including coloured pixels with alpha 0,
          // which must leave dst untouched.
          s[c] = static_cast<uint8_t>(mode == 2 ? rng() : a == 0 ? 0 : rng() % (a + 1));
        }
        s[3] = a;
      }
      for (auto& b : dst) b = static_cast<uint8_t>(rng());
      for (auto& c : covers) c = rng() % 2 ? 255 : rng() % 5 == 0 ? 0 : static_cast<uint8_t>(rng());
      const bool withCovers = rng() % 4 != 0;
      const uint8_t cover = rng() % 2 ? 255 : static_cast<uint8_t>(rng());

      std::vector<uint8_t> want = dst, got = dst;
      simd::OptionalCovers oc;
      if (withCovers) {
        oc = std::span<const uint8_t>(covers);
      } else if (cover != 255) {
        // The reference gets a constant cover as a filled array, while the kernel under test still
        // receives null and the single value.
        std::fill(covers.begin(), covers.end(), cover);
        oc = std::span<const uint8_t>(covers);
      }
      simd::blendColorHspanRGBAGeneric(want, src, oc, n, true);
      k->blendPremulSpan(got.data(), src.data(), withCovers ? covers.data() : nullptr, cover, n);
      ASSERT_EQ(got, want) << "trial " << trial;
    }
  }
}

TEST(ImageKernels, ChosenTableRunsHere) {
  const Kernels& k = SelectKernels();
  if (k.name == "avx2") {
    EXPECT_TRUE(simd::DetectFeatures().HasAVX2);
  }
  EXPECT_EQ(ActiveKernels(), &k);
  // A pinned null must come back as null and not fall through to the chosen table.
  PinKernels(nullptr);
  EXPECT_EQ(ActiveKernels(), nullptr);
  // The pin would otherwise outlast this test and affect later users in the same process.
  UnpinKernels();
  EXPECT_EQ(ActiveKernels(), &k);
}

}  // namespace
}  // namespace vg::imagespan
