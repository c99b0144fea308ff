// Test support: scalar transforms that perform the SSE codelets' operations in
// the same order, each sum, difference and product rounded on its own, so
// that a codelet must match them bit for bit. They record which twiddle
// entries they read.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "fft/internal/ffttest/scalar_ops.h"
#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/math/math.h"

namespace fft::amd64::reference {

using fftypes::Complex;

template <typename T>
using Vec = std::vector<Complex<T>>;

// How a negation is made: flipping the sign bit, or subtracting from zero
// (the two differ only in the sign of a zero).
enum class Negate { Mask, Subtract };

using ffttest::add;
using ffttest::scale;
using ffttest::sub;

template <typename T>
T negate(T x, Negate how) {
  return how == Negate::Mask ? -x : T(0) - x;
}
// -i v forward, +i v inverse.
template <typename T>
Complex<T> rot(Complex<T> v, bool inverse, Negate how = Negate::Mask) {
  return inverse ? Complex<T>{negate(v.im, how), v.re} : Complex<T>{v.im, negate(v.re, how)};
}

// The forward table as a codelet reads it: conjugated in the inverse, every
// index read marked in `read` (when given).
template <typename T>
class Twiddles {
 public:
  Twiddles(std::span<const Complex<T>> table, bool inverse, Negate conj, std::vector<bool>* read = nullptr)
      : table_(table), inverse_(inverse), conj_(conj), read_(read) {}

  bool inverse() const { return inverse_; }
  // Entry k as stored.
  Complex<T> raw(size_t k) const {
    if (read_ != nullptr) read_->at(k) = true;
    return table_[k];
  }
  // A stored value in the direction's form.
  Complex<T> directed(Complex<T> w) const { return inverse_ ? Complex<T>{w.re, negate(w.im, conj_)} : w; }
  Complex<T> operator[](size_t k) const { return directed(raw(k)); }

