// The vector-math operations with SSE2 instructions (2 doubles or 4 floats
// per instruction). Every result is the generic level's bit for bit, except
// Sum and DotProduct from 4 elements on (2 lane totals) and MaxAbs of
// arrays with NaN (the processor's maximum). Lengths, empty arrays and the
// dither position are checked as in the generic level. The processor must
// run SSE2 (cpu::SIMDLevel SIMDSSE2); these functions do not test it.
#pragma once

#include <cstdint>
#include <span>

#include "vectormath/internal/registry/registry.h"

namespace vectormath::arch::amd64::sse2 {

using registry::DitherField;

void AddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b);
void AddBlockInPlace(std::span<double> dst, std::span<const double> src);
void MulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b);
void MulBlockInPlace(std::span<double> dst, std::span<const double> src);
void ScaleBlock(std::span<double> dst, std::span<const double> src, double scale);
void ScaleBlockInPlace(std::span<double> dst, double scale);
void AddMulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 double scale);
void MulAddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 std::span<const double> c);
void Magnitude(std::span<double> dst, std::span<const double> re, std::span<const double> im);
void Power(std::span<double> dst, std::span<const double> re, std::span<const double> im);

// Below 2 elements the generic order; otherwise lane j totals elements j,
// j + 2, ... of the full groups, the lanes are added in lane order and the
// rest in index order.
double Sum(std::span<const double> x);
double DotProduct(std::span<const double> a, std::span<const double> b);
// Combines with the processor's maximum (the later value whenever either is
// NaN): lanes over the full groups, then lane by lane, then the rest.
double MaxAbs(std::span<const double> x);

int64_t GenerateTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos);
int64_t AddDitherTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos);

void RotateDecayComplexF32(std::span<float> re, std::span<float> im, std::span<const float> cosW,
                           std::span<const float> sinW, std::span<const float> decay);
void RotateDecayAccumulateF32(std::span<float> dst, std::span<float> re, std::span<float> im,
                              std::span<const float> cosW, std::span<const float> sinW,
                              std::span<const float> decay, std::span<const float> gain);

// Load-time step: files the "sse2" entry (level SIMDSSE2, priority 10, no AddScaledBlockInPlace) in
// registry::Global, once, whatever the processor.
void Init();

}  // namespace vectormath::arch::amd64::sse2
