// The scalar steps the references of the vector kernels are written in, on one
// complex value: each part of a sum, difference or product rounded on its own,
// but for the fused products, which keep one product of each part inside std::fma.
#pragma once

#include <cmath>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::ffttest {

template <typename T>
fftypes::Complex<T> add(fftypes::Complex<T> a, fftypes::Complex<T> b) {
  return {a.re + b.re, a.im + b.im};
}
template <typename T>
fftypes::Complex<T> sub(fftypes::Complex<T> a, fftypes::Complex<T> b) {
  return {a.re - b.re, a.im - b.im};
}
template <typename T>
fftypes::Complex<T> scale(fftypes::Complex<T> v, T f) {
  return {v.re * f, v.im * f};
}
// -i v forward, +i v inverse.
template <typename T>
fftypes::Complex<T> rot(fftypes::Complex<T> v, bool inverse) {
  return inverse ? fftypes::Complex<T>{-v.im, v.re} : fftypes::Complex<T>{v.im, -v.re};
}
// a b: (a.re b.re - r(a.im b.im), a.im b.re + r(a.re b.im)), r the rounded product.
template <typename T>
fftypes::Complex<T> fusedMul(fftypes::Complex<T> a, fftypes::Complex<T> b) {
  return {std::fma(a.re, b.re, -(a.im * b.im)), std::fma(a.im, b.re, a.re * b.im)};
}
// a conj(b): (a.re b.re + r(a.im b.im), a.im b.re - r(a.re b.im)).
template <typename T>
fftypes::Complex<T> fusedMulConj(fftypes::Complex<T> a, fftypes::Complex<T> b) {
  return {std::fma(a.re, b.re, a.im * b.im), std::fma(a.im, b.re, -(a.re * b.im))};
}

}  // namespace fft::ffttest
