// The FFT library's shared vocabulary: the two element types, the enumerations
// that describe a codelet, and the codelet function type.
//
// The codelet contract. A codelet transforms N points, N being either the size
// it is registered under (fixed-size) or len(src) (size-generic):
//   - it returns false, writing nothing, when a span is too short (fixed-size:
//     any of the four below N) or the size is not supported; elements past the
//     first N are never read or written;
//   - forward: dst[k] = sum_j src[j] exp(-2 pi i j k / N), unscaled, natural
//     order in and out;
//   - inverse: dst[j] = (1/N) sum_k src[k] exp(+2 pi i j k / N), from the same
//     forward twiddle table, conjugated as read (or from a table prepared for
//     the inverse direction, multiplied as stored);
//   - twiddle: the forward table of size N (entry 0 exactly (1, -0)) unless the
//     registry row supplies TwiddleSize/PrepareTwiddle;
//   - dst may be the same span as src (same first element); scratch overlaps
//     neither; src is read-only unless it is dst; scratch ends unspecified.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fft::fftypes {

// A complex value, real part first. Products are written out where they are
// needed: the order of every rounding is part of each routine's result.
template <typename T>
struct Complex {
  T re;
  T im;
  friend constexpr bool operator==(const Complex&, const Complex&) = default;
};

using Complex64 = Complex<float>;    // single precision
using Complex128 = Complex<double>;  // double precision
static_assert(sizeof(Complex64) == 8 && alignof(Complex64) == 4);
static_assert(sizeof(Complex128) == 16 && alignof(Complex128) == 8);

// The transform strategy of a codelet (a registry entry's Algorithm).
enum KernelStrategy : uint32_t {
  KernelAuto = 0,
  KernelDIT = 1,
  KernelStockham = 2,
  KernelSixStep = 3,
  KernelBluestein = 5,
  KernelRecursive = 6,
  KernelSplitRadix = 7,
  KernelFourStep = 8,
  KernelMixedRadix = 9,
};

// The kind of a codelet; informational.
enum KernelType : int64_t {
  KernelTypeCore = 0,
  KernelTypeDIT = 1,
};

// The instruction set a codelet needs (also a registry entry's RankLevel).
enum SIMDLevel : uint8_t {
  SIMDNone = 0,
  SIMDSSE2 = 1,
  SIMDSSE3 = 2,
  SIMDAVX2 = 3,  // AVX2 and FMA
  SIMDAVX512 = 4,
  SIMDNEON = 5,
};

// "core", "dit"; any other value "unknown".
std::string_view String(KernelType t);
// "generic", "sse2", "sse3", "avx2", "avx512", "neon"; any other value "unknown".
std::string_view String(SIMDLevel level);

// A codelet over one element type; true when dst holds the transform.
template <typename T>
using CodeletFunc = bool (*)(std::span<Complex<T>> dst, std::span<const Complex<T>> src,
                             std::span<const Complex<T>> twiddle, std::span<Complex<T>> scratch);
using CodeletFunc64 = CodeletFunc<float>;
using CodeletFunc128 = CodeletFunc<double>;

// True when dst and src are the same span in the sense of the codelets that
// compare first elements only.
template <typename T>
bool SameFirst(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
  return static_cast<const void*>(dst.data()) == static_cast<const void*>(src.data());
}

// True when dst and src are the same span: same first element and same length.
template <typename T>
bool SameSpan(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
  return SameFirst(dst, src) && dst.size() == src.size();
}

// A contract violation inside the library's own scheduling. The text begins
// "spectrel: "; it is thrown, and only the module's boundary catches it.
class FatalError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
[[noreturn]] void Fatal(std::string message);

}  // namespace fft::fftypes
