// Test support for the FFT library: an accurate reference transform, random
// signals, error measures, and the contract checks every codelet shares.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/registry/registry.h"

namespace fft::ffttest {

using fftypes::Complex;
using Exact = fftypes::Complex<long double>;

// The DFT of x in long double, by recursive decimation over the smallest
// prime factors (any n, O(n * sum of factors)). The inverse carries the 1/n.
template <typename T>
std::vector<Exact> Reference(std::span<const Complex<T>> x, bool inverse);

// sqrt(sum |got - want|^2 / sum |want|^2); the absolute RMS when want is zero.
template <typename T>
double RelativeRMSError(std::span<const Complex<T>> got, std::span<const Exact> want);

// n values with parts uniform in [-1, 1), the same for the same seed.
template <typename T>
std::vector<Complex<T>> RandomSignal(size_t n, uint64_t seed);

// The accuracy a transform of T must reach against Reference.
template <typename T>
constexpr double Tolerance() {
  return sizeof(T) == 4 ? 1e-5 : 1e-13;
}

// Whether this processor (or a forced feature record) runs `level`.
bool CanRun(fftypes::SIMDLevel level);

// Skips the running test where this processor cannot run `level`.
#define FFTTEST_REQUIRE(level) \
  if (!::fft::ffttest::CanRun(level)) GTEST_SKIP() << "this processor lacks " << ::fft::fftypes::String(level)

// A processor record with SSE2 and the features named: sse3 brings SSSE3 and
// SSE4.1, avx2 brings AVX (its register state kept by the operating system).
cpu::Features FeatureRecord(bool sse3, bool avx2, bool fma, bool avx512, bool forceGeneric = false);

// Installs a forced processor record (cpu::SetForcedFeaturesForTesting) for
// its lifetime and clears it at the end.
class ScopedFeatures {
 public:
  explicit ScopedFeatures(const cpu::Features& f) { cpu::SetForcedFeaturesForTesting(&f); }
  ~ScopedFeatures() { cpu::SetForcedFeaturesForTesting(nullptr); }
  ScopedFeatures(const ScopedFeatures&) = delete;
  ScopedFeatures& operator=(const ScopedFeatures&) = delete;
};

// How a codelet checks its spans.
enum class SpanRule {
  AtLeastN,     // every span at least N elements; longer ones accepted
  ExactSource,  // as AtLeastN, and len(src) must be exactly N
  SizeGeneric,  // N is len(src); the codelet's own rules decide the rest
};

// What a call may do to scratch, per direction.
enum class ScratchUse {
  Unspecified,  // anything
  InPlaceOnly,  // an out-of-place call leaves it untouched
  Never,        // no call touches it
  Always,       // every call, out of place too, overwrites scratch[0..N-1]
};

template <typename T>
struct CodeletCase {
  std::string name;  // the row's signature or the function's name
  int64_t size = 0;
  fftypes::CodeletFunc<T> forward = nullptr;
  fftypes::CodeletFunc<T> inverse = nullptr;
  fftypes::SIMDLevel level = fftypes::SIMDNone;
  SpanRule rule = SpanRule::AtLeastN;
  registry::TwiddleSizeFunc twiddleSize = nullptr;  // both set: prepared twiddles
  registry::PrepareTwiddleFunc<T> prepareTwiddle = nullptr;
  bool forwardOnly = false;  // a transform without an inverse (inverse stays null)
  ScratchUse forwardScratch = ScratchUse::Unspecified;
  ScratchUse inverseScratch = ScratchUse::Unspecified;

  friend std::ostream& operator<<(std::ostream& os, const CodeletCase& c) {
    return os << c.name << "/" << c.size << (sizeof(T) == 4 ? "/complex64" : "/complex128");
  }
};

// Every row of a registry, one case per row.
template <typename T>
std::vector<CodeletCase<T>> CasesFromRegistry(const registry::CodeletRegistry<T>& r);

// The twiddle table the case's forward (inverse false) or inverse codelet takes.
template <typename T>
std::vector<Complex<T>> TwiddleFor(const CodeletCase<T>& c, bool inverse);

// Runs the case's codelet the plain way (dst, src, scratch of N elements) and
// returns dst; fails the test when the codelet declines.
template <typename T>
std::vector<Complex<T>> Run(const CodeletCase<T>& c, bool inverse, std::span<const Complex<T>> src);

// The checks of the codelet contract, reported as test failures: accuracy in
// both directions against Reference; declines with nothing written when a
// span is one element short (and, for ExactSource, when src is one longer);
// longer spans leave everything past N alone and give the same bits; in place
// gives the same bits as out of place; scratch is left as the case's
// ScratchUse says. Skips (GTEST_SKIP) when the processor cannot run the case's
// level. A forward-only case checks the forward alone.
template <typename T>
void CheckContract(const CodeletCase<T>& c);

// The case both ways, out of place and in place, with dst, src, twiddle and
// scratch each starting alignof(Complex<T>) bytes past a 64-byte boundary
// (4 mod 8 for complex64, 8 mod 16 for complex128): expects the bits of the
// same calls on 64-byte aligned buffers. Skips (GTEST_SKIP) when the
// processor cannot run the case's level.
template <typename T>
void CheckElementAlignment(const CodeletCase<T>& c);

// A codelet call, with whatever it binds (a direction, a driver).
template <typename T>
using CodeletCall = std::function<bool(std::span<Complex<T>> dst, std::span<const Complex<T>> src,
                                       std::span<const Complex<T>> twiddle, std::span<Complex<T>> scratch)>;

// Calls f on src and twiddle with a dst and a scratch of the given lengths,
// each filled with its own byte pattern, and expects false with every byte of
// dst and scratch as it was; failures name the four lengths.
template <typename T>
void ExpectDeclines(const CodeletCall<T>& f, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                    size_t dstSize, size_t scratchSize);

// A span of a random signal with guard elements on both sides, for calls
// that must touch nothing outside the spans they are given.
template <typename T>
class GuardedSpan {
 public:
  GuardedSpan(size_t len, uint64_t seed);
  std::span<Complex<T>> span() { return std::span(all_).subspan(guard, len_); }
  // The guards as they were built.
  bool guardsIntact() const;
  // Every element, guards and span, as it was built.
  bool untouched() const;

 private:
  static constexpr size_t guard = 64;
  size_t len_;
  std::vector<Complex<T>> all_, built_;
};

// Expects call to fail with a FatalError whose message starts with prefix;
// the message, empty when there was none.
std::string ExpectFatal(const std::function<void()>& call, const std::string& prefix);

// Calls body on a new thread whose stack is `stackBytes` and waits for it to
// end; a thread that cannot be started fails the test fatally.
void RunOnStack(size_t stackBytes, std::function<void()> body);

// Raw-bit equality of two spans, for results that must match exactly.
template <typename T>
bool BitEqual(std::span<const Complex<T>> a, std::span<const Complex<T>> b);

}  // namespace fft::ffttest
