// Buffers whose first element lies on a 64-byte boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fft/internal/fftypes/fftypes.h"

namespace fft::memory {

inline constexpr size_t AlignmentBytes = 64;

// The data view is valid while the backing buffer lives.
template <typename T>
struct AlignedBuffer {
  std::span<fftypes::Complex<T>> Data;
  std::unique_ptr<std::byte[]> Backing;
  size_t BackingSize = 0;  // bytes
};

// (ptr + alignment - 1) with the low bits cleared; alignment a power of two.
constexpr uintptr_t AlignPtr(uintptr_t ptr, uintptr_t alignment) {
  return (ptr + alignment - 1) & ~(alignment - 1);
}

// n zero-filled elements; n <= 0 gives an empty view and no backing buffer.
// A byte count that does not fit the address space is fatal.
AlignedBuffer<float> AllocAlignedComplex64(int64_t n);
AlignedBuffer<double> AllocAlignedComplex128(int64_t n);

template <typename T>
AlignedBuffer<T> AllocAligned(int64_t n) {
  if constexpr (sizeof(T) == 4) {
    return AllocAlignedComplex64(n);
  } else {
    return AllocAlignedComplex128(n);
  }
}

}  // namespace fft::memory
