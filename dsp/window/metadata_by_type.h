// The window package's own table; nothing outside the package reads it.
#pragma once

#include <unordered_map>

#include "dsp/window/window.h"

namespace dsp::window {

// The 19 windows that have figures: types 0 to 17, and 32 ("Free Cosine",
// whose four numbers are the NaN 0x7FF8000000000001). Built by Init, or by the
// first call in a program without it; never changed afterwards.
const std::unordered_map<Type, Metadata>& metadataByType();

}  // namespace dsp::window
