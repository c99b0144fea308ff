// The AVX2 rows of both registries, filed in table order (the order decides
// between rows of one size that tie in rank and priority). Every row is level
// avx2 (AVX2 with FMA), algorithm dit, ranked as its level; rows without
// twiddle hooks take the plain table.
#include <cstdint>

#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/kernels/dit384.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix4_avx2.h"
#include "fft/internal/kernels/radix8_avx2.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/registration_rows.h"

namespace fft::kernels {

namespace {

using fftypes::KernelType;

// Used by three rows: the radix-8 codelets of size 8 in both tables and the radix-32 codelet of
// size 32 in rows64. The remaining rows carry dit.
constexpr KernelType core = fftypes::KernelTypeCore;
constexpr KernelType dit = fftypes::KernelTypeDIT;

// The prepared-twiddle hooks of the radix-4 and ladder rows.
constexpr auto r4size64 = twiddleSizeRadix4AVX2;
// Shared by the radix-4 rows and the fused radix-4 rows of rows64. Sizes 128 and 2048 list both
// kinds with this same pair of hooks, so a change to the prepared layout has to suit both
// codelets.
constexpr auto r4prep64 = prepareTwiddleRadix4AVX2;
// Radix-4 has a size hook for each precision, unlike the ladder. A row must take its size and its
// preparation from the same pair, because the first sets the length of the buffer that the second
// fills.
constexpr auto r4size128 = twiddleSizeRadix4AVX2Complex128;
constexpr auto r4prep128 = prepareTwiddleRadix4AVX2Complex128;
// One function serves both tables because it counts entries and not bytes: n + 8, so 2056 for size
// 2048 in either precision. A ladder row cannot do without its hooks, since the vector ladders
// decline a table shorter than n + 8 and multiply by the factors as the ladder's preparation
// stores them.
constexpr auto r8size = twiddleSizeRadix8;
// Does nothing when the buffer is shorter than n + 8, so it relies on r8size having set the
// length. The element type ties it to the rows of rows64; r8prep128 is its counterpart for
// rows128.
constexpr auto r8prep64 = prepareTwiddleRadix8Complex64;
constexpr auto r8prep128 = prepareTwiddleRadix8Complex128;

// A row gives size, name, kernel type, priority, the forward and inverse codelets, and for some
// the two twiddle hooks. The sizes are not in ascending order (384 stands before 256, 128 after
// 16384), and sorting them would change the filing order. No two rows of one size share a priority
// here, so a new row with an equal one would bring the order into play. The radix-4 and ladder
// codelets take many sizes, and the same pair recurs from row to row; the size column says where
// each is offered. The ladder is listed for 256, 512, 1024 and 2048.
constexpr RegistrationRow<float> rows64[] = {
    {4, "dit4_radix4_avx2", dit, 5, amd64::ForwardAVX2Size4Radix4Complex64, amd64::InverseAVX2Size4Radix4Complex64},
    {8, "dit8_radix2_avx2", dit, 12, amd64::ForwardAVX2Size8Radix2Complex64, amd64::InverseAVX2Size8Radix2Complex64},
    {8, "dit8_radix4_avx2", dit, 10, amd64::ForwardAVX2Size8Radix4Complex64, amd64::InverseAVX2Size8Radix4Complex64},
    {8, "dit8_radix8_avx2", core, 11, amd64::ForwardAVX2Size8Radix8Complex64, amd64::InverseAVX2Size8Radix8Complex64},
    {16, "dit16_radix2_avx2", dit, 55, amd64::ForwardAVX2Size16Radix2Complex64,
     amd64::InverseAVX2Size16Radix2Complex64},
    {16, "dit16_radix16_avx2", dit, 50, amd64::ForwardAVX2Size16Radix16Complex64,
     amd64::InverseAVX2Size16Radix16Complex64},
    {32, "dit32_radix32_avx2", core, 25, amd64::ForwardAVX2Size32Radix32Complex64,
     amd64::InverseAVX2Size32Radix32Complex64},
    {32, "dit32_radix2_avx2", dit, 30, amd64::ForwardAVX2Size32Radix2Complex64,
     amd64::InverseAVX2Size32Radix2Complex64},
    {64, "dit64_radix2_avx2", dit, 26, amd64::ForwardAVX2Size64Radix2Complex64,
     amd64::InverseAVX2Size64Radix2Complex64},
    {384, "dit384_mixed_avx2", dit, 25, forwardDIT384MixedComplex64, inverseDIT384MixedComplex64},
    {256, "dit256_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64, r4prep64},
    {256, "dit256_radix8ladder_avx2", dit, 95, forwardRadix8AVX2Complex64, inverseRadix8AVX2Complex64, r8size,
     r8prep64},
    {1024, "dit1024_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64, r4prep64},
    {1024, "dit1024_radix8ladder_avx2", dit, 95, forwardRadix8AVX2Complex64, inverseRadix8AVX2Complex64, r8size,
     r8prep64},
    {4096, "dit4096_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64, r4prep64},
    {16384, "dit16384_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64,
     r4prep64},
    {128, "dit128_radix4fused_avx2", dit, 90, forwardRadix4AVX2FusedComplex64, inverseRadix4AVX2FusedComplex64,
     r4size64, r4prep64},
    {128, "dit128_radix4_avx2", dit, 80, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64, r4prep64},
    {512, "dit512_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64, r4prep64},
    {512, "dit512_radix8ladder_avx2", dit, 95, forwardRadix8AVX2Complex64, inverseRadix8AVX2Complex64, r8size,
     r8prep64},
    {2048, "dit2048_radix4fused_avx2", dit, 90, forwardRadix4AVX2FusedComplex64, inverseRadix4AVX2FusedComplex64,
     r4size64, r4prep64},
    {2048, "dit2048_radix4_avx2", dit, 80, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64, r4prep64},
    {2048, "dit2048_radix8ladder_avx2", dit, 95, forwardRadix8AVX2Complex64, inverseRadix8AVX2Complex64, r8size,
     r8prep64},
    {8192, "dit8192_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64, r4prep64},
    {32768, "dit32768_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64,
     r4prep64},
    {65536, "dit65536_radix4_avx2", dit, 90, forwardRadix4AVX2Complex64, inverseRadix4AVX2Complex64, r4size64,
     r4prep64},
};

// The priorities are set per precision and must not be copied across: at size 8 the radix-2
// codelet has the highest number in rows64 (12) and the lowest here (25). From 16 up, each power
// of two has a radix-4 row with prepared twiddles, and the ladder is added at 512, 2048 and 32768.
// The fused radix-4 codelet appears at 128 only. Names may repeat those in rows64, as the two
// tables go to separate registries.
constexpr RegistrationRow<double> rows128[] = {
    {384, "dit384_mixed_avx2", dit, 25, forwardDIT384MixedComplex128, inverseDIT384MixedComplex128},
    // The generic 4-point codelet, filed at this level.
    {4, "dit4_radix4_avx2", dit, 5, forwardDIT4Radix4Complex128, inverseDIT4Radix4Complex128},
    {8, "dit8_radix8_avx2", core, 35, amd64::ForwardAVX2Size8Radix8Complex128, amd64::InverseAVX2Size8Radix8Complex128},
    {8, "dit8_radix2_avx2", dit, 25, amd64::ForwardAVX2Size8Radix2Complex128, amd64::InverseAVX2Size8Radix2Complex128},
    {8, "dit8_radix4_avx2", dit, 30, amd64::ForwardAVX2Size8Radix4Complex128, amd64::InverseAVX2Size8Radix4Complex128},
    {16, "dit16_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128, r4prep128},
    {32, "dit32_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128, r4prep128},
    {64, "dit64_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128, r4prep128},
    {128, "dit128_radix4fused_avx2", dit, 90, forwardRadix4AVX2FusedComplex128, inverseRadix4AVX2FusedComplex128,
     r4size128, r4prep128},
    {128, "dit128_radix4_avx2", dit, 80, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {256, "dit256_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {512, "dit512_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {512, "dit512_radix8ladder_avx2", dit, 95, forwardRadix8AVX2Complex128, inverseRadix8AVX2Complex128, r8size,
     r8prep128},
    {1024, "dit1024_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {2048, "dit2048_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {2048, "dit2048_radix8ladder_avx2", dit, 95, forwardRadix8AVX2Complex128, inverseRadix8AVX2Complex128, r8size,
     r8prep128},
    {4096, "dit4096_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {8192, "dit8192_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {16384, "dit16384_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {32768, "dit32768_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
    {32768, "dit32768_radix8ladder_avx2", dit, 95, forwardRadix8AVX2Complex128, inverseRadix8AVX2Complex128, r8size,
     r8prep128},
    {65536, "dit65536_radix4_avx2", dit, 90, forwardRadix4AVX2Complex128, inverseRadix4AVX2Complex128, r4size128,
     r4prep128},
};

}  // namespace

// The 64 counts the bits of a whole complex value, so this files the float rows. The level is
// passed once for the whole table, so a codelet that needs another instruction set does not belong
// in it.
void registerAVX2DITCodelets64() { fileRows<float>(fftypes::SIMDAVX2, rows64); }
// Files the double rows on their own, so the registry of either precision can be filled without
// the other.
void registerAVX2DITCodelets128() { fileRows<double>(fftypes::SIMDAVX2, rows128); }

}  // namespace fft::kernels
