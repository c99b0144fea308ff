/*
 * Computes power-of-two complex transforms by split-radix recursion, out of place and in either
 * direction. Each level transforms the even-indexed inputs at half size and the two odd classes,
 * indices 1 and 3 modulo 4, at quarter size, then merges the three results inside the output. One
 * set of entry points takes whole spans, reports unusable arguments by returning false and scales
 * the inverse by 1/n. The other exposes the bare recursion with a caller-chosen stride and twiddle
 * step, and ends in Fatal when the arguments would read out of range.
 */
#include "fft/internal/kernels/split_radix.h"

#include <algorithm>
#include <bit>

#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/codelet_frame.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {

using fftypes::Complex;

namespace {

// u - i d (forward) or u + i d (inverse), and the other one.
template <typename T, bool Inverse>
[[gnu::always_inline]] inline Complex<T> rotMinus(Complex<T> u, Complex<T> d) {
  // Multiplying by i swaps the parts and negates the new real one: d = 3+4i gives i d = -4+3i, so
  // no real multiplication is needed.
  if constexpr (Inverse) {
    return {u.re - d.im, u.im + d.re};
  } else {
    return {u.re + d.im, u.im - d.re};
  }
}
template <typename T, bool Inverse>
[[gnu::always_inline]] inline Complex<T> rotPlus(Complex<T> u, Complex<T> d) {
  // Flipping the direction flips the sign of i d, which is the other output of the pair.
  return rotMinus<T, !Inverse>(u, d);
}

// dst[0 .. m-1] = the m-point transform of x[0], x[stride], ...; m a power
// of two whose reads the caller has bounded.
template <typename T, bool Inverse>
void recurse(Complex<T>* dst, size_t m, const Complex<T>* x, size_t stride, size_t step, const Complex<T>* tw) {
  using bfly::add;
  using bfly::sub;
  // Small sizes end the recursion with direct code. No size under 8 reads tw, which is why
  // checkedRecurse bounds the twiddle index only from 8 up.
  if (m < static_cast<size_t>(splitRadixMinRecurse)) {
    if (m == 1) {
      dst[0] = x[0];
    } else if (m == 2) {
      const Complex<T> a = x[0], b = x[stride];
      dst[0] = add(a, b);
      dst[1] = sub(a, b);
    } else if (m == 4) {
      frame::radix4Into<T, Inverse>(x[0], x[stride], x[2 * stride], x[3 * stride], dst[0], dst[1], dst[2], dst[3]);
    }
    return;
  }
  const size_t h = m / 2, q = m / 4;
  // For m = 8 and stride 1 the three calls read x[0, 2, 4, 6], x[1, 5] and x[3, 7]. The step grows
  // with the stride because a transform of half the size needs every second factor. dst must not
  // overlap x: this first call already writes dst while the next two still have to read x.
  recurse<T, Inverse>(dst, h, x, 2 * stride, 2 * step, tw);
  recurse<T, Inverse>(dst + h, q, x + stride, 4 * stride, 4 * step, tw);
  recurse<T, Inverse>(dst + h + q, q, x + 3 * stride, 4 * stride, 4 * step, tw);
  for (size_t k = 0; k < q; ++k) {
    // The four slots k, q+k, h+k and h+q+k are all loaded before any is stored, so the merge works
    // in place and each k is independent of the others.
    const Complex<T> u0 = dst[k], u1 = dst[q + k];
    Complex<T> z = dst[h + k], z3 = dst[h + q + k];
    // At k = 0 both factors are one, so the multiplications are skipped.
    if (k != 0) {
      z = math::Mul(frame::factor<Inverse>(tw, step * k), z);
      // The index peaks at 3 step (q-1), under three quarters of m step, so it needs no wrapping.
      z3 = math::Mul(frame::factor<Inverse>(tw, 3 * step * k), z3);
    }
    const Complex<T> t = add(z, z3), d = sub(z, z3);
    dst[k] = add(u0, t);
    dst[h + k] = sub(u0, t);
    dst[q + k] = rotMinus<T, Inverse>(u1, d);
    dst[h + q + k] = rotPlus<T, Inverse>(u1, d);
  }
}

template <typename T, bool Inverse>
void checkedRecurse(std::span<Complex<T>> dst, std::span<const Complex<T>> src, int64_t stride, int64_t step,
                    std::span<const Complex<T>> twiddle) {
  const size_t m = dst.size();
  if (m == 0) return;
  // Every read of the recursion lies below (m-1) stride in src and below
  // 3 step (m/4 - 1) in twiddle; a product that wraps reaches past either.
  size_t lastSource = 0, lastFactor = 0;
  // The order matters: the sign tests come before the casts to size_t, and m >= 8 keeps m/4 - 1
  // from wrapping. With m = 16, stride 2 and step 1 the last reads are src[30] and twiddle[9], so
  // 31 and 10 elements are enough. Deeper levels stay within these bounds.
  const bool ok = std::has_single_bit(m) && stride > 0 && step >= 0 &&
                  !__builtin_mul_overflow(m - 1, static_cast<size_t>(stride), &lastSource) &&
                  lastSource < src.size() &&
                  (m < 8 || (!__builtin_mul_overflow(3 * (m / 4 - 1), static_cast<size_t>(step), &lastFactor) &&
                             lastFactor < twiddle.size()));
  if (!ok) fftypes::Fatal("spectrel: index out of range: split-radix recursion");
  recurse<T, Inverse>(dst.data(), m, src.data(), static_cast<size_t>(stride), static_cast<size_t>(step),
                      twiddle.data());
}

template <typename T, bool Inverse>
bool splitRadix(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                std::span<Complex<T>> scratch) {
  const size_t n = src.size();
  // Tested before the power-of-two check, which zero would fail, so an empty transform succeeds.
  if (n == 0) return true;
  if (!frame::holds<T>(n, dst, src, twiddle, scratch) || !std::has_single_bit(n)) return false;
  // In-place calls recurse into scratch, since writing dst would destroy inputs not yet read.
  const std::span<Complex<T>> work = fftypes::SameSpan(dst, src) ? scratch.first(n) : dst.first(n);
  // A longer table serves smaller sizes: 64 factors with n = 16 give step 4.
  const size_t step = twiddle.size() / n;
  recurse<T, Inverse>(work.data(), n, src.data(), 1, step, twiddle.data());
  if constexpr (Inverse) {
    // Scaling happens once here, not per level, and the same loop moves the result from work to
    // dst.
    const T scale = T(1) / static_cast<T>(n);  // 1 over n converted to T
    for (size_t i = 0; i < n; ++i) dst[i] = bfly::scale(scale, work[i]);
  } else {
    frame::copyBack(dst.data(), work.data(), n);
  }
  return true;
}

}  // namespace

