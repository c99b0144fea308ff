// The scalar column loop shared by the driver's stages: R values per column
// (already twiddled by `load`), one R-point butterfly, R outputs span apart.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fft/internal/fftypes/fftypes.h"
#include "fft/internal/kernels/butterflies.h"

namespace fft::driver::detail {

using fftypes::Complex;

// The forward (Inverse false) or inverse R-point butterfly, in place; radix 2
// is a sum and a difference in both directions.
template <typename T, int R, bool Inverse>
inline void butterflyInPlace(std::array<Complex<T>, R>& a) {
  if constexpr (R == 2) {
    a = {kernels::bfly::add(a[0], a[1]), kernels::bfly::sub(a[0], a[1])};
  } else if constexpr (R == 3) {
    a = kernels::butterfly3<T, Inverse>(a[0], a[1], a[2]);
  } else if constexpr (R == 4) {
    a = kernels::butterfly4<T, Inverse>(a[0], a[1], a[2], a[3]);
  } else if constexpr (R == 5) {
    a = kernels::butterfly5<T, Inverse>(a[0], a[1], a[2], a[3], a[4]);
  } else if constexpr (R == 8) {
    a = kernels::butterfly8<T, Inverse>(a);
  } else {
    static_assert(R == 7 || R == 11);
    kernels::butterflyOdd<T, R, Inverse>(a);
  }
}

// Columns from .. span-1: a_j = load(k, j), then dst[k + q span] = y_q. Every
// read of a column comes before its writes, so dst may be the input. The
// caller has checked the bounds.
template <typename T, int R, bool Inverse, typename Load>
inline void runColumns(std::span<Complex<T>> dst, int64_t span, int64_t from, Load load) {
  Complex<T>* out = dst.data();
  for (int64_t k = from; k < span; ++k) {
    std::array<Complex<T>, R> a;
    for (int j = 0; j < R; ++j) a[static_cast<size_t>(j)] = load(k, j);
    butterflyInPlace<T, R, Inverse>(a);
    for (int q = 0; q < R; ++q) out[k + q * span] = a[static_cast<size_t>(q)];
  }
}

// Calls f.template operator()<R, Inverse>() for a radix of 2, 3, 4, 5, 7, 8
// or 11; false, calling nothing, for any other radix.
template <typename F>
inline bool withRadix(int64_t radix, bool inverse, F&& f) {
  const auto pick = [&]<int R>() {
    if (inverse) {
      f.template operator()<R, true>();
    } else {
      f.template operator()<R, false>();
    }
  };
  switch (radix) {
    case 2: pick.template operator()<2>(); return true;
    case 3: pick.template operator()<3>(); return true;
    case 4: pick.template operator()<4>(); return true;
    case 5: pick.template operator()<5>(); return true;
    case 7: pick.template operator()<7>(); return true;
    case 8: pick.template operator()<8>(); return true;
    case 11: pick.template operator()<11>(); return true;
    default: return false;
  }
}

}  // namespace fft::driver::detail
