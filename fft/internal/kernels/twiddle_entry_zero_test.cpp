// Which butterflies multiply by the factor of index 0: with that factor set
// to 2 instead of 1, the forward transform of N ones carries, in bin 0, the
// product of each stage's gain on the constant: r for a radix-r stage whose
// j = 0 butterflies add without a product, 1 + 2 (r - 1) for one that
// multiplies them. On finite inputs without zeros the two readings give the
// same bits, so only a factor other than 1 tells them apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;

struct Row {
  const char* signature;
  int64_t size;
  std::vector<int64_t> gains;  // per stage, in order
  bool single = true, dbl = true;
};

// The four-step codelets: a 16-point block (16), the unmultiplied k = 0 step
// of a 32-point combine (2), the inter-pass factor (2). The direct sum
// multiplies every term (32 x 2); split radix never reads entry 0.
const std::vector<Row> rows = {
    {"dit4_radix4_generic", 4, {4}},
    {"dit8_radix2_generic", 8, {2, 2, 2}},
    {"dit8_radix8_generic", 8, {8}},
    {"dit8_mixedradix_generic", 8, {4, 2}},
    {"dit16_radix2_generic", 16, {2, 2, 2, 2}},
    {"dit16_radix4_generic", 16, {4, 7}},
    {"dit16_radix16_generic", 16, {16}},
    {"dit32_radix2_generic", 32, {2, 2, 2, 2, 2}},
    {"dit32_radix4_then2_generic", 32, {4, 4, 3}},
    {"dit32_radix32_generic", 32, {64}},
    {"dit64_radix2_generic", 64, {2, 2, 2, 2, 2, 2}},
    {"dit64_radix4_generic", 64, {4, 7, 7}},
    {"dit128_radix2_generic", 128, {2, 3, 3, 3, 3, 3, 3}},
    {"dit128_radix4_then2_generic", 128, {4, 7, 7, 3}},
    {"dit256_radix2_generic", 256, {2, 2, 2, 2, 3, 3, 3, 3}},
    {"dit256_radix4_generic", 256, {4, 7, 7, 7}},
    {"dit256_radix8ladder_generic", 256, {8, 15, 7}},
    {"dit256_splitradix_generic", 256, {256}},
    {"dit512_radix2_generic", 512, {2, 3, 3, 3, 3, 3, 3, 3, 3}},
    {"dit512_radix8_generic", 512, {8, 15, 15}},
    {"dit512_radix4_then2_generic", 512, {4, 7, 7, 7, 3}},
    {"dit512_radix16x32_generic", 512, {16, 2, 2, 16}},
    {"dit512_radix8ladder_generic", 512, {8, 15, 15}},
    {"dit512_splitradix_generic", 512, {512}},
    {"dit1024_radix4_generic", 1024, {4, 7, 7, 7, 7}},
    {"dit1024_radix32x32_generic", 1024, {16, 2, 2, 16, 2}},
    {"dit1024_radix8ladder_generic", 1024, {8, 15, 15, 3}, true, false},
    {"dit1024_splitradix_generic", 1024, {1024}},
    {"dit2048_radix4_then2_generic", 2048, {4, 7, 7, 7, 7, 3}},
    {"dit2048_radix8ladder_generic", 2048, {8, 15, 15, 7}},
    {"dit4096_radix4_generic", 4096, {4, 7, 7, 7, 7, 7}},
    {"dit4096_radix8ladder_generic", 4096, {8, 15, 15, 15}},
    {"dit8192_radix4_then2_generic", 8192, {4, 7, 7, 7, 7, 7, 3}},
    {"dit8192_radix8ladder_generic", 8192, {8, 15, 15, 15, 3}},
    {"dit16384_radix4_generic", 16384, {4, 7, 7, 7, 7, 7, 7}},
    {"dit16384_radix8ladder_generic", 16384, {8, 15, 15, 15, 7}},
    {"dit32768_radix4_then2_generic", 32768, {4, 7, 7, 7, 7, 7, 7, 3}},
    {"dit32768_splitradix_generic", 32768, {32768}},
    {"dit65536_radix4_generic", 65536, {4, 7, 7, 7, 7, 7, 7, 7}},
};

// The prepared ladder table has a factor of exponent 0 at the start of every
// run: seven runs of m per radix-8 stage, then tail - 1 runs of n / tail.
template <typename T>
void setRunStarts(std::vector<Complex<T>>& tw, int64_t n, Complex<T> value) {
  const Radix8Size s = radix8Limit(n);
  size_t at = 0;
  for (int64_t m = 8; 8 * m <= s.limit; m *= 8) {
    for (int64_t d = 0; d < 7; ++d) tw[at + static_cast<size_t>(d * m)] = value;
    at += static_cast<size_t>(7 * m);
  }
  for (int64_t d = 0; d + 1 < s.tail; ++d) tw[at + static_cast<size_t>(d * (n / s.tail))] = value;
}

template <typename T>
void checkEntryZero() {
  Init();
  const auto cases = ffttest::CasesFromRegistry(registry::Registry<T>());
  for (const Row& row : rows) {
    if (!(sizeof(T) == 4 ? row.single : row.dbl)) continue;
    const ffttest::CodeletCase<T>* c = nullptr;
    for (const auto& k : cases) {
      if (k.name == row.signature && k.size == row.size) c = &k;
    }
    ASSERT_NE(c, nullptr) << row.signature;
    double gain = 1;
    for (int64_t g : row.gains) gain *= static_cast<double>(g);
    const size_t n = static_cast<size_t>(row.size);
    const std::vector<Complex<T>> ones(n, Complex<T>{1, 0});
    for (bool inverse : {false, true}) {
      std::vector<Complex<T>> tw = ffttest::TwiddleFor(*c, inverse);
      if (c->prepareTwiddle != nullptr) {
        setRunStarts<T>(tw, row.size, {2, 0});
      } else {
        tw[0] = {2, 0};
      }
      std::vector<Complex<T>> dst(n), scratch(n);
      ASSERT_TRUE((inverse ? c->inverse : c->forward)(dst, ones, tw, scratch)) << *c;
      const double want = inverse ? gain / static_cast<double>(n) : gain;
      EXPECT_EQ(dst[0].re, static_cast<T>(want)) << *c << (inverse ? " inverse" : " forward");
      EXPECT_EQ(dst[0].im, 0) << *c << (inverse ? " inverse" : " forward");
    }
  }
}

TEST(TwiddleEntryZero, BinZeroShowsWhichButterfliesMultiplyByIt) {
  checkEntryZero<float>();
  checkEntryZero<double>();
}

}  // namespace
}  // namespace fft::kernels
