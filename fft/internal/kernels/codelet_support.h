// Pieces of the scalar codelets beside the frame (codelet_frame.h): the check
// of a load-time permutation and compile-time unrolling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {

// The first n entries of a load-time permutation, after checking that there
// are n and that each lies in 0..n-1: a bad table fails before any access.
inline const int64_t* checkedPermutation(const math::PermutationTable& t, size_t n) {
  if (t.size() < n) fftypes::Fatal("spectrel: index out of range: permutation table too short");
  for (size_t i = 0; i < n; ++i) {
    if (t[i] < 0 || static_cast<uint64_t>(t[i]) >= n) fftypes::Fatal("spectrel: index out of range: permutation entry");
  }
  return t.data();
}

// f(integral_constant<size_t, I>) for I = 0 .. Count-1, written out.
template <size_t Count, typename F>
[[gnu::always_inline]] inline void unroll(const F& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (f(std::integral_constant<size_t, I>{}), ...);
  }(std::make_index_sequence<Count>{});
}

}  // namespace fft::kernels
