// The vector-math library's kernel registry: one entry of operations per
// instruction-set level, filed at load in the order AVX2, SSE2, generic.
// Every entry is filed on every processor; a lookup asks the processor.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "vectormath/cpu/cpu.h"
#include "vectormath/cpu/level_registry.h"

namespace vectormath::registry {

// The operations' shapes. Output arrays may be the same array as an input
// (each element is read before it is written); otherwise arrays must not
// overlap. Where lengths must match, an operation fails with FatalError
// ("vecmath: slice length mismatch", see failure.h) before writing anything.
using BlockFn = void (*)(std::span<double> dst, std::span<const double> a,
                         std::span<const double> b);
using BlockInPlaceFn = void (*)(std::span<double> dst, std::span<const double> src);
using ScaledBlockFn = void (*)(std::span<double> dst, std::span<const double> src, double scale);
using ScaleInPlaceFn = void (*)(std::span<double> dst, double scale);
using AddMulBlockFn = void (*)(std::span<double> dst, std::span<const double> a,
                               std::span<const double> b, double scale);
using MulAddBlockFn = void (*)(std::span<double> dst, std::span<const double> a,
                               std::span<const double> b, std::span<const double> c);
using ReduceFn = double (*)(std::span<const double> x);
using DotProductFn = double (*)(std::span<const double> a, std::span<const double> b);

// A dither state: 64 words the caller seeds and a position 0..63 that each
// call returns for the next one.
using DitherField = std::array<uint32_t, 64>;

// One dither step from `pos` (0..63): mixes the words pos - 1 .. pos + 2 and
// gives the step's integer value. Every level steps the state this way.
[[gnu::always_inline]] inline int32_t DitherStep(DitherField& field, int64_t pos) {
  const uint32_t a = field[pos];
  field[(pos - 1) & 63] += a;
  const uint32_t b = field[(pos + 2) & 63];
  field[(pos + 1) & 63] += b;
  return (static_cast<int32_t>(a) >> 1) + (static_cast<int32_t>(b) >> 1);
}
using DitherFn = int64_t (*)(std::span<double> dst, double scale, DitherField& field, int64_t pos);

using RotateDecayFn = void (*)(std::span<float> re, std::span<float> im,
                               std::span<const float> cosW, std::span<const float> sinW,
                               std::span<const float> decay);
using RotateDecayAccumulateFn = void (*)(std::span<float> dst, std::span<float> re,
                                         std::span<float> im, std::span<const float> cosW,
                                         std::span<const float> sinW, std::span<const float> decay,
                                         std::span<const float> gain);

// One level's operations; any of them may be empty.
struct OpEntry {
  std::string_view Name;  // "generic", "sse2", "avx2"
  cpu::SIMDLevel SIMDLevel = cpu::SIMDGeneric;
  int64_t Priority = 0;
  BlockFn AddBlock = nullptr;
  BlockInPlaceFn AddBlockInPlace = nullptr;
  BlockFn MulBlock = nullptr;
  BlockInPlaceFn MulBlockInPlace = nullptr;
  ScaledBlockFn ScaleBlock = nullptr;
  ScaleInPlaceFn ScaleBlockInPlace = nullptr;
  AddMulBlockFn AddMulBlock = nullptr;
  MulAddBlockFn MulAddBlock = nullptr;
  ScaledBlockFn AddScaledBlockInPlace = nullptr;
  ReduceFn MaxAbs = nullptr;
  ReduceFn Sum = nullptr;
  DotProductFn DotProduct = nullptr;
  BlockFn Magnitude = nullptr;
  BlockFn Power = nullptr;
  DitherFn GenerateTPDF = nullptr;
  DitherFn AddDitherTPDF = nullptr;
  RotateDecayFn RotateDecayComplexF32 = nullptr;
  RotateDecayAccumulateFn RotateDecayAccumulateF32 = nullptr;
};

// Entries in registration order; Best asks the processor (cpu::LevelRegistry).
using OpRegistry = cpu::LevelRegistry<OpEntry>;

// The library's one registry; it exists, empty, before any code runs.
extern constinit OpRegistry Global;

// Test only: while one of these lives, lookups treat the processor as offering
// no level above `max`, so that a test can reach every level this machine runs.
using ScopedMaxLevelForTesting = OpRegistry::ScopedMaxLevelForTesting;

}  // namespace vectormath::registry
