// The CLI's test signal, its measurement and WAV output.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"

namespace vst3host {

// A sine of `frames` samples at `freq` Hz and amplitude `amplitude`.
std::vector<float> Sine(double freq, double rate, size_t frames, double amplitude);

// Amplitude of the component at `freq` Hz (one DFT bin; exact when the
// signal holds a whole number of periods).
double ToneAmplitude(std::span<const float> signal, double freq, double rate);

// 20 log10(amplitude); -inf dB for silence.
double ToDecibels(double amplitude);

// A 32-bit float WAV file from planar channels of equal length.
errs::Error WriteWav(const std::string& path, double rate, std::span<const std::vector<float>> channels);

}  // namespace vst3host
