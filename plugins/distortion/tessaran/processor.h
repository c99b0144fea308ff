// The waveshaper: 24 harmonic levels become one polynomial through the
// Chebyshev polynomials, evaluated on every sample of a stereo signal and
// followed by an output volume.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "pkg/cacheline/cacheline.h"
#include "pkg/errs/errors.h"
#include "pkg/framework/param/param.h"
#include "pkg/framework/plugin/base_processor.h"
#include "pkg/framework/process/context.h"
#include "pkg/plugin/editor.h"
#include "pkg/plugin/processor.h"

namespace tessaran {

inline constexpr int harmonicCount = 24;
inline constexpr uint32_t volumeID = 24;
inline constexpr int controlCount = 25;
inline constexpr double harmonicRange = 140;  // dB from full level to the off threshold
// A harmonic whose plain magnitude is below this is off.
inline constexpr double harmonicOffThreshold = 0.001;

// ln(10) / 20 correctly rounded: exp(K x dB) is the gain of a level in dB.
inline constexpr double decibelToGain = 0.11512925464970228;

// Parameters 0 to 23 are "Harmonic 1" to "Harmonic 24" (plain -1 to 1: the
// magnitude maps to 140 x (|x| - 1) dB, the sign is the polarity), 24 is
// "Volume" (-30 to +6 dB). Cache-line aligned: automation makes the audio
// thread rebuild the polynomial every block, and no other instance's data may
// share a line with it.
class alignas(cacheline::kSize) processor : public framework::plugin::BaseProcessor,
                              public ::plugin::ControllerParameterProcessor,
                              public ::plugin::AutomationParameterProcessor,
                              public ::plugin::EditorProvider {
 public:
  processor();
  processor(const processor&) = delete;
  processor& operator=(const processor&) = delete;

  // A rate that is not finite and above 0 fails and keeps the stored rate.
  errs::Error Initialize(double sampleRate, int32_t maxBlockSize) override;

  // Audio thread, no lock, no allocation. Anything but 2 inputs and 2
  // outputs gives silence on every output; so does a polynomial that cannot
  // be built (the cached one stays for the next try).
  void ProcessAudio(framework::process::Context& ctx) override;

  void ControllerParameterChanged(uint32_t id, double normalized) override;
  void AutomationParameterChanged(uint32_t id, double normalized) override;

  // The product's editor; null (no view) in a build without it.
  std::unique_ptr<::plugin::EditorView> CreateEditor(
      std::shared_ptr<::plugin::EditorContext> ctx) override;

  // The parameters by ID, 0 to 24.
  const std::array<std::shared_ptr<framework::param::Parameter>, controlCount>& controls() const {
    return controls_;
  }

  // The class number (0 base, 1 Pallidor, 2 Fallow, 3 Gossamer), set by the
  // class that made the processor; read by the editor.
  uint8_t edition() const { return edition_; }
  void setEdition(uint8_t edition) { edition_ = edition; }

 private:
  // Rounds the plain value to 32-bit precision before storing it, so that the
  // stored value is exactly what the audio path will use.
  void hostParameterChanged(uint32_t id, double normalized);
  // Rebuilds the polynomial when any plain value (as a 32-bit float) differs
  // from the cached set; false when no valid coefficients are in place.
  bool refresh();

  std::array<std::shared_ptr<framework::param::Parameter>, controlCount> controls_;
  uint8_t edition_ = 0;
  // Audio thread only.
  std::array<float, controlCount> settings_{};
  std::array<double, controlCount> coefficients_{};
  int terms_ = 0;  // coefficients in use; 0 until the first computation
  double volume_ = 0;
};

std::shared_ptr<processor> newProcessor();

}  // namespace tessaran
