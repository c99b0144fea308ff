// The processor's identification and feature bits, read with CPUID and, when
// the processor reports OSXSAVE, XGETBV. The one low-level reader of the
// project: each kernel family keeps its own choice over these flags.
#pragma once

#include <cstdint>

namespace cpuid {

struct Registers {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
};

// CPUID with `leaf` in EAX and `subleaf` in ECX. A leaf above the highest one
// the processor reports gives zeros.
Registers Query(uint32_t leaf, uint32_t subleaf = 0);

// XCR0, the register state the operating system saves; 0 when the processor
// does not report OSXSAVE (XGETBV would fault).
uint64_t ReadXCR0();

// Operating-system register-state masks in XCR0.
inline constexpr uint64_t kXCR0AVX = 0x6;       // SSE and AVX state
inline constexpr uint64_t kXCR0AVX512 = 0xE6;   // plus opmask and upper ZMM state

// The instruction sets a kernel may use. AVX, AVX2 and AVX-512F count only when
// the operating system also saves their registers; FMA is the processor's bit.
struct Flags {
  uint32_t maxLeaf = 0;  // highest standard leaf (leaf 0, EAX)
  bool sse2 = false;     // leaf 1 EDX bit 26
  bool sse3 = false;     // leaf 1 ECX bit 0
  bool ssse3 = false;    // leaf 1 ECX bit 9
  bool sse41 = false;    // leaf 1 ECX bit 19
  bool fma = false;      // leaf 1 ECX bit 12
  bool osxsave = false;  // leaf 1 ECX bit 27
  bool avx = false;      // leaf 1 ECX bit 28, XCR0 & kXCR0AVX
  bool avx2 = false;     // leaf 7.0 EBX bit 5, XCR0 & kXCR0AVX
  bool avx512f = false;  // leaf 7.0 EBX bit 16, XCR0 & kXCR0AVX512
  uint64_t xcr0 = 0;
};

// The flags as decoded from raw register values (leaf 7 counts only when
// `maxLeaf` is at least 7).
Flags Decode(uint32_t maxLeaf, Registers leaf1, Registers leaf7, uint64_t xcr0);

// This processor's flags, read once per process; safe from any thread.
const Flags& Host();

}  // namespace cpuid
