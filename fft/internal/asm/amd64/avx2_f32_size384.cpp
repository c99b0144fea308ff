/*
 * Binds the shared size-384 step templates to complex64 on the AVX2 layer F32. Every function is a
 * single step on the caller's spans, and running the steps in a fitting order is left to the
 * caller. Plain twiddle products and radix-3 butterflies use one template for both directions,
 * told apart by a bool, while the combined twiddle and radix-3 steps have a template per
 * direction. No step returns a status.
 */
#include "fft/internal/asm/amd64/avx2_size384.h"
#include "fft/internal/asm/amd64/size384_steps.h"

namespace fft::amd64::avx2 {

[[gnu::target("avx2,fma")]] void ApplyTwiddle384Complex64(std::span<Complex64> data,
                                                          std::span<const Complex64> twiddle) {
  applyTwiddle384<F32>(data, twiddle, false);
}

[[gnu::target("avx2,fma")]] void ApplyConjTwiddle384Complex64(std::span<Complex64> data,
                                                              std::span<const Complex64> twiddle) {
  // Same template as the plain product; true asks for conjugated twiddles.
  applyTwiddle384<F32>(data, twiddle, true);
}

[[gnu::target("avx2,fma")]] void Radix3Butterflies384ForwardComplex64(std::span<Complex64> data) {
  radix3Butterflies384<F32>(data, false);
}

[[gnu::target("avx2,fma")]] void Radix3Butterflies384InverseComplex64(std::span<Complex64> data) {
  radix3Butterflies384<F32>(data, true);
}

[[gnu::target("avx2,fma")]] void Radix3Twiddle384ForwardComplex64(std::span<Complex64> dst,
                                                                  std::span<const Complex64> src,
                                                                  std::span<const Complex64> twiddle) {
  radix3Twiddle384<F32>(dst, src, twiddle);
}

[[gnu::target("avx2,fma")]] void ConjTwiddleRadix3Inverse384Complex64(std::span<Complex64> dst,
                                                                      std::span<const Complex64> src,
                                                                      std::span<const Complex64> twiddle, float scale) {
  // The one step here that takes a scale, so an inverse can be normalized without a separate pass.
  conjTwiddleRadix3Scale384<F32>(dst, src, twiddle, scale);
}

[[gnu::target("avx2,fma")]] void Interleave384Complex64(std::span<Complex64> dst, std::span<const Complex64> src) {
  interleave384<F32>(dst, src);
}

[[gnu::target("avx2,fma")]] void Deinterleave384Complex64(std::span<Complex64> dst, std::span<const Complex64> src) {
  deinterleave384<F32>(dst, src);
}

}  // namespace fft::amd64::avx2