 private:
  std::span<const Complex<T>> table_;
  bool inverse_;
  Negate conj_;
  std::vector<bool>* read_;
};

template <typename T>
void scaleAll(Vec<T>& v, bool inverse) {
  if (!inverse) return;
  const T f = T(1) / static_cast<T>(v.size());
  for (auto& x : v) x = scale(x, f);
}

template <typename T>
Vec<T> gathered(std::span<const Complex<T>> src, int64_t radix) {
  const auto order = math::ComputePermutationIndices(static_cast<int64_t>(src.size()), radix);
  Vec<T> w(src.size());
  for (size_t i = 0; i < w.size(); ++i) w[i] = src[static_cast<size_t>(order[i])];
  return w;
}

// t0 = a0 + a2, t1 = a0 - a2, t2 = a1 + a3, t3 = a1 - a3;
// (t0 + t2, t1 + rot(t3), t0 - t2, t1 - rot(t3)).
template <typename T>
void butterfly4(Complex<T>& a0, Complex<T>& a1, Complex<T>& a2, Complex<T>& a3, bool inverse,
                Negate turn = Negate::Mask) {
  const auto t0 = add(a0, a2), t1 = sub(a0, a2), t2 = add(a1, a3), t3 = sub(a1, a3);
  const auto u = rot(t3, inverse, turn);
  a0 = add(t0, t2);
  a1 = add(t1, u);
  a2 = sub(t0, t2);
  a3 = sub(t1, u);
}

template <typename T>
Vec<T> fourPoint(std::span<const Complex<T>> x, bool inverse) {
  Vec<T> y(x.begin(), x.end());
  butterfly4(y[0], y[1], y[2], y[3], inverse);
  scaleAll(y, inverse);
  return y;
}

// What the last stage of an 8-point member does with O_0 and O_2.
enum class Eight {
  RotateW2,     // t0 = O0, t2 = rot(O2)
  MultiplyW2,   // t0 = O0, t2 = O2 w2
  MultiplyAll,  // t0 = O0 w0, t2 = O2 w2
};

// E = 4-point of the even inputs, O of the odd ones, X_k = E_k +- t_k.
template <typename T>
Vec<T> eightPoint(std::span<const Complex<T>> x, const Twiddles<T>& tw, Eight kind) {
  const bool inv = tw.inverse();
  Complex<T> e[4] = {x[0], x[2], x[4], x[6]}, o[4] = {x[1], x[3], x[5], x[7]};
  butterfly4(e[0], e[1], e[2], e[3], inv);
  butterfly4(o[0], o[1], o[2], o[3], inv);
  Complex<T> t[4];
  t[0] = kind == Eight::MultiplyAll ? math::Mul(o[0], tw[0]) : o[0];
  t[1] = math::Mul(o[1], tw[1]);
  t[2] = kind == Eight::RotateW2 ? rot(o[2], inv) : math::Mul(o[2], tw[2]);
  t[3] = math::Mul(o[3], tw[3]);
  Vec<T> y(8);
  for (int k = 0; k < 4; ++k) {
    y[k] = add(e[k], t[k]);
    y[k + 4] = sub(e[k], t[k]);
  }
  scaleAll(y, inv);
  return y;
}

// 16 = 4 x 4: columns over x_m, x_{m+4}, x_{m+8}, x_{m+12}; Z(m, q) = Y(m, q)
// w_{mq} (w_0 multiplied, w_9 made as 0 - w_1); rows over m.
template <typename T>
Vec<T> sixteenRadix16(std::span<const Complex<T>> x, const Twiddles<T>& tw) {
  const bool inv = tw.inverse();
  Complex<T> z[4][4];  // [m][q]
  for (int m = 0; m < 4; ++m) {
    const auto a = add(x[m], x[m + 8]), b = sub(x[m], x[m + 8]);
    const auto c = add(x[m + 4], x[m + 12]), d = sub(x[m + 4], x[m + 12]);
    const auto r = rot(d, inv);
    z[m][0] = add(a, c);
    z[m][1] = add(b, r);
    z[m][2] = sub(a, c);
    z[m][3] = sub(b, r);
  }
  for (int m = 0; m < 4; ++m) {
    for (int q = 1; q < 4; ++q) {
      Complex<T> w;
      if (m * q == 9) {
        const auto w1 = tw.raw(1);
        w = tw.directed({T(0) - w1.re, T(0) - w1.im});
      } else {
        w = tw[static_cast<size_t>(m * q)];
      }
      z[m][q] = math::Mul(z[m][q], w);
    }
  }
  Vec<T> y(16);
  for (int q = 0; q < 4; ++q) {
    const auto s = add(z[0][q], z[2][q]), t = sub(z[0][q], z[2][q]);
    const auto u = add(z[1][q], z[3][q]), v = sub(z[1][q], z[3][q]);
    const auto r = rot(v, inv);
    y[q] = add(s, u);
    y[q + 8] = sub(s, u);
    y[q + 4] = add(t, r);
    y[q + 12] = sub(t, r);
  }
  scaleAll(y, inv);
  return y;
}

// Radix-2 decimation in time: bit-reversed gather, the stage of span 2, then
// stages of span 4 .. N. Stages of span up to skipThrough take b itself at
// j = 0 and rot(b) at j = m/4; every other factor is read and multiplied.
template <typename T>
Vec<T> radix2(std::span<const Complex<T>> x, const Twiddles<T>& tw, size_t skipThrough) {
  const bool inv = tw.inverse();
  const size_t n = x.size();
  Vec<T> w = gathered(x, 2);
  for (size_t p = 0; p < n; p += 2) {
    const auto a = w[p], b = w[p + 1];
    w[p] = add(a, b);
    w[p + 1] = sub(a, b);
  }
  for (size_t m = 4; m <= n; m *= 2) {
    const size_t h = m / 2;
    for (size_t g = 0; g < n; g += m) {
      for (size_t j = 0; j < h; ++j) {
        const auto a = w[g + j], b = w[g + j + h];
        Complex<T> t;
        if (m <= skipThrough && j == 0) {
          t = b;
        } else if (m <= skipThrough && j == m / 4) {
          t = rot(b, inv);
        } else {
          t = math::Mul(b, tw[j * (n / m)]);
        }
        w[g + j] = add(a, t);
        w[g + j + h] = sub(a, t);
      }
    }
  }
  scaleAll(w, inv);
  return w;
}

// The radix-4 stage of span m: a0 = w[p], a1 = w[p+q] tw[j s], a2 = w[p+2q]
// tw[2 j s], a3 = w[p+3q] tw[3 j s] (q = m/4, s = n/m), j = 0 included unless
// skipFirst.
template <typename T>
void radix4Stage(Vec<T>& w, const Twiddles<T>& tw, size_t m, Negate turn, bool skipFirst = false) {
  const size_t n = w.size(), q = m / 4, s = n / m;
  for (size_t g = 0; g < n; g += m) {
    for (size_t j = 0; j < q; ++j) {
      const size_t p = g + j;
      auto a0 = w[p], a1 = w[p + q], a2 = w[p + 2 * q], a3 = w[p + 3 * q];
      if (!(skipFirst && j == 0)) {
        a1 = math::Mul(a1, tw[j * s]);
        a2 = math::Mul(a2, tw[2 * j * s]);
        a3 = math::Mul(a3, tw[3 * j * s]);
      }
      butterfly4(a0, a1, a2, a3, tw.inverse(), turn);
      w[p] = a0;
      w[p + q] = a1;
      w[p + 2 * q] = a2;
      w[p + 3 * q] = a3;
    }
  }
}

template <typename T>
void radix4FirstStage(Vec<T>& w, bool inverse, Negate turn) {
  for (size_t p = 0; p < w.size(); p += 4) butterfly4(w[p], w[p + 1], w[p + 2], w[p + 3], inverse, turn);
}

// Radix 4, N = 4^L: base-4 digit-reversed gather, a first stage without
// twiddles, stages of span 16 .. N.
template <typename T>
Vec<T> radix4(std::span<const Complex<T>> x, const Twiddles<T>& tw, Negate turn = Negate::Mask) {
  Vec<T> w = gathered(x, 4);
  radix4FirstStage(w, tw.inverse(), turn);
  for (size_t m = 16; m <= w.size(); m *= 4) radix4Stage(w, tw, m, turn);
  scaleAll(w, tw.inverse());
  return w;
}

// Radix 4 then 2, N = 2 4^k: split-order gather, radix-4 stages of span
// 4 .. N/2 over both halves, then t = w[k + N/2] tw[k], w[k] +- t.
template <typename T>
Vec<T> radix4Then2(std::span<const Complex<T>> x, const Twiddles<T>& tw, bool skipFirstAtSpan16 = false) {
  const size_t n = x.size();
  Vec<T> w = gathered(x, -24);
  radix4FirstStage(w, tw.inverse(), Negate::Mask);
  for (size_t m = 16; m <= n / 2; m *= 4) radix4Stage(w, tw, m, Negate::Mask, skipFirstAtSpan16 && m == 16);
  for (size_t k = 0; k < n / 2; ++k) {
    const auto a = w[k];
    const auto t = math::Mul(w[k + n / 2], tw[k]);
    w[k] = add(a, t);
    w[k + n / 2] = sub(a, t);
  }
  scaleAll(w, tw.inverse());
  return w;
}

}  // namespace fft::amd64::reference
