// Span kernels for 8-bit RGBA pixels (bytes R, G, B, A), chosen once per
// process from the CPU's features. The dispatchers below read the chosen
// table on every call, without a lock or a copy once it is chosen; all
// tables compute the same bytes as the generic one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "renderer/internal/simd/kernels.h"

namespace vg::simd {

// The CPU capabilities the table choice uses. The wide-register flags
// (AVX, AVX2, AVX512) are set only when the operating system saves those
// registers.
struct Features {
  bool HasSSE = false;
  bool HasSSE2 = false;
  bool HasSSE3 = false;
  bool HasSSSE3 = false;
  bool HasSSE41 = false;
  bool HasAVX = false;
  bool HasAVX2 = false;
  bool HasAVX512 = false;
  bool HasNEON = false;
  bool ForceGeneric = false;
  std::string_view Architecture;
};

// One kernel table: a plain value.
struct implementation {
  std::string_view name;
  FillRGBAFunc* fillRGBA;
  CopyMask1U8Func* copyMask1U8;
  RGB24ToGrayU8Func* rgb24ToGrayU8;
  BlendSolidHspanRGBAFunc* blendSolidHspanRGBA;
  BlendHlineRGBAFunc* blendHlineRGBA;
  BlendColorHspanRGBAFunc* blendColorHspanRGBA;
  PremultiplyRGBAFunc* premultiplyRGBA;
  DemultiplyRGBAFunc* demultiplyRGBA;
  CompSrcOverHspanRGBAFunc* compSrcOverHspanRGBA;
};

// The four tables. A table other than the generic one may only run on a CPU
// for which selectImplementationArch would pick it or a wider one.
extern const implementation genericImplementation;
extern const implementation sse2Implementation;
extern const implementation sse41Implementation;
extern const implementation avx2Implementation;

// The table for a set of features: ForceGeneric, then AVX2, then no SSE2
// (generic), then SSSE3 with SSE4.1, else SSE2.
const implementation& selectImplementationArch(const Features& f);
const implementation& selectImplementation();
// The process's table, chosen on first use and the same for the life of the
// process; safe from any thread.
const implementation& currentImplementation();

// The CPU's features, read once from pkg/cpuid, or the override record when
// one is set (nothing in this system sets it).
Features DetectFeatures();

// Dispatchers. Each returns at once on the degenerate inputs, clamps its
// count to the destination and calls the current table's kernel.
void FillRGBA(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count);
// One pixel per cover, as many as dst holds.
void BlendSolidHspanRGBA(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                         bool premulSrc);
void BlendHlineRGBA(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover, int count,
                    bool premulSrc);
// srcColors holds 4 bytes per pixel; absent covers mean full coverage.
void BlendColorHspanRGBA(Bytes dst, ConstBytes srcColors, OptionalCovers covers, int count,
                         bool premulSrc);
// Returns false, writing nothing, when no vector kernel is available; the
// caller then blends the span itself. The kernel is chosen once from
// DetectFeatures, as the table is.
bool CompSrcOverPlainStraightHspanRGBA(Bytes dst, const std::array<double, 4>& src,
                                       const std::array<double, 4>& is1, int count);

}  // namespace vg::simd
