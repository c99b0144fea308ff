// The frame every generic (scalar) codelet shares, for both element types.
//
// What it offers (namespace fft::kernels::frame):
//   holds(n, dst, src, twiddle, scratch)   all four spans hold n elements: the
//                                          only reason a codelet declines
//   work(dst, src, scratch)                scratch when dst and src start at the
//                                          same element, else dst
//   workSameSpan(dst, src, scratch)        the same, but only for equal lengths
//   copyBack(dst, work, n)                 block move of n elements unless work is dst
//   inverseScale<T>(n)                     1/n in T (exact for powers of two)
//   scalePass(p, n, s)                     re and im of n elements each times s (bfly::scale)
//   scaleComplex(v, s)                     v (s + 0i): the products with zero are formed
//   factor<Inverse>(twiddle, k)            twiddle[k], conjugated for the inverse
//   add, sub, mulNegI, mulPosI             part by part; -i and +i exchange parts
//   radix4Into<T, Inverse>(a0..a3, y0..y3) butterfly4<T, Inverse> (s = a0+a2, d = a0-a2,
//                                          u = a1+a3, v = a1-a3; y0 = s+u, y2 = s-u,
//                                          y1/y3 = d -/+ i v, the inverse exchanging
//                                          y1 and y3), stored straight into four slots
//   radix2Stage<T, Inverse, j0>(in, out, twiddle, n, m, stride)
//   radix4Stage<T, Inverse, j0, ScaleInputs>(in, out, twiddle, n, m, stride, scale)
//                                          decimation-in-time stages of span m over
//                                          n slots: input p of a butterfly is
//                                          in[b + j + p q] times twiddle[p j stride]
//                                          (twiddle first, math::Mul); j0 says whether
//                                          the j = 0 butterflies multiply (by entry 0);
//                                          in may be out (each butterfly reads its
//                                          inputs before it writes the same slots)
//   gather(src, table, out, n)             out[i] = src[table[i]]
//   fusedRadix4<T, Inverse>(src, table, out, n)
//                                          gather fused with the first radix-4 stage
//   radix4Order<N>()                       compile-time gather order of the radix-4
//                                          rule: base-4 digit reversal for powers of
//                                          4, split-then-digit order for 2 * 4^L
//   bitReversedOrder<N>()                  compile-time bit-reversal order
//   stageBytesLimit                        the most a codelet keeps in private
//                                          stage arrays (bigger members ping-pong)
//
// Every sum, difference and product is rounded on its own in the element's
// precision, in the order written; nothing here allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/math/math.h"

