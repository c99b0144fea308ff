// The AVX-512 rows of both registries, filed in table order on every
// processor; the lookup hands them out only where the processor has AVX-512.
// Every row is level avx512, algorithm dit. The four single-precision radix-2
// rows rank among the AVX2 rows of their size; the double-precision 4-point
// row is filed with a negative priority, so no lookup returns it.
#include <cstdint>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/kernels/avx512_radix2.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix8_avx512.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/registration_rows.h"

namespace fft::kernels {

namespace {

using fftypes::KernelType;
using fftypes::SIMDLevel;

// Stored as the entry's KernelType only. The algorithm is set by fileRows and is KernelDIT for
// core rows as well.
constexpr KernelType core = fftypes::KernelTypeCore;
constexpr KernelType dit = fftypes::KernelTypeDIT;
// Goes into RankLevel, not SIMDLevel. The rows that use it still need AVX-512 to be handed out,
// but they are ordered as if they were AVX2 rows.
constexpr SIMDLevel rankedAsAVX2 = fftypes::SIMDAVX2;

using namespace amd64;

// Builds a single-precision ladder row. One pair of drivers serves every ladder size, so only size
// and signature vary. The last two members go together: one gives the size of the prepared
// twiddles and the other fills them. The generic ladder rows name the same two functions, so a
// change to the prepared layout reaches both levels.
constexpr auto ladder64 = [](int64_t size, const char* signature) {
  return RegistrationRow<float>{size,
                                signature,
                                dit,
                                50,
                                forwardRadix8AVX512Complex64,
                                inverseRadix8AVX512Complex64,
                                twiddleSizeRadix8,
                                prepareTwiddleRadix8Complex64};
};
// The double-precision counterpart, with the same priority of 50. It shares twiddleSizeRadix8 with
// the single-precision rows, while the function that prepares the twiddles is its own.
constexpr auto ladder128 = [](int64_t size, const char* signature) {
  return RegistrationRow<double>{size,
                                 signature,
                                 dit,
                                 50,
                                 forwardRadix8AVX512Complex128,
                                 inverseRadix8AVX512Complex128,
                                 twiddleSizeRadix8,
                                 prepareTwiddleRadix8Complex128};
};
// Uses designated initializers because it sets rankLevel and leaves the two twiddle members before
// it at their null defaults. Designators have to follow the declaration order of RegistrationRow.
constexpr auto radix2 = [](int64_t size, const char* signature) {
  return RegistrationRow<float>{.size = size,
                                .signature = signature,
                                .kind = dit,
                                .priority = 10,
                                .forward = forwardAVX512Radix2Complex64,
                                .inverse = inverseAVX512Radix2Complex64,
                                .rankLevel = rankedAsAVX2};
};

// Priorities decide within one size and rank. At 256 points the ladder row with 50 goes before
// radix8_then2 with 30, and at 64 points radix-2 with 30 goes before radix-4 with 25. At 1024
// points the ladder row ranks as AVX-512, while the radix-2 row ranks as AVX2 with priority 10, so
// the two do not compete on priority. The radix2 and ladder lambdas have to stay usable in
// constant expressions, since this array is constexpr.
constexpr RegistrationRow<float> rows64[] = {
    radix2(1024, "dit1024_radix2_avx512"),
    radix2(4096, "dit4096_radix2_avx512"),
    radix2(8192, "dit8192_radix2_avx512"),
    radix2(16384, "dit16384_radix2_avx512"),
    {8, "dit8_radix8_avx512", core, 9, ForwardAVX512Size8Radix8Complex64, InverseAVX512Size8Radix8Complex64},
    {16, "dit16_radix16_avx512", dit, 50, ForwardAVX512Size16Radix16Complex64, InverseAVX512Size16Radix16Complex64},
    {32, "dit32_radix4_then2_avx512", dit, 22, ForwardAVX512Size32Radix4Then2Complex64,
     InverseAVX512Size32Radix4Then2Complex64},
    {64, "dit64_radix2_avx512", dit, 30, ForwardAVX512Size64Radix2Complex64, InverseAVX512Size64Radix2Complex64},
    {64, "dit64_radix4_avx512", dit, 25, ForwardAVX512Size64Radix4Complex64, InverseAVX512Size64Radix4Complex64},
    {128, "dit128_radix8_then2_avx512", dit, 30, ForwardAVX512Size128Radix8Then2Complex64,
     InverseAVX512Size128Radix8Then2Complex64},
    {256, "dit256_radix8_then2_avx512", dit, 30, ForwardAVX512Size256Radix8Then2Complex64,
     InverseAVX512Size256Radix8Then2Complex64},
    ladder64(256, "dit256_radix8ladder_avx512"),
    ladder64(512, "dit512_radix8ladder_avx512"),
    ladder64(1024, "dit1024_radix8ladder_avx512"),
    ladder64(2048, "dit2048_radix8ladder_avx512"),
    ladder64(4096, "dit4096_radix8ladder_avx512"),
    ladder64(8192, "dit8192_radix8ladder_avx512"),
    ladder64(16384, "dit16384_radix8ladder_avx512"),
    ladder64(32768, "dit32768_radix8ladder_avx512"),
};

// Each size has a single row here, so table order settles nothing, and no row sets a rank of its
// own.
constexpr RegistrationRow<double> rows128[] = {
    {4, "dit4_radix4_avx512", core, -1, ForwardAVX512Size4Radix4Complex128, InverseAVX512Size4Radix4Complex128},
    {8, "dit8_radix8_avx512", core, 10, ForwardAVX512Size8Radix8Complex128, InverseAVX512Size8Radix8Complex128},
    {16, "dit16_radix4_avx512", dit, 30, ForwardAVX512Size16Radix4Complex128, InverseAVX512Size16Radix4Complex128},
    {32, "dit32_radix4_then2_avx512", dit, 22, ForwardAVX512Size32Radix4Then2Complex128,
     InverseAVX512Size32Radix4Then2Complex128},
    {64, "dit64_radix4_avx512", dit, 25, ForwardAVX512Size64Radix4Complex128, InverseAVX512Size64Radix4Complex128},
    {128, "dit128_radix4_then2_avx512", dit, 25, ForwardAVX512Size128Radix4Then2Complex128,
     InverseAVX512Size128Radix4Then2Complex128},
    ladder128(256, "dit256_radix8ladder_avx512"),
    ladder128(512, "dit512_radix8ladder_avx512"),
    ladder128(1024, "dit1024_radix8ladder_avx512"),
    ladder128(2048, "dit2048_radix8ladder_avx512"),
    ladder128(4096, "dit4096_radix8ladder_avx512"),
    ladder128(8192, "dit8192_radix8ladder_avx512"),
    ladder128(16384, "dit16384_radix8ladder_avx512"),
    ladder128(32768, "dit32768_radix8ladder_avx512"),
};

}  // namespace

// The explicit float argument is needed: T cannot be deduced through std::span from a plain array,
// but once it is given the array converts. The level passed here becomes the SIMDLevel of every
// row, including those ranked as AVX2.
void registerAVX512DITCodelets64() { fileRows<float>(fftypes::SIMDAVX512, rows64); }
// Fills the double-precision registry, which is separate, so signatures such as dit8_radix8_avx512
// can appear in both tables.
void registerAVX512DITCodelets128() { fileRows<double>(fftypes::SIMDAVX512, rows128); }

}  // namespace fft::kernels
