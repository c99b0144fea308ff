/*
 * Turns a window type into its name and holds the figures of the types that have them. Names sit
 * in an array indexed by the type's value, while each row of figures carries its own type and is
 * copied into a hash map on the first metadataByType call. String and Valid work from constants
 * alone, so they need no earlier call. Init only brings that first call forward.
 */
#include "dsp/window/window.h"

#include <array>
#include <bit>
#include <cstdint>

#include "dsp/window/metadata_by_type.h"

namespace dsp::window {

namespace {

// The position is the Type value, so the order must follow the enum: entry 4 names
// TypeBlackmanHarris4Term. A type added after 32 needs a name here and a higher bound in Valid.
constexpr std::array<std::string_view, 33> typeNames = {
    "Rectangular",
    "Hann",
    "Hamming",
    "Blackman",
    "BlackmanHarris4Term",
    "FlatTop",
    "Kaiser",
    "Tukey",
    "Triangle",
    "Cosine",
    "Welch",
    "Lanczos",
    "Gauss",
    "ExactBlackman",
    "BlackmanHarris3Term",
    "BlackmanNuttall",
    "NuttallCTD",
    "NuttallCFD",
    "Lawrey5Term",
    "Lawrey6Term",
    "BurgessOptimized59dB",
    "BurgessOptimized71dB",
    "Albrecht2Term",
    "Albrecht3Term",
    "Albrecht4Term",
    "Albrecht5Term",
    "Albrecht6Term",
    "Albrecht7Term",
    "Albrecht8Term",
    "Albrecht9Term",
    "Albrecht10Term",
    "Albrecht11Term",
    "FreeCosine",
};

struct row {
  Type type;
  Metadata metadata;
};

// The tabulated figures, each the double nearest the decimal written. The
// squared gains are stored figures: rows 5, 7, 11, 12, 15, 16 and 17 differ
// from the square of their gain.
constexpr std::array<row, 18> rows = {{
    {TypeRectangular, {"Rectangular", 1.0, -13.3, 1.0, 1.0}},
    {TypeHann, {"Hann", 1.5, -31.5, 0.5, 0.25}},
    {TypeHamming, {"Hamming", 1.363, -42.7, 0.54, 0.2916}},
    {TypeBlackman, {"Blackman", 1.727, -58.1, 0.42, 0.1764}},
    {TypeBlackmanHarris4Term, {"Blackman-Harris 4T", 2.004, -92.0, 0.35875, 0.1287015625}},
    {TypeFlatTop, {"FlatTop", 3.77, -93.0, 0.21557895, 0.046474285619102496}},
    {TypeKaiser, {"Kaiser", 1.7218, -63.24, 0.420698, 0.176986807204}},
    {TypeTukey, {"Tukey", 1.2225, -15.12, 0.749817, 0.562225535489}},
    {TypeTriangle, {"Triangle", 1.333, -26.5, 0.5, 0.25}},
    {TypeCosine, {"Cosine", 1.233, -23.0, 0.6366197723675814, 0.4052847345693511}},  // 2/pi, 4/pi^2
    {TypeWelch, {"Welch", 1.2, -21.3, 0.6666666666666666, 0.4444444444444444}},      // 2/3, 4/9
    {TypeLanczos, {"Lanczos", 1.2994, -26.41, 0.589346, 0.347328712516}},
    {TypeGauss, {"Gauss", 1.6719, -54.7, 0.424305, 0.180034732025}},
    {TypeExactBlackman, {"Exact Blackman", 1.693, -68.2, 0.42659, 0.1819780281}},
    {TypeBlackmanHarris3Term, {"Blackman-Harris 3T", 1.708, -70.9, 0.42323, 0.1791236329}},
    {TypeBlackmanNuttall, {"Blackman-Nuttall", 1.976, -98.2, 0.3635819, 0.13219279958161}},
    {TypeNuttallCTD, {"Nuttall CTD", 1.976, -98.1, 0.355768, 0.126570879824}},
    {TypeNuttallCFD, {"Nuttall CFD", 2.021, -93.3, 0.338946, 0.114885391716}},
}};

// A quiet NaN with payload 1: the figures of the free cosine window are not
// defined.
constexpr double undefined = std::bit_cast<double>(uint64_t{0x7FF8000000000001});
// These NaNs compare unequal even to themselves, so == cannot detect them.
constexpr Metadata freeCosine = {"Free Cosine", undefined, undefined, undefined, undefined};

}  // namespace

// The range check comes first because it keeps values such as -1 or 33 from indexing outside the
// array.
std::string_view String(Type t) { return Valid(t) ? typeNames[t] : "unknown"; }

bool Valid(Type t) { return t >= TypeRectangular && t <= TypeFreeCosine; }

const std::unordered_map<Type, Metadata>& metadataByType() {
  // The language runs this initializer once, even if several threads arrive together; later calls
  // return the same map.
  static const std::unordered_map<Type, Metadata> table = [] {
    std::unordered_map<Type, Metadata> m;
    // 18 rows plus the free cosine, so filling the map causes no rehash.
    m.reserve(19);
    // emplace keeps the first entry for a key, so a second row with the same type would be dropped
    // silently.
    for (const row& r : rows) m.emplace(r.type, r.metadata);
    m.emplace(TypeFreeCosine, freeCosine);
    return m;
  }();
  return table;
}

void Init() { metadataByType(); }

}  // namespace dsp::window
