// Test doubles of the view bridge: parameters over a processor's registry
// with a log of the edit calls, and a context whose timers and resize
// requests the test drives.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pkg/framework/param/registry.h"
#include "pkg/plugin/editor.h"
#include "pkg/vst3/stream.h"
#include "plugins/distortion/tessaran/processor.h"

namespace tessaran::testing {

struct editCall {
  std::string kind;  // "begin", "perform", "end"
  uint32_t id = 0;
  double value = 0;
  friend bool operator==(const editCall&, const editCall&) = default;
};

class fakeParameters : public plugin::EditorParameters {
 public:
  explicit fakeParameters(std::shared_ptr<framework::param::Registry> registry)
      : registry_(std::move(registry)) {}

  std::pair<double, bool> Normalized(uint32_t id) const override {
    return registry_->GetNormalized(id);
  }
  errs::Error BeginEdit(uint32_t id) override {
    if (!registry_->GetOK(id)) return vst3::ErrInvalidArgument;
    calls.push_back({"begin", id, 0});
    if (onEdit) onEdit("begin");
    return beginError;
  }
  errs::Error PerformEdit(uint32_t id, double value) override {
    auto* p = registry_->GetOK(id);
    if (!p) return vst3::ErrInvalidArgument;
    calls.push_back({"perform", id, value});
    p->SetNormalized(value < 0 ? 0 : value > 1 ? 1 : value);
    if (onEdit) onEdit("perform");
    return {};
  }
  errs::Error EndEdit(uint32_t id) override {
    calls.push_back({"end", id, 0});
    if (onEdit) onEdit("end");
    return {};
  }

  std::vector<editCall> calls;
  errs::Error beginError;
  // Runs inside each call, for re-entrancy tests.
  std::function<void(const std::string&)> onEdit;

 private:
  std::shared_ptr<framework::param::Registry> registry_;
};

class fakeContext : public plugin::EditorContext {
 public:
  fakeContext() : processor_(newProcessor()), params(processor_->GetParameters()) {}

  plugin::EditorParameters& Parameters() override { return params; }
  errs::Error RequestResize(plugin::EditorSize size) override {
    resizes.push_back(size);
    if (onResize) onResize();
    return resizeError;
  }
  errs::Result<plugin::StopTimer> StartTimer(std::chrono::nanoseconds interval,
                                             plugin::TimerTick tick) override {
    if (timerError) return errs::Fail(timerError);
    const int id = nextTimer++;
    timers[id] = std::move(tick);
    intervals.push_back(interval);
    if (onStartTimer) onStartTimer();
    return plugin::StopTimer([this, id] { timers.erase(id); });
  }
  errs::Error MarkDirty() override { return vst3::ErrNotImplemented; }

  // Runs every running timer once.
  void tick() {
    auto copy = timers;
    for (auto& [id, fn] : copy) {
      if (timers.count(id)) fn();
    }
  }

  std::shared_ptr<processor> processor_;
  fakeParameters params;
  std::vector<plugin::EditorSize> resizes;
  errs::Error resizeError;
  errs::Error timerError;
  std::map<int, plugin::TimerTick> timers;
  std::vector<std::chrono::nanoseconds> intervals;
  std::function<void()> onStartTimer;
  std::function<void()> onResize;
  int nextTimer = 1;
};

// The RGBA bytes of a depth-24 Z-pixmap read back from the X server
// (little-endian B, G, R, pad), alpha 255.
inline std::vector<uint8_t> rgbaFromZPixmap(const std::vector<uint8_t>& z) {
  std::vector<uint8_t> out(z.size());
  for (size_t i = 0; i + 3 < z.size(); i += 4) {
    out[i] = z[i + 2], out[i + 1] = z[i + 1], out[i + 2] = z[i], out[i + 3] = 255;
  }
  return out;
}

}  // namespace tessaran::testing
