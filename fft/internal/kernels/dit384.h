// The 384-point transform, 384 = 3 x 128: one radix-3 pass with twiddles and
// three 128-point radix-4 transforms. The twiddle argument is the plain
// 384-point forward table (entries 0..127 and the even ones up to 254 are
// read); the 128-point transforms take the prepared tables built at load.
//
// Forward: copy src into scratch (skipped when they start at the same
// element), radix-3 butterflies across the three rows of 128, rows 1 and 2
// times twiddle[j] and twiddle[2j], the three 128-point transforms, then the
// transpose dst[3 k1 + k2] = row k2, column k1. Inverse: the transpose back,
// the three 128-point inverses (each scaled by 1/128), the conjugate
// twiddles, the inverse radix-3 butterflies, and both parts times the
// element's nearest value to 1/3: not an exact 1/384.
//
// Processors with AVX2 and FMA run the vector steps and the AVX2 radix-4
// codelets; any other runs a portable path of the same steps in scalar
// arithmetic without fused products (results may differ in the last bit).
// Declines (false, nothing written) when any span holds fewer than 384
// elements. Any thread; the work arrays live on the stack.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

inline constexpr int64_t dit384SubSize = 128;

bool forwardDIT384MixedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                 std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool inverseDIT384MixedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                 std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
bool forwardDIT384MixedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                  std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);
bool inverseDIT384MixedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                  std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

// The prepared 128-point radix-4 table of the direction: 132 entries.
std::vector<fftypes::Complex64> newDIT384Sub128TwiddleC64(bool inverse);
std::vector<fftypes::Complex128> newDIT384Sub128TwiddleC128(bool inverse);

}  // namespace fft::kernels
