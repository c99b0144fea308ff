/*
 * Runs the optional hooks around initialisation and activation; without a hook the calls succeed.
 */
#include "pkg/framework/plugin/base_processor.h"

namespace framework::plugin {

BaseProcessor::BaseProcessor(std::shared_ptr<bus::Configuration> buses)
    : params_(param::NewRegistry()), buses_(buses ? std::move(buses) : bus::Stereo()) {}

errs::Error BaseProcessor::Initialize(double sampleRate, int32_t maxBlockSize) {
  // Stored before the hook, which can therefore read SampleRate(); a failing hook does not undo
  // it.
  setSampleRate(sampleRate);
  if (onInitialize_) return onInitialize_(sampleRate, maxBlockSize);
  return {};
}

errs::Error BaseProcessor::SetActive(bool active) {
  if (!active && onReset_) onReset_();
  if (onSetActive_) return onSetActive_(active);
  return {};
}

}  // namespace framework::plugin
