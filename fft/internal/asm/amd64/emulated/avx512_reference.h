// Scalar references of the AVX-512 kernels, one complex value at a time, in
// the order of operations the kernels keep: every sum, difference and product
// rounded on its own, std::fma exactly where a kernel fuses. On random input
// (no difference exactly zero, so no sign of a zero can differ) a kernel must
// match its reference bit for bit. Test-only.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "fft/internal/ffttest/scalar_ops.h"
#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64::emulated::reference {

using fftypes::Complex;

template <typename T>
using Vec = std::vector<Complex<T>>;

using ffttest::add;
using ffttest::rot;
using ffttest::scale;
using ffttest::sub;

template <typename T>
Complex<T> neg(Complex<T> a) {
  return {-a.re, -a.im};
}
// a w forward, a conj(w) inverse: the second product of each part rounded,
// the rest fused.
template <typename T>
Complex<T> mul(Complex<T> a, Complex<T> w, bool inverse) {
  if (inverse) return {std::fma(a.re, w.re, a.im * w.im), std::fma(a.im, w.re, -(a.re * w.im))};
  return {std::fma(a.re, w.re, -(a.im * w.im)), std::fma(a.im, w.re, a.re * w.im)};
}

// W_n^k in T: the parts of the double-precision value, each rounded once.
template <typename T>
Complex<T> root(int64_t k, int64_t n) {
  const double a = (2 * std::numbers::pi * static_cast<double>(k)) / static_cast<double>(n);
  return {static_cast<T>(std::cos(a)), static_cast<T>(-std::sin(a))};
}

inline int bitrev(int x, int bits) {
  int r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1) << (bits - 1 - b);
  return r;
}

// complex64 8-point: the even 4-point transform E and the odd one O with its
// lanes 2 and 3 turned by rho, joined by one fused multiply-add per part with
// cos(pi/4) (the inverse: lo scaled by 1/8 first, the factors divided by 8).
inline Vec<float> eight32(std::span<const Complex<float>> x, bool inverse) {
  using C = Complex<float>;
  const C y0 = add(x[0], x[4]), y1 = sub(x[0], x[4]), y2 = add(x[2], x[6]), y3 = rot(sub(x[2], x[6]), inverse);
  const C y4 = add(x[1], x[5]), y5 = sub(x[1], x[5]), y6 = add(x[3], x[7]), y7 = rot(sub(x[3], x[7]), inverse);
  C z[8] = {add(y0, y2), add(y1, y3), sub(y0, y2), sub(y1, y3),
            add(y4, y6), add(y5, y7), rot(sub(y4, y6), inverse), rot(sub(y5, y7), inverse)};
  // (1 - i) z5 and (1 - i) z7 forward, (1 + i) inverse.
  const C t5 = add(z[5], rot(z[5], inverse)), t7 = add(z[7], rot(z[7], inverse));
  const C hi[8] = {z[4], t5, z[6], t7, neg(z[4]), neg(t5), neg(z[6]), neg(t7)};
  const float h = 0.70710677f, unit = inverse ? 0.125f : 1.0f, f = inverse ? h * 0.125f : h;
  Vec<float> out(8);
  for (int k = 0; k < 8; ++k) {
    C lo = z[k % 4];
    if (inverse) lo = scale(lo, 0.125f);
    const float c = k % 2 == 0 ? unit : f;
    out[k] = {std::fma(hi[k].re, c, lo.re), std::fma(hi[k].im, c, lo.im)};
  }
  return out;
}

