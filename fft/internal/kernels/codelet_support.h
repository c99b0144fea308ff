// Pieces of the codelets beside the frame (codelet_frame.h): compile-time
// unrolling and a power-of-two test.
#pragma once

#include <cstddef>
#include <cstdint>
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

// std::has_single_bit costs a call to libgcc's popcount in baseline code.
constexpr bool powerOfTwo(uint64_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace fft::kernels