bool ForwardSplitRadixComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return splitRadix<float, false>(dst, src, twiddle, scratch);
}
bool InverseSplitRadixComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return splitRadix<float, true>(dst, src, twiddle, scratch);
}
bool ForwardSplitRadixComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return splitRadix<double, false>(dst, src, twiddle, scratch);
}
bool InverseSplitRadixComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                 std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return splitRadix<double, true>(dst, src, twiddle, scratch);
}

void splitRadixForwardRecurseComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                       int64_t stride, int64_t step, std::span<const fftypes::Complex64> twiddle) {
  checkedRecurse<float, false>(dst, src, stride, step, twiddle);
}
// The result is not divided by the length, unlike that of InverseSplitRadixComplex64; a caller
// wanting a true inverse must scale it.
void splitRadixInverseRecurseComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                       int64_t stride, int64_t step, std::span<const fftypes::Complex64> twiddle) {
  checkedRecurse<float, true>(dst, src, stride, step, twiddle);
}
void splitRadixForwardRecurseComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                        int64_t stride, int64_t step, std::span<const fftypes::Complex128> twiddle) {
  checkedRecurse<double, false>(dst, src, stride, step, twiddle);
}
void splitRadixInverseRecurseComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                        int64_t stride, int64_t step, std::span<const fftypes::Complex128> twiddle) {
  checkedRecurse<double, true>(dst, src, stride, step, twiddle);
}

}  // namespace fft::kernels
