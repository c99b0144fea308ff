#include "dsp/effects/shaper.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "pkg/cpuid/cpuid.h"

namespace dsp::effects {
namespace {

[[gnu::always_inline]] inline float shapeOne(const double* c, size_t terms, double volume,
                                             float sample) {
  const double x = sample;
  double y = c[terms - 1];
  for (size_t i = terms - 1; i-- > 0;) {
    const double product = y * x;
    y = product + c[i];
  }
  return static_cast<float>(y * volume);
}

void shapeScalar(const double* c, size_t terms, double volume, const float* in, float* out,
                 size_t n) {
  for (size_t k = 0; k < n; ++k) out[k] = shapeOne(c, terms, volume, in[k]);
}

template <int W>
struct lanes {
  typedef double D __attribute__((vector_size(8 * W)));
  typedef float F __attribute__((vector_size(4 * W)));
};

// U groups of W samples run through the polynomial side by side, so that U
// independent multiply-add chains hide the latency of each step. Per lane the
// operations and their order are those of shapeOne.
template <int W, int U>
[[gnu::always_inline]] inline void shapeGroups(const double* c, size_t terms, double volume,
                                               const float* in, float* out, size_t count) {
  using D = typename lanes<W>::D;
  using F = typename lanes<W>::F;
  D top;
  for (int l = 0; l < W; ++l) top[l] = c[terms - 1];
  for (size_t k = 0; k < count; k += size_t{W} * U) {
    D x[U];
    D y[U];
    for (int u = 0; u < U; ++u) {
      F f;
      std::memcpy(&f, in + k + u * W, sizeof f);
      x[u] = __builtin_convertvector(f, D);
      y[u] = top;
    }
    for (size_t i = terms - 1; i-- > 0;) {
      const double ci = c[i];
      for (int u = 0; u < U; ++u) {
        const D product = y[u] * x[u];
        y[u] = product + ci;
      }
    }
    for (int u = 0; u < U; ++u) {
      const D scaled = y[u] * volume;
      const F f = __builtin_convertvector(scaled, F);
      std::memcpy(out + k + u * W, &f, sizeof f);
    }
  }
}

// The vectors left after the wide groups run side by side in one group of
// their own size.
template <int W, int U, int V = 1>
[[gnu::always_inline]] inline void shapeRest(const double* c, size_t terms, double volume,
                                             const float* in, float* out, size_t vectors) {
  if constexpr (V < U - 1) {
    if (vectors > V) {
      shapeRest<W, U, V + 1>(c, terms, volume, in, out, vectors);
      return;
    }
  }
  shapeGroups<W, V>(c, terms, volume, in, out, size_t{W} * V);
}

// The last samples, fewer than one vector, go through a zero-padded copy; the
// padding lanes are computed and dropped.
template <int W>
[[gnu::always_inline]] inline void shapePartial(const double* c, size_t terms, double volume,
                                                const float* in, float* out, size_t count) {
  float bufIn[W] = {};
  float bufOut[W];
  for (size_t k = 0; k < count; ++k) bufIn[k] = in[k];
  shapeGroups<W, 1>(c, terms, volume, bufIn, bufOut, W);
  for (size_t k = 0; k < count; ++k) out[k] = bufOut[k];
}

template <int W, int U>
[[gnu::always_inline]] inline void shapeVector(const double* c, size_t terms, double volume,
                                               const float* in, float* out, size_t n) {
  const size_t wide = n - n % (size_t{W} * U);
  shapeGroups<W, U>(c, terms, volume, in, out, wide);
  const size_t vectors = (n - wide) / W;
  if (vectors > 0) shapeRest<W, U>(c, terms, volume, in + wide, out + wide, vectors);
  const size_t done = wide + vectors * W;
  if (done < n) shapePartial<W>(c, terms, volume, in + done, out + done, n - done);
}

// Vectors in flight per group: each step of a chain waits for a multiply and
// an add (6 to 8 cycles), so a dozen chains keep two multipliers busy.
constexpr int inFlight = 12;

[[gnu::target("sse2")]] void shapeSSE2(const double* c, size_t terms, double volume,
                                       const float* in, float* out, size_t n) {
  shapeVector<2, inFlight>(c, terms, volume, in, out, n);
}

[[gnu::target("avx2")]] void shapeAVX2(const double* c, size_t terms, double volume,
                                       const float* in, float* out, size_t n) {
  shapeVector<4, inFlight>(c, terms, volume, in, out, n);
}

[[gnu::target("avx512f")]] void shapeAVX512F(const double* c, size_t terms, double volume,
                                             const float* in, float* out, size_t n) {
  shapeVector<8, inFlight>(c, terms, volume, in, out, n);
}

struct kernelTable {
  std::array<ShaperKernel, 4> kernels{};
  size_t count = 0;
};

const kernelTable& table() {
  static const kernelTable t = [] {
    kernelTable k;
    // AVX state must be enabled by the operating system, not only offered by
    // the processor: cpuid's wide flags say both.
    const cpuid::Flags& cpu = cpuid::Host();
    k.kernels[k.count++] = {"scalar", shapeScalar};
    k.kernels[k.count++] = {"sse2", shapeSSE2};
    if (cpu.avx && cpu.avx2) k.kernels[k.count++] = {"avx2", shapeAVX2};
    if (cpu.avx && cpu.avx512f) k.kernels[k.count++] = {"avx512f", shapeAVX512F};
    return k;
  }();
  return t;
}

void shapeWith(ShaperFunc f, std::span<const double> coefficients, double volume,
               std::span<const float> in, std::span<float> out) {
  const size_t n = in.size() < out.size() ? in.size() : out.size();
  if (coefficients.empty()) {
    const double zero = 0;
    f(&zero, 1, volume, in.data(), out.data(), n);
    return;
  }
  f(coefficients.data(), coefficients.size(), volume, in.data(), out.data(), n);
}

}  // namespace

std::span<const ShaperKernel> AvailableShaperKernels() {
  const kernelTable& t = table();
  return {t.kernels.data(), t.count};
}

const ShaperKernel& ChosenShaperKernel() {
  const kernelTable& t = table();
  return t.kernels[t.count - 1];
}

void ShapeSamples(std::span<const double> coefficients, double volume,
                  std::span<const float> in, std::span<float> out) {
  shapeWith(ChosenShaperKernel().shape, coefficients, volume, in, out);
}

void ShapeSamplesScalar(std::span<const double> coefficients, double volume,
                        std::span<const float> in, std::span<float> out) {
  shapeWith(shapeScalar, coefficients, volume, in, out);
}

}  // namespace dsp::effects
