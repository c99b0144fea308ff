/*
 * Allocates zeroed bytes with room to spare, then points the element view at the first 64-byte
 * boundary inside them. The buffer owns the bytes; the view only refers to them.
 */
#include "fft/internal/memory/memory.h"

#include <limits>
#include <new>

namespace fft::memory {

namespace {

template <typename T>
AlignedBuffer<T> allocAligned(int64_t n) {
  using E = fftypes::Complex<T>;
  AlignedBuffer<T> b;
  if (n <= 0) return b;
  // Leaves room for the 63 spare bytes, so the sum below cannot wrap; the check must come before
  // it.
  constexpr size_t limit = (std::numeric_limits<size_t>::max() - (AlignmentBytes - 1)) / sizeof(E);
  if (static_cast<uint64_t>(n) > limit) fftypes::Fatal("spectrel: aligned buffer of " + std::to_string(n) + " elements does not fit the address space");
  const size_t bytes = static_cast<size_t>(n) * sizeof(E) + (AlignmentBytes - 1);
  b.Backing.reset(new std::byte[bytes]());
  b.BackingSize = bytes;
  const auto base = reinterpret_cast<uintptr_t>(b.Backing.get());
  // Between 0 and 63: a base 16 bytes past a boundary moves on by 48.
  const size_t offset = AlignPtr(base, AlignmentBytes) - base;
  // The backing bytes are zero, which is a valid complex value of T.
  b.Data = std::span<E>(std::launder(reinterpret_cast<E*>(b.Backing.get() + offset)), static_cast<size_t>(n));
  // Moving the buffer keeps Data valid, since the heap block stays where it is.
  return b;
}

}  // namespace

AlignedBuffer<float> AllocAlignedComplex64(int64_t n) { return allocAligned<float>(n); }
AlignedBuffer<double> AllocAlignedComplex128(int64_t n) { return allocAligned<double>(n); }

}  // namespace fft::memory
