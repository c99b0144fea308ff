/*
 * Reads the processor's feature registers and turns them into flags. Decode works on passed-in
 * values alone, so it gives the same answer on any machine; Host feeds it the real registers once
 * and keeps the result.
 */
#include "pkg/cpuid/cpuid.h"

#include <cpuid.h>

namespace cpuid {

Registers Query(uint32_t leaf, uint32_t subleaf) {
  Registers r;
  // Basic and extended leaves have separate maxima, so the top bit of the leaf selects which one
  // to ask for.
  const uint32_t highest = __get_cpuid_max(leaf & 0x80000000u, nullptr);
  if (highest == 0 || leaf > highest) return r;
  __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

uint64_t ReadXCR0() {
  // xgetbv raises an invalid-opcode fault unless the system has enabled XSAVE, so this check must
  // come first.
  if ((Query(1).ecx & bit_OSXSAVE) == 0) return 0;
  uint32_t lo = 0;
  uint32_t hi = 0;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (uint64_t{hi} << 32) | lo;
}

Flags Decode(uint32_t maxLeaf, Registers leaf1, Registers leaf7, uint64_t xcr0) {
  Flags f;
  f.maxLeaf = maxLeaf;
  if (maxLeaf == 0) return f;
  f.sse2 = (leaf1.edx & (1u << 26)) != 0;
  f.sse3 = (leaf1.ecx & (1u << 0)) != 0;
  f.ssse3 = (leaf1.ecx & (1u << 9)) != 0;
  f.sse41 = (leaf1.ecx & (1u << 19)) != 0;
  f.fma = (leaf1.ecx & (1u << 12)) != 0;
  f.osxsave = (leaf1.ecx & (1u << 27)) != 0;
  f.xcr0 = f.osxsave ? xcr0 : 0;
  // Every bit of the mask must be set: the wide registers are usable only if the system saves all
  // their state.
  const bool ymmState = (f.xcr0 & kXCR0AVX) == kXCR0AVX;
  const bool zmmState = (f.xcr0 & kXCR0AVX512) == kXCR0AVX512;
  f.avx = ymmState && (leaf1.ecx & (1u << 28)) != 0;
  if (maxLeaf >= 7) {
    f.avx2 = ymmState && (leaf7.ebx & (1u << 5)) != 0;
    f.avx512f = zmmState && (leaf7.ebx & (1u << 16)) != 0;
  }
  return f;
}

const Flags& Host() {
  // A function-local static is initialised once, even when several threads call this first.
  static const Flags flags = [] {
    const uint32_t maxLeaf = Query(0).eax;
    return Decode(maxLeaf, Query(1), Query(7, 0), ReadXCR0());
  }();
  return flags;
}

}  // namespace cpuid
