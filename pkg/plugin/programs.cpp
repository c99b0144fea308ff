/*
 * Turns a provider's program list into a registered choice parameter and carries program
 * selections to the provider. While the running bit is set, selectFromController only queues the
 * index in the selection word, and applyPending takes it at the start of a block; otherwise it is
 * applied on the calling thread. Both use compare-exchange, so a decision never rests on an
 * outdated word.
 */
#include "pkg/plugin/programs.h"

#include <cmath>
#include <limits>

#include "pkg/text/text.h"
#include "pkg/vst3/stream.h"

namespace plugin {

namespace param = framework::param;

errs::Result<std::unique_ptr<factoryPrograms>> newFactoryPrograms(FactoryProgramProvider& provider,
                                                                  param::Registry* registry) {
  FactoryProgramList list = provider.FactoryPrograms();
  const size_t n = list.Names.size();
  // An empty list fails here too: with n = 0 even DefaultIndex 0 is not below n.
  if (registry == nullptr || list.ID < 0 || list.Name.empty() ||
      n > static_cast<size_t>(std::numeric_limits<int32_t>::max()) || list.DefaultIndex < 0 ||
      static_cast<size_t>(list.DefaultIndex) >= n) {
    return errs::Fail(errs::Prefix("invalid factory program list", vst3::ErrInvalidArgument));
  }
  std::vector<param::ChoiceOption> options;
  options.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (list.Names[i].empty()) {
      return errs::Fail(errs::Prefix(text::Cat("empty name for factory program ", i), vst3::ErrInvalidArgument));
    }
    options.push_back({static_cast<double>(i), list.Names[i], {}});
  }
  // The builder's own complaints are ignored: the list was checked above.
  auto [parameter, ignored] = param::Choice(list.ParameterID, "Program", std::move(options))
                                  .Default(static_cast<double>(list.DefaultIndex))
                                  .AddFlags(param::IsProgramChange)
                                  .TryBuild();
  (void)ignored;
  if (errs::Error e = registry->Add({parameter})) {
    return errs::Fail(errs::Prefix("register factory program parameter", e));
  }
  auto programs = std::make_unique<factoryPrograms>();
  programs->list_ = std::move(list);
  programs->parameterOwner_ = parameter;
  programs->parameter_ = parameter.get();
  // Kept as a bare pointer, so the provider has to outlive the result.
  programs->provider_ = &provider;
  return programs;
}

bool factoryPrograms::index(double normalized, int32_t& out) const {
  // Converting NaN or an infinity to an integer is undefined; `out` stays untouched.
  if (!std::isfinite(normalized)) return false;
  out = static_cast<int32_t>(parameter_->Denormalize(normalized));
  return true;
}

void factoryPrograms::applyIndex(int32_t index) const {
  // The parameter doubles as the record of the current program, so it is written only after the
  // provider was called.
  if (index == static_cast<int32_t>(parameter_->GetPlain())) return;
  provider_->ApplyFactoryProgram(index);
  parameter_->SetPlain(index);
}

errs::Error factoryPrograms::selectFromController(double normalized) {
  int32_t idx = 0;
  if (!index(normalized, idx)) return vst3::ErrInvalidArgument;
  uint32_t s = selection_.load();
  for (;;) {
    // A failed exchange reloads `s`, so each round looks at the running bit afresh. Index 2 is
    // queued as 0x80000003, and a later selection replaces it.
    if (s & programsRunning) {
      const uint32_t queued = programsRunning | (static_cast<uint32_t>(idx) + 1);
      if (selection_.compare_exchange_weak(s, queued)) return {};
    } else if (selection_.compare_exchange_weak(s, 0)) {
      applyIndex(idx);
      return {};
    }
  }
}

void factoryPrograms::applyPending(std::span<const framework::process::ParameterChange> changes) {
  uint32_t s = selection_.load();
  const uint32_t pending = s & ~programsRunning;
  if (pending == 0) return;
  bool otherSelection = false;
  for (const auto& c : changes) {
    if (c.ParamID != list_.ParameterID) continue;
    int32_t idx = 0;
    if (!index(c.Value, idx)) continue;
    if (static_cast<uint32_t>(idx) == pending - 1) {
      // The block selects the queued program itself, at its offset.
      selection_.compare_exchange_strong(s, s & programsRunning);
      return;
    }
    // Keep looking, as a later change may still match. If none does, the queued program waits for
    // another block.
    otherSelection = true;
  }
  if (otherSelection) return;
  // Fails when the word changed since it was loaded; a newer selection then stays queued for a
  // later block.
  if (selection_.compare_exchange_strong(s, s & programsRunning)) {
    applyIndex(static_cast<int32_t>(pending - 1));
  }
}

void factoryPrograms::setRunning() { selection_.fetch_or(programsRunning); }
// A queued index survives this; only the running bit goes.
void factoryPrograms::clearRunning() { selection_.fetch_and(~programsRunning); }
void factoryPrograms::discardPending() { selection_.fetch_and(programsRunning); }

}  // namespace plugin
