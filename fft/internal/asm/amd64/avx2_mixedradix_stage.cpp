#include <immintrin.h>

#include "fft/internal/asm/amd64/mixedradix_stage.h"

namespace fft::amd64 {

namespace {

// 256-bit vectors of interleaved complex values: four complex64 or two
// complex128 per vector.
template <typename T>
struct Lanes;

template <>
struct Lanes<float> {
  using V = __m256;
  static constexpr int64_t width = 4;

  [[gnu::target("avx2,fma"), gnu::always_inline]] static V load(const Complex64* p) {
    return _mm256_loadu_ps(reinterpret_cast<const float*>(p));
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static void store(Complex64* p, V v) {
    _mm256_storeu_ps(reinterpret_cast<float*>(p), v);
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V broadcast(float c) { return _mm256_set1_ps(c); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V add(V a, V b) { return _mm256_add_ps(a, b); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
  // a b + c and c - a b, one rounding each.
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V fmadd(V a, V b, V c) { return _mm256_fmadd_ps(a, b, c); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V fnmadd(V a, V b, V c) { return _mm256_fnmadd_ps(a, b, c); }
  // w x per complex lane: (wr xr - r(wi xi), wi xr + r(wr xi)).
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V twiddle(V w, V x) {
    const V rounded = _mm256_mul_ps(_mm256_permute_ps(w, 0xB1), _mm256_movehdup_ps(x));
    return _mm256_fmaddsub_ps(w, _mm256_moveldup_ps(x), rounded);
  }
  // Exchanges the parts and flips the signs the mask holds: exact.
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V rotate(V v, V mask) {
    return _mm256_xor_ps(_mm256_permute_ps(v, 0xB1), mask);
  }
  // Sign bits in the imaginary (odd) or the real (even) parts.
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V negOdd() {
    return _mm256_castsi256_ps(_mm256_set1_epi64x(static_cast<long long>(0x8000000000000000ull)));
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V negEven() {
    return _mm256_castsi256_ps(_mm256_set1_epi64x(0x80000000ll));
  }
};

template <>
struct Lanes<double> {
  using V = __m256d;
  static constexpr int64_t width = 2;

  [[gnu::target("avx2,fma"), gnu::always_inline]] static V load(const Complex128* p) {
    return _mm256_loadu_pd(reinterpret_cast<const double*>(p));
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static void store(Complex128* p, V v) {
    _mm256_storeu_pd(reinterpret_cast<double*>(p), v);
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V broadcast(double c) { return _mm256_set1_pd(c); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V add(V a, V b) { return _mm256_add_pd(a, b); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V fmadd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V fnmadd(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V twiddle(V w, V x) {
    const V rounded = _mm256_mul_pd(_mm256_permute_pd(w, 0x5), _mm256_permute_pd(x, 0xF));
    return _mm256_fmaddsub_pd(w, _mm256_movedup_pd(x), rounded);
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V rotate(V v, V mask) {
    return _mm256_xor_pd(_mm256_permute_pd(v, 0x5), mask);
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V negOdd() {
    const long long sign = static_cast<long long>(0x8000000000000000ull);
    return _mm256_castsi256_pd(_mm256_set_epi64x(sign, 0, sign, 0));
  }
  [[gnu::target("avx2,fma"), gnu::always_inline]] static V negEven() {
    const long long sign = static_cast<long long>(0x8000000000000000ull);
    return _mm256_castsi256_pd(_mm256_set_epi64x(0, sign, 0, sign));
  }
};

template <typename T, int R>
constexpr const T* cosines() {
  if constexpr (sizeof(T) == 4) {
    return StageRoots<R>::cos32;
  } else {
    return StageRoots<R>::cos64;
  }
}
template <typename T, int R>
constexpr const T* sines() {
  if constexpr (sizeof(T) == 4) {
    return StageRoots<R>::sin32;
  } else {
    return StageRoots<R>::sin64;
  }
}

template <typename T, int R>
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void stage(std::span<Complex<T>> dst,
                                                                  std::span<const Complex<T>> input,
                                                                  std::span<const Complex<T>> table,
                                                                  int64_t span, bool inverse) {
  using L = Lanes<T>;
  using V = typename L::V;
  constexpr int h = (R - 1) / 2;
  if (span < L::width) return;
  const auto holds = [span](size_t len) { return static_cast<uint64_t>(span) <= len / R; };
  if (!holds(dst.size()) || !holds(input.size()) || !holds(table.size())) return;

  const int64_t covered = span & ~(L::width - 1);
  const V rho = inverse ? L::negEven() : L::negOdd();
  V c[h + 1], s[h + 1];
  for (int r = 1; r <= h; ++r) {
    c[r] = L::broadcast(cosines<T, R>()[r - 1]);
    s[r] = L::broadcast(sines<T, R>()[r - 1]);
  }
  const Complex<T>* in = input.data();
  const Complex<T>* tw = table.data();
  Complex<T>* out = dst.data();

  for (int64_t j = 0; j < covered; j += L::width) {
    V x[R];
    x[0] = L::load(in + j);
    for (int m = 1; m < R; ++m) x[m] = L::twiddle(L::load(tw + j + m * span), L::load(in + j + m * span));
    V a[h + 1], b[h + 1];
    for (int m = 1; m <= h; ++m) {
      a[m] = L::add(x[m], x[R - m]);
      b[m] = L::sub(x[m], x[R - m]);
    }
    V out0;
    if constexpr (R == 5) {
      out0 = L::add(L::add(a[1], a[2]), x[0]);
    } else {
      out0 = x[0];
      for (int m = 1; m <= h; ++m) out0 = L::add(out0, a[m]);
    }
    for (int k = 1; k <= h; ++k) {
      V mk = x[0];
      for (int m = 1; m <= h; ++m) mk = L::fmadd(a[m], c[rootFor(R, k, m).index], mk);
      V tk = L::mul(b[1], s[k]);
      for (int m = 2; m <= h; ++m) {
        const RootUse use = rootFor(R, k, m);
        tk = use.negated ? L::fnmadd(b[m], s[use.index], tk) : L::fmadd(b[m], s[use.index], tk);
      }
      const V vk = L::rotate(tk, rho);
      L::store(out + j + k * span, L::add(mk, vk));
      L::store(out + j + (R - k) * span, L::sub(mk, vk));
    }
    L::store(out + j, out0);
  }
}

}  // namespace

[[gnu::target("avx2,fma")]] void MixedRadixStage3Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                                              std::span<const Complex64> table, int64_t span, bool inverse) {
  stage<float, 3>(dst, input, table, span, inverse);
}
[[gnu::target("avx2,fma")]] void MixedRadixStage5Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                                              std::span<const Complex64> table, int64_t span, bool inverse) {
  stage<float, 5>(dst, input, table, span, inverse);
}
[[gnu::target("avx2,fma")]] void MixedRadixStage7Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                                              std::span<const Complex64> table, int64_t span, bool inverse) {
  stage<float, 7>(dst, input, table, span, inverse);
}
[[gnu::target("avx2,fma")]] void MixedRadixStage11Complex64AVX2(std::span<Complex64> dst, std::span<const Complex64> input,
                                                               std::span<const Complex64> table, int64_t span, bool inverse) {
  stage<float, 11>(dst, input, table, span, inverse);
}
[[gnu::target("avx2,fma")]] void MixedRadixStage3Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                                               std::span<const Complex128> table, int64_t span, bool inverse) {
  stage<double, 3>(dst, input, table, span, inverse);
}
[[gnu::target("avx2,fma")]] void MixedRadixStage5Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                                               std::span<const Complex128> table, int64_t span, bool inverse) {
  stage<double, 5>(dst, input, table, span, inverse);
}
[[gnu::target("avx2,fma")]] void MixedRadixStage7Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                                               std::span<const Complex128> table, int64_t span, bool inverse) {
  stage<double, 7>(dst, input, table, span, inverse);
}
[[gnu::target("avx2,fma")]] void MixedRadixStage11Complex128AVX2(std::span<Complex128> dst, std::span<const Complex128> input,
                                                                std::span<const Complex128> table, int64_t span, bool inverse) {
  stage<double, 11>(dst, input, table, span, inverse);
}

}  // namespace fft::amd64
