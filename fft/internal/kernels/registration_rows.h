// The rows of the registration tables (registration_*.cpp) and their filing.
// A table's rows share one level and are filed in table order: the order
// decides between rows of one size that tie in rank and priority. Every row is
// algorithm dit.
#pragma once

#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {

template <typename T>
struct RegistrationRow {
  int64_t size;
  const char* signature;
  fftypes::KernelType kind;
  int64_t priority;
  fftypes::CodeletFunc<T> forward, inverse;
  // Prepared twiddles; absent means the plain table.
  registry::TwiddleSizeFunc twiddleSize = nullptr;
  registry::PrepareTwiddleFunc<T> prepare = nullptr;
  // When set, ranked as this level rather than the table's.
  fftypes::SIMDLevel rankLevel = fftypes::SIMDNone;
};

// Files every row in Registry<T>() at `level`.
template <typename T>
void fileRows(fftypes::SIMDLevel level, std::span<const RegistrationRow<T>> rows) {
  for (const RegistrationRow<T>& r : rows) {
    registry::CodeletEntry<T> e;
    e.Size = r.size;
    e.Forward = r.forward;
    e.Inverse = r.inverse;
    e.Algorithm = fftypes::KernelDIT;
    e.SIMDLevel = level;
    e.Signature = r.signature;
    e.Priority = r.priority;
    e.KernelType = r.kind;
    e.RankLevel = r.rankLevel;
    e.TwiddleSize = r.twiddleSize;
    e.PrepareTwiddle = r.prepare;
    registry::Registry<T>().Register(e);
  }
}

}  // namespace fft::kernels
