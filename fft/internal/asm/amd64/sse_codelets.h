// The SSE2 and SSE3 fixed-size codelets. Each is a codelet of the vector
// contract (contract.h): src exactly N elements, dst, twiddle and scratch at
// least N; the plain forward table of N entries in both directions; the
// inverse scaled by 1/N. The processor must offer the level in the name (the
// registry hands them out only then): SSE3 for the complex64 members other
// than the 4-point pair, SSE2 for the rest.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64 {

using Codelet64 = bool(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                       std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch);
using Codelet128 = bool(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                        std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch);

// The 32768-point members take their input order as a fifth span: work[i] =
// src[bitrev[i]] (at least 32768 entries). They decline, writing nothing, when
// an entry of it is not an index below 32768.
using PermutedCodelet64 = bool(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                               std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch,
                               std::span<const int64_t> bitrev);
using PermutedCodelet128 = bool(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                std::span<const fftypes::Complex128> twiddle, std::span<fftypes::Complex128> scratch,
                                std::span<const int64_t> bitrev);

// complex64
Codelet64 ForwardSSE2Size4Radix4Complex64, InverseSSE2Size4Radix4Complex64;
Codelet64 ForwardSSE3Size8Radix2Complex64, InverseSSE3Size8Radix2Complex64;
Codelet64 ForwardSSE3Size8Radix8Complex64, InverseSSE3Size8Radix8Complex64;
Codelet64 ForwardSSE3Size16Radix16Complex64, InverseSSE3Size16Radix16Complex64;
Codelet64 ForwardSSE3Size16Radix2Complex64, InverseSSE3Size16Radix2Complex64;
Codelet64 ForwardSSE3Size16Radix4Complex64, InverseSSE3Size16Radix4Complex64;
Codelet64 ForwardSSE3Size32Radix2Complex64, InverseSSE3Size32Radix2Complex64;
Codelet64 ForwardSSE3Size32Radix4Then2Complex64, InverseSSE3Size32Radix4Then2Complex64;
Codelet64 ForwardSSE3Size64Radix4Complex64, InverseSSE3Size64Radix4Complex64;
Codelet64 ForwardSSE3Size64Radix2Complex64, InverseSSE3Size64Radix2Complex64;
Codelet64 ForwardSSE3Size128Radix4Then2Complex64, InverseSSE3Size128Radix4Then2Complex64;
Codelet64 ForwardSSE3Size128Radix2Complex64, InverseSSE3Size128Radix2Complex64;
Codelet64 ForwardSSE3Size256Radix4Complex64, InverseSSE3Size256Radix4Complex64;
Codelet64 ForwardSSE3Size256Radix2Complex64, InverseSSE3Size256Radix2Complex64;
Codelet64 ForwardSSE3Size512Radix2Complex64, InverseSSE3Size512Radix2Complex64;
Codelet64 ForwardSSE3Size512Radix4Then2Complex64, InverseSSE3Size512Radix4Then2Complex64;
Codelet64 ForwardSSE3Size1024Radix4Complex64, InverseSSE3Size1024Radix4Complex64;
Codelet64 ForwardSSE3Size2048Radix4Then2Complex64, InverseSSE3Size2048Radix4Then2Complex64;
Codelet64 ForwardSSE3Size4096Radix4Complex64, InverseSSE3Size4096Radix4Complex64;
Codelet64 ForwardSSE3Size8192Radix4Then2Complex64, InverseSSE3Size8192Radix4Then2Complex64;
Codelet64 ForwardSSE3Size16384Radix4Complex64, InverseSSE3Size16384Radix4Complex64;
PermutedCodelet64 ForwardSSE3Size32768Radix4Then2Complex64, InverseSSE3Size32768Radix4Then2Complex64;

// complex128
Codelet128 ForwardSSE2Size4Radix4Complex128, InverseSSE2Size4Radix4Complex128;
Codelet128 ForwardSSE2Size8Radix2Complex128, InverseSSE2Size8Radix2Complex128;
Codelet128 ForwardSSE2Size8Radix8Complex128, InverseSSE2Size8Radix8Complex128;
Codelet128 ForwardSSE2Size8Radix4Complex128, InverseSSE2Size8Radix4Complex128;
Codelet128 ForwardSSE2Size16Radix2Complex128, InverseSSE2Size16Radix2Complex128;
Codelet128 ForwardSSE2Size16Radix4Complex128, InverseSSE2Size16Radix4Complex128;
Codelet128 ForwardSSE2Size32Radix2Complex128, InverseSSE2Size32Radix2Complex128;
Codelet128 ForwardSSE2Size32Radix4Then2Complex128, InverseSSE2Size32Radix4Then2Complex128;
Codelet128 ForwardSSE2Size64Radix2Complex128, InverseSSE2Size64Radix2Complex128;
Codelet128 ForwardSSE2Size64Radix4Complex128, InverseSSE2Size64Radix4Complex128;
Codelet128 ForwardSSE2Size128Radix2Complex128, InverseSSE2Size128Radix2Complex128;
Codelet128 ForwardSSE2Size128Radix4Then2Complex128, InverseSSE2Size128Radix4Then2Complex128;
Codelet128 ForwardSSE2Size256Radix2Complex128, InverseSSE2Size256Radix2Complex128;
Codelet128 ForwardSSE2Size256Radix4Complex128, InverseSSE2Size256Radix4Complex128;
Codelet128 ForwardSSE2Size512Radix2Complex128, InverseSSE2Size512Radix2Complex128;
Codelet128 ForwardSSE2Size512Radix4Then2Complex128, InverseSSE2Size512Radix4Then2Complex128;
Codelet128 ForwardSSE2Size1024Radix4Complex128, InverseSSE2Size1024Radix4Complex128;
Codelet128 ForwardSSE2Size2048Radix4Then2Complex128, InverseSSE2Size2048Radix4Then2Complex128;
Codelet128 ForwardSSE2Size4096Radix4Complex128, InverseSSE2Size4096Radix4Complex128;
Codelet128 ForwardSSE2Size8192Radix4Then2Complex128, InverseSSE2Size8192Radix4Then2Complex128;
Codelet128 ForwardSSE2Size16384Radix4Complex128, InverseSSE2Size16384Radix4Complex128;
PermutedCodelet128 ForwardSSE2Size32768Radix4Then2Complex128, InverseSSE2Size32768Radix4Then2Complex128;

}  // namespace fft::amd64
