/*
 * Picks one kernel table for the process from the CPU's features and sends the public span calls
 * to it. DetectFeatures reads the CPU once, selectImplementationArch maps the flags to a table,
 * and currentImplementation keeps the result in a static reference. The dispatchers leave early on
 * empty input, cut the length to the destination and call the table's slot. The float kernel sits
 * outside the tables and has its own choice, made from the same features.
 */
#include "renderer/internal/simd/simd.h"

#include <atomic>

#include "pkg/cpuid/cpuid.h"

namespace vg::simd {

// The initialisers go by position. copyMask1U8 and rgb24ToGrayU8 share a signature, and so do
// premultiplyRGBA and demultiplyRGBA, so swapping either pair would still compile. constinit makes
// the table ready before any dynamic initialiser runs.
constinit const implementation genericImplementation = {
    "generic",
    fillRGBAGeneric,
    copyMask1U8Generic,
    rgb24ToGrayU8Generic,
    blendSolidHspanRGBAGeneric,
    blendHlineRGBAGeneric,
    blendColorHspanRGBAGeneric,
    premultiplyRGBAGeneric,
    demultiplyRGBAGeneric,
    compSrcOverHspanRGBAGeneric,
};

constinit const implementation sse2Implementation = {
    "sse2",
    fillRGBASSE2,
    copyMask1U8Generic,
    rgb24ToGrayU8Generic,
    blendSolidHspanRGBASSE2,
    blendHlineRGBASSE2,
    blendColorHspanRGBASSE2,
    premultiplyRGBAGeneric,
    demultiplyRGBAGeneric,
    compSrcOverHspanRGBAGeneric,
};

constinit const implementation sse41Implementation = {
    "sse41",
    fillRGBASSE2,
    copyMask1U8SSE41,
    rgb24ToGrayU8SSE41,
    blendSolidHspanRGBASSE41,
    blendHlineRGBASSE41,
    blendColorHspanRGBASSE41,
    premultiplyRGBASSE41,
    demultiplyRGBAGeneric,
    compSrcOverHspanRGBASSE41,
};

// Premultiplying reuses the SSE4.1 kernel, so this table needs a CPU that has those instructions
// too.
constinit const implementation avx2Implementation = {
    "avx2",
    fillRGBAAVX2,
    copyMask1U8AVX2,
    rgb24ToGrayU8AVX2,
    blendSolidHspanRGBAAVX2,
    blendHlineRGBAAVX2,
    blendColorHspanRGBAAVX2,
    premultiplyRGBASSE41,
    demultiplyRGBAGeneric,
    compSrcOverHspanRGBAAVX2,
};

namespace {

// An override of the detected features; empty in this system.
std::atomic<const Features*> forcedFeatures{nullptr};

// Fields not set here keep their defaults, so HasNEON and ForceGeneric are false in a detected
// record.
Features detect() {
  const cpuid::Flags& cpu = cpuid::Host();
  Features f;
  f.HasSSE = true;
  f.Architecture = "amd64";
  f.HasSSE2 = cpu.sse2;
  f.HasSSE3 = cpu.sse3;
  f.HasSSSE3 = cpu.ssse3;
  f.HasSSE41 = cpu.sse41;
  // The wide registers count only when the OS saves them (cpuid checks XCR0).
  f.HasAVX = cpu.avx;
  f.HasAVX2 = cpu.avx && cpu.avx2;
  f.HasAVX512 = cpu.avx512f;
  return f;
}

}  // namespace

Features DetectFeatures() {
  // The override is looked up on every call, but a table that currentImplementation has already
  // chosen does not change with it.
  if (const Features* forced = forcedFeatures.load(std::memory_order_acquire)) return *forced;
  static const Features detected = detect();
  return detected;
}

const implementation& selectImplementationArch(const Features& f) {
  if (f.ForceGeneric) return genericImplementation;
  if (f.HasAVX2) return avx2Implementation;
  if (!f.HasSSE2) return genericImplementation;
  // Both flags are needed: _mm_shuffle_epi8 and _mm_maddubs_epi16 in the SSE4.1 kernels are SSSE3
  // instructions.
  if (f.HasSSSE3 && f.HasSSE41) return sse41Implementation;
  return sse2Implementation;
}

const implementation& selectImplementation() { return selectImplementationArch(DetectFeatures()); }

const implementation& currentImplementation() {
  // The language initialises a local static once, even when several threads arrive together; later
  // calls only read it.
  static const implementation& chosen = selectImplementation();
  return chosen;
}

void FillRGBA(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count) {
  if (count <= 0 || dst.size() < 4) return;
  currentImplementation().fillRGBA(dst, r, g, b, a, ClampCount(count, dst.size() / 4));
}

void BlendSolidHspanRGBA(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                         bool premulSrc) {
  if (covers.empty() || dst.size() < 4) return;
  currentImplementation().blendSolidHspanRGBA(
      dst, covers.first(std::min(covers.size(), dst.size() / 4)), r, g, b, a, premulSrc);
}

void BlendHlineRGBA(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover, int count,
                    bool premulSrc) {
  if (count <= 0 || dst.size() < 4) return;
  currentImplementation().blendHlineRGBA(dst, r, g, b, a, cover, ClampCount(count, dst.size() / 4),
                                         premulSrc);
}

void BlendColorHspanRGBA(Bytes dst, ConstBytes srcColors, OptionalCovers covers, int count,
                         bool premulSrc) {
  if (count <= 0 || dst.size() < 4 || srcColors.size() < 4) return;
  // Only dst limits the count here; the kernels themselves clamp to srcColors and covers.
  currentImplementation().blendColorHspanRGBA(dst, srcColors, covers,
                                              ClampCount(count, dst.size() / 4), premulSrc);
}

namespace {

using compSrcOverPlainStraightFunc = void(Bytes dst, const std::array<double, 4>& src,
                                          const std::array<double, 4>& is1, int count);

// The float kernel for the features, chosen on first use like the table;
// null when there is none.
compSrcOverPlainStraightFunc* plainStraightKernel() {
  static compSrcOverPlainStraightFunc* const chosen = []() -> compSrcOverPlainStraightFunc* {
    const Features f = DetectFeatures();
    if (f.ForceGeneric || (!f.HasAVX2 && !f.HasSSE2)) return nullptr;
    return f.HasAVX2 ? compSrcOverPlainStraightHspanRGBAAVX2
                     : compSrcOverPlainStraightHspanRGBASSE2;
  }();
  return chosen;
}

}  // namespace

bool CompSrcOverPlainStraightHspanRGBA(Bytes dst, const std::array<double, 4>& src,
                                       const std::array<double, 4>& is1, int count) {
  compSrcOverPlainStraightFunc* const kernel = plainStraightKernel();
  // Tested before the count, so the answer depends on the features alone: without a kernel even an
  // empty span gets false.
  if (kernel == nullptr) return false;
  if (count <= 0) return true;
  const int n = ClampCount(count, dst.size() / 4);
  if (n <= 0) return true;
  kernel(dst, src, is1, n);
  return true;
}

}  // namespace vg::simd
