// The 16-point building blocks: sixteen values in bit-reversed order in,
// their 16-point transform in natural order out, never scaled. Four radix-2
// stages written out; a factor of 1 takes no operation, -i and +i exchange
// the parts, every other factor w is the full product b w with the literal
// constants below (no table, no check, no failure).
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "fft/internal/kernels/codelet_frame.h"

namespace fft::kernels {

template <typename T>
using Values16 = std::array<fftypes::Complex<T>, 16>;

namespace fft16detail {

using fftypes::Complex;

// cos(pi/4), cos(pi/8), sin(pi/8) in T.
template <typename T>
struct Rotations;
template <>
struct Rotations<float> {
  static constexpr float c = 0.70710677f, C = 0.9238795f, S = 0.38268343f;
};
template <>
struct Rotations<double> {
  static constexpr double c = 0.7071067811865476, C = 0.9238795325112867, S = 0.3826834323650898;
};

// exp(-2 pi i e / 16) for e = 1..7 but 4 (conjugated for the inverse).
template <typename T, bool Inverse, int e>
constexpr Complex<T> rotation() {
  using R = Rotations<T>;
  constexpr T c = R::c, C = R::C, S = R::S;
  constexpr Complex<T> w = e == 1   ? Complex<T>{C, -S}
                           : e == 2 ? Complex<T>{c, -c}
                           : e == 3 ? Complex<T>{S, -C}
                           : e == 5 ? Complex<T>{-S, -C}
                           : e == 6 ? Complex<T>{-c, -c}
                                    : Complex<T>{-C, -S};
  static_assert(e > 0 && e < 8 && e != 4);
  return Inverse ? Complex<T>{w.re, -w.im} : w;
}

template <typename T, bool Inverse, int e>
[[gnu::always_inline]] inline void butterfly(Complex<T>& a, Complex<T>& b) {
  Complex<T> t;
  if constexpr (e == 0) {
    t = b;
  } else if constexpr (e == 4) {
    t = Inverse ? frame::mulPosI(b) : frame::mulNegI(b);
  } else {
    t = math::Mul(b, rotation<T, Inverse, e>());
  }
  const Complex<T> x = a;
  a = frame::add(x, t);
  b = frame::sub(x, t);
}

template <typename T, bool Inverse, size_t m, size_t... J>
[[gnu::always_inline]] inline void stage(Values16<T>& s, std::index_sequence<J...>) {
  constexpr size_t h = m / 2;
  for (size_t g = 0; g < 16; g += m)
    (butterfly<T, Inverse, static_cast<int>(J * (16 / m))>(s[g + J], s[g + J + h]), ...);
}

}  // namespace fft16detail

template <typename T, bool Inverse>
[[gnu::always_inline]] inline Values16<T> fft16(Values16<T> s) {
  using namespace fft16detail;
  stage<T, Inverse, 2>(s, std::make_index_sequence<1>{});
  stage<T, Inverse, 4>(s, std::make_index_sequence<2>{});
  stage<T, Inverse, 8>(s, std::make_index_sequence<4>{});
  stage<T, Inverse, 16>(s, std::make_index_sequence<8>{});
  return s;
}

inline Values16<float> fft16Complex64(const Values16<float>& v) { return fft16<float, false>(v); }
inline Values16<float> fft16Complex64Inverse(const Values16<float>& v) { return fft16<float, true>(v); }
inline Values16<double> fft16Complex128(const Values16<double>& v) { return fft16<double, false>(v); }
inline Values16<double> fft16Complex128Inverse(const Values16<double>& v) { return fft16<double, true>(v); }

}  // namespace fft::kernels
