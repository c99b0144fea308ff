// The DSP library's window types and their descriptive figures. The figures
// are a table built at load (see Init); the generators are not part of this
// module.
#pragma once

#include <cstdint>
#include <string_view>

namespace dsp::window {

enum Type : int64_t {
  TypeRectangular = 0,
  TypeHann = 1,
  TypeHamming = 2,
  TypeBlackman = 3,
  TypeBlackmanHarris4Term = 4,
  TypeFlatTop = 5,
  TypeKaiser = 6,
  TypeTukey = 7,
  TypeTriangle = 8,
  TypeCosine = 9,
  TypeWelch = 10,
  TypeLanczos = 11,
  TypeGauss = 12,
  TypeExactBlackman = 13,
  TypeBlackmanHarris3Term = 14,
  TypeBlackmanNuttall = 15,
  TypeNuttallCTD = 16,
  TypeNuttallCFD = 17,
  TypeLawrey5Term = 18,
  TypeLawrey6Term = 19,
  TypeBurgessOptimized59dB = 20,
  TypeBurgessOptimized71dB = 21,
  TypeAlbrecht2Term = 22,
  TypeAlbrecht3Term = 23,
  TypeAlbrecht4Term = 24,
  TypeAlbrecht5Term = 25,
  TypeAlbrecht6Term = 26,
  TypeAlbrecht7Term = 27,
  TypeAlbrecht8Term = 28,
  TypeAlbrecht9Term = 29,
  TypeAlbrecht10Term = 30,
  TypeAlbrecht11Term = 31,
  TypeFreeCosine = 32,
};

// The constant's name without "Type" ("BlackmanHarris4Term"); "unknown" for a
// value that names no window.
std::string_view String(Type t);

// Whether t names a window type: 0 to 32.
bool Valid(Type t);

// Which side of a window a generator makes.
enum Slope : int64_t {
  SlopeSymmetric = 0,
  SlopeLeft = 1,
  SlopeRight = 2,
};

// One window's figures.
struct Metadata {
  std::string_view Name;       // display name
  double ENBW;                 // equivalent noise bandwidth, bins
  double HighestSidelobe;      // dB relative to the main lobe
  double CoherentGain;         // the window's mean, relative to the rectangular window
  double CoherentGainSquared;  // as tabulated, not always CoherentGain squared
};

// Load-time step: builds the metadata table (19 windows: types 0 to 17 and
// 32), once.
void Init();

}  // namespace dsp::window
