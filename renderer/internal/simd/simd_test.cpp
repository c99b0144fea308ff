/*
 * Checks that the kernel tables this CPU can run write the same bytes as the generic one, and pins
 * those bytes with worked examples. Inputs draws repeatable random data, Canvas places a span
 * among guard bytes, and expectSameAsGeneric runs one kernel of each table on copies of the same
 * input and compares whole buffers. Other tests cover the table choice, the 8-bit arithmetic, the
 * dispatchers' clamping and the float kernels against a scalar reference. A table the CPU lacks is
 * left out, so a pass says nothing about it.
 */
#include "renderer/internal/simd/simd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/simd/arith.h"

namespace vg::simd {
namespace {

using Buffer = std::vector<uint8_t>;

// The tables this CPU can run.
std::vector<implementation> runnableTables() {
  // Each flag is tested on its own, so a CPU with AVX2 yields the narrower tables as well. The
  // conditions must keep step with selectImplementationArch, or a kernel could run on a CPU
  // without its instructions.
  const Features f = DetectFeatures();
  std::vector<implementation> out = {genericImplementation};
  if (f.HasSSE2) out.push_back(sse2Implementation);
  if (f.HasSSSE3 && f.HasSSE41) out.push_back(sse41Implementation);
  if (f.HasAVX2) out.push_back(avx2Implementation);
  return out;
}

TEST(Features, DetectedOnceAndConsistent) {
  const Features f = DetectFeatures();
  EXPECT_TRUE(f.HasSSE);
  EXPECT_FALSE(f.HasNEON);
  EXPECT_FALSE(f.ForceGeneric);
  EXPECT_EQ(f.Architecture, "amd64");
  EXPECT_TRUE(f.HasSSE2) << "every x86-64 CPU has SSE2";
  if (f.HasAVX2) {
    EXPECT_TRUE(f.HasAVX);
  }
  const Features again = DetectFeatures();
  EXPECT_EQ(again.HasAVX2, f.HasAVX2);
  EXPECT_EQ(again.HasSSE41, f.HasSSE41);
  // Tables are compared by name. The cached choice, a fresh one and one made from f must agree.
  EXPECT_EQ(currentImplementation().name, selectImplementation().name);
  EXPECT_EQ(currentImplementation().name, selectImplementationArch(f).name);
}

TEST(Features, TableChoice) {
  struct Case {
    Features f;
    std::string_view want;
  };
  // HasAVX follows the avx2 argument, because detect does not set HasAVX2 without HasAVX either.
  auto make = [](bool sse2, bool ssse3, bool sse41, bool avx2, bool force) {
    Features f;
    f.HasSSE = true;
    f.HasSSE2 = sse2;
    f.HasSSSE3 = ssse3;
    f.HasSSE41 = sse41;
    f.HasAVX = avx2;
    f.HasAVX2 = avx2;
    f.ForceGeneric = force;
    return f;
  };
  // The first case shows that the force flag beats every capability. SSE4.1 without SSSE3, and
  // SSSE3 without SSE4.1, both fall back to sse2, since the sse41 table needs the two together.
  const Case cases[] = {
      {make(true, true, true, true, true), "generic"},
      {make(true, true, true, true, false), "avx2"},
      {make(false, false, false, false, false), "generic"},
      {make(true, true, true, false, false), "sse41"},
      {make(true, false, true, false, false), "sse2"},
      {make(true, true, false, false, false), "sse2"},
      {make(true, false, false, false, false), "sse2"},
  };
  for (const Case& c : cases) EXPECT_EQ(selectImplementationArch(c.f).name, c.want);
}

// Walks through all 65,536 byte pairs for the multiply and all 16,777,216 triples for the two
// lerps, so no rounding case is left to chance.
TEST(Arithmetic, KernelFormsMatchColourPackage) {
  for (int p = 0; p < 256; ++p) {
    for (int q = 0; q < 256; ++q) {
      const auto up = static_cast<uint8_t>(p), uq = static_cast<uint8_t>(q);
      ASSERT_EQ(rgba8Multiply(up, uq), color::RGBA8Multiply(up, uq));
      for (int a = 0; a < 256; ++a) {
        const auto ua = static_cast<uint8_t>(a);
        ASSERT_EQ(rgba8Lerp(up, uq, ua), color::RGBA8Lerp(up, uq, ua));
        ASSERT_EQ(rgba8Prelerp(up, uq, ua), color::RGBA8Prelerp(up, uq, ua));
      }
    }
  }
}

// Random inputs with the values that take special paths (0, 255) over-weighted.
class Inputs {
 public:
  explicit Inputs(uint32_t seed) : rng_(seed) {}
  uint8_t byte() { return static_cast<uint8_t>(rng_()); }
  // Half the draws are split between 0 and 255; the other half is any byte, which may be 0 or 255
  // again.
  uint8_t edgy() {
    switch (rng_() % 4) {
      case 0:
        return 0;
      case 1:
        return 255;
      default:
        return byte();
    }
  }
  Buffer bytes(std::size_t n) {
    Buffer b(n);
    for (auto& v : b) v = byte();
    return b;
  }
  // Covers in runs, as the rasteriser produces them.
  Buffer covers(std::size_t n) {
    Buffer b(n);
    for (std::size_t i = 0; i < n;) {
      const uint8_t v = edgy();
      // A run is 1 to 8 equal covers, cut off at n. Runs therefore start and end at varying places
      // inside a vector group, which mixes full, empty and partial covers in one step.
      for (std::size_t run = 1 + rng_() % 8; run > 0 && i < n; --run) b[i++] = v;
    }
    return b;
  }
  // Colours whose alpha is often 0 or 255.
  Buffer colours(std::size_t n) {
    // The channels are drawn without regard to alpha, so one may exceed it, which a true
    // premultiplied colour would not do. The kernels must still agree on such input.
    Buffer b = bytes(4 * n);
    for (std::size_t i = 0; i < n; ++i) b[4 * i + 3] = edgy();
    return b;
  }
  // Gives 0 to n - 1. n must be above 0, because a remainder by 0 is undefined.
  int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