namespace fft::kernels::frame {

using fftypes::Complex;

template <typename T>
using Out = std::span<Complex<T>>;
template <typename T>
using In = std::span<const Complex<T>>;

// Private stage arrays of one call stay within this many bytes.
inline constexpr size_t stageBytesLimit = 128 * 1024;

template <typename T>
[[gnu::always_inline]] inline bool holds(size_t n, Out<T> dst, In<T> src, In<T> twiddle, Out<T> scratch) {
  return dst.size() >= n && src.size() >= n && twiddle.size() >= n && scratch.size() >= n;
}

template <typename T>
[[gnu::always_inline]] inline Complex<T>* work(Out<T> dst, In<T> src, Out<T> scratch) {
  return fftypes::SameFirst(dst, src) ? scratch.data() : dst.data();
}

template <typename T>
[[gnu::always_inline]] inline Complex<T>* workSameSpan(Out<T> dst, In<T> src, Out<T> scratch) {
  return fftypes::SameSpan(dst, src) ? scratch.data() : dst.data();
}

template <typename T>
[[gnu::always_inline]] inline void copyBack(Complex<T>* dst, const Complex<T>* work, size_t n) {
  if (work != dst) std::memmove(static_cast<void*>(dst), work, n * sizeof(Complex<T>));
}

template <typename T>
constexpr T inverseScale(size_t n) {
  return static_cast<T>(1.0 / static_cast<double>(n));
}

using bfly::add;
using bfly::mulNegI;
using bfly::mulPosI;
using bfly::sub;

template <typename T>
[[gnu::always_inline]] inline void scalePass(Complex<T>* p, size_t n, T s) {
  for (size_t i = 0; i < n; ++i) p[i] = bfly::scale(s, p[i]);
}

// re s - im 0 and re 0 + im s: an infinite part turns the other into NaN.
template <typename T>
[[gnu::always_inline]] constexpr Complex<T> scaleComplex(Complex<T> v, T s) {
  return math::Mul(v, Complex<T>{s, T(0)});
}

template <bool Inverse, typename T>
[[gnu::always_inline]] inline Complex<T> factor(const Complex<T>* twiddle, size_t k) {
  const Complex<T> w = twiddle[k];
  return Inverse ? Complex<T>{w.re, -w.im} : w;
}

// butterfly4<T, Inverse> stored straight into four slots (inputs taken by
// value, so the slots may be the inputs' own).
template <typename T, bool Inverse>
[[gnu::always_inline]] inline void radix4Into(Complex<T> a0, Complex<T> a1, Complex<T> a2, Complex<T> a3,
                                              Complex<T>& y0, Complex<T>& y1, Complex<T>& y2, Complex<T>& y3) {
  const T sr = a0.re + a2.re, si = a0.im + a2.im, dr = a0.re - a2.re, di = a0.im - a2.im;
  const T ur = a1.re + a3.re, ui = a1.im + a3.im, vr = a1.re - a3.re, vi = a1.im - a3.im;
  y0 = {sr + ur, si + ui};
  y2 = {sr - ur, si - ui};
  if constexpr (Inverse) {
    y1 = {dr - vi, di + vr};
    y3 = {dr + vi, di - vr};
  } else {
    y1 = {dr + vi, di - vr};
    y3 = {dr - vi, di + vr};
  }
}

// Whether the j = 0 butterflies of a stage multiply by twiddle[0].
enum class J0 { Multiply, Skip };

template <typename T, bool Inverse, J0 j0 = J0::Multiply>
[[gnu::always_inline]] inline void radix2Stage(const Complex<T>* in, Complex<T>* out, const Complex<T>* twiddle,
                                               size_t n, size_t m, size_t stride) {
  const size_t h = m / 2;
  for (size_t b = 0; b < n; b += m) {
    for (size_t j = 0; j < h; ++j) {
      const Complex<T> a = in[b + j];
      Complex<T> t = in[b + j + h];
      if (j0 == J0::Multiply || j != 0) t = math::Mul(factor<Inverse>(twiddle, j * stride), t);
      out[b + j] = {a.re + t.re, a.im + t.im};
      out[b + j + h] = {a.re - t.re, a.im - t.im};
    }
  }
}

// ScaleInputs: a0 and the three products are each scaled part by part by
// `scale` before the sums are formed (an inverse's 1/N inside its last stage).
template <typename T, bool Inverse, J0 j0 = J0::Multiply, bool ScaleInputs = false>
[[gnu::always_inline]] inline void radix4Stage(const Complex<T>* in, Complex<T>* out, const Complex<T>* twiddle,
                                               size_t n, size_t m, size_t stride, T scale = T(1)) {
  const size_t q = m / 4;
  for (size_t b = 0; b < n; b += m) {
    for (size_t j = 0; j < q; ++j) {
      Complex<T> a0 = in[b + j], a1 = in[b + j + q], a2 = in[b + j + 2 * q], a3 = in[b + j + 3 * q];
      if (j0 == J0::Multiply || j != 0) {
        const size_t k = j * stride;
        a1 = math::Mul(factor<Inverse>(twiddle, k), a1);
        a2 = math::Mul(factor<Inverse>(twiddle, 2 * k), a2);
        a3 = math::Mul(factor<Inverse>(twiddle, 3 * k), a3);
      }
      if constexpr (ScaleInputs) {
        a0 = bfly::scale(scale, a0);
        a1 = bfly::scale(scale, a1);
        a2 = bfly::scale(scale, a2);
        a3 = bfly::scale(scale, a3);
      }
      radix4Into<T, Inverse>(a0, a1, a2, a3, out[b + j], out[b + j + q], out[b + j + 2 * q], out[b + j + 3 * q]);
    }
  }
}

template <typename T, typename Index>
[[gnu::always_inline]] inline void gather(const Complex<T>* src, const Index* table, Complex<T>* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = src[table[i]];
}

template <typename T, bool Inverse, typename Index>
[[gnu::always_inline]] inline void fusedRadix4(const Complex<T>* src, const Index* table, Complex<T>* out, size_t n) {
  for (size_t b = 0; b < n; b += 4) {
    radix4Into<T, Inverse>(src[table[b]], src[table[b + 1]], src[table[b + 2]], src[table[b + 3]], out[b], out[b + 1],
                           out[b + 2], out[b + 3]);
  }
}

namespace detail {

constexpr uint32_t reverseBase4(uint32_t x, int digits) {
  uint32_t r = 0;
  for (int d = 0; d < digits; ++d, x >>= 2) r = (r << 2) | (x & 3);
  return r;
}

constexpr int log2Exact(size_t n) {
  int l = 0;
  while ((size_t{1} << l) < n) ++l;
  return l;
}

}  // namespace detail

// Slot i of a radix-4 first stage takes src[order[i]]; N a power of two.
template <size_t N>
constexpr std::array<uint32_t, N> radix4Order() {
  constexpr int bits = detail::log2Exact(N);
  static_assert(N >= 4 && (size_t{1} << bits) == N);
  std::array<uint32_t, N> order{};
  if constexpr (bits % 2 == 0) {
    for (uint32_t i = 0; i < N; ++i) order[i] = detail::reverseBase4(i, bits / 2);
  } else {
    constexpr uint32_t half = N / 2;
    for (uint32_t i = 0; i < N; ++i) order[i] = i / half + 2 * detail::reverseBase4(i % half, (bits - 1) / 2);
  }
  return order;
}

template <size_t N>
constexpr std::array<uint32_t, N> bitReversedOrder() {
  constexpr int bits = detail::log2Exact(N);
  static_assert((size_t{1} << bits) == N);
  std::array<uint32_t, N> order{};
  for (uint32_t i = 0; i < N; ++i) {
    uint32_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    order[i] = r;
  }
  return order;
}

}  // namespace fft::kernels::frame
