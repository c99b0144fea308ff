/*
 * Builds the input-order tables during compilation, so a running program only reads finished
 * constants. Three generators produce the bit-reversed, base-4-reversed and split orders, and each
 * definition passes its table through permutation(), where a bad entry is a compile error. The
 * base-4 form needs an even log2 N and the split form an odd one, which the generators assert.
 */
#include "fft/internal/asm/amd64/permutation_tables.h"

#include "fft/internal/math/math.h"

namespace fft::amd64 {

namespace {

// The smallest bits with 2^bits >= n, exact for a power of two: 32 gives 5.
constexpr int log2Of(std::size_t n) {
  int bits = 0;
  while ((std::size_t{1} << bits) < n) ++bits;
  return bits;
}

// For N = 32, i = 3 (00011) becomes 24 (11000).
template <std::size_t N>
constexpr PermutationTable<N> bitReversal() {
  PermutationTable<N> t{};
  for (std::size_t i = 0; i < N; ++i) t[i] = math::reverseDigits(static_cast<int64_t>(i), log2Of(N), 2, 1);
  return t;
}

// Half as many digits as bits. For N = 16, i = 6 is 12 in base 4 and becomes 21, that is 9.
template <std::size_t N>
constexpr PermutationTable<N> base4Reversal() {
  static_assert(log2Of(N) % 2 == 0);
  PermutationTable<N> t{};
  for (std::size_t i = 0; i < N; ++i) t[i] = math::reverseDigits(static_cast<int64_t>(i), log2Of(N) / 2, 4, 2);
  return t;
}

// For N = 32, i = 1 gives 0 + 2 * 4 = 8 and i = 17 gives 1 + 2 * 4 = 9.
template <std::size_t N>
constexpr PermutationTable<N> splitOrder() {
  static_assert(log2Of(N) % 2 == 1);
  constexpr std::size_t h = N / 2;
  PermutationTable<N> t{};
  for (std::size_t i = 0; i < N; ++i) {
    t[i] = static_cast<int64_t>(i / h) + 2 * math::reverseDigits(static_cast<int64_t>(i % h), log2Of(h) / 2, 4, 2);
  }
  return t;
}

// The table itself when it holds every index below N once; anything else
// stops the build.
template <std::size_t N>
consteval PermutationTable<N> permutation(PermutationTable<N> t) {
  std::array<bool, N> seen{};
  for (int64_t v : t) {
    // The range tests come first, so seen is not indexed out of bounds. N values in range without
    // a repeat must cover every index.
    if (v < 0 || v >= static_cast<int64_t>(N) || seen[static_cast<std::size_t>(v)]) throw "not a permutation";
    seen[static_cast<std::size_t>(v)] = true;
  }
  return t;
}

}  // namespace

// constinit rules out run-time initialisation, so static initialisers elsewhere can already read
// these tables.
constinit const PermutationTable<16> bitrevSSE2Size16Radix4 = permutation(base4Reversal<16>());
constinit const PermutationTable<32> bitrevSSE2Size32Radix2 = permutation(bitReversal<32>());
constinit const PermutationTable<32> bitrevSSE2Size32Radix4Then2 = permutation(splitOrder<32>());
constinit const PermutationTable<64> bitrevSSE2Size64Radix2 = permutation(bitReversal<64>());
constinit const PermutationTable<64> bitrevSSE2Size64Radix4 = permutation(base4Reversal<64>());
constinit const PermutationTable<128> bitrevSSE2Size128Radix2 = permutation(bitReversal<128>());
constinit const PermutationTable<128> bitrevSSE2Size128Radix4Then2 = permutation(splitOrder<128>());
constinit const PermutationTable<256> bitrev256_r2 = permutation(bitReversal<256>());
constinit const PermutationTable<256> bitrevSSE2Size256Radix4 = permutation(base4Reversal<256>());
constinit const PermutationTable<512> bitrevSSE2Size512Radix2 = permutation(bitReversal<512>());
constinit const PermutationTable<512> bitrevSSE2Size512Radix4Then2 = permutation(splitOrder<512>());
constinit const PermutationTable<1024> bitrevSSE2Size1024Radix4 = permutation(base4Reversal<1024>());
constinit const PermutationTable<2048> bitrevSSE2Size2048Radix4Then2 = permutation(splitOrder<2048>());
constinit const PermutationTable<4096> bitrev4096_r4 = permutation(base4Reversal<4096>());
constinit const PermutationTable<8192> bitrev8192_m24 = permutation(splitOrder<8192>());
constinit const PermutationTable<16384> bitrev16384_r4 = permutation(base4Reversal<16384>());

}  // namespace fft::amd64
