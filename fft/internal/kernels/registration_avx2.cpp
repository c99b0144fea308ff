// The AVX2 rows of both registries, filed in table order (the order decides
// between rows of one size that tie in rank and priority). Every row is level
// avx2 (AVX2 with FMA), algorithm dit, ranked as its level; rows without
// twiddle hooks take the plain table.
#include <cstdint>
#include <span>

#include "fft/internal/asm/amd64/avx2_codelets.h"
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {

namespace {

using fftypes::KernelType;

constexpr KernelType core = fftypes::KernelTypeCore;
constexpr KernelType dit = fftypes::KernelTypeDIT;

template <typename T>
struct Row {
  int64_t size;
  const char* signature;
  KernelType kind;
  int64_t priority;
  fftypes::CodeletFunc<T> forward, inverse;
  registry::TwiddleSizeFunc twiddleSize = nullptr;
  registry::PrepareTwiddleFunc<T> prepare = nullptr;
};

template <typename T>
void file(std::span<const Row<T>> rows) {
  for (const Row<T>& r : rows) {
    registry::CodeletEntry<T> e;
    e.Size = r.size;
    e.Forward = r.forward;
    e.Inverse = r.inverse;
    e.Algorithm = fftypes::KernelDIT;
    e.SIMDLevel = fftypes::SIMDAVX2;
    e.Signature = r.signature;
    e.Priority = r.priority;
    e.KernelType = r.kind;
    e.TwiddleSize = r.twiddleSize;
    e.PrepareTwiddle = r.prepare;
    registry::Registry<T>().Register(e);
  }
}

// The rows still commented out name codelets built elsewhere; they stay in
// their places so that filling them in keeps the order.
constexpr Row<float> rows64[] = {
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
    // {384, "dit384_mixed_avx2", dit, 25, forward/inverseDIT384MixedComplex64},
    // {256, "dit256_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {256, "dit256_radix8ladder_avx2", dit, 95, forward/inverseRadix8AVX2Complex64, radix-8 twiddles},
    // {1024, "dit1024_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {1024, "dit1024_radix8ladder_avx2", dit, 95, forward/inverseRadix8AVX2Complex64, radix-8 twiddles},
    // {4096, "dit4096_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {16384, "dit16384_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {128, "dit128_radix4fused_avx2", dit, 90, forward/inverseRadix4AVX2FusedComplex64, radix-4 twiddles},
    // {128, "dit128_radix4_avx2", dit, 80, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {512, "dit512_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {512, "dit512_radix8ladder_avx2", dit, 95, forward/inverseRadix8AVX2Complex64, radix-8 twiddles},
    // {2048, "dit2048_radix4fused_avx2", dit, 90, forward/inverseRadix4AVX2FusedComplex64, radix-4 twiddles},
    // {2048, "dit2048_radix4_avx2", dit, 80, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {2048, "dit2048_radix8ladder_avx2", dit, 95, forward/inverseRadix8AVX2Complex64, radix-8 twiddles},
    // {8192, "dit8192_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {32768, "dit32768_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
    // {65536, "dit65536_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex64, radix-4 twiddles},
};

constexpr Row<double> rows128[] = {
    // {384, "dit384_mixed_avx2", dit, 25, forward/inverseDIT384MixedComplex128},
    // The generic 4-point codelet, filed at this level.
    {4, "dit4_radix4_avx2", dit, 5, forwardDIT4Radix4Complex128, inverseDIT4Radix4Complex128},
    {8, "dit8_radix8_avx2", core, 35, amd64::ForwardAVX2Size8Radix8Complex128, amd64::InverseAVX2Size8Radix8Complex128},
    {8, "dit8_radix2_avx2", dit, 25, amd64::ForwardAVX2Size8Radix2Complex128, amd64::InverseAVX2Size8Radix2Complex128},
    {8, "dit8_radix4_avx2", dit, 30, amd64::ForwardAVX2Size8Radix4Complex128, amd64::InverseAVX2Size8Radix4Complex128},
    // {16, "dit16_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {32, "dit32_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {64, "dit64_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {128, "dit128_radix4fused_avx2", dit, 90, forward/inverseRadix4AVX2FusedComplex128, radix-4 twiddles},
    // {128, "dit128_radix4_avx2", dit, 80, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {256, "dit256_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {512, "dit512_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {512, "dit512_radix8ladder_avx2", dit, 95, forward/inverseRadix8AVX2Complex128, radix-8 twiddles},
    // {1024, "dit1024_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {2048, "dit2048_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {2048, "dit2048_radix8ladder_avx2", dit, 95, forward/inverseRadix8AVX2Complex128, radix-8 twiddles},
    // {4096, "dit4096_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {8192, "dit8192_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {16384, "dit16384_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {32768, "dit32768_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
    // {32768, "dit32768_radix8ladder_avx2", dit, 95, forward/inverseRadix8AVX2Complex128, radix-8 twiddles},
    // {65536, "dit65536_radix4_avx2", dit, 90, forward/inverseRadix4AVX2Complex128, radix-4 twiddles},
};

}  // namespace

void registerAVX2DITCodelets64() { file<float>(rows64); }
void registerAVX2DITCodelets128() { file<double>(rows128); }

}  // namespace fft::kernels
