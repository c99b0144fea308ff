// The vector-math kernels of the SSE2 and AVX2 levels, written once over the
// lane width W (64-bit lanes per vector: 2 for SSE2, 4 for AVX2; the 32-bit
// arrays take 2W lanes). A level's kernels are thin target-attributed
// functions that instantiate these templates, so the instruction set is chosen
// by the caller's attribute; only the square roots name one.
//
// Per element every kernel performs the generic level's operations in the
// generic order, each rounded on its own: groups of W elements go through the
// vector lanes, the last n mod W (or all n < W) through the same operations in
// scalar code. Only Sum, DotProduct and MaxAbs (with NaN) combine elements in
// another order. Loads and stores are unaligned. n >= 1.
//
// Wide vectors pass only between always-inline helpers, which end up inside
// the target-attributed kernels; a file that instantiates them for AVX2
// silences -Wpsabi, GCC's note on passing 32-byte vectors in baseline code,
// which does not apply to them.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vectormath/internal/registry/registry.h"

namespace vectormath::arch::amd64 {

template <int W>
struct lanes {
  typedef double D __attribute__((vector_size(8 * W)));
  typedef int64_t Bits __attribute__((vector_size(8 * W)));
  typedef int32_t Steps __attribute__((vector_size(4 * W)));
  typedef float F __attribute__((vector_size(8 * W)));
};

template <class V, class T>
[[gnu::always_inline]] inline V load(const T* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V, class T>
[[gnu::always_inline]] inline void store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// Per-element formulas, for a scalar or a vector of lanes.
struct add {
  template <class T>
  [[gnu::always_inline]] T operator()(const T& a, const T& b) const {
    return a + b;
  }
};
struct mul {
  template <class T>
  [[gnu::always_inline]] T operator()(const T& a, const T& b) const {
    return a * b;
  }
};
struct scaleBy {
  double scale;
  template <class T>
  [[gnu::always_inline]] T operator()(const T& x) const {
    return x * scale;
  }
};
struct addMul {  // (a + b) * scale
  double scale;
  template <class T>
  [[gnu::always_inline]] T operator()(const T& a, const T& b) const {
    const T sum = a + b;
    return sum * scale;
  }
};
struct mulAdd {  // a * b + c
  template <class T>
  [[gnu::always_inline]] T operator()(const T& a, const T& b, const T& c) const {
    const T product = a * b;
    return product + c;
  }
};
struct addScaled {  // src * scale + dst
  double scale;
  template <class T>
  [[gnu::always_inline]] T operator()(const T& src, const T& dst) const {
    const T product = src * scale;
    return product + dst;
  }
};
struct power {
  template <class T>
  [[gnu::always_inline]] T operator()(const T& re, const T& im) const {
    const T rr = re * re;
    const T mm = im * im;
    return rr + mm;
  }
};

// The vector square roots are builtins rather than intrinsics: a builtin is
// expanded after inlining, inside the target-attributed kernel, where an
// intrinsic would refuse to inline into this baseline template. (immintrin.h
// declares the AVX builtins.)
template <class T>
[[gnu::always_inline]] inline T squareRoot(const T& v) {
  if constexpr (sizeof(T) == sizeof(double)) {
    return std::sqrt(v);
  } else if constexpr (sizeof(T) == sizeof(lanes<2>::D)) {
    return __builtin_ia32_sqrtpd(v);
  } else {
    static_assert(sizeof(T) == sizeof(lanes<4>::D));
    return __builtin_ia32_sqrtpd256(v);
  }
}

struct magnitude {
  template <class T>
  [[gnu::always_inline]] T operator()(const T& re, const T& im) const {
    return squareRoot(power{}(re, im));
  }
};

// dst[i] = op(in[i]...), vectors first, then the scalar rest.
template <int W, class Op, class... In>
[[gnu::always_inline]] inline void mapBlock(double* dst, size_t n, Op op, const In*... in) {
  using D = typename lanes<W>::D;
  size_t i = 0;
  for (; i + W <= n; i += W) store(dst + i, op(load<D>(in + i)...));
  for (; i < n; ++i) dst[i] = op(in[i]...);
}

// Sum (product = false) or dot product: below W a scalar total in index
// order; otherwise W lane totals from +0 over the full groups, combined in
// lane order, then the rest one at a time.
template <int W, bool product>
[[gnu::always_inline]] inline double total(const double* a, const double* b, size_t n) {
  using D = typename lanes<W>::D;
  auto term = [a, b](size_t i) {
    if constexpr (product) {
      return a[i] * b[i];
    } else {
      (void)b;
      return a[i];
    }
  };
  if (n < W) {
    double s = +0.0;
    for (size_t i = 0; i < n; ++i) s = s + term(i);
    return s;
  }
  D t = {};
  size_t i = 0;
  for (; i + W <= n; i += W) {
    if constexpr (product) {
      const D p = load<D>(a + i) * load<D>(b + i);
      t = t + p;
    } else {
      t = t + load<D>(a + i);
    }
  }
  double s = t[0];
  for (int l = 1; l < W; ++l) s = s + t[l];
  for (; i < n; ++i) s = s + term(i);
  return s;
}

// The processor's maximum: p (the value so far) when p > q, else q, so that a
// NaN on either side gives q.
template <class T>
[[gnu::always_inline]] inline T larger(const T& p, const T& q) {
  return p > q ? p : q;
}

inline constexpr uint64_t absMask = 0x7FFFFFFFFFFFFFFFull;

[[gnu::always_inline]] inline double absolute(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  bits &= absMask;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

template <int W>
[[gnu::always_inline]] inline typename lanes<W>::D absolute(const typename lanes<W>::D& v) {
  using Bits = typename lanes<W>::Bits;
  return reinterpret_cast<typename lanes<W>::D>(reinterpret_cast<Bits>(v) &
                                                static_cast<int64_t>(absMask));
}

template <int W>
[[gnu::always_inline]] inline double maxAbs(const double* x, size_t n) {
  using D = typename lanes<W>::D;
  double m = 0;
  size_t i = 0;
  if (n < W) {
    m = absolute(x[0]);
    i = 1;
  } else {
    D lane = absolute<W>(load<D>(x));
    for (i = W; i + W <= n; i += W) lane = larger(lane, absolute<W>(load<D>(x + i)));
    m = lane[0];
    for (int l = 1; l < W; ++l) m = larger(m, lane[l]);
  }
  for (; i < n; ++i) m = larger(m, absolute(x[i]));
  return m;
}

// The state steps run one at a time; each group of W step values is converted
// and scaled in the lanes and stored (or added to dst when accumulate).
template <int W, bool accumulate>
[[gnu::always_inline]] inline int64_t dither(double* dst, size_t n, double scale,
                                             registry::DitherField& field, int64_t pos) {
  using D = typename lanes<W>::D;
  using Steps = typename lanes<W>::Steps;
  size_t i = 0;
  for (; i + W <= n; i += W) {
    Steps v;
    for (int l = 0; l < W; ++l) {
      v[l] = registry::DitherStep(field, pos);
      pos = (pos + 4) & 63;
    }
    const D product = __builtin_convertvector(v, D) * scale;
    if constexpr (accumulate) {
      store(dst + i, load<D>(dst + i) + product);
    } else {
      store(dst + i, product);
    }
  }
  for (; i < n; ++i) {
    const double product = static_cast<double>(registry::DitherStep(field, pos)) * scale;
    pos = (pos + 4) & 63;
    if constexpr (accumulate) {
      dst[i] = dst[i] + product;
    } else {
      dst[i] = product;
    }
  }
  return pos;
}

// Rotation and decay of one value or one vector of 2W single-precision lanes:
// re' = (c * r - s * m) * g, im' = (s * r + c * m) * g.
template <class T>
[[gnu::always_inline]] inline void rotate(T& r, T& m, const T& c, const T& s, const T& g) {
  const T cr = c * r;
  const T sm = s * m;
  const T sr = s * r;
  const T cm = c * m;
  const T nr = (cr - sm) * g;
  const T ni = (sr + cm) * g;
  r = nr;
  m = ni;
}

// With dst: dst = gain * re' + dst after each rotation.
template <int W, bool accumulate>
[[gnu::always_inline]] inline void rotateDecay(float* dst, float* re, float* im, const float* cosW,
                                               const float* sinW, const float* decay,
                                               const float* gain, size_t n) {
  using F = typename lanes<W>::F;
  constexpr size_t width = 2 * W;
  size_t i = 0;
  for (; i + width <= n; i += width) {
    F r = load<F>(re + i);
    F m = load<F>(im + i);
    rotate(r, m, load<F>(cosW + i), load<F>(sinW + i), load<F>(decay + i));
    store(re + i, r);
    store(im + i, m);
    if constexpr (accumulate) {
      const F weighted = load<F>(gain + i) * r;
      store(dst + i, weighted + load<F>(dst + i));
    }
  }
  for (; i < n; ++i) {
    float r = re[i];
    float m = im[i];
    rotate(r, m, cosW[i], sinW[i], decay[i]);
    re[i] = r;
    im[i] = m;
    if constexpr (accumulate) {
      const float weighted = gain[i] * r;
      dst[i] = weighted + dst[i];
    }
  }
}

}  // namespace vectormath::arch::amd64