 private:
  std::mt19937 rng_;
};

// A destination of `pixels` pixels at byte offset `offset` inside a guarded
// allocation, so writes past the span show up.
struct Canvas {
  Buffer storage;
  std::size_t offset;
  std::size_t size;
  // Made anew from this object's own storage on each call, so a copied Canvas gives a span into
  // the copy and not into the original.
  Bytes span() { return Bytes(storage.data() + offset, size); }
};

Canvas makeCanvas(Inputs& in, std::size_t bytes, std::size_t offset) {
  // The span has `offset` guard bytes in front and 40 behind, more than one 32-byte vector store
  // could overrun.
  return Canvas{in.bytes(bytes + offset + 40), offset, bytes};
}

// Runs `kernel` of every table on a copy of the same input and expects the
// generic table's bytes, guards included.
template <typename Run>
void expectSameAsGeneric(const char* slot, Run run) {
  // The fixed seed makes a failing trial come back on the next run.
  Inputs in(12345);
  const auto tables = runnableTables();
  for (int trial = 0; trial < 1500; ++trial) {
    // Lengths go from 0 to 300 and each comes up at least 4 times, so spans shorter than a vector
    // group and tails of different lengths are all tried.
    const int pixels = trial % 301;
    // Offsets 0 to 15 vary the alignment of the span, since the kernels must not count on an
    // aligned destination.
    const std::size_t offset = static_cast<std::size_t>(in.below(16));
    // Now and then the span is shorter than the count asks for.
    const std::size_t bytes = in.below(8) == 0 ? static_cast<std::size_t>(in.below(4 * pixels + 4))
                                               : 4 * static_cast<std::size_t>(pixels);
    const Canvas base = makeCanvas(in, bytes, offset);
    // The kernel's arguments come from a generator of their own, restarted from this seed for each
    // table. Drawing them from `in` would hand each table different covers and colours.
    const uint32_t seed = static_cast<uint32_t>(in.byte()) << 8 | in.byte();
    Canvas want = base;
    {
      Inputs args(seed);
      run(genericImplementation, want.span(), pixels, args);
    }
    for (const implementation& t : tables) {
      // The kernels write in place, so each table starts from a fresh copy of the input.
      Canvas got = base;
      Inputs args(seed);
      run(t, got.span(), pixels, args);
      ASSERT_EQ(got.storage, want.storage) << slot << " table " << t.name << " pixels " << pixels
                                           << " offset " << offset << " bytes " << bytes;
    }
    // Nothing outside the span changes.
    for (std::size_t i = 0; i < base.storage.size(); ++i) {
      // Checking the generic result is enough, as the whole storage of each table has just been
      // found equal to it.
      if (i < offset || i >= offset + bytes) {
        ASSERT_EQ(want.storage[i], base.storage[i]) << slot;
      }
    }
  }
}

TEST(Kernels, FillMatchesGeneric) {
  expectSameAsGeneric("fillRGBA", [](const implementation& t, Bytes dst, int n, Inputs& in) {
    t.fillRGBA(dst, in.byte(), in.byte(), in.byte(), in.edgy(), n);
  });
}

TEST(Kernels, SolidSpanMatchesGeneric) {
  for (bool premul : {false, true}) {
    expectSameAsGeneric(
        "blendSolidHspanRGBA", [premul](const implementation& t, Bytes dst, int n, Inputs& in) {
          // There is a cover for each of the n pixels even when dst holds fewer, so the kernel has
          // to stop at the end of dst.
          const Buffer covers = in.covers(static_cast<std::size_t>(n));
          t.blendSolidHspanRGBA(dst, covers, in.byte(), in.byte(), in.byte(), in.edgy(), premul);
        });
  }
}

TEST(Kernels, HlineMatchesGeneric) {
  for (bool premul : {false, true}) {
    expectSameAsGeneric(
        "blendHlineRGBA", [premul](const implementation& t, Bytes dst, int n, Inputs& in) {
          // Alpha and cover are both often 0 or 255, so the early return, the plain fill and the
          // real blend all come up.
          t.blendHlineRGBA(dst, in.byte(), in.byte(), in.byte(), in.edgy(), in.edgy(), n, premul);
        });
  }
}

TEST(Kernels, ColorSpanMatchesGeneric) {
  for (bool premul : {false, true}) {
    for (bool withCovers : {false, true}) {
      expectSameAsGeneric(
          "blendColorHspanRGBA",
          [premul, withCovers](const implementation& t, Bytes dst, int n, Inputs& in) {
            const auto count = static_cast<std::size_t>(n);
            // Sources and covers are sometimes shorter than the count too.
            const std::size_t have = in.below(8) == 0 ? count / 2 : count;
            const Buffer src = in.colours(have);
            // below(8) is drawn only when covers are in use. withCovers is fixed for the whole
            // run, so the tables still draw the same sequence.
            const Buffer covers = in.covers(withCovers && in.below(8) == 0 ? count / 3 : count);
            // OptionalCovers only refers to the bytes, so the buffer must live until the kernel
            // returns.
            const OptionalCovers cv = withCovers ? OptionalCovers(covers) : std::nullopt;
            t.blendColorHspanRGBA(dst, src, cv, n, premul);
          });
    }
  }
}

TEST(Kernels, PremultiplyAndDemultiplyMatchGeneric) {
  expectSameAsGeneric("premultiplyRGBA", [](const implementation& t, Bytes dst, int n, Inputs&) {
    // The canvas bytes are random, so channels above their alpha occur, and the demultiply below
    // is compared on those too.
    t.premultiplyRGBA(dst, n);
  });
  expectSameAsGeneric("demultiplyRGBA", [](const implementation& t, Bytes dst, int n, Inputs&) {
    t.demultiplyRGBA(dst, n);
  });
}

TEST(Kernels, CompSrcOverMatchesGeneric) {
  for (bool withCovers : {false, true}) {
    expectSameAsGeneric("compSrcOverHspanRGBA", [withCovers](const implementation& t, Bytes dst,
                                                             int n, Inputs& in) {
      const Buffer covers = in.covers(static_cast<std::size_t>(n));
      const OptionalCovers cv = withCovers ? OptionalCovers(covers) : std::nullopt;
      t.compSrcOverHspanRGBA(dst, cv, in.byte(), in.byte(), in.byte(), in.edgy(), n);
    });
  }
}

TEST(Kernels, ByteKernelsMatchGeneric) {
  // Destination is the span under test; sources are sized around it.
  expectSameAsGeneric("copyMask1U8", [](const implementation& t, Bytes dst, int, Inputs& in) {
    // These kernels write one byte per pixel, so the span's size in bytes is the count and the
    // pixel number passed in is not used.
    const int n = static_cast<int>(dst.size());
    // The source has 0 to n bytes and the count is n to n + 2, so the kernel has to find the
    // shortest of the three itself.
    const Buffer src = in.bytes(static_cast<std::size_t>(in.below(n + 1)));
    t.copyMask1U8(dst, src, n + in.below(3));
  });
  expectSameAsGeneric("rgb24ToGrayU8", [](const implementation& t, Bytes dst, int, Inputs& in) {
    const int n = static_cast<int>(dst.size());
    // One time in four the source has any length up to 3n + 2 bytes. It may then end inside a
    // pixel, whose 1 or 2 bytes must not produce a gray value.
    const Buffer src = in.bytes(in.below(4) == 0 ? static_cast<std::size_t>(in.below(3 * n + 3))
                                                 : 3 * static_cast<std::size_t>(n));
    t.rgb24ToGrayU8(dst, src, n);
  });
}

// Spans that end exactly where their allocation ends, with counts that ask
// for more: under a sanitizer any read or write past a span shows.
TEST(Kernels, StayInsideExactSpans) {
  Inputs in(99);
  for (const implementation& t : runnableTables()) {
    // Up to 40 pixels gives the empty span, spans below one vector group, and several groups
    // followed by a tail.
    for (std::size_t n = 0; n <= 40; ++n) {
      // Three more than the spans hold, so nothing but the kernel's own clamp ends the work in
      // time.
      const int count = static_cast<int>(n) + 3;
      const Buffer base = in.bytes(4 * n), covers = in.covers(n), src = in.colours(n);
      const Buffer rgb = in.bytes(3 * n);
      auto run = [&](const implementation& k) {
        std::vector<Buffer> out;
        // Appends a copy of base to out and returns a view of it, so each result is kept for the
        // comparison. Each view is used up before the next call of fresh can make out grow.
        auto fresh = [&] { return Bytes(out.emplace_back(base)); };
        k.fillRGBA(fresh(), 1, 2, 3, 4, count);
        k.blendSolidHspanRGBA(fresh(), covers, 9, 8, 7, 200, false);
        k.blendSolidHspanRGBA(fresh(), covers, 9, 8, 7, 200, true);
        k.blendHlineRGBA(fresh(), 9, 8, 7, 200, 100, count, false);
        k.blendHlineRGBA(fresh(), 9, 8, 7, 200, 100, count, true);
        k.blendColorHspanRGBA(fresh(), src, OptionalCovers(covers), count, false);
        k.blendColorHspanRGBA(fresh(), src, std::nullopt, count, true);
        k.premultiplyRGBA(fresh(), count);
        k.demultiplyRGBA(fresh(), count);
        k.compSrcOverHspanRGBA(fresh(), std::nullopt, 9, 8, 7, 200, count);
        k.compSrcOverHspanRGBA(fresh(), OptionalCovers(covers), 9, 8, 7, 200, count);
        Buffer bytes(n);
        k.copyMask1U8(bytes, ConstBytes(base).first(n), count);
        // push_back copies the buffer, so it can be used again for the gray result.
        out.push_back(bytes);
        k.rgb24ToGrayU8(bytes, rgb, count);
        out.push_back(bytes);
        return out;
      };
      // run returns the results in call order, so one comparison covers every slot of the table.
      ASSERT_EQ(run(t), run(genericImplementation)) << t.name << " " << n;
    }
  }
}

TEST(Kernels, OverlappingMaskCopyMovesLikeMemmove) {
  for (const implementation& t : runnableTables()) {
    Buffer b(64);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
    // dst starts 5 bytes after src and shares 35 bytes with it. A block copy from front to back
    // would read bytes it had already replaced; each b[5 + i] must hold the old b[i], which is i.
    t.copyMask1U8(Bytes(b.data() + 5, 40), ConstBytes(b.data(), 40), 40);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(b[5 + i], i) << t.name;
  }
}

TEST(Kernels, Examples) {
  for (const implementation& t : runnableTables()) {
    SCOPED_TRACE(t.name);
    {
      Buffer b(32, 7);
      // 24 bytes hold 6 pixels, so the count of 10 is cut to 6 and the last 8 bytes keep their 7.
      t.fillRGBA(Bytes(b.data(), 24), 1, 2, 3, 4, 10);
      for (int i = 0; i < 24; ++i) EXPECT_EQ(b[i], i % 4 + 1);
      for (int i = 24; i < 32; ++i) EXPECT_EQ(b[i], 7);
      // Three bytes are less than one pixel, so nothing may be written, not even a part of it.
      Buffer c(3, 7);
      t.fillRGBA(c, 1, 2, 3, 4, 10);
      EXPECT_EQ(c, Buffer(3, 7));
    }
    {
      // Straight and premultiplied colour spans.
      Buffer d = {10, 200, 30, 40};
      const Buffer straight = {250, 0, 90, 128}, premul = {120, 0, 45, 128}, full = {255};
      // Alpha 128 moves red about half of the way from 10 to 250: 10 + 120 = 130. The alpha byte
      // becomes 40 + 128 - 20 = 148.
      t.blendColorHspanRGBA(d, straight, OptionalCovers(full), 1, false);
      EXPECT_EQ(d, (Buffer{130, 100, 60, 148}));
      d = {10, 200, 30, 40};
      // Here the source is added to what remains of the destination: 10 + 120 - 5 = 125 for red
      // and 200 + 0 - 100 = 100 for green.
      t.blendColorHspanRGBA(d, premul, OptionalCovers(full), 1, true);
      EXPECT_EQ(d, (Buffer{125, 100, 60, 148}));
      // Alpha 0 leaves the pixel even in premultiplied mode.
      d = {10, 200, 30, 40};
      t.blendColorHspanRGBA(d, Buffer{50, 50, 50, 0}, std::nullopt, 1, true);
      EXPECT_EQ(d, (Buffer{10, 200, 30, 40}));
    }
    {
      // Solid spans: 8 covers onto 4 pixels; a = 255 with cover 255 is exact.
      Buffer d(20, 9);
      const Buffer covers(8, 255);
      t.blendSolidHspanRGBA(Bytes(d.data(), 16), covers, 1, 2, 3, 255, false);
      EXPECT_EQ(d, (Buffer{1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 9, 9, 9, 9}));
      d.assign(16, 9);
      t.blendSolidHspanRGBA(d, Buffer{0, 0, 0, 0}, 1, 2, 3, 255, true);
      EXPECT_EQ(d, Buffer(16, 9)) << "cover 0 never touches a pixel";
      t.blendSolidHspanRGBA(d, Buffer{255, 128, 255, 255}, 1, 2, 3, 0, false);
      EXPECT_EQ(d, Buffer(16, 9)) << "straight with alpha 0";
      // Premultiplied alpha 0: the colour scaled by the cover is added.
      d = {250, 9, 9, 9, 250, 9, 9, 9};
      // In the first pixel 250 + 10 = 260 is stored in a byte as 4. In the second, cover 128
      // scales 10, 20, 30 to 5, 10, 15, so red ends at 255. Alpha stays 9 in both.
      t.blendSolidHspanRGBA(d, Buffer{255, 128}, 10, 20, 30, 0, true);
      EXPECT_EQ(d, (Buffer{4, 29, 39, 9, 255, 19, 24, 9}));
    }
    {
      Buffer px = {200, 100, 50, 128};
      t.premultiplyRGBA(px, 1);
      EXPECT_EQ(px, (Buffer{100, 50, 25, 128}));
      // Red does not come back as 200: premultiplied it is 100, and 100 * 255 / 128 = 199.2 rounds
      // to 199.
      t.demultiplyRGBA(px, 1);
      EXPECT_EQ(px, (Buffer{199, 100, 50, 128}));
    }
    {
      const Buffer rgb = {255, 255, 255, 0, 255, 0, 255, 0, 0};
      Buffer g(3);
      // Gray drops the fraction: pure green is 150 * 255 / 256 = 149.4 and pure red 77 * 255 / 256
      // = 76.7, which give 149 and 76.
      t.rgb24ToGrayU8(g, rgb, 3);
      EXPECT_EQ(g, (Buffer{255, 149, 76}));
    }
  }
}

TEST(Dispatch, ClampsToTheDestination) {
  Buffer b(12, 0);
  FillRGBA(Bytes(b.data(), 8), 5, 5, 5, 5, 100);
  EXPECT_EQ(b, (Buffer{5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0}));
  // Three bytes hold no pixel, so the dispatcher returns and the 5 from the fill stays.
  BlendHlineRGBA(Bytes(b.data(), 3), 9, 9, 9, 255, 255, 4, false);
  EXPECT_EQ(b[0], 5);
  const Buffer covers(3, 255);
  // There are 3 covers but room for 2 pixels, so the last cover is dropped and the final 4 bytes
  // stay 0.
  BlendSolidHspanRGBA(Bytes(b.data(), 8), covers, 1, 1, 1, 255, false);
  EXPECT_EQ(b, (Buffer{1, 1, 1, 255, 1, 1, 1, 255, 0, 0, 0, 0}));
  const Buffer src = {7, 7, 7, 255};
  // The dispatcher lets all 3 pixels through, as dst has room for them; the kernel stops after the
  // one source pixel.
  BlendColorHspanRGBA(b, src, std::nullopt, 3, false);
  EXPECT_EQ(b, (Buffer{7, 7, 7, 255, 1, 1, 1, 255, 0, 0, 0, 0})) << "only as many as the sources";
  BlendColorHspanRGBA(b, Buffer{1, 2, 3}, std::nullopt, 1, false);
  EXPECT_EQ(b[0], 7);
}

// The float source-over as its steps read, one pixel.
void referenceSrcOver(uint8_t* d, const std::array<double, 4>& src,
                      const std::array<double, 4>& is1) {
  double res[4];
  const double d3 = d[3] / 255.0;
  for (int k = 0; k < 4; ++k) {
    const double dk = d[k] / 255.0;
    // Colour is weighted by the destination alpha before the sum, while alpha itself enters as it
    // is.
    const double p = k < 3 ? dk * d3 : d3;
    res[k] = p * is1[k] + src[k];
  }
  // This needs a loop of its own, because each colour is divided by res[3], the last value the
  // first loop produces.
  for (int k = 0; k < 4; ++k) {
    double o = k < 3 ? res[k] / res[3] : res[3];
    o = o > 0.0 ? o : 0.0;  // NaN too
    o = o < 1.0 ? o : 1.0;
    // The value is between 0 and 1 by now, so adding half and truncating rounds to nearest: 0.5
    // gives 128.
    d[k] = static_cast<uint8_t>(static_cast<int>(o * 255.0 + 0.5));
  }
}

TEST(FloatSrcOver, VectorKernelsMatchTheFormula) {
  const Features f = DetectFeatures();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int trial = 0; trial < 400; ++trial) {
    // Every fifth trial has source alpha 0 and every third a first pixel with alpha 0. Where they
    // meet, as in trial 15, the result alpha is 0 and the colours are 0/0.
    double sa = trial % 5 == 0 ? 0.0 : unit(rng);
    std::array<double, 4> src = {unit(rng) * sa, unit(rng) * sa, unit(rng) * sa, sa};
    // A NaN in green has to come out as 0 and leave the other channels alone.
    if (trial % 37 == 0) src[1] = nan;
    // Values outside 0 to 1 can drive the result past both ends of the clamp.
    if (trial % 41 == 0) src = {1.5, -0.5, 2.0, 1.0};
    const std::array<double, 4> is1 = {1 - sa, 1 - sa, 1 - sa, 1 - sa};
    Inputs in(static_cast<uint32_t>(trial));
    const int n = trial % 40;
    // The two pixels after the first n act as guards, since base and want keep them equal.
    Buffer base = in.colours(static_cast<std::size_t>(n) + 2);
    if (trial % 3 == 0) base[3] = 0;
    Buffer want = base;
    for (int i = 0; i < n; ++i) referenceSrcOver(want.data() + 4 * i, src, is1);
    if (f.HasSSE2) {
      Buffer got = base;
      // The span ends after n pixels but the count asks for n + 2, so a missing clamp would change
      // the guard pixels.
      compSrcOverPlainStraightHspanRGBASSE2(Bytes(got.data(), 4 * static_cast<std::size_t>(n)), src,
                                            is1, n + 2);
      ASSERT_EQ(got, want) << "sse2 trial " << trial;
    }
    if (f.HasAVX2) {
      Buffer got = base;
      compSrcOverPlainStraightHspanRGBAAVX2(Bytes(got.data(), 4 * static_cast<std::size_t>(n)), src,
                                            is1, n + 2);
      ASSERT_EQ(got, want) << "avx2 trial " << trial;
    }
    // The dispatcher gets the whole buffer, guards included, so this time the count has to stop it
    // and not the span.
    Buffer got = base;
    ASSERT_TRUE(CompSrcOverPlainStraightHspanRGBA(got, src, is1, n));
    ASSERT_EQ(got, want) << "dispatch trial " << trial;
  }
}

TEST(FloatSrcOver, BothAlphasZeroGiveZero) {
  Buffer d = {40, 50, 60, 0};
  // The result alpha is 0, so each colour is 0/0, a NaN that the clamp turns into 0. The old 40,
  // 50 and 60 do not survive.
  ASSERT_TRUE(CompSrcOverPlainStraightHspanRGBA(d, {0, 0, 0, 0}, {1, 1, 1, 1}, 1));
  EXPECT_EQ(d, (Buffer{0, 0, 0, 0}));
  // With count 0 the answer is still true: a kernel exists and there was nothing to write, so the
  // caller has no span left to blend.
  EXPECT_TRUE(CompSrcOverPlainStraightHspanRGBA(d, {0, 0, 0, 0}, {1, 1, 1, 1}, 0));
}

}  // namespace
}  // namespace vg::simd
