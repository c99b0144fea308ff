/*
 * Translates between kernel strategies and planner names through two maps, one the inverse of the
 * other. Both are filled from strategyNames on the first call to current() and are only read after
 * that.
 */
#include "fft/internal/planner/planner.h"

#include <array>
#include <map>
#include <utility>

namespace fft::planner {

namespace {

using fftypes::KernelStrategy;

// The views point at string literals, so they stay valid for the whole run.
struct nameTables {
  std::map<KernelStrategy, std::string_view> strategyAlgorithmNames;
  std::map<std::string_view, KernelStrategy> algorithmNameStrategies;
  Wisdom wisdom;
};

// The single source for both maps. Keep the count in step with the rows: a larger count would add
// a value-initialised pair with an empty name.
constexpr std::array<std::pair<KernelStrategy, std::string_view>, 8> strategyNames{{
    {fftypes::KernelDIT, "dit_fallback"},
    {fftypes::KernelStockham, "stockham"},
    {fftypes::KernelSixStep, "sixstep"},
    {fftypes::KernelBluestein, "bluestein"},
    {fftypes::KernelRecursive, "recursive"},
    {fftypes::KernelSplitRadix, "splitradix"},
    {fftypes::KernelFourStep, "fourstep"},
    {fftypes::KernelMixedRadix, "mixedradix"},
}};

// Built by Init at load (or by the first caller in a program without it).
const nameTables& current() {
  // A local static is initialised once, even when several threads arrive together.
  static const nameTables t = [] {
    nameTables n;
    for (const auto& [s, name] : strategyNames) n.strategyAlgorithmNames.emplace(s, name);
    // emplace keeps the first of two equal keys, so names must be unique for the round trip to
    // hold.
    for (const auto& [s, name] : n.strategyAlgorithmNames) n.algorithmNameStrategies.emplace(name, s);
    return n;
  }();
  return t;
}

}  // namespace

void Init() { current(); }

std::optional<std::string_view> StrategyName(KernelStrategy s) {
  const auto& m = current().strategyAlgorithmNames;
  auto it = m.find(s);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

std::optional<KernelStrategy> StrategyFromName(std::string_view name) {
  const auto& m = current().algorithmNameStrategies;
  auto it = m.find(name);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

const Wisdom& DefaultWisdom() { return current().wisdom; }

}  // namespace fft::planner
