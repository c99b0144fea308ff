// Runs the waveshaper in-process on a 1 kHz cosine at 48 kHz and prints the
// level of every output harmonic, measured by correlation with cosines and
// sines at k x 1 kHz over a whole number of periods. There is no
// oversampling: harmonics above 24 kHz would fold back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "pkg/framework/process/context.h"
#include "pkg/text/text.h"
#include "plugins/distortion/tessaran/processor.h"

namespace {

constexpr double sampleRate = 48000;
constexpr double frequency = 1000;
constexpr int blockSize = 512;
constexpr int totalSamples = 48000;  // 1000 periods
constexpr int shownHarmonics = 24;  // up to the Nyquist frequency

struct setting {
  uint32_t id;
  const char* text;  // as a user would type it
};

// Harmonic k's amplitude and the sign of its cosine part.
struct level {
  double amplitude;
  double cosine;
};

level measure(const std::vector<float>& y, int k) {
  double c = 0;
  double s = 0;
  for (size_t n = 0; n < y.size(); ++n) {
    const double phase = 2 * std::numbers::pi * k * frequency * static_cast<double>(n) / sampleRate;
    c += y[n] * std::cos(phase);
    s += y[n] * std::sin(phase);
  }
  // At the Nyquist frequency the cosine's samples are all +1 or -1.
  const double scale = (2 * k * frequency == sampleRate ? 1.0 : 2.0) / static_cast<double>(y.size());
  c *= scale;
  s *= scale;
  return {std::hypot(c, s), c};
}

std::string decibels(double amplitude) {
  if (amplitude < 1e-7) return "below -140";
  // Rounded first, so that a level a hair below 0 dB shows as "0.00".
  const double db = std::round(20 * std::log10(amplitude) * 100) / 100;
  return text::FormatFixed(db == 0 ? 0.0 : db, 2);
}

}  // namespace

int main() {
  auto fx = tessaran::newProcessor();
  if (errs::Error err = fx->Initialize(sampleRate, blockSize)) {
    std::fprintf(stderr, "tessaran_demo: %s\n", err.Message().c_str());
    return 1;
  }

  const setting settings[] = {
      {0, "0 dB"}, {1, "-6 dB"}, {2, "-12 (-)"}, {4, "-20"}, {7, "-40 (-)"}, {19, "-60"},
      {tessaran::volumeID, "0"},
  };
  std::printf("Tessaran on a 1 kHz cosine at 48 kHz, amplitude 1\n\nSettings:\n");
  for (const setting& s : settings) {
    framework::param::Parameter& p = *fx->controls()[s.id];
    const errs::Result<double> normalized = p.ParseValue(s.text);
    if (!normalized) {
      std::fprintf(stderr, "tessaran_demo: %s %s: %s\n", p.Name.c_str(), s.text,
                   normalized.error().Message().c_str());
      return 1;
    }
    p.SetNormalized(*normalized);
    std::printf("  %-12s %s\n", p.Name.c_str(), p.FormatValue(p.GetNormalized()).c_str());
  }

  std::vector<float> in(totalSamples);
  for (int n = 0; n < totalSamples; ++n) {
    in[n] = static_cast<float>(std::cos(2 * std::numbers::pi * frequency * n / sampleRate));
  }
  std::vector<float> left(totalSamples);
  std::vector<float> right(totalSamples);
  auto ctx = framework::process::NewContext(blockSize, fx->GetParameters());
  for (int start = 0; start < totalSamples; start += blockSize) {
    const size_t n = std::min(blockSize, totalSamples - start);
    ctx->Input = {std::span<float>(in).subspan(start, n), std::span<float>(in).subspan(start, n)};
    ctx->Output = {std::span<float>(left).subspan(start, n),
                   std::span<float>(right).subspan(start, n)};
    ctx->SetNumSamples(static_cast<int32_t>(n));
    fx->ProcessAudio(*ctx);
  }

  std::printf("\nOutput (left channel):\n  harmonic  frequency  level dB    polarity\n");
  for (int k = 1; k <= shownHarmonics; ++k) {
    const level l = measure(left, k);
    const bool audible = l.amplitude >= 1e-7;
    std::printf("  %8d  %6d Hz  %-10s  %s\n", k, static_cast<int>(k * frequency),
                decibels(l.amplitude).c_str(), audible ? (l.cosine < 0 ? "-" : "+") : "");
  }
  const level dc = {std::fabs(measure(left, 0).cosine / 2), 0};
  std::printf("  DC offset %s dB\n", decibels(dc.amplitude).c_str());
  return 0;
}
