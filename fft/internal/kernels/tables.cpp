/*
 * Builds the codelets' permutation tables once and hands them out only after checking that each is
 * a true permutation. The first call to Tables() runs build(), which fills the struct, has
 * buildSize384Tables add its twiddles, and passes the permutations one by one to
 * RequirePermutation; later calls return the same object.
 */
#include "fft/internal/kernels/tables.h"

#include <string>
#include <utility>
#include <vector>

namespace fft::kernels {

// Codelets index their source with these tables without testing each entry,
// so every table is checked once, at load, to be a permutation of 0..n-1.
void RequirePermutation(const math::PermutationTable& t, int64_t n, const char* name) {
  // A wrong length leaves seen empty and skips the loop, so no entry is looked at. The sign of n
  // is tested before the cast, which would turn a negative value into a huge size.
  bool ok = n >= 0 && t.size() == static_cast<size_t>(n);
  std::vector<bool> seen(ok ? t.size() : 0);
  for (size_t i = 0; ok && i < t.size(); ++i) {
    // The range tests come first because the entry then indexes seen. With n entries, all in range
    // and none repeated, 0..n-1 must be covered; {0, 1, 1, 3} stops at the second 1.
    ok = t[i] >= 0 && t[i] < n && !seen[static_cast<size_t>(t[i])];
    if (ok) seen[static_cast<size_t>(t[i])] = true;
  }
  if (!ok) fftypes::Fatal(std::string("spectrel: load-time table ") + name + " is not a permutation");
}

namespace {

LoadTimeTables build() {
  using math::ComputePermutationIndices;
  LoadTimeTables t;
  t.bitrevSize16Radix2 = ComputePermutationIndices(16, 2);
  t.bitrevSize64Radix4 = ComputePermutationIndices(64, 4);
  t.bitrevSize256Radix2 = ComputePermutationIndices(256, 2);
  t.bitrevSize256Radix4 = ComputePermutationIndices(256, 4);
  t.bitrevSize512Radix2 = ComputePermutationIndices(512, 2);
  t.bitrevSize512Radix8 = ComputePermutationIndices(512, 8);
  t.bitrevSize512Radix4Then2 = ComputePermutationIndices(512, -24);
  t.bitrevSize1024Radix4 = ComputePermutationIndices(1024, 4);
  t.bitrevSize2048Radix4Then2 = ComputePermutationIndices(2048, -24);
  t.bitrevSize4096Radix4 = ComputePermutationIndices(4096, 4);
  t.bitrevSize8192Radix4Then2 = ComputePermutationIndices(8192, -24);
  t.bitrevSize16384Radix4 = ComputePermutationIndices(16384, 4);
  t.bitrevSize32768Radix4Then2 = ComputePermutationIndices(32768, -24);
  t.bitrevSize65536Radix4 = ComputePermutationIndices(65536, 4);
  t.bitrev128Radix2 = ComputePermutationIndices(128, 2);
  // Holds the same values as bitrev32Radix4Then2, computed by another function; the test compares
  // the two.
  t.bitrev32Mixed24 = math::ComputeBitReversalIndicesMixed24(32);
  t.bitrev32Radix2 = ComputePermutationIndices(32, 2);
  t.bitrev32Radix4Then2 = ComputePermutationIndices(32, -24);
  buildSize384Tables(t);
  t.bitrev64Radix2 = ComputePermutationIndices(64, 2);
  t.bitrevSize1024Radix2 = ComputePermutationIndices(1024, 2);
  t.bitrevSize4096Radix2 = ComputePermutationIndices(4096, 2);
  t.bitrevSize8192Radix2 = ComputePermutationIndices(8192, 2);
  t.bitrevSize16384Radix2 = ComputePermutationIndices(16384, 2);
  // A permutation added to the struct must be listed here too, or it goes unchecked. The size-384
  // twiddles are left out, being factors and not indices.
  const std::pair<const math::PermutationTable*, const char*> all[] = {
      {&t.bitrevSize16Radix2, "bitrevSize16Radix2"},
      {&t.bitrevSize64Radix4, "bitrevSize64Radix4"},
      {&t.bitrevSize256Radix2, "bitrevSize256Radix2"},
      {&t.bitrevSize256Radix4, "bitrevSize256Radix4"},
      {&t.bitrevSize512Radix2, "bitrevSize512Radix2"},
      {&t.bitrevSize512Radix8, "bitrevSize512Radix8"},
      {&t.bitrevSize512Radix4Then2, "bitrevSize512Radix4Then2"},
      {&t.bitrevSize1024Radix4, "bitrevSize1024Radix4"},
      {&t.bitrevSize2048Radix4Then2, "bitrevSize2048Radix4Then2"},
      {&t.bitrevSize4096Radix4, "bitrevSize4096Radix4"},
      {&t.bitrevSize8192Radix4Then2, "bitrevSize8192Radix4Then2"},
      {&t.bitrevSize16384Radix4, "bitrevSize16384Radix4"},
      {&t.bitrevSize32768Radix4Then2, "bitrevSize32768Radix4Then2"},
      {&t.bitrevSize65536Radix4, "bitrevSize65536Radix4"},
      {&t.bitrev128Radix2, "bitrev128Radix2"},
      {&t.bitrev32Mixed24, "bitrev32Mixed24"},
      {&t.bitrev32Radix2, "bitrev32Radix2"},
      {&t.bitrev32Radix4Then2, "bitrev32Radix4Then2"},
      {&t.bitrev64Radix2, "bitrev64Radix2"},
      {&t.bitrevSize1024Radix2, "bitrevSize1024Radix2"},
      {&t.bitrevSize4096Radix2, "bitrevSize4096Radix2"},
      {&t.bitrevSize8192Radix2, "bitrevSize8192Radix2"},
      {&t.bitrevSize16384Radix2, "bitrevSize16384Radix2"},
  };
  // n is the table's own size, so this tests the entries; the expected lengths are written out in
  // the test.
  for (const auto& [table, name] : all) RequirePermutation(*table, static_cast<int64_t>(table->size()), name);
  return t;
}

}  // namespace

const LoadTimeTables& Tables() {
  // The language runs this initializer once even when threads race, and again on the next call if
  // build() throws.
  static const LoadTimeTables t = build();
  return t;
}

}  // namespace fft::kernels
