// Display text of a harmonic's plain value: its level in dB and its polarity.
#pragma once

#include <string>
#include <string_view>

#include "pkg/errs/errors.h"

namespace tessaran {

// "harmonic level must be between -140 and 0 dB"
extern const errs::Error errHarmonicLevelRange;

// "-oo" below the off threshold; otherwise 140 x (|x| - 1) dB with the fewest
// digits of a 32-bit float, then " (+)" or " (-)": 0.5 gives "-70 (+)".
std::string formatHarmonic(double plain);

// The inverse: "-70 (-)" gives -0.5, "-6 dB" gives 0.957..., "-oo", "-inf"
// and "-∞" give 0. Case and surrounding white space do not matter.
errs::Result<double> parseHarmonic(std::string_view text);

}  // namespace tessaran
