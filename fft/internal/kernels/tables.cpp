#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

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
  t.bitrev32Mixed24 = math::ComputeBitReversalIndicesMixed24(32);
  t.bitrev32Radix2 = ComputePermutationIndices(32, 2);
  t.bitrev32Radix4Then2 = ComputePermutationIndices(32, -24);
  buildSize384Tables(t);
  t.bitrev64Radix2 = ComputePermutationIndices(64, 2);
  t.bitrevSize1024Radix2 = ComputePermutationIndices(1024, 2);
  t.bitrevSize4096Radix2 = ComputePermutationIndices(4096, 2);
  t.bitrevSize8192Radix2 = ComputePermutationIndices(8192, 2);
  t.bitrevSize16384Radix2 = ComputePermutationIndices(16384, 2);
  return t;
}

}  // namespace

const LoadTimeTables& Tables() {
  static const LoadTimeTables t = build();
  return t;
}

}  // namespace fft::kernels
