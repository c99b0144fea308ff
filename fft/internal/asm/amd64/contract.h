// The rules every fixed-size vector codelet keeps before and around its
// arithmetic. A codelet of size N:
//   - returns false, having read and written nothing, unless src holds exactly
//     N elements and dst, twiddle and scratch at least N each (a longer source
//     is refused like a shorter one);
//   - takes the plain forward table of N entries in both directions; an
//     inverse conjugates each entry as it reads it and scales by 1/N;
//   - works in scratch when dst and src start at the same element, else in
//     dst (members that hold everything in registers skip the choice);
//   - touches no element past the first N of any span, and needs no alignment.
#pragma once

#include <cstddef>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64 {

using fftypes::Complex;
using fftypes::Complex128;
using fftypes::Complex64;

template <typename T>
[[gnu::always_inline]] inline bool spansFit(std::size_t n, std::span<Complex<T>> dst, std::span<const Complex<T>> src,
                                            std::span<const Complex<T>> twiddle, std::span<Complex<T>> scratch) {
  return src.size() == n && dst.size() >= n && twiddle.size() >= n && scratch.size() >= n;
}

// The buffer the stages run in: scratch for an in-place call, else dst.
template <typename T>
[[gnu::always_inline]] inline Complex<T>* workBuffer(std::span<Complex<T>> dst, std::span<const Complex<T>> src,
                                                     std::span<Complex<T>> scratch) {
  return fftypes::SameFirst(dst, src) ? scratch.data() : dst.data();
}

}  // namespace fft::amd64
