// Pieces of the scalar codelets beside the frame (codelet_frame.h):
// compile-time unrolling.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace fft::kernels {

// f(integral_constant<size_t, I>) for I = 0 .. Count-1, written out.
template <size_t Count, typename F>
[[gnu::always_inline]] inline void unroll(const F& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (f(std::integral_constant<size_t, I>{}), ...);
  }(std::make_index_sequence<Count>{});
}

}  // namespace fft::kernels
