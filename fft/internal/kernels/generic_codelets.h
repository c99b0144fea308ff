// The generic (scalar) fixed-size codelets of the radix-4, radix-4-then-2,
// radix-8, radix-16 and direct families. Each is a codelet of the contract in
// fftypes.h over exactly N points (N in the name): false, with nothing
// written, when any span holds fewer than N elements; the plain forward
// twiddle table of size N; the inverse conjugates it and scales by 1/N.
// They are reached through the registry rows of registration_generic.cpp.
#pragma once

#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::kernels {

using Dst64 = std::span<fftypes::Complex64>;
using Src64 = std::span<const fftypes::Complex64>;
using Dst128 = std::span<fftypes::Complex128>;
using Src128 = std::span<const fftypes::Complex128>;

// Radix-4 codelets: a base-4 digit-reversed gather fused with a twiddle-free
// radix-4 stage, then twiddled radix-4 stages.
bool forwardDIT4Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT4Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT4Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT4Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT16Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT16Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT16Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT16Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT64Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT64Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT64Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT64Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT256Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT256Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT256Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT256Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT1024Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT1024Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT1024Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT1024Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT4096Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT4096Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT4096Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT4096Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT16384Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT16384Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT16384Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT16384Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT65536Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT65536Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT65536Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT65536Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);

// Radix-4-then-2 codelets: radix-4 stages over the even and the odd half, then
// one radix-2 stage that combines them (the 8-point one is two butterflies and
// the combine).
bool forwardDIT8Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT8Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT8Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT8Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT32Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT32Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT32Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT32Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT128Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT128Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT128Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT128Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT512Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT512Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT512Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT512Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT2048Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT2048Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT2048Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT2048Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT8192Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT8192Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT8192Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT8192Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT32768Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT32768Radix4Then2Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT32768Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT32768Radix4Then2Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);

// Radix-8 codelets: radix-8 butterflies whose rotations are full products with
// twiddle entries N/8, N/4 and 3N/8.
bool forwardDIT8Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT8Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT8Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT8Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT512Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT512Radix8Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT512Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT512Radix8Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);

// The direct 32-point transform (32 x 32 products, summed in order).
bool forwardDIT32Radix32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT32Radix32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT32Radix32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT32Radix32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);

// Codelets built from the 16-point blocks: one block behind a bit-reversed
// gather, and the four-step 16 x 32 and 32 x 32 decompositions through scratch.
bool forwardDIT16Radix16Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT16Radix16Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT16Radix16Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT16Radix16Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT512Mixed16x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT512Mixed16x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT512Mixed16x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT512Mixed16x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool forwardDIT1024Mixed32x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool inverseDIT1024Mixed32x32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch);
bool forwardDIT1024Mixed32x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);
bool inverseDIT1024Mixed32x32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch);

// The first pass of the forward 1024-point four-step codelet: 32 column
// transforms of 32 points from src into out, each result times
// tw[n1 k2]. No checks: out, src and tw hold at least 1024 elements.
void stage1ForwardDIT1024Radix32x32Complex64(Dst64 out, Src64 src, Src64 tw);
void stage1ForwardDIT1024Radix32x32Complex128(Dst128 out, Src128 src, Src128 tw);

}  // namespace fft::kernels
