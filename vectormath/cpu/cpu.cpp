/*
 * Maps a level to its text and to the one processor flag it needs; HostSupports feeds Supports the
 * host's flags.
 */
#include "vectormath/cpu/cpu.h"

namespace vectormath::cpu {

std::string_view String(SIMDLevel level) {
  switch (level) {
    case SIMDGeneric:
      return "generic";
    case SIMDSSE2:
      return "sse2";
    case SIMDAVX2:
      return "avx2";
  }
  return "unknown";
}

bool Supports(SIMDLevel level, const cpuid::Flags& flags) {
  switch (level) {
    case SIMDGeneric:
      return true;
    case SIMDSSE2:
      return flags.sse2;
    case SIMDAVX2:
      return flags.avx2;
  }
  // Reached by values cast from outside the enumerators, such as 2.
  return false;
}

bool HostSupports(SIMDLevel level) { return Supports(level, cpuid::Host()); }

}  // namespace vectormath::cpu
