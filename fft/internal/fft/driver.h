// The mixed-radix driver: the complex DFT of a size n that is the product of
// a list of radices (2, 3, 4, 5, 7, 8, 11, the last one optionally a leaf
// codelet's size), by recursive decimation in time over two buffers that the
// levels of the recursion use in turn.
//
// A driver step (dst, src, work, n, stride, step, radices, twiddle, inverse,
// leaf) transforms the inputs x_m = src[m * stride], m < n, into dst[0..n-1]:
// forward dst[q] = sum_m x_m exp(-2 pi i m q / n), inverse with +, never
// scaled (an inverse is n times the normalised one). twiddle[e * step] is
// exp(-2 pi i e / n); the complete table of a transform has n * step entries.
// dst and work hold at least n elements, src (n-1) stride + 1, and the three
// do not overlap. Level 0 (the caller's call) writes dst; its children write
// work, using the matching part of dst as their own work area, and so on.
// An index outside a span is fatal before the access.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/registry/registry.h"

namespace fft::driver {

using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;

// The codelet for the size of the last radix, or nullptr.
template <typename T>
using Leaf = const registry::CodeletEntry<T>*;

template <typename T>
using Step = void (*)(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<Complex<T>> work,
                      int64_t n, int64_t stride, int64_t step, std::span<const int64_t> radices,
                      std::span<const Complex<T>> twiddle, bool inverse, Leaf<T> leaf);
using SchedulableFunc = bool (*)(int64_t n);
template <typename T>
using LeafFunc = Leaf<T> (*)(int64_t n);

// Limits for a component that builds radix lists; nothing here reads them.
inline constexpr int64_t mixedRadixMaxStages = 64;
inline constexpr int64_t mixedRadixCodeletMinSize = 5;
enum PlannerMode : uint8_t {
  PlannerEstimate = 0,
  PlannerMeasure = 1,
  PlannerPatient = 2,
  PlannerExhaustive = 3,
};

// The scalar driver step. n = 1 copies src[0]; one radix left gathers the
// inputs into dst and runs the stage there in place; otherwise each of the
// radix children (through the current recursive step) transforms every
// radix-th input into work, and the twiddled stage combines them into dst.
void mixedRadixRecursivePingPongComplex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                          std::span<Complex64> work, int64_t n, int64_t stride, int64_t step,
                                          std::span<const int64_t> radices, std::span<const Complex64> twiddle,
                                          bool inverse, Leaf<float> leaf);
void mixedRadixRecursivePingPongComplex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                           std::span<Complex128> work, int64_t n, int64_t stride, int64_t step,
                                           std::span<const int64_t> radices, std::span<const Complex128> twiddle,
                                           bool inverse, Leaf<double> leaf);

template <typename T>
void recursiveStepScalar(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<Complex<T>> work,
                         int64_t n, int64_t stride, int64_t step, std::span<const int64_t> radices,
                         std::span<const Complex<T>> twiddle, bool inverse, Leaf<T> leaf) {
  if constexpr (sizeof(T) == 4) {
    mixedRadixRecursivePingPongComplex64(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
  } else {
    mixedRadixRecursivePingPongComplex128(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
  }
}

// One twiddled stage of radix 7, 8 or 11 over span columns with the driver's
// table (twiddle[j k step], conjugated for the inverse): reads
// input[0 .. radix span - 1], writes dst[0 .. radix span - 1]; input may be dst.
void mixedRadixWideScalarStageComplex64(std::span<Complex64> dst, std::span<const Complex64> input,
                                        std::span<const Complex64> twiddle, int64_t span, int64_t step,
                                        int64_t radix, bool inverse);
void mixedRadixWideScalarStageComplex128(std::span<Complex128> dst, std::span<const Complex128> input,
                                         std::span<const Complex128> twiddle, int64_t span, int64_t step,
                                         int64_t radix, bool inverse);

// The package's references: the scalar step and "no leaf" until Init, the
// leaf-codelet step and choice after it. Written only by Init.
extern std::atomic<Step<float>> recursiveStep64;
extern std::atomic<Step<double>> recursiveStep128;
extern std::atomic<SchedulableFunc> codeletSchedulable64;
extern std::atomic<SchedulableFunc> codeletSchedulable128;
extern std::atomic<LeafFunc<float>> leafCodelet64;
extern std::atomic<LeafFunc<double>> leafCodelet128;

template <typename T>
Step<T> recursiveStep() {
  if constexpr (sizeof(T) == 4) {
    return recursiveStep64.load(std::memory_order_acquire);
  } else {
    return recursiveStep128.load(std::memory_order_acquire);
  }
}

template <typename T>
LeafFunc<T> leafCodelet() {
  if constexpr (sizeof(T) == 4) {
    return leafCodelet64.load(std::memory_order_acquire);
  } else {
    return leafCodelet128.load(std::memory_order_acquire);
  }
}

// Load-time step: installs the leaf-codelet step and choice into the
// references, whatever the processor. Runs its work once.
void Init();

}  // namespace fft::driver
