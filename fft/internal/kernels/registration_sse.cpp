// The SSE2 and SSE3 rows of both registries, filed in this order (the order
// decides between rows of one size that tie in rank and priority). The
// complex64 rows need SSE3 except the 4-point one; the complex128 rows SSE2.
#include <cstdint>
#include <span>

#include "fft/internal/asm/amd64/sse_codelets.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/kernels/registration_rows.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

namespace {

using fftypes::Complex128;
using fftypes::Complex64;
using fftypes::KernelTypeCore;
using fftypes::KernelTypeDIT;
using fftypes::SIMDSSE2;
using fftypes::SIMDSSE3;

// The library's 32768-point split order, built and checked to be a
// permutation at load; the members also test its entries as indices.
std::span<const int64_t> splitOrder32768() { return Tables().bitrevSize32768Radix4Then2; }

// The SSE3 codelet takes the index order as a fifth argument, which a registry codelet with its
// four spans has no place for. This wrapper supplies it and passes the codelet's bool result on
// unchanged. The order is looked up at each call, so filing the row does not touch the tables.
bool forwardDIT32768Radix4Then2SSE3Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                             std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  return amd64::ForwardSSE3Size32768Radix4Then2Complex64(dst, src, twiddle, scratch, splitOrder32768());
}

// The inverse uses the same split order as the forward transform; only the codelet differs.
bool inverseDIT32768Radix4Then2SSE3Complex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                             std::span<const Complex64> twiddle, std::span<Complex64> scratch) {
  return amd64::InverseSSE3Size32768Radix4Then2Complex64(dst, src, twiddle, scratch, splitOrder32768());
}

// The order holds element positions, not byte offsets, so the same table serves complex128 despite
// the wider elements. The codelet needs SSE2 only, which lets its row stand in the SSE2 table.
bool forwardDIT32768Radix4Then2SSE2Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                              std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  return amd64::ForwardSSE2Size32768Radix4Then2Complex128(dst, src, twiddle, scratch, splitOrder32768());
}

// Completes the double-precision pair. Both directions have to keep the signature of a registry
// codelet, because their addresses go straight into the constexpr table.
bool inverseDIT32768Radix4Then2SSE2Complex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                              std::span<const Complex128> twiddle, std::span<Complex128> scratch) {
  return amd64::InverseSSE2Size32768Radix4Then2Complex128(dst, src, twiddle, scratch, splitOrder32768());
}

}  // namespace

