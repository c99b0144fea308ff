// One twiddled stage of radix R = 3, 5, 7 or 11 of the mixed-radix driver,
// over R rows of `span` columns (row m at m * span): each covered column is
// multiplied by its stage-table entries (rows 1 .. R-1; row 0 is never read),
// transformed by an R-point DFT (forward -i rotations, inverse +i; unscaled)
// and written to the same row positions of dst.
//
// Columns are covered in whole vectors: 0 .. span rounded down to a multiple
// of 4 (complex64) or 2 (complex128); the rest are neither read nor written.
// Nothing is read or written either when any of dst, input and table holds
// fewer than R * span elements. dst may be the same span as input; otherwise
// the spans must not overlap. The table is applied as stored (callers pass it
// conjugated for the inverse direction). Needs AVX2 and FMA.
//
// Order of operations, per column: x_m = table * input with one fused
// multiply-add per part (re = wr xr - r(wi xi), im = wi xr + r(wr xi));
// pairs a_m = x_m + x_(R-m), b_m = x_m - x_(R-m); output 0 = x0 + a1 (R = 3),
// (a1 + a2) + x0 (R = 5), x0 + a1 + ... + a_h left to right (R = 7, 11);
// M_k = x0 then a_m cos(2 pi k m / R) accumulated by fused multiply-adds for
// m = 1 .. h; T_k = r(b_1 sin(2 pi k / R)), then b_m sin(2 pi k m / R) fused
// in for m = 2 .. h; outputs k and R-k are M_k +- (-i or +i) T_k.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64 {

using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;

void MixedRadixStage3Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                   std::span<const Complex64> table, int64_t span, bool inverse);
void MixedRadixStage5Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                   std::span<const Complex64> table, int64_t span, bool inverse);
void MixedRadixStage7Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                   std::span<const Complex64> table, int64_t span, bool inverse);
void MixedRadixStage11Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                    std::span<const Complex64> table, int64_t span, bool inverse);
void MixedRadixStage3Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                    std::span<const Complex128> table, int64_t span, bool inverse);
void MixedRadixStage5Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                    std::span<const Complex128> table, int64_t span, bool inverse);
void MixedRadixStage7Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                    std::span<const Complex128> table, int64_t span, bool inverse);
void MixedRadixStage11Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                     std::span<const Complex128> table, int64_t span, bool inverse);

// The cosines c_r = cos(2 pi r / R) and sines s_r = sin(2 pi r / R),
// r = 1 .. (R-1)/2, exactly as the kernels use them. The 64-bit values are
// fixed decimals, not all correctly rounded; results depend on them.
template <int R>
struct StageRoots;
template <>
struct StageRoots<3> {
  static constexpr float cos32[] = {-0.5f};
  static constexpr float sin32[] = {0.8660254f};
  static constexpr double cos64[] = {-0.5};
  static constexpr double sin64[] = {0.8660254037844386};
};
template <>
struct StageRoots<5> {
  static constexpr float cos32[] = {0.309017f, -0.809017f};
  static constexpr float sin32[] = {0.95105654f, 0.58778524f};
  static constexpr double cos64[] = {0.30901699437494745, -0.8090169943749475};
  static constexpr double sin64[] = {0.9510565162951535, 0.5877852522924732};
};
template <>
struct StageRoots<7> {
  static constexpr float cos32[] = {0.6234898f, -0.22252093f, -0.90096885f};
  static constexpr float sin32[] = {0.7818315f, 0.9749279f, 0.43388373f};
  static constexpr double cos64[] = {0.6234898018587336, -0.22252093395631434, -0.900968867902419};
  static constexpr double sin64[] = {0.7818314824680298, 0.9749279121818237, 0.43388373911755823};
};
template <>
struct StageRoots<11> {
  static constexpr float cos32[] = {0.8412535f, 0.41541502f, -0.14231484f, -0.65486073f, -0.959493f};
  static constexpr float sin32[] = {0.54064083f, 0.90963197f, 0.98982143f, 0.7557496f, 0.28173256f};
  static constexpr double cos64[] = {0.8412535328311812, 0.41541501300188644, -0.142314838273285,
                                     -0.654860733945285, -0.9594929736144974};
  static constexpr double sin64[] = {0.5406408174555976, 0.9096319953545183, 0.9898214418809328,
                                     0.7557495743542584, 0.2817325568414296};
};

// Where output k meets pair m: p = k m mod R; the constant index is p when
// p <= (R-1)/2, else R - p, and the sine then enters negated.
struct RootUse {
  int index;  // 1 .. (R-1)/2
  bool negated;
};
constexpr RootUse rootFor(int radix, int k, int m) {
  const int p = (k * m) % radix;
  return p <= (radix - 1) / 2 ? RootUse{p, false} : RootUse{radix - p, true};
}

}  // namespace fft::amd64
