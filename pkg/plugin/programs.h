// Factory programs: the program list a host can show, the program-change
// parameter, and the selection word through which the controller hands a
// selection to the audio thread while processing is on.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "pkg/errs/errors.h"
#include "pkg/framework/param/registry.h"
#include "pkg/framework/process/context.h"
#include "pkg/plugin/processor.h"

namespace plugin {

// Bit 31 of the selection word: the host has processing switched on. Bits 0
// to 30 hold the queued program index plus 1, or 0 when nothing is queued.
inline constexpr uint32_t programsRunning = 0x80000000u;

class factoryPrograms {
 public:
  const FactoryProgramList& List() const { return list_; }
  framework::param::Parameter* Parameter() const { return parameter_; }
  uint32_t ParameterID() const { return list_.ParameterID; }
  int32_t Selection() const { return static_cast<int32_t>(selection_.load()); }

  // The program index of a normalised value; false for NaN and infinities.
  bool index(double normalized, int32_t& out) const;
  // Applies the program unless it is already the current one.
  void applyIndex(int32_t index) const;
  // Queues the selection while processing is on, applies it at once otherwise.
  errs::Error selectFromController(double normalized);
  // At the start of a block, with the block's live changes in arrival order.
  void applyPending(std::span<const framework::process::ParameterChange> changes);

  void setRunning();
  void clearRunning();
  // Drops a queued selection, keeping the running bit.
  void discardPending();

 private:
  friend errs::Result<std::unique_ptr<factoryPrograms>> newFactoryPrograms(FactoryProgramProvider&,
                                                                           framework::param::Registry*);
  FactoryProgramList list_;
  std::shared_ptr<framework::param::Parameter> parameterOwner_;
  framework::param::Parameter* parameter_ = nullptr;
  FactoryProgramProvider* provider_ = nullptr;
  std::atomic<uint32_t> selection_{0};
};

// Validates the provider's list and registers the program-change parameter.
errs::Result<std::unique_ptr<factoryPrograms>> newFactoryPrograms(FactoryProgramProvider& provider,
                                                                  framework::param::Registry* registry);

}  // namespace plugin