// Files rows of two levels despite its name. They sit in two tables because fileRows gives one
// level to all the rows it is passed.
void registerSSE2DITCodelets64() {
  using namespace amd64;
  // The 4-point row needs SSE2 only.
  static constexpr RegistrationRow<float> sse2Rows[] = {
      {4, "dit4_radix4_sse2", KernelTypeDIT, 5, ForwardSSE2Size4Radix4Complex64, InverseSSE2Size4Radix4Complex64},
  };
  // At 128 points both rows have priority 17, so radix4_then2 goes first only because it is listed
  // first; swapping the two would change the choice at this level. Elsewhere the priorities differ
  // and decide: at 512 points radix-2 is listed first with 10, but radix4_then2 has 12 and goes
  // ahead. From 1024 points up there is one row per size. The 32768-point row names the wrappers
  // above, the others name amd64 codelets directly.
  static constexpr RegistrationRow<float> rows[] = {
      {8, "dit8_radix2_sse3", KernelTypeDIT, 18, ForwardSSE3Size8Radix2Complex64, InverseSSE3Size8Radix2Complex64},
      {8, "dit8_radix8_sse3", KernelTypeCore, 30, ForwardSSE3Size8Radix8Complex64, InverseSSE3Size8Radix8Complex64},
      {16, "dit16_radix16_sse3", KernelTypeDIT, 40, ForwardSSE3Size16Radix16Complex64,
       InverseSSE3Size16Radix16Complex64},
      {16, "dit16_radix2_sse3", KernelTypeDIT, 17, ForwardSSE3Size16Radix2Complex64, InverseSSE3Size16Radix2Complex64},
      {16, "dit16_radix4_sse3", KernelTypeDIT, 18, ForwardSSE3Size16Radix4Complex64, InverseSSE3Size16Radix4Complex64},
      {32, "dit32_radix2_sse3", KernelTypeDIT, 17, ForwardSSE3Size32Radix2Complex64, InverseSSE3Size32Radix2Complex64},
      {32, "dit32_radix4_then2_sse3", KernelTypeDIT, 19, ForwardSSE3Size32Radix4Then2Complex64,
       InverseSSE3Size32Radix4Then2Complex64},
      {64, "dit64_radix4_sse3", KernelTypeDIT, 18, ForwardSSE3Size64Radix4Complex64, InverseSSE3Size64Radix4Complex64},
      {64, "dit64_radix2_sse3", KernelTypeDIT, 17, ForwardSSE3Size64Radix2Complex64, InverseSSE3Size64Radix2Complex64},
      {128, "dit128_radix4_then2_sse3", KernelTypeDIT, 17, ForwardSSE3Size128Radix4Then2Complex64,
       InverseSSE3Size128Radix4Then2Complex64},
      {128, "dit128_radix2_sse3", KernelTypeDIT, 17, ForwardSSE3Size128Radix2Complex64,
       InverseSSE3Size128Radix2Complex64},
      {256, "dit256_radix4_sse3", KernelTypeDIT, 12, ForwardSSE3Size256Radix4Complex64,
       InverseSSE3Size256Radix4Complex64},
      {256, "dit256_radix2_sse3", KernelTypeDIT, 10, ForwardSSE3Size256Radix2Complex64,
       InverseSSE3Size256Radix2Complex64},
      {512, "dit512_radix2_sse3", KernelTypeDIT, 10, ForwardSSE3Size512Radix2Complex64,
       InverseSSE3Size512Radix2Complex64},
      {512, "dit512_radix4_then2_sse3", KernelTypeDIT, 12, ForwardSSE3Size512Radix4Then2Complex64,
       InverseSSE3Size512Radix4Then2Complex64},
      {1024, "dit1024_radix4_sse3", KernelTypeDIT, 12, ForwardSSE3Size1024Radix4Complex64,
       InverseSSE3Size1024Radix4Complex64},
      {2048, "dit2048_radix4_then2_sse3", KernelTypeDIT, 12, ForwardSSE3Size2048Radix4Then2Complex64,
       InverseSSE3Size2048Radix4Then2Complex64},
      {4096, "dit4096_radix4_sse3", KernelTypeDIT, 12, ForwardSSE3Size4096Radix4Complex64,
       InverseSSE3Size4096Radix4Complex64},
      {8192, "dit8192_radix4_then2_sse3", KernelTypeDIT, 12, ForwardSSE3Size8192Radix4Then2Complex64,
       InverseSSE3Size8192Radix4Then2Complex64},
      {16384, "dit16384_radix4_sse3", KernelTypeDIT, 12, ForwardSSE3Size16384Radix4Complex64,
       InverseSSE3Size16384Radix4Complex64},
      {32768, "dit32768_radix4_then2_sse3", KernelTypeDIT, 12, forwardDIT32768Radix4Then2SSE3Complex64,
       inverseDIT32768Radix4Then2SSE3Complex64},
  };
  // Filed at its own level, the 4-point row stays available to a processor that has SSE2 but not
  // SSE3. In the table below it would be held back there.
  fileRows<float>(SIMDSSE2, sse2Rows);
  // The two calls share no size, since the SSE3 rows begin at 8 points, so their order does not
  // affect any tie.
  fileRows<float>(SIMDSSE3, rows);
}

