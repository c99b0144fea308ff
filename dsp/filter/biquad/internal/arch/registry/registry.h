// The biquad filter's block kernels, one per instruction-set level, filed at
// load in the order AVX2, SSE2, generic. Every kernel is filed on every
// processor; a lookup asks the processor. All kernels give the same bits.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "vectormath/cpu/cpu.h"
#include "vectormath/cpu/level_registry.h"

namespace dsp::filter::biquad::arch::registry {

// (B0 + B1 z^-1 + B2 z^-2) / (1 + A1 z^-1 + A2 z^-2).
struct Coefficients {
  double B0 = 0;
  double B1 = 0;
  double B2 = 0;
  double A1 = 0;
  double A2 = 0;
};

// A section's state after a block, to pass into the next one.
struct BlockState {
  double newD0 = 0;
  double newD1 = 0;
};

// Filters buf in place in transposed direct form II from the state (d0, d1).
// Per sample x, in this grouping and each operation rounded on its own:
//   y = x * B0 + d0;  d0 = (x * B1 - y * A1) + d1;  d1 = x * B2 - y * A2.
// An empty block returns (d0, d1). Any length, any values (Inf and NaN pass
// through the arithmetic).
using ProcessBlockFn = BlockState (*)(Coefficients c, double d0, double d1, std::span<double> buf);

struct OpEntry {
  std::string_view Name;  // "generic", "sse2", "avx2"
  vectormath::cpu::SIMDLevel SIMDLevel = vectormath::cpu::SIMDGeneric;
  int64_t Priority = 0;
  ProcessBlockFn ProcessBlock = nullptr;
};

// Entries in registration order; Best asks the processor (vectormath::cpu::LevelRegistry).
using OpRegistry = vectormath::cpu::LevelRegistry<OpEntry>;

// The package's one registry; it exists, empty, before any code runs.
extern constinit OpRegistry Global;

// Test only: while one of these lives, lookups treat the processor as offering
// no level above `max`, so that a test can reach every kernel this machine runs.
using ScopedMaxLevelForTesting = OpRegistry::ScopedMaxLevelForTesting;

}  // namespace dsp::filter::biquad::arch::registry
