// Every vector level this machine runs, reached through the registry, against
// the generic level: bit for bit where the results must agree, and against
// plain models of the lane order where Sum, DotProduct and MaxAbs may differ.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "vectormath/arch/amd64/avx2/avx2.h"
#include "vectormath/arch/amd64/sse2/sse2.h"
#include "vectormath/arch/generic/generic.h"
#include "vectormath/internal/registry/failure.h"
#include "vectormath/internal/registry/registry.h"

namespace vectormath::arch::amd64 {
namespace {

using registry::DitherField;
using registry::FatalError;
using registry::OpEntry;

constexpr double inf = std::numeric_limits<double>::infinity();

// The entries this machine runs, generic first, each picked by capping the
// registry's lookup at its level.
std::vector<OpEntry> levels() {
  avx2::Init();
  sse2::Init();
  generic::Init();
  return cpu::EntryPerLevelForTesting(registry::Global);
}

size_t laneWidth(const OpEntry& e) { return e.SIMDLevel == cpu::SIMDAVX2 ? 4 : 2; }

TEST(VectorLevels, EveryLevelThisMachineRunsIsReached) {
  const std::vector<OpEntry> l = levels();
  std::vector<std::string> names;
  for (const OpEntry& e : l) names.emplace_back(e.Name);
  std::vector<std::string> want = {"generic", "sse2"};
  if (cpu::HostSupports(cpu::SIMDAVX2)) want.push_back("avx2");
  EXPECT_EQ(names, want);
}

// Mostly finite values over a wide range of magnitudes, so that sums cancel
// and products round; now and then a signed zero, an infinity, a huge value
// whose square overflows or a subnormal.
double randomValue(std::mt19937_64& rng) {
  const double sign = (rng() & 1) ? -1.0 : 1.0;
  switch (rng() % 40) {
    case 0:
      return sign * 0.0;
    case 1:
      return sign * inf;
    case 2:
      return sign * 1e200;
    case 3:
      return sign * 3e-310;
  }
  const double mantissa = std::uniform_real_distribution<double>(1, 2)(rng);
  return sign * std::ldexp(mantissa, static_cast<int>(rng() % 81) - 40);
}

float randomFloat(std::mt19937_64& rng) {
  const float sign = (rng() & 1) ? -1.0f : 1.0f;
  switch (rng() % 40) {
    case 0:
      return sign * 0.0f;
    case 1:
      return sign * std::numeric_limits<float>::infinity();
    case 2:
      return sign * 3e37f;
  }
  return sign * std::uniform_real_distribution<float>(0, 2)(rng);
}

// Arrays with room before (the offset) and after (a guard) the n elements an
// operation sees; the whole of every array is compared.
struct workspace {
  static constexpr size_t guard = 5;
  size_t offset = 0;
  size_t n = 0;
  std::vector<double> d[4];
  std::vector<float> f[7];
  double scale = 0;
  DitherField field{};
  int64_t pos = 0;

  std::span<double> D(int k) { return {d[k].data() + offset, n}; }
  std::span<float> F(int k) { return {f[k].data() + offset, n}; }

