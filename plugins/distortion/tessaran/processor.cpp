/*
 * Turns the harmonic and volume controls into one polynomial and a gain, and applies them to
 * stereo blocks. Host changes only write a parameter. ProcessAudio calls refresh at the start of a
 * stereo block, and refresh finds changes by comparing the parameters with the set used last. An
 * edit therefore needs no signal to the audio thread and is heard from the next block on.
 */
#include "plugins/distortion/tessaran/processor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dsp/effects/chebyshev.h"
#include "dsp/effects/shaper.h"
#include "pkg/framework/bus/bus.h"
#include "pkg/text/text.h"
#include "plugins/distortion/tessaran/harmonic_text.h"

namespace tessaran {

namespace param = framework::param;

processor::processor() : BaseProcessor(framework::bus::NewEffectStereo()) {
  for (int id = 0; id < harmonicCount; ++id) {
    controls_[id] = param::New(id, text::Cat("Harmonic ", id + 1))
                        .ShortName(text::Cat("H", id + 1))
                        .Range(-1, 1)
                        .Unit("dB")
                        .Default(id == 0 ? 1 : 0)
                        .Formatter(formatHarmonic, parseHarmonic)
                        .TryBuild()
                        .first;
  }
  controls_[volumeID] =
      param::New(volumeID, "Volume").ShortName("Volume").Range(-30, 6).Unit("dB").Default(0)
          .TryBuild()
          .first;
  if (errs::Error err = Parameters().Add(controls_)) throw std::logic_error(err.Message());
  // The kernel choice is made here, so the audio thread never makes it.
  dsp::effects::ChosenShaperKernel();
}

std::shared_ptr<processor> newProcessor() { return std::make_shared<processor>(); }

errs::Error processor::Initialize(double sampleRate, int32_t maxBlockSize) {
  // The negated comparison also rejects NaN, for which sampleRate > 0 is false; isfinite then
  // catches +infinity.
  if (!(sampleRate > 0) || !std::isfinite(sampleRate)) {
    return errs::New(text::Cat("invalid Tessaran sample rate ", text::FormatG(sampleRate)));
  }
  return BaseProcessor::Initialize(sampleRate, maxBlockSize);
}

void processor::ControllerParameterChanged(uint32_t id, double normalized) {
  hostParameterChanged(id, normalized);
}

void processor::AutomationParameterChanged(uint32_t id, double normalized) {
  hostParameterChanged(id, normalized);
}

void processor::hostParameterChanged(uint32_t id, double normalized) {
  // IDs from 25 up, such as the program parameter of programProcessor, have no entry in controls_
  // and would index past its end.
  if (id >= static_cast<uint32_t>(controlCount)) return;
  param::Parameter& p = *controls_[id];
  const double m = static_cast<float>(normalized);
  const double span = p.Max - p.Min;
  const double product = m * span;
  const float plain = static_cast<float>(p.Min + product);
  p.SetPlain(plain);
}

bool processor::refresh() {
  // Each control is read once, so the comparison and the build use the same values even if another
  // thread writes meanwhile.
  std::array<float, controlCount> s;
  for (int i = 0; i < controlCount; ++i) s[i] = static_cast<float>(controls_[i]->GetPlain());
  // settings_ starts as all zeros, which is also a valid set (harmonics off, 0 dB), so terms_ must
  // show that a build has happened.
  if (terms_ != 0 && s == settings_) return true;

  // w[0], the constant term, stays 0.
  std::array<double, controlCount> w{};
  int count = 1;
  for (int i = 0; i < harmonicCount; ++i) {
    const double x = s[i];
    if (harmonicOffThreshold > std::fabs(x)) continue;
    // A plain value of -0.5 gives 70 - 140 = -70 dB, hence a weight of about -0.000316.
    const double level = (std::fabs(harmonicRange * x) - harmonicRange) * decibelToGain;
    w[i + 1] = std::copysign(std::exp(level), x);
    // Harmonic i + 1 uses w[i + 1], so i + 2 entries are needed. Harmonic 2 alone gives 3
    // coefficients, for 2x² - 1; with all harmonics off, the single zero term gives silence.
    count = i + 2;
  }
  const auto n = static_cast<size_t>(count);
  if (dsp::effects::ChebyshevPowerCoefficients(std::span<double>(coefficients_.data(), n),
                                               std::span<const double>(w.data(), n))) {
    return false;
  }
  // Stored only after a successful build, so settings that failed still differ from the cache and
  // are tried again at the next block.
  settings_ = s;
  terms_ = count;
  volume_ = static_cast<float>(std::exp(decibelToGain * static_cast<double>(s[volumeID])));
  return true;
}

void processor::ProcessAudio(framework::process::Context& ctx) {
  // The layout is tested first, so a block that is not stereo leaves the cached polynomial as it
  // was.
  if (ctx.Input.size() != 2 || ctx.Output.size() != 2 || !refresh()) {
    ctx.Clear();
    return;
  }
  const size_t n = static_cast<size_t>(ctx.NumSamples());
  const std::span<const double> c(coefficients_.data(), static_cast<size_t>(terms_));
  for (size_t ch = 0; ch < 2; ++ch) {
    // A channel shorter than the count is processed over its own length only.
    std::span<const float> in = ctx.Input[ch];
    std::span<float> out = ctx.Output[ch];
    const size_t len = std::min({n, in.size(), out.size()});
    dsp::effects::ShapeSamples(c, volume_, in.first(len), out.first(len));
  }
}

}  // namespace tessaran
