/*
 * Checks the window table, the type names and the range check against expected values written out
 * by hand. Figures are compared as shortest decimal text, which tells apart any two different
 * finite doubles, and the free cosine's NaNs are compared by their bits. Other cases probe types
 * that have a name but no figures, and values just outside the enum. The tests share one table per
 * process, and metadataByType builds it on demand, so they can run in any order.
 */
#include "dsp/window/window.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "dsp/window/metadata_by_type.h"

namespace dsp::window {
namespace {

// The shortest decimal that reads back as v.
std::string shortest(double v) {
  // The shortest form of a double takes at most 24 characters, so 64 leave ample room. to_chars
  // writes no terminator, hence the string is built up to r.ptr.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The figures as decimals in their shortest forms: every stored double must
// print back as exactly these.
TEST(MetadataByType, TheTable) {
  Init();
  struct figures {
    Type type;
    const char* name;
    const char* enbw;
    const char* sidelobe;
    const char* gain;
    const char* gainSquared;
  };
  // Whole numbers print without a fraction, so -92.0 in the table is expected as "-92".
  const figures want[] = {
      {TypeRectangular, "Rectangular", "1", "-13.3", "1", "1"},
      {TypeHann, "Hann", "1.5", "-31.5", "0.5", "0.25"},
      {TypeHamming, "Hamming", "1.363", "-42.7", "0.54", "0.2916"},
      {TypeBlackman, "Blackman", "1.727", "-58.1", "0.42", "0.1764"},
      {TypeBlackmanHarris4Term, "Blackman-Harris 4T", "2.004", "-92", "0.35875", "0.1287015625"},
      {TypeFlatTop, "FlatTop", "3.77", "-93", "0.21557895", "0.046474285619102496"},
      {TypeKaiser, "Kaiser", "1.7218", "-63.24", "0.420698", "0.176986807204"},
      {TypeTukey, "Tukey", "1.2225", "-15.12", "0.749817", "0.562225535489"},
      {TypeTriangle, "Triangle", "1.333", "-26.5", "0.5", "0.25"},
      {TypeCosine, "Cosine", "1.233", "-23", "0.6366197723675814", "0.4052847345693511"},
      {TypeWelch, "Welch", "1.2", "-21.3", "0.6666666666666666", "0.4444444444444444"},
      {TypeLanczos, "Lanczos", "1.2994", "-26.41", "0.589346", "0.347328712516"},
      {TypeGauss, "Gauss", "1.6719", "-54.7", "0.424305", "0.180034732025"},
      {TypeExactBlackman, "Exact Blackman", "1.693", "-68.2", "0.42659", "0.1819780281"},
      {TypeBlackmanHarris3Term, "Blackman-Harris 3T", "1.708", "-70.9", "0.42323", "0.1791236329"},
      {TypeBlackmanNuttall, "Blackman-Nuttall", "1.976", "-98.2", "0.3635819", "0.13219279958161"},
      {TypeNuttallCTD, "Nuttall CTD", "1.976", "-98.1", "0.355768", "0.126570879824"},
      {TypeNuttallCFD, "Nuttall CFD", "2.021", "-93.3", "0.338946", "0.114885391716"},
  };
  const auto& table = metadataByType();
  // The 18 rows above plus the free cosine, which has its own test because NaN has no decimal to
  // compare.
  ASSERT_EQ(table.size(), 19u);
  for (const figures& f : want) {
    const auto it = table.find(f.type);
    // Fatal on purpose: the next line dereferences the iterator.
    ASSERT_NE(it, table.end()) << f.type;
    const Metadata& m = it->second;
    EXPECT_EQ(m.Name, f.name);
    EXPECT_EQ(shortest(m.ENBW), f.enbw) << f.name;
    EXPECT_EQ(shortest(m.HighestSidelobe), f.sidelobe) << f.name;
    EXPECT_EQ(shortest(m.CoherentGain), f.gain) << f.name;
    EXPECT_EQ(shortest(m.CoherentGainSquared), f.gainSquared) << f.name;
  }
  // Stored, not computed: these rows differ from the square of their gain
  // from the sixth to the tenth significant digit on.
  for (Type t : {TypeFlatTop, TypeTukey, TypeLanczos, TypeGauss, TypeBlackmanNuttall,
                 TypeNuttallCTD, TypeNuttallCFD}) {
    const Metadata& m = table.at(t);
    const double square = m.CoherentGain * m.CoherentGain;
    // The margin is relative and far above the rounding error of one multiplication, about 1e-16.
    // Tukey, for example, squares to 0.562225533489 but stores 0.562225535489, a relative gap of
    // about 3.6e-9.
    EXPECT_GT(std::fabs(m.CoherentGainSquared - square), 1e-11 * square) << m.Name;
  }
}

TEST(MetadataByType, FreeCosineIsUndefined) {
  Init();
  const Metadata& m = metadataByType().at(TypeFreeCosine);
  EXPECT_EQ(m.Name, "Free Cosine");
  for (double v : {m.ENBW, m.HighestSidelobe, m.CoherentGain, m.CoherentGainSquared}) {
    // A NaN never equals itself, so comparing doubles would fail here; the bits also pin the
    // payload.
    EXPECT_EQ(std::bit_cast<uint64_t>(v), 0x7FF8000000000001u);
  }
}

TEST(MetadataByType, TypesWithoutFigures) {
  const auto& table = metadataByType();
  // 18 and 31 are the ends of the gap between the tabulated types and 32; 33, -1 and 1000 name no
  // window. Type has a fixed underlying type, so casting such values to it is well defined.
  for (int64_t t : {18, 19, 25, 31, 33, -1, 1000}) {
    EXPECT_EQ(table.count(static_cast<Type>(t)), 0u) << t;
  }
}

TEST(Type, StringAndValid) {
  struct row {
    int64_t value;
    const char* text;
    bool valid;
  };
  // The rows sit at the edges: 17 and 18 straddle the end of the tabulated figures, where names
  // carry on, and 32 and 33 straddle the end of the valid range. Row 4 shows that String gives the
  // constant's name, not the display name "Blackman-Harris 4T".
  const row rows[] = {
      {0, "Rectangular", true},
      {4, "BlackmanHarris4Term", true},
      {17, "NuttallCFD", true},
      {18, "Lawrey5Term", true},
      {21, "BurgessOptimized71dB", true},
      {31, "Albrecht11Term", true},
      {32, "FreeCosine", true},
      {33, "unknown", false},
      {-1, "unknown", false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(String(static_cast<Type>(r.value)), r.text) << r.value;
    EXPECT_EQ(Valid(static_cast<Type>(r.value)), r.valid) << r.value;
  }
  // Pins the numeric values, so reordering the Slope constants fails here.
  EXPECT_EQ(SlopeSymmetric, 0);
  EXPECT_EQ(SlopeLeft, 1);
  EXPECT_EQ(SlopeRight, 2);
}

}  // namespace
}  // namespace dsp::window
