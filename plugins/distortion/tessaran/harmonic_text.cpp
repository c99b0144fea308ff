/*
 * Converts a harmonic's plain value to display text and back. Parsing lowers the case, takes unit
 * and polarity off the end, and reads what is left as a level from -140 to 0 dB.
 */
#include "plugins/distortion/tessaran/harmonic_text.h"

#include <cmath>

#include "plugins/distortion/tessaran/processor.h"
#include "pkg/text/text.h"
#include "pkg/text/unicode.h"

namespace tessaran {

const errs::Error errHarmonicLevelRange = errs::New("harmonic level must be between -140 and 0 dB");

namespace {

bool cutSuffix(std::string& s, std::string_view suffix) {
  if (!s.ends_with(suffix)) return false;
  s.resize(s.size() - suffix.size());
  s = std::string(text::TrimUnicodeSpace(s));
  return true;
}

}  // namespace

std::string formatHarmonic(double plain) {
  if (std::fabs(plain) < harmonicOffThreshold) return "-oo";
  const double d = harmonicRange * (std::fabs(plain) - 1);
  return text::Cat(text::FormatShortestFixed(static_cast<float>(d)), plain < 0 ? " (-)" : " (+)");
}

errs::Result<double> parseHarmonic(std::string_view input) {
  std::string s(text::TrimUnicodeSpace(text::ToLower(input)));
  cutSuffix(s, "db");
  double sign = 1;
  if (cutSuffix(s, "(-)")) {
    sign = -1;
  } else {
    cutSuffix(s, "(+)");
  }
  s = std::string(text::TrimUnicodeSpace(s));
  // The unit may stand on either side of the polarity: "-6 (-) dB" loses it above, "-6dB(-)" here.
  cutSuffix(s, "db");
  if (s == "-oo" || s == "-inf" || s == "-\xE2\x88\x9E") return 0.0;
  const errs::Result<double> v = text::ParseFloat(s);
  if (!v) return v;
  // Negated so that NaN, which fails both comparisons, is rejected too.
  if (!(*v >= -harmonicRange && *v <= 0)) return errs::Fail(errHarmonicLevelRange);
  return (*v / harmonicRange + 1) * sign;
}

}  // namespace tessaran
