// Shared pieces of the driver package's tests: package start-up, transforms
// through the current recursive step, feature records to force, and synthetic
// leaf codelets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/fft/driver.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/math/math.h"
#include "fft/internal/registry/registry.h"

namespace fft::driver::testing {

template <typename T>
using V = std::vector<Complex<T>>;

inline void StartPackages() {
  kernels::Init();
  Init();
}

// The transform of x through the current recursive step: stride 1, step 1,
// the n-point table, fresh dst and work.
template <typename T>
V<T> Transform(const V<T>& x, const std::vector<int64_t>& radices, bool inverse, Leaf<T> leaf = nullptr) {
  const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(x.size()));
  V<T> dst(x.size()), work(x.size());
  recursiveStep<T>()(dst, x, work, static_cast<int64_t>(x.size()), 1, 1, radices, tw, inverse, leaf);
  return dst;
}

// The driver's answer: the reference DFT, the inverse without its 1/n.
template <typename T>
std::vector<ffttest::Exact> Unscaled(const V<T>& x, bool inverse) {
  auto ref = ffttest::Reference<T>(x, inverse);
  if (inverse) {
    const long double n = static_cast<long double>(x.size());
    for (auto& v : ref) v = {v.re * n, v.im * n};
  }
  return ref;
}

// This processor's record with some features taken away (never added), to
// install with ffttest::ScopedFeatures.
inline cpu::Features WithoutFMA() {
  cpu::Features f = cpu::DetectFeatures();
  f.HasFMA = false;
  return f;
}
inline cpu::Features ForceGenericRecord() {
  cpu::Features f = cpu::DetectFeatures();
  f.ForceGeneric = true;
  return f;
}

// What the last call of a synthetic codelet saw.
struct CodeletCall {
  const void* dst = nullptr;
  const void* src = nullptr;
  const void* twiddle = nullptr;
  const void* scratch = nullptr;
  size_t dstLen = 0, srcLen = 0, twiddleLen = 0, scratchLen = 0;
};
inline int codeletCalls = 0;
inline std::vector<CodeletCall> codeletLog;
inline std::mutex codeletLogMutex;  // codelets may run on several threads

template <typename T>
void record(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw,
            std::span<Complex<T>> scratch) {
  const std::lock_guard lock(codeletLogMutex);
  ++codeletCalls;
  codeletLog.push_back({dst.data(), src.data(), tw.data(), scratch.data(), dst.size(), src.size(), tw.size(), scratch.size()});
}
inline void ResetCodeletLog() {
  codeletCalls = 0;
  codeletLog.clear();
}

// A fixed-size N-point DFT in the codelet contract: declines unless src holds
// exactly N elements and the others at least N (Prepared: the twiddle span
// exactly N + 4); reads twiddle[(j k) mod N], conjugated for the inverse
// unless Prepared (a prepared inverse table is conjugated already); sums in
// long double; the inverse carries 1/N. Logs every call.
template <typename T, int64_t N, bool Inverse, bool Prepared = false>
bool FixedDFT(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw,
              std::span<Complex<T>> scratch) {
  record<T>(dst, src, tw, scratch);
  const size_t n = static_cast<size_t>(N);
  if (src.size() != n || dst.size() < n || scratch.size() < n) return false;
  if (Prepared ? tw.size() != n + 4 : tw.size() < n) return false;
  for (size_t k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    for (size_t j = 0; j < n; ++j) {
      Complex<T> w = tw[(j * k) % n];
      if (Inverse && !Prepared) w.im = -w.im;
      re += static_cast<long double>(src[j].re) * w.re - static_cast<long double>(src[j].im) * w.im;
      im += static_cast<long double>(src[j].re) * w.im + static_cast<long double>(src[j].im) * w.re;
    }
    if (Inverse) {
      re /= static_cast<long double>(n);
      im /= static_cast<long double>(n);
    }
    scratch[k] = {static_cast<T>(re), static_cast<T>(im)};
  }
  for (size_t k = 0; k < n; ++k) dst[k] = scratch[k];
  return true;
}

template <typename T>
bool Declines(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw,
              std::span<Complex<T>> scratch) {
  record<T>(dst, src, tw, scratch);
  return false;
}

// A registry row of level AVX2 over FixedDFT.
template <typename T, int64_t N>
registry::CodeletEntry<T> SyntheticRow(const char* signature) {
  registry::CodeletEntry<T> e;
  e.Size = N;
  e.Forward = FixedDFT<T, N, false>;
  e.Inverse = FixedDFT<T, N, true>;
  e.SIMDLevel = fftypes::SIMDAVX2;
  e.Signature = signature;
  return e;
}

}  // namespace fft::driver::testing