// complex64 16-point: four radix-2 decimation-in-frequency stages with the
// block repacking of the kernel.
inline Vec<float> sixteen32(std::span<const Complex<float>> x, bool inverse) {
  using C = Complex<float>;
  C a[8], b[8], s[8], t[8];
  for (int j = 0; j < 8; ++j) a[j] = x[j], b[j] = x[8 + j];
  const auto stage = [&](auto exponent) {
    for (int j = 0; j < 8; ++j) {
      s[j] = add(a[j], b[j]);
      t[j] = mul(sub(a[j], b[j]), root<float>(exponent(j), 16), inverse);
    }
  };
  stage([](int j) { return j; });
  for (int j = 0; j < 4; ++j) a[j] = s[j], a[4 + j] = t[j], b[j] = s[4 + j], b[4 + j] = t[4 + j];
  stage([](int j) { return 2 * (j % 4); });
  const int order[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  for (int j = 0; j < 4; ++j) {
    a[j] = s[order[j]], a[4 + j] = t[order[j]];
    b[j] = s[order[4 + j]], b[4 + j] = t[order[4 + j]];
  }
  stage([](int j) { return 4 * (j % 2); });
  Vec<float> out(16);
  for (int j = 0; j < 8; ++j) {
    const C e = j < 4 ? s[2 * j] : t[2 * (j - 4)];
    const C o = j < 4 ? s[2 * j + 1] : t[2 * (j - 4) + 1];
    out[j] = add(e, o);
    out[8 + j] = sub(e, o);
    if (inverse) out[j] = scale(out[j], 0.0625f), out[8 + j] = scale(out[8 + j], 0.0625f);
  }
  return out;
}

// Radix 4 of four values: (a0 + a2) + (a1 + a3), (a0 - a2) + rho (a1 - a3),
// (a0 + a2) - (a1 + a3), (a0 - a2) - rho (a1 - a3).
template <typename T>
void radix4(Complex<T>& a0, Complex<T>& a1, Complex<T>& a2, Complex<T>& a3, bool inverse) {
  const Complex<T> s02 = add(a0, a2), d02 = sub(a0, a2), s13 = add(a1, a3), r = rot(sub(a1, a3), inverse);
  a0 = add(s02, s13);
  a2 = sub(s02, s13);
  a1 = add(d02, r);
  a3 = sub(d02, r);
}

// The 16-point transforms of the even and the odd samples as 4 x 4, then
// one radix-2 stage with tw[0..15]; the factor of sample row r, output row m
// is tw[2 r m].
template <typename T>
Vec<T> thirtyTwo(std::span<const Complex<T>> x, std::span<const Complex<T>> tw, bool inverse) {
  Vec<T> half[2];
  for (int e = 0; e < 2; ++e) {
    Complex<T> v[16];
    for (int i = 0; i < 16; ++i) v[i] = x[2 * i + e];
    // Radix 4 over the high digit of i = q + 4n, then the factors, then
    // radix 4 over q; result index m + 4p.
    Complex<T> y[4][4];
    for (int q = 0; q < 4; ++q) {
      Complex<T> a[4] = {v[q], v[q + 4], v[q + 8], v[q + 12]};
      radix4(a[0], a[1], a[2], a[3], inverse);
      for (int m = 0; m < 4; ++m) y[m][q] = a[m];
    }
    half[e].resize(16);
    for (int m = 0; m < 4; ++m) {
      Complex<T> a[4];
      for (int r = 0; r < 4; ++r) a[r] = r == 0 ? y[m][0] : mul(y[m][r], tw[2 * r * m], inverse);
      radix4(a[0], a[1], a[2], a[3], inverse);
      for (int p = 0; p < 4; ++p) half[e][m + 4 * p] = a[p];
    }
  }
  const T f = inverse ? T(1) / 32 : T(1);
  Vec<T> out(32);
  for (int k = 0; k < 16; ++k) {
    const Complex<T> t = mul(half[1][k], tw[k], inverse);
    out[k] = add(half[0][k], t);
    out[16 + k] = sub(half[0][k], t);
    if (inverse) out[k] = scale(out[k], f), out[16 + k] = scale(out[16 + k], f);
  }
  return out;
}

// The eight-point transform of the 64-point complex64 codelets: w1 = tw[8],
// w3 = tw[24].
inline void eightPoint64(Complex<float> (&r)[8], Complex<float> w1, Complex<float> w3, bool inverse) {
  using C = Complex<float>;
  const C a0 = add(r[0], r[4]), a1 = sub(r[0], r[4]), a2 = add(r[2], r[6]), a3 = sub(r[2], r[6]);
  const C a4 = add(r[1], r[5]), a5 = sub(r[1], r[5]), a6 = add(r[3], r[7]), a7 = sub(r[3], r[7]);
  const C e0 = add(a0, a2), e2 = sub(a0, a2), e1 = add(a1, rot(a3, inverse)), e3 = sub(a1, rot(a3, inverse));
  const C o0 = add(a4, a6), o2 = sub(a4, a6), o1 = add(a5, rot(a7, inverse)), o3 = sub(a5, rot(a7, inverse));
  const C t1 = mul(o1, w1, inverse), t2 = rot(o2, inverse), t3 = mul(o3, w3, inverse);
  r[0] = add(e0, o0), r[4] = sub(e0, o0);
  r[1] = add(e1, t1), r[5] = sub(e1, t1);
  r[2] = add(e2, t2), r[6] = sub(e2, t2);
  r[3] = add(e3, t3), r[7] = sub(e3, t3);
}

// complex64 64-point: columns, cross twiddles W64^(q j), rows.
inline Vec<float> sixtyFour32(std::span<const Complex<float>> x, std::span<const Complex<float>> tw, bool inverse) {
  using C = Complex<float>;
  C m[8][8];  // m[q][j]
  for (int j = 0; j < 8; ++j) {
    C col[8];
    for (int r = 0; r < 8; ++r) col[r] = x[8 * r + j];
    eightPoint64(col, tw[8], tw[24], inverse);
    for (int q = 0; q < 8; ++q) m[q][j] = q == 0 ? col[q] : mul(col[q], root<float>(q * j, 64), inverse);
  }
  Vec<float> out(64);
  for (int q = 0; q < 8; ++q) {
    C row[8];
    for (int j = 0; j < 8; ++j) row[j] = m[q][j];
    eightPoint64(row, tw[8], tw[24], inverse);
    for (int k = 0; k < 8; ++k) out[8 * k + q] = inverse ? scale(row[k], 0.015625f) : row[k];
  }
  return out;
}

// The radix-8-then-2 stages of the complex64 128- and 256-point codelets on a
// (bit-reversed input): spans 2, 4 and 8 by the in-vector tables (W4: 1, 1, 1,
// -i exactly; W8: 1, 1, 1, 1 exactly, then W8^0 .. W8^3), then radix-2 spans
// 16 .. 128 with W_m^k, the span-128 factors from last.
inline void radix8Then2Stages(Complex<float>* a, std::span<const Complex<float>> last, bool inverse) {
  using C = Complex<float>;
  for (int v = 0; v < 16; ++v) {
    C* u = a + 8 * v;
    for (int l = 0; l < 8; l += 2) {
      const C p = u[l], q = u[l + 1];
      u[l] = add(p, q), u[l + 1] = sub(p, q);
    }
    C p[8];
    for (int l = 0; l < 8; ++l) p[l] = mul(u[l], l % 4 == 3 ? C{0, -1} : C{1, 0}, inverse);
    for (int l = 0; l < 8; ++l) u[l] = (l % 4) < 2 ? add(p[l], p[l + 2]) : sub(p[l - 2], p[l]);
    for (int l = 0; l < 8; ++l) p[l] = mul(u[l], l < 4 ? C{1, 0} : root<float>(l - 4, 8), inverse);
    for (int l = 0; l < 8; ++l) u[l] = l < 4 ? add(p[l], p[l + 4]) : sub(p[l - 4], p[l]);
  }
  for (int m = 16; m <= 128; m *= 2) {
    for (int g = 0; g < 128; g += m) {
      for (int k = 0; k < m / 2; ++k) {
        const C w = m == 128 ? last[k] : root<float>(k, m);
        const C t = mul(a[g + m / 2 + k], w, inverse), u = a[g + k];
        a[g + k] = add(u, t);
        a[g + m / 2 + k] = sub(u, t);
      }
    }
  }
}

inline Vec<float> oneTwentyEight32(std::span<const Complex<float>> x, std::span<const Complex<float>> tw,
                                   bool inverse) {
  Vec<float> a(128);
  for (int p = 0; p < 128; ++p) a[p] = x[bitrev(p, 7)];
  radix8Then2Stages(a.data(), tw, inverse);
  if (inverse) {
    for (auto& v : a) v = scale(v, 0.0078125f);
  }
  return a;
}

inline Vec<float> twoFiftySix32(std::span<const Complex<float>> x, std::span<const Complex<float>> tw, bool inverse) {
  Vec<float> a(256);
  for (int p = 0; p < 256; ++p) a[p] = x[bitrev(p, 8)];
  Vec<float> w128(64);
  for (int k = 0; k < 64; ++k) w128[k] = root<float>(k, 128);
  radix8Then2Stages(a.data(), w128, inverse);
  radix8Then2Stages(a.data() + 128, w128, inverse);
  Vec<float> out(256);
  for (int k = 0; k < 128; ++k) {
    const Complex<float> t = mul(a[128 + k], tw[k], inverse);
    out[k] = add(a[k], t);
    out[128 + k] = sub(a[k], t);
    if (inverse) out[k] = scale(out[k], 0.00390625f), out[128 + k] = scale(out[128 + k], 0.00390625f);
  }
  return out;
}

// complex128 4-point: a0 + b0, a1 + rho b1, a0 - b0, a1 - rho b1 with a = x0
// +- x2, b = x1 +- x3; the last one is formed as a1 plus the opposite turn.
inline Vec<double> four64(std::span<const Complex<double>> x, bool inverse) {
  const auto a0 = add(x[0], x[2]), a1 = sub(x[0], x[2]), b0 = add(x[1], x[3]), b1 = sub(x[1], x[3]);
  Vec<double> out = {add(a0, b0), add(a1, rot(b1, inverse)), add(a0, neg(b0)), add(a1, rot(b1, !inverse))};
  if (inverse) {
    for (auto& v : out) v = scale(v, 0.25);
  }
  return out;
}

// complex128 8-point: E and O of the radix-2 split, O rotated per 64-bit lane
// by fma(O, A, swap(O) B) with the kernel's constant lanes A and B.
inline Vec<double> eight64(std::span<const Complex<double>> x, bool inverse) {
  using C = Complex<double>;
  C a[4], b[4];
  for (int k = 0; k < 4; ++k) a[k] = add(x[k], x[k + 4]), b[k] = sub(x[k], x[k + 4]);
  const C rb2 = rot(b[2], inverse), rb3 = rot(b[3], inverse);
  C e[4] = {add(a[0], a[2]), add(b[0], rb2), sub(a[0], a[2]), sub(b[0], rb2)};
  const C o[4] = {add(a[1], a[3]), add(b[1], rb3), sub(a[1], a[3]), sub(b[1], rb3)};
  const double c = 0.7071067811865476;
  const double A[8] = {1, 1, c, c, 0, 0, -c, -c}, B[8] = {0, 0, c, -c, 1, -1, c, -c};
  Vec<double> out(8);
  for (int l = 0; l < 4; ++l) {
    C t;
    if (inverse) {
      t = {std::fma(o[l].re, A[2 * l] / 8, -(o[l].im * (B[2 * l] / 8))),
           std::fma(o[l].im, A[2 * l + 1] / 8, -(o[l].re * (B[2 * l + 1] / 8)))};
      e[l] = scale(e[l], 0.125);
    } else {
      t = {std::fma(o[l].re, A[2 * l], o[l].im * B[2 * l]), std::fma(o[l].im, A[2 * l + 1], o[l].re * B[2 * l + 1])};
    }
    out[l] = add(e[l], t);
    out[l + 4] = sub(e[l], t);
  }
  return out;
}

// complex128 16-point: radix 4 over the rows, factors tw[j k], radix 4.
inline Vec<double> sixteen64(std::span<const Complex<double>> x, std::span<const Complex<double>> tw, bool inverse) {
  using C = Complex<double>;
  C y[4][4];  // y[p][l]: output p of the first butterfly, lane l
  for (int l = 0; l < 4; ++l) {
    C a[4] = {x[l], x[4 + l], x[8 + l], x[12 + l]};
    radix4(a[0], a[1], a[2], a[3], inverse);
    for (int p = 0; p < 4; ++p) y[p][l] = a[p];
  }
  Vec<double> out(16);
  for (int k = 0; k < 4; ++k) {
    C a[4];
    for (int j = 0; j < 4; ++j) a[j] = j == 0 ? y[k][0] : mul(y[k][j], tw[j * k], inverse);
    radix4(a[0], a[1], a[2], a[3], inverse);
    for (int m = 0; m < 4; ++m) out[4 * m + k] = inverse ? scale(a[m], 0.0625) : a[m];
  }
  return out;
}

// complex128 64-point: three radix-4 stages, x index 16p + 4r + l, output
// k0 + 4 k1 + 16 k2; stage 2 factors W16^(k0 r), stage 3 W64^(l (k0 + 4 k1)).
// The inverse divides the stage-3 factors by n (a power of two, exact) and
// scales the unturned terms by 1/n, n = 64 or 128 (the network of the
// 128-point codelet).
inline Vec<double> network64(std::span<const Complex<double>> x, bool inverse, double n) {
  using C = Complex<double>;
  C y1[4][4][4];  // [k0][r][l]
  for (int r = 0; r < 4; ++r) {
    for (int l = 0; l < 4; ++l) {
      C a[4] = {x[4 * r + l], x[16 + 4 * r + l], x[32 + 4 * r + l], x[48 + 4 * r + l]};
      radix4(a[0], a[1], a[2], a[3], inverse);
      for (int k0 = 0; k0 < 4; ++k0) y1[k0][r][l] = a[k0];
    }
  }
  C y2[4][4][4];  // [k0][k1][l]
  for (int k0 = 0; k0 < 4; ++k0) {
    for (int l = 0; l < 4; ++l) {
      C a[4];
      for (int r = 0; r < 4; ++r) a[r] = (k0 == 0 || r == 0) ? y1[k0][r][l] : mul(y1[k0][r][l], root<double>(k0 * r, 16), inverse);
      radix4(a[0], a[1], a[2], a[3], inverse);
      for (int k1 = 0; k1 < 4; ++k1) y2[k0][k1][l] = a[k1];
    }
  }
  const double f = inverse ? 1 / n : 1;
  Vec<double> out(64);
  for (int k0 = 0; k0 < 4; ++k0) {
    for (int k1 = 0; k1 < 4; ++k1) {
      C a[4];
      for (int l = 0; l < 4; ++l) {
        if (l == 0) {
          a[l] = inverse ? scale(y2[k0][k1][0], f) : y2[k0][k1][0];
        } else {
          a[l] = mul(y2[k0][k1][l], scale(root<double>(l * (k0 + 4 * k1), 64), f), inverse);
        }
      }
      radix4(a[0], a[1], a[2], a[3], inverse);
      for (int k2 = 0; k2 < 4; ++k2) out[k0 + 4 * k1 + 16 * k2] = a[k2];
    }
  }
  return out;
}

inline Vec<double> oneTwentyEight64(std::span<const Complex<double>> x, bool inverse) {
  Vec<double> even(64), odd(64);
  for (int i = 0; i < 64; ++i) even[i] = x[2 * i], odd[i] = x[2 * i + 1];
  const Vec<double> e = network64(even, inverse, 128), o = network64(odd, inverse, 128);
  Vec<double> out(128);
  for (int k = 0; k < 64; ++k) {
    const Complex<double> t = mul(o[k], root<double>(k, 128), inverse);
    out[k] = add(e[k], t);
    out[64 + k] = sub(e[k], t);
  }
  return out;
}

// The any-size radix-2 transform: work[i] = x[bitrev[i]], stages of span 2 ..
// n with tw[j n/m], then the inverse's scaling by 1/n.
inline Vec<float> radix2(std::span<const Complex<float>> x, std::span<const Complex<float>> tw,
                         std::span<const int64_t> bitrev, bool inverse) {
  const size_t n = x.size();
  Vec<float> a(n);
  for (size_t i = 0; i < n; ++i) a[i] = x[static_cast<size_t>(bitrev[i])];
  for (size_t m = 2; m <= n; m *= 2) {
    for (size_t b = 0; b < n; b += m) {
      for (size_t j = 0; j < m / 2; ++j) {
        const Complex<float> u = a[b + j], v = mul(a[b + m / 2 + j], tw[j * (n / m)], inverse);
        a[b + j] = add(u, v);
        a[b + m / 2 + j] = sub(u, v);
      }
    }
  }
  if (inverse) {
    const float f = 1.0f / static_cast<float>(n);
    for (auto& v : a) v = scale(v, f);
  }
  return a;
}

}  // namespace fft::amd64::emulated::reference