// One table is enough in double precision, as every row here, the 32768-point wrappers included,
// needs the same level.
void registerSSE2DITCodelets128() {
  using namespace amd64;
  // No two rows of one size share a priority, so table order settles nothing here. At 8 points
  // radix-8 with 30 goes before radix-4 with 18 and radix-2 with 17. Giving two rows of a size
  // equal priorities would make their position in the table matter. No row sets the twiddle
  // members, so all of them use the plain table.
  static constexpr RegistrationRow<double> rows[] = {
      {4, "dit4_radix4_sse2", KernelTypeDIT, 5, ForwardSSE2Size4Radix4Complex128, InverseSSE2Size4Radix4Complex128},
      {8, "dit8_radix2_sse2", KernelTypeDIT, 17, ForwardSSE2Size8Radix2Complex128, InverseSSE2Size8Radix2Complex128},
      {8, "dit8_radix8_sse2", KernelTypeCore, 30, ForwardSSE2Size8Radix8Complex128, InverseSSE2Size8Radix8Complex128},
      {8, "dit8_radix4_sse2", KernelTypeDIT, 18, ForwardSSE2Size8Radix4Complex128, InverseSSE2Size8Radix4Complex128},
      {16, "dit16_radix2_sse2", KernelTypeDIT, 17, ForwardSSE2Size16Radix2Complex128,
       InverseSSE2Size16Radix2Complex128},
      {16, "dit16_radix4_sse2", KernelTypeDIT, 18, ForwardSSE2Size16Radix4Complex128,
       InverseSSE2Size16Radix4Complex128},
      {32, "dit32_radix2_sse2", KernelTypeDIT, 17, ForwardSSE2Size32Radix2Complex128,
       InverseSSE2Size32Radix2Complex128},
      {32, "dit32_radix4_then2_sse2", KernelTypeDIT, 19, ForwardSSE2Size32Radix4Then2Complex128,
       InverseSSE2Size32Radix4Then2Complex128},
      {64, "dit64_radix2_sse2", KernelTypeDIT, 18, ForwardSSE2Size64Radix2Complex128,
       InverseSSE2Size64Radix2Complex128},
      {64, "dit64_radix4_sse2", KernelTypeDIT, 19, ForwardSSE2Size64Radix4Complex128,
       InverseSSE2Size64Radix4Complex128},
      {128, "dit128_radix2_sse2", KernelTypeDIT, 17, ForwardSSE2Size128Radix2Complex128,
       InverseSSE2Size128Radix2Complex128},
      {128, "dit128_radix4_then2_sse2", KernelTypeDIT, 18, ForwardSSE2Size128Radix4Then2Complex128,
       InverseSSE2Size128Radix4Then2Complex128},
      {256, "dit256_radix2_sse2", KernelTypeDIT, 12, ForwardSSE2Size256Radix2Complex128,
       InverseSSE2Size256Radix2Complex128},
      {256, "dit256_radix4_sse2", KernelTypeDIT, 18, ForwardSSE2Size256Radix4Complex128,
       InverseSSE2Size256Radix4Complex128},
      {512, "dit512_radix2_sse2", KernelTypeDIT, 10, ForwardSSE2Size512Radix2Complex128,
       InverseSSE2Size512Radix2Complex128},
      {512, "dit512_radix4_then2_sse2", KernelTypeDIT, 12, ForwardSSE2Size512Radix4Then2Complex128,
       InverseSSE2Size512Radix4Then2Complex128},
      {1024, "dit1024_radix4_sse2", KernelTypeDIT, 12, ForwardSSE2Size1024Radix4Complex128,
       InverseSSE2Size1024Radix4Complex128},
      {2048, "dit2048_radix4_then2_sse2", KernelTypeDIT, 12, ForwardSSE2Size2048Radix4Then2Complex128,
       InverseSSE2Size2048Radix4Then2Complex128},
      {4096, "dit4096_radix4_sse2", KernelTypeDIT, 12, ForwardSSE2Size4096Radix4Complex128,
       InverseSSE2Size4096Radix4Complex128},
      {8192, "dit8192_radix4_then2_sse2", KernelTypeDIT, 12, ForwardSSE2Size8192Radix4Then2Complex128,
       InverseSSE2Size8192Radix4Then2Complex128},
      {16384, "dit16384_radix4_sse2", KernelTypeDIT, 12, ForwardSSE2Size16384Radix4Complex128,
       InverseSSE2Size16384Radix4Complex128},
      {32768, "dit32768_radix4_then2_sse2", KernelTypeDIT, 12, forwardDIT32768Radix4Then2SSE2Complex128,
       inverseDIT32768Radix4Then2SSE2Complex128},
  };
  // The rows also leave rankLevel at its default, so they rank as SSE2, the level given here.
  fileRows<double>(SIMDSSE2, rows);
}

}  // namespace fft::kernels
