// Whether two element ranges share memory, for the codelets that refuse a
// read-only table lying in a span they write.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fft::kernels {

// The first na elements at a against the first nb at b; empty ranges share
// nothing.
template <typename A, typename B>
bool overlapping(const A* a, size_t na, const B* b, size_t nb) {
  const uintptr_t a0 = reinterpret_cast<uintptr_t>(a), a1 = a0 + na * sizeof(A);
  const uintptr_t b0 = reinterpret_cast<uintptr_t>(b), b1 = b0 + nb * sizeof(B);
  return na > 0 && nb > 0 && a0 < b1 && b0 < a1;
}

// A codelet's read-only twiddle table that it must refuse: shorter than need,
// or its first need elements sharing memory with the first n of dst or of
// scratch.
template <typename T>
bool unusableTwiddle(std::span<const T> twiddle, size_t need, std::span<T> dst, std::span<T> scratch, size_t n) {
  return twiddle.size() < need || overlapping(twiddle.data(), need, dst.data(), std::min(dst.size(), n)) ||
         overlapping(twiddle.data(), need, scratch.data(), std::min(scratch.size(), n));
}

}  // namespace fft::kernels
