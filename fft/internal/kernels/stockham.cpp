/*
 * Runs the radix-2 stages from block length n down to 2, each reading one buffer and writing
 * another, so that the reordering happens through where results are stored. A final copy is made
 * only if the last stage ended in scratch. The single and double entry points are thin wrappers
 * over one template.
 */
#include "fft/internal/kernels/stockham.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/codelet_frame.h"

namespace fft::kernels {

using fftypes::Complex;

namespace {

// d * w; single precision widens the operands and rounds each part once.
template <typename T>
[[gnu::always_inline]] inline Complex<T> twiddled(Complex<T> d, Complex<T> w) {
  if constexpr (std::is_same_v<T, float>) {
    // A product of two singles is exact in double, which leaves rounding to the sum and the
    // conversion back.
    const double dr = d.re, di = d.im, wr = w.re, wi = w.im;
    return {static_cast<float>(dr * wr - di * wi), static_cast<float>(dr * wi + di * wr)};
  } else {
    return {d.re * w.re - d.im * w.im, d.re * w.im + d.im * w.re};
  }
}

}  // namespace

template <typename T>
bool stockhamForward(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                     std::span<Complex<T>> scratch) {
  const size_t n = src.size();
  if (n == 0) return true;
  if (!frame::holds<T>(n, dst, src, twiddle, scratch)) return false;
  if (n == 1) {
    dst[0] = src[0];
    return true;
  }
  if (!std::has_single_bit(n)) return false;
  const size_t halfN = n / 2;
  const Complex<T>* tw = twiddle.data();
  const Complex<T>* in = src.data();
  Complex<T>* out = fftypes::SameSpan(dst, src) ? scratch.data() : dst.data();
  for (size_t m = n; m >= 2; m /= 2) {
    // Twiddle indices stay below n/2: for n = 8 the steps 1, 2, 4 read entries 0 to 3, then 0 and
    // 2, then 0.
    const size_t half = m / 2, step = n / m;
    for (size_t k = 0; k < n / m; ++k) {
      const Complex<T>* block = in + k * m;
      Complex<T>* lo = out + k * half;
      Complex<T>* hi = out + halfN + k * half;
      for (size_t j = 0; j < half; ++j) {
        const Complex<T> a = block[j], b = block[half + j];
        lo[j] = bfly::add(a, b);
        hi[j] = twiddled(bfly::sub(a, b), tw[step * j]);
      }
    }
    in = out;
    // A stage cannot write over its own input: at n = 4, m = 2, block 0 stores its difference in
    // out[2] before block 1 reads in[2].
    out = out == dst.data() ? scratch.data() : dst.data();
  }
  // In place with n = 8 the stages write scratch, dst, scratch, so the copy is needed.
  if (in != dst.data()) std::copy_n(in, n, dst.data());
  return true;
}

// The header only declares the template, so these instantiations are what other files link
// against.
template bool stockhamForward<float>(std::span<Complex64>, std::span<const Complex64>, std::span<const Complex64>,
                                     std::span<Complex64>);
template bool stockhamForward<double>(std::span<Complex128>, std::span<const Complex128>, std::span<const Complex128>,
                                      std::span<Complex128>);

bool forwardStockhamComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                              std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return stockhamForward<float>(dst, src, twiddle, scratch);
}
bool forwardStockhamComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                               std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch) {
  return stockhamForward<double>(dst, src, twiddle, scratch);
}

fftypes::CodeletFunc64 ForwardStockhamComplex64 = forwardStockhamComplex64;
fftypes::CodeletFunc128 ForwardStockhamComplex128 = forwardStockhamComplex128;

}  // namespace fft::kernels
