// The vector codelets' input orders: entry i is the index of the source
// element that work-buffer element i receives. Fixed when the program is
// built; each is checked to be a permutation of 0..N-1 at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fft::amd64 {

template <std::size_t N>
using PermutationTable = std::array<int64_t, N>;

// bit reversal: i with its log2 N bits reversed.
// base-4 digit reversal (N = 4^d): i with its d base-4 digits reversed.
// split order (N = 2 * 4^d): (i div N/2) + 2 * rev4(i mod N/2), the even
//   inputs first and the odd ones second, each half base-4 digit-reversed.
extern const PermutationTable<16> bitrevSSE2Size16Radix4;           // base 4
extern const PermutationTable<32> bitrevSSE2Size32Radix2;           // bits
extern const PermutationTable<32> bitrevSSE2Size32Radix4Then2;      // split
extern const PermutationTable<64> bitrevSSE2Size64Radix2;           // bits
extern const PermutationTable<64> bitrevSSE2Size64Radix4;           // base 4
extern const PermutationTable<128> bitrevSSE2Size128Radix2;         // bits
extern const PermutationTable<128> bitrevSSE2Size128Radix4Then2;    // split
extern const PermutationTable<256> bitrev256_r2;                    // bits
extern const PermutationTable<256> bitrevSSE2Size256Radix4;         // base 4
extern const PermutationTable<512> bitrevSSE2Size512Radix2;         // bits
extern const PermutationTable<512> bitrevSSE2Size512Radix4Then2;    // split
extern const PermutationTable<1024> bitrevSSE2Size1024Radix4;       // base 4
extern const PermutationTable<2048> bitrevSSE2Size2048Radix4Then2;  // split
extern const PermutationTable<4096> bitrev4096_r4;                  // base 4
extern const PermutationTable<8192> bitrev8192_m24;                 // split
extern const PermutationTable<16384> bitrev16384_r4;                // base 4

}  // namespace fft::amd64
