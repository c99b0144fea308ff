// The 384-point steps over an AVX2 vector layer (avx2_vector.h); the wrappers
// in avx2_f32_size384.cpp and avx2_f64_size384.cpp instantiate them.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "fft/internal/asm/amd64/avx2_vector.h"

namespace fft::amd64::avx2 {

inline constexpr size_t size384Rows = 128;
// The twiddle steps read entries up to 254.
inline constexpr size_t size384TwiddleNeeded = 255;

template <class V>
inline constexpr typename V::Real r3Half384 = -0.5;
template <class V>
inline constexpr typename V::Real r3Sqrt3Half384 = std::is_same_v<typename V::Real, float>
                                                       ? static_cast<typename V::Real>(0.8660254f)
                                                       : static_cast<typename V::Real>(0.8660254037844386);

template <class V>
FFT_AVX2_INLINE void applyTwiddle384(std::span<typename V::Elem> data, std::span<const typename V::Elem> twiddle,
                                     bool conj) {
  constexpr size_t L = V::lanes;
  if (data.size() < 3 * size384Rows || twiddle.size() < size384TwiddleNeeded) return;
  // Conjugation flips the imaginary sign bits of the twiddles.
  const auto c = conj ? V::signOdd() : V::broadcast(0);
  auto* row1 = data.data() + size384Rows;
  auto* row2 = data.data() + 2 * size384Rows;
  const auto* w = twiddle.data();
  for (size_t j = 0; j < size384Rows; j += L) {
    V::store(row1 + j, V::cmul(V::flip(V::load(w + j), c), V::load(row1 + j)));
  }
  for (size_t j = 0; j < size384Rows; j += L) {
    V::store(row2 + j, V::cmul(V::flip(V::everyOther(w + 2 * j), c), V::load(row2 + j)));
  }
}

template <class V>
FFT_AVX2_INLINE void radix3Butterflies384(std::span<typename V::Elem> data, bool inverse) {
  constexpr size_t L = V::lanes;
  if (data.size() < 3 * size384Rows) return;
  const auto rho = inverse ? V::signEven() : V::signOdd();
  const auto half = V::broadcast(r3Half384<V>);
  const auto root = V::broadcast(r3Sqrt3Half384<V>);
  auto* x = data.data();
  for (size_t j = 0; j < size384Rows; j += L) {
    const auto x0 = V::load(x + j);
    const auto x1 = V::load(x + size384Rows + j);
    const auto x2 = V::load(x + 2 * size384Rows + j);
    const auto s = V::add(x1, x2), d = V::sub(x1, x2);
    const auto m = V::add(x0, V::mul(s, half));
    const auto v = V::mul(V::rotate(d, rho), root);
    V::store(x + j, V::add(x0, s));
    V::store(x + size384Rows + j, V::add(m, v));
    V::store(x + 2 * size384Rows + j, V::sub(m, v));
  }
}

}  // namespace fft::amd64::avx2
