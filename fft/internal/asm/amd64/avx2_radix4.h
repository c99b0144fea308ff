// The any-size radix-4 driver over an AVX2 vector layer (avx2_vector.h); the
// two wrappers in avx2_f32_radix4.cpp and avx2_f64_radix4.cpp instantiate it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fft/internal/asm/amd64/avx2_vector.h"

namespace fft::amd64::avx2 {

// Indices into src are 32-bit: larger sizes are refused.
inline constexpr uint64_t radix4DriverMaxSize = uint64_t{1} << 30;

// t0 = a0 + a2, t1 = a0 - a2, t2 = a1 + a3, t3 = a1 - a3; y0 = t0 + t2,
// y2 = t0 - t2, y1 = t1 + rho t3, y3 = t1 - rho t3 (rho by the mask).
template <class V>
FFT_AVX2_INLINE void radix4Butterfly(const typename V::Reg* a, typename V::Reg rho, typename V::Reg* y) {
  const auto t0 = V::add(a[0], a[2]), t1 = V::sub(a[0], a[2]);
  const auto t2 = V::add(a[1], a[3]), t3 = V::sub(a[1], a[3]);
  const auto r = V::rotate(t3, rho);
  y[0] = V::add(t0, t2);
  y[2] = V::sub(t0, t2);
  y[1] = V::add(t1, r);
  y[3] = V::sub(t1, r);
}

// The butterfly of column j of one radix-4 block at x (inputs q apart), with
// the stage's three twiddle rows.
template <class V>
FFT_AVX2_INLINE void radix4Column(const typename V::Elem* x, size_t q, const typename V::Elem* t1, typename V::Reg rho,
                                  typename V::Reg* y) {
  typename V::Reg a[4];
  a[0] = V::load(x);
  a[1] = V::cmul(V::load(x + q), V::load(t1));
  a[2] = V::cmul(V::load(x + 2 * q), V::load(t1 + q));
  a[3] = V::cmul(V::load(x + 3 * q), V::load(t1 + 2 * q));
  radix4Butterfly<V>(a, rho, y);
}

// The first stage's work on L groups whose inputs are in a[0..3] (row k of
// every group in a[k]): the butterflies, the scale, and group i's
// four outputs stored at x + 4 group[i].
template <class V>
FFT_AVX2_INLINE void radix4First(const typename V::Reg* a, typename V::Reg rho, typename V::Reg s, typename V::Elem* x,
                                 const size_t* group) {
  constexpr size_t L = V::lanes;
  typename V::Reg y[4];
  radix4Butterfly<V>(a, rho, y);
#pragma GCC unroll 4
  for (size_t k = 0; k < 4; ++k) y[k] = V::mul(y[k], s);
  // L x L blocks transposed so that each group's outputs lie side by side.
#pragma GCC unroll 4
  for (size_t b = 0; b < 4; b += L) {
    V::transpose(y + b);
#pragma GCC unroll 4
    for (size_t i = 0; i < L; ++i) V::store(x + 4 * group[i] + b, y[b + i]);
  }
}

// The first stage: L groups per step, one vector per input row, from in
// into x.
template <class V>
FFT_AVX2_INLINE void radix4FirstStage(typename V::Elem* x, const typename V::Elem* in, size_t n,
                                      std::span<const int32_t> groupIndices, std::span<const int32_t> groupOrder,
                                      typename V::Reg rho, typename V::Reg s) {
  using Elem = typename V::Elem;
  using Reg = typename V::Reg;
  constexpr size_t L = V::lanes;
  const size_t quarter = n / 4;
  const int32_t mask = static_cast<int32_t>(quarter - 1);
  if (!groupOrder.empty()) {
    // Groups by first input: the groups of inputs t .. t+L-1 read whole
    // vectors, and each stores its outputs where its index puts them.
    // Beyond 16 KiB the runs come from four stripes in turn: with a
    // digit-reversed order the groups of neighbouring runs then write
    // neighbouring (or shared) cache lines.
    const size_t runs = quarter / L;
    const size_t stripes = runs >= 4 && n * sizeof(Elem) > 16384 ? 4 : 1, perStripe = runs / stripes;
    for (size_t j = 0; j < perStripe; ++j) {
      for (size_t k = 0; k < stripes; ++k) {
        const size_t t = (k * perStripe + j) * L;
        Reg a[4];
        size_t group[L];
#pragma GCC unroll 4
        for (size_t i = 0; i < L; ++i) {
          group[i] = static_cast<uint32_t>(groupOrder[t + i]) & static_cast<uint32_t>(mask);
        }
#pragma GCC unroll 4
        for (size_t r = 0; r < 4; ++r) a[r] = V::load(in + t + r * quarter);
        radix4First<V>(a, rho, s, x, group);
      }
    }
  } else {
    for (size_t g = 0; g < quarter; g += L) {
      Reg a[4];
      size_t group[L];
#pragma GCC unroll 4
      for (size_t i = 0; i < L; ++i) group[i] = g + i;
#pragma GCC unroll 4
      for (size_t k = 0; k < 4; ++k) a[k] = V::gather(in + k * quarter, groupIndices.data() + g, mask);
      radix4First<V>(a, rho, s, x, group);
    }
  }
}

template <class V>
FFT_AVX2_INLINE bool radix4Driver(std::span<typename V::Elem> dst, std::span<const typename V::Elem> src,
                                  std::span<const typename V::Elem> twiddle, std::span<typename V::Elem> scratch,
                                  std::span<const int32_t> groupIndices, std::span<const int32_t> groupOrder,
                                  int64_t limit, bool inverse, bool fused, typename V::Real scale) {
  using Elem = typename V::Elem;
  using Reg = typename V::Reg;
  constexpr size_t L = V::lanes;
  const size_t n = src.size();
  if (n < 16 || dst.size() < n || scratch.size() < n || twiddle.size() < n + 4 || groupIndices.size() < n / 4 ||
      (!groupOrder.empty() && groupOrder.size() < n / 4)) {
    return false;
  }
  if (!std::has_single_bit(n) || n > radix4DriverMaxSize) return false;
  const size_t lim = (std::countr_zero(n) % 2 == 0) ? n : n / 2;
  if (limit < 0 || static_cast<uint64_t>(limit) != lim) return false;

  const Reg rho = inverse ? V::signEven() : V::signOdd();
  Elem* x = fftypes::SameFirst(dst, src) ? scratch.data() : dst.data();
  const Elem* in = src.data();
  const Elem* tw = twiddle.data();

  // First stage: L groups per step, one vector per input row. The scale is
  // multiplied even when it is 1, so results follow the floating-point mode
  // (a flush of denormal inputs, say) as every other product does.
  radix4FirstStage<V>(x, in, n, groupIndices, groupOrder, rho, V::broadcast(scale));

  // Radix-4 stages of quarter span q; the last one waits for the fused pass.
  const bool fuse = fused && lim < n;
  for (size_t q = 4; 4 * q <= lim; q *= 4) {
    if (fuse && 4 * q == lim) break;
    const Elem* t1 = tw + (q - 4);
    for (size_t b = 0; b < n; b += 4 * q) {
      for (size_t j = 0; j < q; j += L) {
        Reg y[4];
        radix4Column<V>(x + b + j, q, t1 + j, rho, y);
#pragma GCC unroll 4
        for (size_t k = 0; k < 4; ++k) V::store(x + b + k * q + j, y[k]);
      }
    }
  }

  const size_t half = n / 2;
  const Elem* r2 = tw + (lim - 4);
  if (fuse) {
    // The last radix-4 stage over both halves, then the radix-2 combination.
    const size_t q = lim / 4;
    const Elem* t1 = tw + (q - 4);
    for (size_t j = 0; j < q; j += L) {
      Reg y[4], z[4];
      radix4Column<V>(x + j, q, t1 + j, rho, y);
      radix4Column<V>(x + half + j, q, t1 + j, rho, z);
#pragma GCC unroll 4
      for (size_t k = 0; k < 4; ++k) {
        const Reg v = V::cmul(z[k], V::load(r2 + k * q + j));
        V::store(x + k * q + j, V::add(y[k], v));
        V::store(x + half + k * q + j, V::sub(y[k], v));
      }
    }
  } else if (lim < n) {
    for (size_t j = 0; j < half; j += L) {
      const Reg u = V::load(x + j);
      const Reg v = V::cmul(V::load(x + half + j), V::load(r2 + j));
      V::store(x + j, V::add(u, v));
      V::store(x + half + j, V::sub(u, v));
    }
  }

  if (x != dst.data()) {
    for (size_t i = 0; i < n; i += L) V::store(dst.data() + i, V::load(x + i));
  }
  return true;
}

}  // namespace fft::amd64::avx2
