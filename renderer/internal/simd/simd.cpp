#include "renderer/internal/simd/simd.h"

#include <cpuid.h>

#include <mutex>
#include <optional>
#include <shared_mutex>

namespace vg::simd {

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

// Lock order: implMutex, then forcedMutex, then detectMutex.
std::mutex detectMutex;
std::once_flag detectOnce;
Features detected;

std::shared_mutex forcedMutex;
std::optional<Features> forcedFeatures;

std::mutex implMutex;
std::once_flag implOnce;
implementation activeImpl;

uint64_t readXCR0() {
  uint32_t lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (uint64_t{hi} << 32) | lo;
}

Features detect() {
  Features f;
  f.HasSSE = true;
  f.Architecture = "amd64";
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return f;
  f.HasSSE2 = (edx & bit_SSE2) != 0;
  f.HasSSE3 = (ecx & bit_SSE3) != 0;
  f.HasSSSE3 = (ecx & bit_SSSE3) != 0;
  f.HasSSE41 = (ecx & bit_SSE4_1) != 0;
  // The wide registers count only when the OS saves them: XMM and YMM state
  // for AVX, plus the opmask and upper ZMM state for AVX-512.
  const bool osxsave = (ecx & bit_OSXSAVE) != 0;
  const uint64_t xcr0 = osxsave ? readXCR0() : 0;
  const bool osYmm = (xcr0 & 0x6) == 0x6;
  const bool osZmm = (xcr0 & 0xE6) == 0xE6;
  f.HasAVX = (ecx & bit_AVX) != 0 && osYmm;
  unsigned eax7 = 0, ebx7 = 0, ecx7 = 0, edx7 = 0;
  if (__get_cpuid_count(7, 0, &eax7, &ebx7, &ecx7, &edx7)) {
    f.HasAVX2 = f.HasAVX && (ebx7 & bit_AVX2) != 0;
    f.HasAVX512 = osZmm && (ebx7 & bit_AVX512F) != 0;
  }
  return f;
}

}  // namespace

Features DetectFeatures() {
  {
    std::shared_lock forced(forcedMutex);
    if (forcedFeatures) return *forcedFeatures;
  }
  std::lock_guard lock(detectMutex);
  std::call_once(detectOnce, [] { detected = detect(); });
  return detected;
}

implementation selectImplementationArch(const Features& f) {
  if (f.ForceGeneric) return genericImplementation;
  if (f.HasAVX2) return avx2Implementation;
  if (!f.HasSSE2) return genericImplementation;
  if (f.HasSSSE3 && f.HasSSE41) return sse41Implementation;
  return sse2Implementation;
}

implementation selectImplementation() { return selectImplementationArch(DetectFeatures()); }

implementation currentImplementation() {
  std::lock_guard lock(implMutex);
  std::call_once(implOnce, [] { activeImpl = selectImplementation(); });
  return activeImpl;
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
  currentImplementation().blendColorHspanRGBA(dst, srcColors, covers,
                                              ClampCount(count, dst.size() / 4), premulSrc);
}

bool CompSrcOverPlainStraightHspanRGBA(Bytes dst, const std::array<double, 4>& src,
                                       const std::array<double, 4>& is1, int count) {
  const Features f = DetectFeatures();
  if (f.ForceGeneric || (!f.HasAVX2 && !f.HasSSE2)) return false;
  if (count <= 0) return true;
  const int n = ClampCount(count, dst.size() / 4);
  if (n <= 0) return true;
  if (f.HasAVX2) {
    compSrcOverPlainStraightHspanRGBAAVX2Asm(dst, src, is1, n);
  } else {
    compSrcOverPlainStraightHspanRGBASSE2Asm(dst, src, is1, n);
  }
  return true;
}

}  // namespace vg::simd
