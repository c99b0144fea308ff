// The planner's strategy names: built once at load, read-only afterwards.
#pragma once

#include <optional>
#include <string_view>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::planner {

// The planner name of a strategy ("dit_fallback" for KernelDIT), or none
// (KernelAuto and unassigned values).
std::optional<std::string_view> StrategyName(fftypes::KernelStrategy s);

// The strategy a planner name stands for, or none.
std::optional<fftypes::KernelStrategy> StrategyFromName(std::string_view name);

// The planner's wisdom store: made at load, neither read nor filled here.
struct Wisdom {};
const Wisdom& DefaultWisdom();

// Load-time step: the two name tables, then the empty wisdom store.
void Init();

}  // namespace fft::planner
