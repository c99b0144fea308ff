/*
 * Binds the shared size-384 step templates to complex128 on the AVX2 layer F64, step for step like
 * the complex64 set. Twiddle products and radix-3 butterflies on their own work in place on data;
 * the combined steps and the interleaving pair read src and write dst. The algorithms live in the
 * templates, so a change there affects both precisions. No step returns a status.
 */
#include "fft/internal/asm/amd64/avx2_size384.h"
#include "fft/internal/asm/amd64/size384_steps.h"

namespace fft::amd64::avx2 {

[[gnu::target("avx2,fma")]] void ApplyTwiddle384Complex128(std::span<Complex128> data,
                                                           std::span<const Complex128> twiddle) {
  applyTwiddle384<F64>(data, twiddle, false);
}

[[gnu::target("avx2,fma")]] void ApplyConjTwiddle384Complex128(std::span<Complex128> data,
                                                               std::span<const Complex128> twiddle) {
  // The bool is all that separates this from the plain product: true asks for conjugated twiddles.
  applyTwiddle384<F64>(data, twiddle, true);
}

[[gnu::target("avx2,fma")]] void Radix3Butterflies384ForwardComplex128(std::span<Complex128> data) {
  radix3Butterflies384<F64>(data, false);
}

[[gnu::target("avx2,fma")]] void Radix3Butterflies384InverseComplex128(std::span<Complex128> data) {
  radix3Butterflies384<F64>(data, true);
}

[[gnu::target("avx2,fma")]] void Radix3Twiddle384ForwardComplex128(std::span<Complex128> dst,
                                                                   std::span<const Complex128> src,
                                                                   std::span<const Complex128> twiddle) {
  radix3Twiddle384<F64>(dst, src, twiddle);
}

[[gnu::target("avx2,fma")]] void ConjTwiddleRadix3Inverse384Complex128(std::span<Complex128> dst,
                                                                       std::span<const Complex128> src,
                                                                       std::span<const Complex128> twiddle,
                                                                       double scale) {
  // Conjugated twiddles, inverse radix-3 and scale go through one call, so the caller must not
  // normalize the result again.
  conjTwiddleRadix3Scale384<F64>(dst, src, twiddle, scale);
}

[[gnu::target("avx2,fma")]] void Interleave384Complex128(std::span<Complex128> dst, std::span<const Complex128> src) {
  interleave384<F64>(dst, src);
}

[[gnu::target("avx2,fma")]] void Deinterleave384Complex128(std::span<Complex128> dst, std::span<const Complex128> src) {
  deinterleave384<F64>(dst, src);
}

}  // namespace fft::amd64::avx2
