// The vector-math operations in plain scalar code: the reference every other
// level keeps bit for bit (Sum, DotProduct and MaxAbs with NaN aside). Each
// arithmetic step is one IEEE-754 operation rounded to nearest, in the order
// written below, never fused. Lengths that must match are checked first: a
// mismatch throws registry::FatalError "vecmath: slice length mismatch" with
// nothing written. Outputs may be the same array as an input.
#pragma once

#include <cstdint>
#include <span>

#include "vectormath/internal/registry/registry.h"

namespace vectormath::arch::generic {

using registry::DitherField;

// Element-wise, for every index i (all lengths equal unless said otherwise).
void AddBlock(std::span<double> dst, std::span<const double> a,
              std::span<const double> b);                                  // a + b
void AddBlockInPlace(std::span<double> dst, std::span<const double> src);  // dst + src
void MulBlock(std::span<double> dst, std::span<const double> a,
              std::span<const double> b);                                           // a * b
void MulBlockInPlace(std::span<double> dst, std::span<const double> src);           // dst * src
void ScaleBlock(std::span<double> dst, std::span<const double> src, double scale);  // src * scale
void ScaleBlockInPlace(std::span<double> dst, double scale);  // dst * scale; no length rule
void AddMulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 double scale);  // (a + b) * scale
void MulAddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 std::span<const double> c);  // a * b + c
void AddScaledBlockInPlace(std::span<double> dst, std::span<const double> src,
                           double scale);  // src * scale + dst
// sqrt(re * re + im * im), correctly rounded, not rescaled: overflow gives +Inf.
void Magnitude(std::span<double> dst, std::span<const double> re, std::span<const double> im);
void Power(std::span<double> dst, std::span<const double> re, std::span<const double> im);

// Reductions; 0 for no elements.
double Sum(std::span<const double> x);  // from +0, in index order
// Over the first min(len a, len b) elements; never fails.
double DotProduct(std::span<const double> a, std::span<const double> b);
// The largest |x[i]|, taken only when strictly larger: NaN in x[0] gives NaN,
// NaN elsewhere is passed over.
double MaxAbs(std::span<const double> x);

// Triangular-PDF dither: each element takes (or, for AddDitherTPDF, adds)
// ((int32)a >> 1) + ((int32)b >> 1) times scale, where a and b come from the
// four words pos - 1 .. pos + 2 (mod 64), which the step also mixes; the
// position advances by 4 mod 64 and is returned. An empty dst returns pos
// untouched; otherwise pos must be 0..63, else registry::FatalError
// "vecmath: dither position out of range" before the state is touched.
int64_t GenerateTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos);
int64_t AddDitherTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos);

// Rotates each (re, im) by the angle of (cosW, sinW) and scales it by decay,
// in single precision: re' = (c * r - s * m) * g, im' = (s * r + c * m) * g.
void RotateDecayComplexF32(std::span<float> re, std::span<float> im, std::span<const float> cosW,
                           std::span<const float> sinW, std::span<const float> decay);
// The same, then dst = gain * re' + dst with the new re.
void RotateDecayAccumulateF32(std::span<float> dst, std::span<float> re, std::span<float> im,
                              std::span<const float> cosW, std::span<const float> sinW,
                              std::span<const float> decay, std::span<const float> gain);

// Load-time step: files the "generic" entry (level 0, priority 0) in
// registry::Global, once.
void Init();

}  // namespace vectormath::arch::generic
