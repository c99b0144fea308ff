// The codelets' load-time tables: input permutations, the size-384
// sub-transform twiddles and the radix-3 constants.
#pragma once

#include <cstdint>
#include <vector>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {

using fftypes::Complex128;
using fftypes::Complex64;

// Built once, in this order (the size-384 tables between the 18th and the
// 19th permutation); read-only afterwards. Every permutation is one of 0..n-1.
struct LoadTimeTables {
  math::PermutationTable bitrevSize16Radix2;          // 16, bit reversal
  math::PermutationTable bitrevSize64Radix4;          // 64, base 4
  math::PermutationTable bitrevSize256Radix2;         // 256, bit reversal
  math::PermutationTable bitrevSize256Radix4;         // 256, base 4
  math::PermutationTable bitrevSize512Radix2;         // 512, bit reversal
  math::PermutationTable bitrevSize512Radix8;         // 512, base 8
  math::PermutationTable bitrevSize512Radix4Then2;    // 512, split order
  math::PermutationTable bitrevSize1024Radix4;        // 1024, base 4
  math::PermutationTable bitrevSize2048Radix4Then2;   // 2048, split order
  math::PermutationTable bitrevSize4096Radix4;        // 4096, base 4
  math::PermutationTable bitrevSize8192Radix4Then2;   // 8192, split order
  math::PermutationTable bitrevSize16384Radix4;       // 16384, base 4
  math::PermutationTable bitrevSize32768Radix4Then2;  // 32768, split order
  math::PermutationTable bitrevSize65536Radix4;       // 65536, base 4
  math::PermutationTable bitrev128Radix2;             // 128, bit reversal
  math::PermutationTable bitrev32Mixed24;             // 32, split order (unread)
  math::PermutationTable bitrev32Radix2;              // 32, bit reversal
  math::PermutationTable bitrev32Radix4Then2;         // 32, split order
  // Twiddles of the size-384 transform's 128-point sub-transforms (132 each).
  std::vector<Complex64> dit384Sub128FwdTwiddleC64;
  std::vector<Complex64> dit384Sub128InvTwiddleC64;
  std::vector<Complex128> dit384Sub128FwdTwiddleC128;
  std::vector<Complex128> dit384Sub128InvTwiddleC128;
  math::PermutationTable bitrev64Radix2;              // 64, bit reversal
  math::PermutationTable bitrevSize1024Radix2;        // 1024, bit reversal
  math::PermutationTable bitrevSize4096Radix2;        // 4096, bit reversal
  math::PermutationTable bitrevSize8192Radix2;        // 8192, bit reversal
  math::PermutationTable bitrevSize16384Radix2;       // 16384, bit reversal
};

// The tables, built on first use (the module builds them at load).
const LoadTimeTables& Tables();

// Fatal unless t holds exactly n entries forming a permutation of 0..n-1;
// name is the table's, for the message.
void RequirePermutation(const math::PermutationTable& t, int64_t n, const char* name);

// Fills the four size-384 twiddle tables (forward then inverse single, then
// forward then inverse double precision).
void buildSize384Tables(LoadTimeTables& t);

// Radix-3 constants: -1/2, and -i sqrt(3)/2 (forward) or +i sqrt(3)/2
// (inverse) rounded to the element's precision.
inline constexpr Complex64 radix3Half64{-0.5f, 0.0f};
inline constexpr Complex128 radix3Half128{-0.5, 0.0};
inline constexpr Complex64 radix3CoefFwd64{0.0f, -0.866025388240814208984375f};
inline constexpr Complex64 radix3CoefInv64{0.0f, 0.866025388240814208984375f};
inline constexpr Complex128 radix3CoefFwd128{0.0, -0.8660254037844386};
inline constexpr Complex128 radix3CoefInv128{0.0, 0.8660254037844386};

}  // namespace fft::kernels
