// A reusable base for processors: a parameter registry, a bus configuration
// and neutral answers for the mandatory methods.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "pkg/errs/errors.h"
#include "pkg/framework/bus/bus.h"
#include "pkg/framework/param/registry.h"
#include "pkg/framework/process/context.h"
#include "pkg/plugin/processor.h"

namespace framework::plugin {

class BaseProcessor : public ::plugin::Processor {
 public:
  using InitializeHook = std::function<errs::Error(double sampleRate, int32_t maxBlockSize)>;
  using SetActiveHook = std::function<errs::Error(bool active)>;
  using ResetHook = std::function<void()>;

  // A null configuration becomes the stereo one (bus::Stereo()); the
  // registry starts empty.
  explicit BaseProcessor(std::shared_ptr<bus::Configuration> buses = nullptr);

  std::shared_ptr<bus::Configuration> GetBuses() override { return buses_; }
  int32_t GetLatencySamples() override { return 0; }
  std::shared_ptr<param::Registry> GetParameters() override { return params_; }
  int32_t GetTailSamples() override { return 0; }
  // Stores the rate, then runs the initialise hook when set.
  errs::Error Initialize(double sampleRate, int32_t maxBlockSize) override;
  // Deactivation runs the reset hook first; then the activation hook when set.
  errs::Error SetActive(bool active) override;

  // The hooks are set while the processor is built, before the framework uses it.
  void OnInitialize(InitializeHook hook) { onInitialize_ = std::move(hook); }
  void OnSetActive(SetActiveHook hook) { onSetActive_ = std::move(hook); }
  void OnReset(ResetHook hook) { onReset_ = std::move(hook); }

  param::Registry& Parameters() { return *params_; }
  // The last rate given to Initialize; 0 until then.
  double SampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }

 protected:
  void setSampleRate(double rate) { sampleRate_.store(rate, std::memory_order_relaxed); }

 private:
  std::shared_ptr<param::Registry> params_;
  std::shared_ptr<bus::Configuration> buses_;
  std::atomic<double> sampleRate_{0};
  InitializeHook onInitialize_;
  SetActiveHook onSetActive_;
  ResetHook onReset_;
};

}  // namespace framework::plugin
