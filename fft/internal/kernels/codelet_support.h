// Small pieces the scalar codelets share: span tests, table checks, factor
// reads, the inverse's scaling pass and compile-time unrolling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {

// Whether every span holds at least n elements.
template <typename... Spans>
constexpr bool spansHold(size_t n, const Spans&... spans) {
  return ((spans.size() >= n) && ...);
}

// The first n entries of a load-time permutation, after checking that there
// are n and that each lies in 0..n-1: a bad table fails before any access.
inline const int64_t* checkedPermutation(const math::PermutationTable& t, size_t n) {
  if (t.size() < n) fftypes::Fatal("spectrel: index out of range: permutation table too short");
  for (size_t i = 0; i < n; ++i) {
    if (t[i] < 0 || static_cast<uint64_t>(t[i]) >= n) fftypes::Fatal("spectrel: index out of range: permutation entry");
  }
  return t.data();
}

// Twiddle entry k, conjugated as it is read by an inverse codelet.
template <bool Inverse, typename T>
[[gnu::always_inline]] inline fftypes::Complex<T> factor(const fftypes::Complex<T>* tw, size_t k) {
  const fftypes::Complex<T> w = tw[k];
  if constexpr (Inverse) {
    return {w.re, -w.im};
  } else {
    return w;
  }
}

// Real and imaginary part of each of n elements times s: two real products.
template <typename T>
inline void scaleParts(fftypes::Complex<T>* x, size_t n, T s) {
  for (size_t i = 0; i < n; ++i) {
    x[i].re = x[i].re * s;
    x[i].im = x[i].im * s;
  }
}

// f(integral_constant<size_t, I>) for I = 0 .. Count-1, written out.
template <size_t Count, typename F>
[[gnu::always_inline]] inline void unroll(const F& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (f(std::integral_constant<size_t, I>{}), ...);
  }(std::make_index_sequence<Count>{});
}

}  // namespace fft::kernels
