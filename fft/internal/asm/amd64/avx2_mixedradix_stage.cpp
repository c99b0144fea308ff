/*
 * Runs one radix-3, 5, 7 or 11 butterfly stage of a mixed-radix FFT on AVX2 vectors. A single
 * template holds the algorithm, and the exported functions only fix element type and radix. The
 * buffers are treated as R legs of span elements each, and a vector's width of columns is
 * transformed at a time.
 */
#include <type_traits>

#include "fft/internal/asm/amd64/avx2_vector.h"
#include "fft/internal/asm/amd64/mixedradix_stage.h"

namespace fft::amd64 {

namespace {

// The AVX2 vector layer: four complex64 or two complex128 per vector.
template <typename T>
using Lanes = std::conditional_t<sizeof(T) == 4, avx2::F32, avx2::F64>;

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

// Multiplies legs 1 to R - 1 by their twiddles, folds legs m and R - m into sums and differences,
// then builds outputs k and R - k from one shared cosine part and one shared sine part.
template <typename T, int R>
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void stage(std::span<Complex<T>> dst,
                                                                  std::span<const Complex<T>> input,
                                                                  std::span<const Complex<T>> table,
                                                                  int64_t span, bool inverse) {
  using L = Lanes<T>;
  using V = typename L::Reg;
  constexpr int64_t width = static_cast<int64_t>(L::lanes);
  constexpr int h = (R - 1) / 2;
  // Spans too short for one vector, zero and negative ones included, leave dst untouched, and the
  // caller gets no status.
  if (span < width) return;
  // Comparing with len / R avoids overflow in R * span. For R = 5 and span 8, 40 elements pass,
  // but 39 / 5 = 7 is refused.
  const auto holds = [span](size_t len) { return static_cast<uint64_t>(span) <= len / R; };
  if (!holds(dst.size()) || !holds(input.size()) || !holds(table.size())) return;

  // Span 10 with width 4 gives 8: columns 8 and 9 of each leg are not written here and remain for
  // the caller.
  const int64_t covered = span & ~(width - 1);
  // This mask is all that inverse changes. The table is used as it stands, so its entries must
  // already fit the direction.
  const V rho = inverse ? L::signEven() : L::signOdd();
  V c[h + 1], s[h + 1];
  for (int r = 1; r <= h; ++r) {
    c[r] = L::broadcast(cosines<T, R>()[r - 1]);
    s[r] = L::broadcast(sines<T, R>()[r - 1]);
  }
  const Complex<T>* in = input.data();
  const Complex<T>* tw = table.data();
  Complex<T>* out = dst.data();

  for (int64_t j = 0; j < covered; j += width) {
    V x[R];
    x[0] = L::load(in + j);
    // Leg 0 takes no product, so the first span entries of table are not read. Loading all R legs
    // before any store lets dst and input be the same buffer.
    for (int m = 1; m < R; ++m) x[m] = L::cmul(L::load(tw + j + m * span), L::load(in + j + m * span));
    V a[h + 1], b[h + 1];
    for (int m = 1; m <= h; ++m) {
      a[m] = L::add(x[m], x[R - m]);
      b[m] = L::sub(x[m], x[R - m]);
    }
    V out0;
    // Floating-point addition is not associative, so merging the two branches could change the
    // last bits for R = 5.
    if constexpr (R == 5) {
      out0 = L::add(L::add(a[1], a[2]), x[0]);
    } else {
      out0 = x[0];
      for (int m = 1; m <= h; ++m) out0 = L::add(out0, a[m]);
    }
    for (int k = 1; k <= h; ++k) {
      V mk = x[0];
      for (int m = 1; m <= h; ++m) mk = L::fmadd(a[m], c[rootFor(R, k, m).index], mk);
      // For m = 1 the root index is k itself, at most h, so no negation can arise.
      V tk = L::mul(b[1], s[k]);
      for (int m = 2; m <= h; ++m) {
        // Roots past h fold back: for R = 5, k = m = 2, the product 4 is 5 - 1, giving sine 1
        // negated.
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
// With two complex128 per vector, spans from 2 up are handled and only an odd last column is left
// over.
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
