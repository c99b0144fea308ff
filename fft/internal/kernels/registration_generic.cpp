// The generic rows of both registries: level generic, algorithm dit, ranked
// as their level, filed in table order.
#include <cstdint>

#include "fft/internal/kernels/dit384.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/radix2.h"
#include "fft/internal/kernels/radix8_ladder.h"
#include "fft/internal/kernels/registration_rows.h"
#include "fft/internal/kernels/split_radix.h"

namespace fft::kernels {

namespace {

// Marks the 4-point radix-4, 8-point radix-8 and 32-point radix-32 rows in both tables below. The
// value ends up in the entry's KernelType and has no influence on the algorithm, which fileRows
// sets to KernelDIT for core rows too. It also does not order rows: at 32 points the core row has
// priority 5 and stands behind radix4_then2, which is of kind dit.
constexpr fftypes::KernelType core = fftypes::KernelTypeCore;
// The kernel type, not to be confused with fftypes::KernelDIT, the algorithm that fileRows writes
// into each entry. All rows other than the three core ones per table carry it, including the
// 384-point mixed rows, the ladder rows and the split-radix rows, so it cannot be used to tell
// those families apart. The signature does that.
constexpr fftypes::KernelType dit = fftypes::KernelTypeDIT;

// Within a size the higher priority goes first. At 512 points the order is ladder 50, radix4_then2
// 45, radix-8 30, radix-2 10, then radix16x32 and split-radix, which tie at 1. The tie goes to
// radix16x32 because it is filed earlier; the same holds for radix32x32 at 1024 points. Moving the
// split-radix block up would reverse both. Ladder rows have to give both twiddle members, since
// their codelets work on prepared twiddles; all other rows leave them null and get the plain
// table. There is no ladder row at 32768 points, so radix4_then2 leads there with 20.
constexpr RegistrationRow<float> rows64[] = {
    {4, "dit4_radix4_generic", core, 0, forwardDIT4Radix4Complex64, inverseDIT4Radix4Complex64},
    {8, "dit8_radix2_generic", dit, 20, forwardDIT8Radix2Complex64, inverseDIT8Radix2Complex64},
    {8, "dit8_radix8_generic", core, 30, forwardDIT8Radix8Complex64, inverseDIT8Radix8Complex64},
    {8, "dit8_mixedradix_generic", dit, 25, forwardDIT8Radix4Complex64, inverseDIT8Radix4Complex64},
    {16, "dit16_radix2_generic", dit, 10, forwardDIT16Radix2Complex64, inverseDIT16Radix2Complex64},
    {16, "dit16_radix4_generic", dit, 20, forwardDIT16Radix4Complex64, inverseDIT16Radix4Complex64},
    {16, "dit16_radix16_generic", dit, 30, forwardDIT16Radix16Complex64, inverseDIT16Radix16Complex64},
    {32, "dit32_radix2_generic", dit, 0, forwardDIT32Radix2Complex64, inverseDIT32Radix2Complex64},
    {32, "dit32_radix4_then2_generic", dit, 10, forwardDIT32Radix4Then2Complex64, inverseDIT32Radix4Then2Complex64},
    {32, "dit32_radix32_generic", core, 5, forwardDIT32Radix32Complex64, inverseDIT32Radix32Complex64},
    {64, "dit64_radix2_generic", dit, 0, forwardDIT64Radix2Complex64, inverseDIT64Radix2Complex64},
    {64, "dit64_radix4_generic", dit, 20, forwardDIT64Radix4Complex64, inverseDIT64Radix4Complex64},
    {128, "dit128_radix2_generic", dit, 0, forwardDIT128Radix2Complex64, inverseDIT128Radix2Complex64},
    {128, "dit128_radix4_then2_generic", dit, 15, forwardDIT128Radix4Then2Complex64, inverseDIT128Radix4Then2Complex64},
    {256, "dit256_radix2_generic", dit, 10, forwardDIT256Complex64, inverseDIT256Complex64},
    {256, "dit256_radix4_generic", dit, 20, forwardDIT256Radix4Complex64, inverseDIT256Radix4Complex64},
    {256, "dit256_radix8ladder_generic", dit, 50, forwardRadix8Complex64, inverseRadix8Complex64,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex64},
    // The vector path runs only where the processor has AVX2 and FMA; elsewhere
    // the codelets take their portable path.
    {384, "dit384_mixed_generic", dit, 20, forwardDIT384MixedComplex64, inverseDIT384MixedComplex64},
    {512, "dit512_radix2_generic", dit, 10, forwardDIT512Complex64, inverseDIT512Complex64},
    {512, "dit512_radix8_generic", dit, 30, forwardDIT512Radix8Complex64, inverseDIT512Radix8Complex64},
    {512, "dit512_radix4_then2_generic", dit, 45, forwardDIT512Radix4Then2Complex64, inverseDIT512Radix4Then2Complex64},
    {512, "dit512_radix16x32_generic", dit, 1, forwardDIT512Mixed16x32Complex64, inverseDIT512Mixed16x32Complex64},
    {512, "dit512_radix8ladder_generic", dit, 50, forwardRadix8Complex64, inverseRadix8Complex64,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex64},
    {1024, "dit1024_radix4_generic", dit, 30, forwardDIT1024Radix4Complex64, inverseDIT1024Radix4Complex64},
    {1024, "dit1024_radix32x32_generic", dit, 1, forwardDIT1024Mixed32x32Complex64, inverseDIT1024Mixed32x32Complex64},
    {1024, "dit1024_radix8ladder_generic", dit, 50, forwardRadix8Complex64, inverseRadix8Complex64,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex64},
    {2048, "dit2048_radix4_then2_generic", dit, 20, forwardDIT2048Radix4Then2Complex64,
     inverseDIT2048Radix4Then2Complex64},
    {2048, "dit2048_radix8ladder_generic", dit, 50, forwardRadix8Complex64, inverseRadix8Complex64,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex64},
    {4096, "dit4096_radix4_generic", dit, 30, forwardDIT4096Radix4Complex64, inverseDIT4096Radix4Complex64},
    {4096, "dit4096_radix8ladder_generic", dit, 50, forwardRadix8Complex64, inverseRadix8Complex64,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex64},
    {8192, "dit8192_radix4_then2_generic", dit, 35, forwardDIT8192Radix4Then2Complex64,
     inverseDIT8192Radix4Then2Complex64},
    {8192, "dit8192_radix8ladder_generic", dit, 50, forwardRadix8Complex64, inverseRadix8Complex64,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex64},
    {16384, "dit16384_radix4_generic", dit, 30, forwardDIT16384Radix4Complex64, inverseDIT16384Radix4Complex64},
    {16384, "dit16384_radix8ladder_generic", dit, 50, forwardRadix8Complex64, inverseRadix8Complex64,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex64},
    {32768, "dit32768_radix4_then2_generic", dit, 20, forwardDIT32768Radix4Then2Complex64,
     inverseDIT32768Radix4Then2Complex64},
    {65536, "dit65536_radix4_generic", dit, 20, forwardDIT65536Radix4Complex64, inverseDIT65536Radix4Complex64},
    {256, "dit256_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
    {512, "dit512_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
    {1024, "dit1024_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
    {2048, "dit2048_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
    {4096, "dit4096_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
    {8192, "dit8192_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
    {16384, "dit16384_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
    {32768, "dit32768_splitradix_generic", dit, 1, ForwardSplitRadixComplex64, InverseSplitRadixComplex64},
};

// Not a plain copy of the single-precision table. The 32-point radix4_then2 row has priority 15
// instead of 10, and the 512-point radix-8 row 35 instead of 30; neither changes which row comes
// first at its size. The absent 1024-point ladder does: radix-4 with 30 leads there, where single
// precision has the ladder with 50. The ladder rows pair the Complex128 prepare function with the
// same twiddleSizeRadix8 as single precision. When a priority is changed, check both tables,
// because nothing ties them together.
constexpr RegistrationRow<double> rows128[] = {
    {4, "dit4_radix4_generic", core, 0, forwardDIT4Radix4Complex128, inverseDIT4Radix4Complex128},
    {8, "dit8_radix2_generic", dit, 20, forwardDIT8Radix2Complex128, inverseDIT8Radix2Complex128},
    {8, "dit8_radix8_generic", core, 30, forwardDIT8Radix8Complex128, inverseDIT8Radix8Complex128},
    {8, "dit8_mixedradix_generic", dit, 25, forwardDIT8Radix4Complex128, inverseDIT8Radix4Complex128},
    {16, "dit16_radix2_generic", dit, 10, forwardDIT16Radix2Complex128, inverseDIT16Radix2Complex128},
    {16, "dit16_radix4_generic", dit, 20, forwardDIT16Radix4Complex128, inverseDIT16Radix4Complex128},
    {16, "dit16_radix16_generic", dit, 30, forwardDIT16Radix16Complex128, inverseDIT16Radix16Complex128},
    {32, "dit32_radix2_generic", dit, 0, forwardDIT32Radix2Complex128, inverseDIT32Radix2Complex128},
    {32, "dit32_radix4_then2_generic", dit, 15, forwardDIT32Radix4Then2Complex128, inverseDIT32Radix4Then2Complex128},
    {32, "dit32_radix32_generic", core, 5, forwardDIT32Radix32Complex128, inverseDIT32Radix32Complex128},
    {64, "dit64_radix2_generic", dit, 0, forwardDIT64Radix2Complex128, inverseDIT64Radix2Complex128},
    {64, "dit64_radix4_generic", dit, 20, forwardDIT64Radix4Complex128, inverseDIT64Radix4Complex128},
    {128, "dit128_radix2_generic", dit, 0, forwardDIT128Radix2Complex128, inverseDIT128Radix2Complex128},
    {128, "dit128_radix4_then2_generic", dit, 15, forwardDIT128Radix4Then2Complex128,
     inverseDIT128Radix4Then2Complex128},
    {256, "dit256_radix2_generic", dit, 10, forwardDIT256Complex128, inverseDIT256Complex128},
    {256, "dit256_radix4_generic", dit, 20, forwardDIT256Radix4Complex128, inverseDIT256Radix4Complex128},
    {256, "dit256_radix8ladder_generic", dit, 50, forwardRadix8Complex128, inverseRadix8Complex128,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex128},
    // The vector path runs only where the processor has AVX2 and FMA; elsewhere
    // the codelets take their portable path.
    {384, "dit384_mixed_generic", dit, 20, forwardDIT384MixedComplex128, inverseDIT384MixedComplex128},
    {512, "dit512_radix2_generic", dit, 10, forwardDIT512Complex128, inverseDIT512Complex128},
    {512, "dit512_radix8_generic", dit, 35, forwardDIT512Radix8Complex128, inverseDIT512Radix8Complex128},
    {512, "dit512_radix4_then2_generic", dit, 45, forwardDIT512Radix4Then2Complex128,
     inverseDIT512Radix4Then2Complex128},
    {512, "dit512_radix16x32_generic", dit, 1, forwardDIT512Mixed16x32Complex128, inverseDIT512Mixed16x32Complex128},
    {512, "dit512_radix8ladder_generic", dit, 50, forwardRadix8Complex128, inverseRadix8Complex128,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex128},
    {1024, "dit1024_radix4_generic", dit, 30, forwardDIT1024Radix4Complex128, inverseDIT1024Radix4Complex128},
    {1024, "dit1024_radix32x32_generic", dit, 1, forwardDIT1024Mixed32x32Complex128,
     inverseDIT1024Mixed32x32Complex128},
    // No 1024-point ladder row.
    {2048, "dit2048_radix4_then2_generic", dit, 20, forwardDIT2048Radix4Then2Complex128,
     inverseDIT2048Radix4Then2Complex128},
    {2048, "dit2048_radix8ladder_generic", dit, 50, forwardRadix8Complex128, inverseRadix8Complex128,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex128},
    {4096, "dit4096_radix4_generic", dit, 30, forwardDIT4096Radix4Complex128, inverseDIT4096Radix4Complex128},
    {4096, "dit4096_radix8ladder_generic", dit, 50, forwardRadix8Complex128, inverseRadix8Complex128,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex128},
    {8192, "dit8192_radix4_then2_generic", dit, 35, forwardDIT8192Radix4Then2Complex128,
     inverseDIT8192Radix4Then2Complex128},
    {8192, "dit8192_radix8ladder_generic", dit, 50, forwardRadix8Complex128, inverseRadix8Complex128,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex128},
    {16384, "dit16384_radix4_generic", dit, 30, forwardDIT16384Radix4Complex128, inverseDIT16384Radix4Complex128},
    {16384, "dit16384_radix8ladder_generic", dit, 50, forwardRadix8Complex128, inverseRadix8Complex128,
     twiddleSizeRadix8, prepareTwiddleRadix8Complex128},
    {32768, "dit32768_radix4_then2_generic", dit, 20, forwardDIT32768Radix4Then2Complex128,
     inverseDIT32768Radix4Then2Complex128},
    {65536, "dit65536_radix4_generic", dit, 20, forwardDIT65536Radix4Complex128, inverseDIT65536Radix4Complex128},
    {256, "dit256_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
    {512, "dit512_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
    {1024, "dit1024_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
    {2048, "dit2048_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
    {4096, "dit4096_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
    {8192, "dit8192_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
    {16384, "dit16384_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
    {32768, "dit32768_splitradix_generic", dit, 1, ForwardSplitRadixComplex128, InverseSplitRadixComplex128},
};

}  // namespace

// SIMDNone serves here as the level itself, and the default rankLevel has the same value, meaning
// no separate rank. As an example, the dit8_radix8_generic row becomes an entry with Size 8,
// Algorithm KernelDIT, SIMDLevel SIMDNone, Priority 30, KernelType core and null twiddle hooks.
// Its priority of 30 does not put it ahead of vector rows, since rank is compared before priority:
// the AVX2 test expects dit8_radix2_avx2, with priority 12, for 8 points in single precision.
void registerDITCodelets64() { fileRows<float>(fftypes::SIMDNone, rows64); }
// Files the double-precision rows the same way, in a registry of their own. Both generic tables
// cover every power of two from 4 to 65536, and 384 as well, so each of these sizes has a row that
// asks for no vector level. At 4, 384 and 65536 points that is a single generic row, so removing
// it would leave the size without any generic codelet. The forward and inverse functions of the
// double-precision 4-point row are also filed at level AVX2, so a change to them affects both
// entries.
void registerDITCodelets128() { fileRows<double>(fftypes::SIMDNone, rows128); }

}  // namespace fft::kernels
