/*
 * Makes the test sine, measures one frequency in a signal and writes channels as a float WAV file.
 * Generator and measurement use the same radians-per-sample step, so a tone made here can be found
 * again at its own frequency. The WAV bytes are built in memory and written in one go.
 */
#include "tools/vst3host/signal.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>

#include "pkg/text/text.h"

namespace vst3host {

std::vector<float> Sine(double freq, double rate, size_t frames, double amplitude) {
  std::vector<float> out(frames);
  const double w = 2 * std::numbers::pi * freq / rate;
  // The phase comes from the index, not from a running sum, so rounding errors do not pile up over
  // long signals.
  for (size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(amplitude * std::sin(w * static_cast<double>(i)));
  return out;
}

double ToneAmplitude(std::span<const float> signal, double freq, double rate) {
  if (signal.empty()) return 0;
  const double w = 2 * std::numbers::pi * freq / rate;
  double re = 0, im = 0;
  for (size_t i = 0; i < signal.size(); ++i) {
    const double phase = w * static_cast<double>(i);
    re += signal[i] * std::cos(phase);
    im -= signal[i] * std::sin(phase);
  }
  // A sine of amplitude A over N samples in whole periods correlates to A * N / 2, hence the
  // factor 2 / N.
  return 2 * std::hypot(re, im) / static_cast<double>(signal.size());
}

double ToDecibels(double amplitude) { return 20 * std::log10(amplitude); }

namespace {

void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

errs::Error WriteWav(const std::string& path, double rate, std::span<const std::vector<float>> channels) {
  const auto numChannels = static_cast<uint16_t>(channels.size());
  const size_t frames = channels.empty() ? 0 : channels[0].size();
  const auto dataBytes = static_cast<uint32_t>(frames * numChannels * 4);
  std::string out;
  out.append("RIFF");
  // The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8).
  put32(out, 36 + dataBytes);
  out.append("WAVEfmt ");
  put32(out, 16);
  put16(out, 3);  // IEEE float
  put16(out, numChannels);
  put32(out, static_cast<uint32_t>(rate));
  put32(out, static_cast<uint32_t>(rate) * numChannels * 4);
  put16(out, static_cast<uint16_t>(numChannels * 4));
  put16(out, 32);
  out.append("data");
  put32(out, dataBytes);
  for (size_t i = 0; i < frames; ++i) {
    // Interleaves the planar input. The frame count comes from the first channel, so the others
    // must be at least as long.
    for (const auto& ch : channels) {
      uint32_t bits;
      std::memcpy(&bits, &ch[i], 4);
      put32(out, bits);
    }
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return errs::New(text::Cat("write wav: cannot open ", path));
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) return errs::New(text::Cat("write wav: cannot write ", path));
  return {};
}

}  // namespace vst3host