  static workspace random(std::mt19937_64& rng, size_t offset, size_t n) {
    workspace w;
    w.offset = offset;
    w.n = n;
    for (auto& a : w.d) {
      a.resize(offset + n + guard);
      for (double& v : a) v = randomValue(rng);
    }
    for (auto& a : w.f) {
      a.resize(offset + n + guard);
      for (float& v : a) v = randomFloat(rng);
    }
    w.scale = randomValue(rng);
    for (uint32_t& word : w.field) word = static_cast<uint32_t>(rng());
    w.pos = static_cast<int64_t>(rng() % 64);
    return w;
  }
};

bool sameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// An operation on a workspace: its result (0 for none), or nothing when the
// level lacks the operation.
struct operation {
  const char* name;
  std::function<std::optional<double>(const OpEntry&, workspace&)> run;
};

template <class Fn, class Call>
operation make(const char* name, Fn OpEntry::*slot, Call call) {
  return {name, [slot, call](const OpEntry& e, workspace& w) -> std::optional<double> {
            const Fn f = e.*slot;
            if (f == nullptr) return std::nullopt;
            if constexpr (std::is_void_v<decltype(call(f, w))>) {
              call(f, w);
              return 0.0;
            } else {
              return static_cast<double>(call(f, w));
            }
          }};
}

std::vector<operation> matchingOperations() {
  using W = workspace;
  return {
      make("AddBlock", &OpEntry::AddBlock, [](auto f, W& w) { f(w.D(0), w.D(1), w.D(2)); }),
      make("AddBlock dst=a", &OpEntry::AddBlock, [](auto f, W& w) { f(w.D(0), w.D(0), w.D(1)); }),
      make("AddBlockInPlace", &OpEntry::AddBlockInPlace, [](auto f, W& w) { f(w.D(0), w.D(1)); }),
      make("MulBlock", &OpEntry::MulBlock, [](auto f, W& w) { f(w.D(0), w.D(1), w.D(2)); }),
      make("MulBlockInPlace", &OpEntry::MulBlockInPlace, [](auto f, W& w) { f(w.D(0), w.D(1)); }),
      make("ScaleBlock", &OpEntry::ScaleBlock, [](auto f, W& w) { f(w.D(0), w.D(1), w.scale); }),
      make("ScaleBlockInPlace", &OpEntry::ScaleBlockInPlace,
           [](auto f, W& w) { f(w.D(0), w.scale); }),
      make("AddMulBlock", &OpEntry::AddMulBlock,
           [](auto f, W& w) { f(w.D(0), w.D(1), w.D(2), w.scale); }),
      make("MulAddBlock", &OpEntry::MulAddBlock,
           [](auto f, W& w) { f(w.D(0), w.D(1), w.D(2), w.D(3)); }),
      make("MulAddBlock dst=c", &OpEntry::MulAddBlock,
           [](auto f, W& w) { f(w.D(0), w.D(1), w.D(2), w.D(0)); }),
      make("AddScaledBlockInPlace", &OpEntry::AddScaledBlockInPlace,
           [](auto f, W& w) { f(w.D(0), w.D(1), w.scale); }),
      make("Magnitude", &OpEntry::Magnitude, [](auto f, W& w) { f(w.D(0), w.D(1), w.D(2)); }),
      make("Magnitude dst=re", &OpEntry::Magnitude,
           [](auto f, W& w) { f(w.D(1), w.D(1), w.D(2)); }),
      make("Power", &OpEntry::Power, [](auto f, W& w) { f(w.D(0), w.D(1), w.D(2)); }),
      make("MaxAbs", &OpEntry::MaxAbs, [](auto f, W& w) { return f(w.D(1)); }),
      make("GenerateTPDF", &OpEntry::GenerateTPDF,
           [](auto f, W& w) { return f(w.D(0), w.scale, w.field, w.pos); }),
      make("AddDitherTPDF", &OpEntry::AddDitherTPDF,
           [](auto f, W& w) { return f(w.D(0), w.scale, w.field, w.pos); }),
      make("RotateDecayComplexF32", &OpEntry::RotateDecayComplexF32,
           [](auto f, W& w) { f(w.F(1), w.F(2), w.F(3), w.F(4), w.F(5)); }),
      make("RotateDecayAccumulateF32", &OpEntry::RotateDecayAccumulateF32,
           [](auto f, W& w) { f(w.F(0), w.F(1), w.F(2), w.F(3), w.F(4), w.F(5), w.F(6)); }),
  };
}

std::vector<size_t> testLengths() {
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 20; ++n) lengths.push_back(n);
  for (size_t n : {31, 32, 33, 63, 64, 65, 100, 257}) lengths.push_back(n);
  return lengths;
}

// Element-wise, dither (values, words and position), rotate-and-decay and
// NaN-free MaxAbs results equal the generic ones bit for bit, and nothing
// outside the n elements is written.
TEST(VectorLevels, BitIdenticalToGeneric) {
  const std::vector<OpEntry> all = levels();
  const OpEntry& reference = all.front();
  std::mt19937_64 rng(20240611);
  for (const OpEntry& level : all) {
    if (level.SIMDLevel == cpu::SIMDGeneric) continue;
    for (const operation& op : matchingOperations()) {
      {
        workspace empty;  // n = 0: a present operation does nothing
        if (!op.run(level, empty).has_value()) {
          EXPECT_TRUE(level.Name == "sse2" && std::string(op.name) == "AddScaledBlockInPlace")
              << level.Name << " lacks " << op.name;
          continue;
        }
      }
      for (size_t n : testLengths()) {
        for (size_t offset = 0; offset < 4; ++offset) {
          workspace want = workspace::random(rng, offset, n);
          workspace got = want;
          const double r0 = *op.run(reference, want);
          const double r1 = *op.run(level, got);
          const std::string where = std::string(level.Name) + " " + op.name + " n " +
                                    std::to_string(n) + " offset " + std::to_string(offset);
          ASSERT_TRUE(sameBits(r0, r1)) << where << ": " << r0 << " " << r1;
          for (int k = 0; k < 4; ++k)
            ASSERT_TRUE(sameBits(want.d[k], got.d[k])) << where << " d" << k;
          for (int k = 0; k < 7; ++k)
            ASSERT_TRUE(sameBits(want.f[k], got.f[k])) << where << " f" << k;
          ASSERT_EQ(want.field, got.field) << where;
        }
      }
    }
  }
}

// The lane order: below W elements the generic order; otherwise lane j totals
// elements j, j + W, ... of the full groups, the lanes are added in lane
// order, and the rest follow one at a time.
double laneTotal(std::span<const double> a, std::span<const double> b, bool product, size_t w) {
  const size_t n = product ? std::min(a.size(), b.size()) : a.size();
  auto term = [&](size_t i) { return product ? a[i] * b[i] : a[i]; };
  double s = 0;
  if (n < w) {
    for (size_t i = 0; i < n; ++i) s = s + term(i);
    return s;
  }
  std::vector<double> t(w, 0.0);
  const size_t grouped = n - n % w;
  for (size_t i = 0; i < grouped; ++i) t[i % w] = t[i % w] + term(i);
  s = t[0];
  for (size_t j = 1; j < w; ++j) s = s + t[j];
  for (size_t i = grouped; i < n; ++i) s = s + term(i);
  return s;
}

// The processor's maximum keeps the value so far only when it is larger: a
// NaN on either side gives the newer value.
double laneMax(std::span<const double> x, size_t w) {
  auto larger = [](double p, double q) { return p > q ? p : q; };
  const size_t n = x.size();
  double m;
  size_t i;
  if (n < w) {
    m = std::fabs(x[0]);
    i = 1;
  } else {
    std::vector<double> lane(w);
    for (size_t j = 0; j < w; ++j) lane[j] = std::fabs(x[j]);
    for (i = w; i + w <= n; i += w) {
      for (size_t j = 0; j < w; ++j) lane[j] = larger(lane[j], std::fabs(x[i + j]));
    }
    m = lane[0];
    for (size_t j = 1; j < w; ++j) m = larger(m, lane[j]);
  }
  for (; i < n; ++i) m = larger(m, std::fabs(x[i]));
  return m;
}

TEST(VectorLevels, SumAndDotProductFollowTheLaneOrder) {
  const std::vector<OpEntry> all = levels();
  const OpEntry& reference = all.front();
  std::mt19937_64 rng(5);
  for (const OpEntry& level : all) {
    const size_t w = level.SIMDLevel == cpu::SIMDGeneric ? 1 : laneWidth(level);
    for (size_t n : testLengths()) {
      for (size_t offset = 0; offset < 3; ++offset) {
        workspace ws = workspace::random(rng, offset, n);
        const std::span<const double> a = ws.D(0), b = ws.D(1);
        const std::span<const double> longer(ws.d[2].data(), n + offset + 3);
        const std::string where = std::string(level.Name) + " n " + std::to_string(n);
        ASSERT_TRUE(sameBits(level.Sum(a), laneTotal(a, {}, false, w))) << where;
        ASSERT_TRUE(sameBits(level.DotProduct(a, b), laneTotal(a, b, true, w))) << where;
        ASSERT_TRUE(sameBits(level.DotProduct(longer, a), laneTotal(longer, a, true, w))) << where;
        if (n < 2 * w) {
          ASSERT_TRUE(sameBits(level.Sum(a), reference.Sum(a))) << where;
          ASSERT_TRUE(sameBits(level.DotProduct(a, b), reference.DotProduct(a, b))) << where;
        }
      }
    }
  }
}

TEST(VectorLevels, MaxAbsWithNaNFollowsTheProcessorsMaximum) {
  std::mt19937_64 rng(17);
  for (const OpEntry& level : levels()) {
    if (level.SIMDLevel == cpu::SIMDGeneric) continue;
    for (size_t n : testLengths()) {
      if (n == 0) continue;
      for (int round = 0; round < 8; ++round) {
        std::vector<double> x(n);
        for (double& v : x) {
          v = randomValue(rng);
          // NaNs of both signs with distinct payloads, to see which one wins.
          if (rng() % 5 == 0)
            v = std::bit_cast<double>(0x7FF8000000000000ull | (rng() >> 14) | (rng() & 1) << 63);
        }
        ASSERT_TRUE(sameBits(level.MaxAbs(x), laneMax(x, laneWidth(level))))
            << level.Name << " n " << n << " round " << round;
      }
    }
  }
}

// Each operation with one of its arrays a different length fails with the
// length message and writes nothing, at every level.
TEST(VectorLevels, LengthRules) {
  struct rule {
    const char* name;
    int doubles;  // arrays of 64-bit floats the call takes (d0 ...)
    int floats;   // arrays of 32-bit floats (f0 ...)
    std::function<void(const OpEntry&, std::vector<std::span<double>>&,
                       std::vector<std::span<float>>&)>
        call;
  };
  using DS = std::vector<std::span<double>>;
  using FS = std::vector<std::span<float>>;
  const rule rules[] = {
      {"AddBlock", 3, 0, [](const OpEntry& e, DS& d, FS&) { e.AddBlock(d[0], d[1], d[2]); }},
      {"AddBlockInPlace", 2, 0,
       [](const OpEntry& e, DS& d, FS&) { e.AddBlockInPlace(d[0], d[1]); }},
      {"MulBlock", 3, 0, [](const OpEntry& e, DS& d, FS&) { e.MulBlock(d[0], d[1], d[2]); }},
      {"MulBlockInPlace", 2, 0,
       [](const OpEntry& e, DS& d, FS&) { e.MulBlockInPlace(d[0], d[1]); }},
      {"ScaleBlock", 2, 0, [](const OpEntry& e, DS& d, FS&) { e.ScaleBlock(d[0], d[1], 2); }},
      {"AddMulBlock", 3, 0,
       [](const OpEntry& e, DS& d, FS&) { e.AddMulBlock(d[0], d[1], d[2], 2); }},
      {"MulAddBlock", 4, 0,
       [](const OpEntry& e, DS& d, FS&) { e.MulAddBlock(d[0], d[1], d[2], d[3]); }},
      {"AddScaledBlockInPlace", 2, 0,
       [](const OpEntry& e, DS& d, FS&) { e.AddScaledBlockInPlace(d[0], d[1], 2); }},
      {"Magnitude", 3, 0, [](const OpEntry& e, DS& d, FS&) { e.Magnitude(d[0], d[1], d[2]); }},
      {"Power", 3, 0, [](const OpEntry& e, DS& d, FS&) { e.Power(d[0], d[1], d[2]); }},
      {"RotateDecayComplexF32", 0, 5,
       [](const OpEntry& e, DS&, FS& f) { e.RotateDecayComplexF32(f[0], f[1], f[2], f[3], f[4]); }},
      {"RotateDecayAccumulateF32", 0, 7,
       [](const OpEntry& e, DS&, FS& f) {
         e.RotateDecayAccumulateF32(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
       }},
  };
  for (const OpEntry& level : levels()) {
    for (const rule& r : rules) {
      if (std::string(r.name) == "AddScaledBlockInPlace" &&
          level.AddScaledBlockInPlace == nullptr) {
        continue;
      }
      const int arrays = r.doubles + r.floats;
      for (int odd = 0; odd < arrays; ++odd) {
        for (size_t oddLength : {size_t{5}, size_t{7}, size_t{0}}) {
          // Six elements each (enough for a vector group), one array differing.
          std::vector<std::vector<double>> dm(r.doubles);
          std::vector<std::vector<float>> fm(r.floats);
          DS ds;
          FS fs;
          for (int k = 0; k < r.doubles; ++k) {
            dm[k].assign(k == odd ? oddLength : 6, 7.0);
            ds.push_back(dm[k]);
          }
          for (int k = 0; k < r.floats; ++k) {
            fm[k].assign(r.doubles + k == odd ? oddLength : 6, 7.0f);
            fs.push_back(fm[k]);
          }
          const std::string where = std::string(level.Name) + " " + r.name + " array " +
                                    std::to_string(odd) + " length " + std::to_string(oddLength);
          try {
            r.call(level, ds, fs);
            ADD_FAILURE() << where << ": no failure";
          } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "vecmath: slice length mismatch") << where;
          }
          for (const auto& a : dm) {
            for (double v : a) ASSERT_EQ(v, 7.0) << where;
          }
          for (const auto& a : fm) {
            for (float v : a) ASSERT_EQ(v, 7.0f) << where;
          }
        }
      }
    }
    // No length rule: in place, and the dot product's shorter length.
    std::vector<double> x = {1, 2, 3};
    level.ScaleBlockInPlace(x, 2);
    EXPECT_EQ(x, (std::vector<double>{2, 4, 6})) << level.Name;
    EXPECT_EQ(level.DotProduct(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6, 7, 8}),
              32)
        << level.Name;
    EXPECT_EQ(level.DotProduct({}, x), 0) << level.Name;
    EXPECT_EQ(level.Sum({}), 0) << level.Name;
    EXPECT_EQ(level.MaxAbs({}), 0) << level.Name;
  }
}

// A position outside 0..63 fails before the state or dst is touched, at
// every level; with nothing to do it comes back unchanged.
TEST(VectorLevels, DitherPosition) {
  for (const OpEntry& level : levels()) {
    for (registry::DitherFn fn : {level.GenerateTPDF, level.AddDitherTPDF}) {
      for (int64_t pos :
           {int64_t{-1}, int64_t{64}, int64_t{65}, std::numeric_limits<int64_t>::min(),
            std::numeric_limits<int64_t>::max()}) {
        DitherField field{};
        for (uint32_t i = 0; i < 64; ++i) field[i] = i + 1;
        const DitherField before = field;
        EXPECT_EQ(fn({}, 1, field, pos), pos) << level.Name;
        std::vector<double> dst(9, 7.0);
        try {
          fn(dst, 1, field, pos);
          ADD_FAILURE() << level.Name << " " << pos << ": no failure";
        } catch (const FatalError& e) {
          EXPECT_STREQ(e.what(), "vecmath: dither position out of range") << level.Name;
        }
        EXPECT_EQ(field, before) << level.Name;
        EXPECT_EQ(dst, std::vector<double>(9, 7.0)) << level.Name;
      }
    }
  }
}

}  // namespace
}  // namespace vectormath::arch::amd64
