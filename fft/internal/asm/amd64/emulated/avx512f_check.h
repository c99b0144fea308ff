// Test support for the portable AVX-512F intrinsics: raw operands and the
// native forms of each operation (native_test.cpp), kept out of the sources
// that include the portable header so that the compiler's own intrinsics are
// untouched there.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace fft::amd64::emulated::check {

struct Raw {
  alignas(64) unsigned char bytes[64];
  friend bool operator==(const Raw& a, const Raw& b) { return std::memcmp(a.bytes, b.bytes, 64) == 0; }
};

// Operands: vectors a, b, c (c also the index vector of permutes) and a mask.
struct In {
  Raw a, b, c;
  uint16_t k = 0;
};

using OpFunc = Raw (*)(const In&);

// An operation's counterparts on this processor: avx2 on both 256-bit halves
// (needs AVX2 and FMA), avx512 the instruction itself (needs AVX-512F; none
// for a 256-bit operation).
struct NativeOp {
  OpFunc avx2 = nullptr;
  OpFunc avx512 = nullptr;
};

// By the intrinsic's name, with the immediate appended where there is one
// ("_mm512_permute_ps/0xB1").
const std::map<std::string, NativeOp>& nativeOps();

}  // namespace fft::amd64::emulated::check
