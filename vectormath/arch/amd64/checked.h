// The public face of a vector level's kernels: each wrapper applies the
// operation's length rule (registry::FatalError "vecmath: slice length
// mismatch" before anything is written), skips empty arrays, which never reach
// a kernel, and hands the arrays to the kernel given as its template argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vectormath/internal/registry/failure.h"
#include "vectormath/internal/registry/registry.h"

namespace vectormath::arch::amd64 {

// Kernel shapes: arrays as pointers, the element count n >= 1 last.
using BlockKernel = void (*)(double* dst, const double* a, const double* b, size_t n);
using InPlaceKernel = void (*)(double* dst, const double* src, size_t n);
using ScaledKernel = void (*)(double* dst, const double* src, double scale, size_t n);
using ScaleInPlaceKernel = void (*)(double* dst, double scale, size_t n);
using AddMulKernel = void (*)(double* dst, const double* a, const double* b, double scale,
                              size_t n);
using MulAddKernel = void (*)(double* dst, const double* a, const double* b, const double* c,
                              size_t n);
using ReduceKernel = double (*)(const double* x, size_t n);
using DotKernel = double (*)(const double* a, const double* b, size_t n);
using DitherKernel = int64_t (*)(double* dst, double scale, registry::DitherField& field,
                                 int64_t pos, size_t n);
using RotateKernel = void (*)(float* re, float* im, const float* cosW, const float* sinW,
                              const float* decay, size_t n);
using RotateAccumulateKernel = void (*)(float* dst, float* re, float* im, const float* cosW,
                                        const float* sinW, const float* decay, const float* gain,
                                        size_t n);

// The kernel is a template argument, so each instantiation is an ordinary function taking only
// spans, and its address can be stored as a plain function pointer.
template <BlockKernel kernel>
void checkedBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b) {
  // This comes before the empty test so that an empty dst beside inputs of 6 elements fails
  // instead of returning quietly.
  registry::RequireEqualLengths({a.size(), b.size(), dst.size()});
  if (dst.empty()) return;
  // One count now stands for all three arrays. The kernel gets bare pointers and cannot notice a
  // shorter one.
  kernel(dst.data(), a.data(), b.data(), dst.size());
}

template <InPlaceKernel kernel>
void checkedInPlace(std::span<double> dst, std::span<const double> src) {
  // A src shorter than dst would be read past its end, since the kernel sees only dst's length.
  registry::RequireEqualLengths({dst.size(), src.size()});
  if (dst.empty()) return;
  kernel(dst.data(), src.data(), dst.size());
}

template <ScaledKernel kernel>
void checkedScaled(std::span<double> dst, std::span<const double> src, double scale) {
  registry::RequireEqualLengths({dst.size(), src.size()});
  if (dst.empty()) return;
  // The scale is handed on unchecked, so a NaN or an infinity reaches the arithmetic as it is.
  kernel(dst.data(), src.data(), scale, dst.size());
}

template <ScaleInPlaceKernel kernel>
void checkedScaleInPlace(std::span<double> dst, double scale) {
  // With a single array there is no length to compare. This test alone upholds the kernel's n >=
  // 1.
  if (dst.empty()) return;
  kernel(dst.data(), scale, dst.size());
}

template <AddMulKernel kernel>
void checkedAddMul(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                   double scale) {
  registry::RequireEqualLengths({a.size(), b.size(), dst.size()});
  if (dst.empty()) return;
  kernel(dst.data(), a.data(), b.data(), scale, dst.size());
}

template <MulAddKernel kernel>
void checkedMulAdd(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                   std::span<const double> c) {
  registry::RequireEqualLengths({a.size(), b.size(), c.size(), dst.size()});
  if (dst.empty()) return;
  // Overlap is not checked. mapBlock in kernels.h loads a group from its inputs before storing the
  // result, so dst may be exactly the same array as an input. If dst began one element after an
  // input, with W = 4 the first store would overwrite input element 4 before the second group
  // reads it.
  kernel(dst.data(), a.data(), b.data(), c.data(), dst.size());
}

template <ReduceKernel kernel>
double checkedReduce(std::span<const double> x) {
  // maxAbs in kernels.h reads x[0] without testing n, so an empty array has to be answered here,
  // with +0.
  if (x.empty()) return 0;
  return kernel(x.data(), x.size());
}

template <DotKernel kernel>
double checkedDot(std::span<const double> a, std::span<const double> b) {
  // Unequal lengths are allowed here: the longer array's extra elements are ignored. {1, 2, 3}
  // with {4, 5, 6, 7, 8} gives n = 3 and 4 + 10 + 18 = 32.
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  if (n == 0) return 0;
  return kernel(a.data(), b.data(), n);
}

// The position is checked before the state is touched, as in the generic level.
template <DitherKernel kernel>
int64_t checkedDither(std::span<double> dst, double scale, registry::DitherField& field,
                      int64_t pos) {
  // An empty dst returns before the range check, so even an invalid position such as 64 comes back
  // unchanged.
  if (dst.empty()) return pos;
  // Only the starting position needs the check, because dither in kernels.h uses it before any
  // masking and then advances by (pos + 4) & 63, which stays within 0..63.
  registry::RequireDitherPosition(pos);
  // The result is the position for the next call to continue from: 10 elements from 0 give 40.
  return kernel(dst.data(), scale, field, pos, dst.size());
}

template <RotateKernel kernel>
void checkedRotate(std::span<float> re, std::span<float> im, std::span<const float> cosW,
                   std::span<const float> sinW, std::span<const float> decay) {
  registry::RequireEqualLengths({re.size(), im.size(), cosW.size(), sinW.size(), decay.size()});
  if (re.empty()) return;
  kernel(re.data(), im.data(), cosW.data(), sinW.data(), decay.data(), re.size());
}

template <RotateAccumulateKernel kernel>
void checkedRotateAccumulate(std::span<float> dst, std::span<float> re, std::span<float> im,
                             std::span<const float> cosW, std::span<const float> sinW,
                             std::span<const float> decay, std::span<const float> gain) {
  // dst and gain come under the rule too, so a mismatch in either fails before re and im, which
  // are updated in place, have changed.
  registry::RequireEqualLengths(
      {dst.size(), re.size(), im.size(), cosW.size(), sinW.size(), decay.size(), gain.size()});
  if (re.empty()) return;
  kernel(dst.data(), re.data(), im.data(), cosW.data(), sinW.data(), decay.data(), gain.data(),
         re.size());
}

}  // namespace vectormath::arch::amd64
