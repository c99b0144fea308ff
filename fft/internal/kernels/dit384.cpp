/*
 * Runs the 384-point transform as a sequence of steps over a 3 x 128 matrix stored row by row. The
 * entry points fix the element type and direction and call dit384, which checks the lengths and
 * picks a step set for the processor. forward384 and inverse384 hold the order of the steps once,
 * and both step sets offer the same static functions to them. The 128-point transforms read shared
 * load-time tables in the layout that the two builders at the end produce. Intermediate rows live
 * in the caller's scratch and in stack arrays.
 */
#include "fft/internal/kernels/dit384.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

#include "fft/internal/asm/amd64/size384_steps.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/codelet_frame.h"
#include "fft/internal/kernels/radix4_avx2.h"
#include "fft/internal/kernels/tables.h"
#include "fft/internal/math/math.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {

using fftypes::Complex;

namespace {

// Row r, column j of the matrix is at cols * r + j, so row 2 starts at element 256.
constexpr size_t full = 384;
constexpr size_t rows = 3;
constexpr size_t cols = static_cast<size_t>(dit384SubSize);

// The element's nearest values to sqrt(3)/2 and 1/3.
template <typename T>
constexpr T sqrt3Half = std::is_same_v<T, float> ? static_cast<T>(0.8660254f) : static_cast<T>(0.8660254037844386);
template <typename T>
constexpr T third = std::is_same_v<T, float> ? static_cast<T>(0.33333334f) : static_cast<T>(0.3333333333333333);

// Returns a reference into the shared tables, without a copy. The direction matters: the inverse
// table holds factors with the opposite sign of the angle, so it must be paired with the inverse
// butterflies.
template <typename T>
const std::vector<Complex<T>>& subTable(bool inverse) {
  const LoadTimeTables& t = Tables();
  if constexpr (std::is_same_v<T, float>) {
    return inverse ? t.dit384Sub128InvTwiddleC64 : t.dit384Sub128FwdTwiddleC64;
  } else {
    return inverse ? t.dit384Sub128InvTwiddleC128 : t.dit384Sub128FwdTwiddleC128;
  }
}

// The steps on AVX2 and FMA, two steps to a pass where the data allows.
template <typename T>
struct VectorSteps {
  // Radix 3 then the twiddles, src into work.
  static void first(std::span<Complex<T>> work, std::span<const Complex<T>> src, std::span<const Complex<T>> tw) {
    if constexpr (std::is_same_v<T, float>) {
      amd64::avx2::Radix3Twiddle384ForwardComplex64(work, src, tw);
    } else {
      amd64::avx2::Radix3Twiddle384ForwardComplex128(work, src, tw);
    }
  }
  // The conjugate twiddles, the inverse radix 3 and 1/3, work into dst.
  static void last(std::span<Complex<T>> dst, std::span<const Complex<T>> work, std::span<const Complex<T>> tw) {
    if constexpr (std::is_same_v<T, float>) {
      amd64::avx2::ConjTwiddleRadix3Inverse384Complex64(dst, work, tw, third<T>);
    } else {
      amd64::avx2::ConjTwiddleRadix3Inverse384Complex128(dst, work, tw, third<T>);
    }
  }
  static void interleave(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
    if constexpr (std::is_same_v<T, float>) {
      amd64::avx2::Interleave384Complex64(dst, src);
    } else {
      amd64::avx2::Interleave384Complex128(dst, src);
    }
  }
  static void deinterleave(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
    if constexpr (std::is_same_v<T, float>) {
      amd64::avx2::Deinterleave384Complex64(dst, src);
    } else {
      amd64::avx2::Deinterleave384Complex128(dst, src);
    }
  }
  // The 128-point transform of the fused AVX2 radix-4 codelets, which give
  // the plain members' bits in one pass fewer. Their twiddle checks hold for
  // these spans and the load-time table, so they are skipped.
  static bool transform(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<Complex<T>> scratch,
                        bool inverse) {
    return radix4AVX2FusedUnchecked(dst, src, subTable<T>(inverse), scratch, inverse);
  }
};

// The same steps in scalar arithmetic, every product rounded on its own.
template <typename T>
struct PortableSteps {
  // In place, column by column. With w = -1/2 - i sqrt(3)/2, x0 + w x1 + w^2 x2 becomes x0 - s/2 -
  // i sqrt(3)/2 d, and the third output differs only in the sign of the last term. For 1, 2, 3: s
  // = 5, d = -1, m = -1.5, v = 0.866i, giving 6, -1.5 + 0.866i and -1.5 - 0.866i. The inverse
  // swaps the last two.
  static void radix3(std::span<Complex<T>> data, bool inverse) {
    using namespace bfly;
    Complex<T>* x = data.data();
    for (size_t j = 0; j < cols; ++j) {
      // All three values are read before any is stored, because the outputs go back to the same
      // places.
      const Complex<T> x0 = x[j], x1 = x[cols + j], x2 = x[2 * cols + j];
      const Complex<T> s = add(x1, x2), d = sub(x1, x2);
      const Complex<T> m = add(x0, scale(static_cast<T>(-0.5), s));
      const Complex<T> v = scale(sqrt3Half<T>, inverse ? mulPosI(d) : mulNegI(d));
      x[j] = add(x0, s);
      x[cols + j] = add(m, v);
      x[2 * cols + j] = bfly::sub(m, v);
    }
  }
  // Row 0 is left out because its factors are all 1. The largest index is 2 * 127 = 254, so r * j
  // needs no wrap within the 384-entry table. Conjugating on the way lets the inverse use the
  // forward table.
  static void twiddle(std::span<Complex<T>> data, std::span<const Complex<T>> tw, bool conj) {
    Complex<T>* x = data.data();
    for (size_t r = 1; r < rows; ++r) {
      for (size_t j = 0; j < cols; ++j) {
        const Complex<T> w = conj ? math::Conj(tw[r * j]) : tw[r * j];
        x[r * cols + j] = math::Mul(w, x[r * cols + j]);
      }
    }
  }
  // The radix-4 codelet's algorithm, out of place, on the same prepared table.
  template <bool Inverse>
  static bool radix4(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw) {
    // For 128 points the limit is 64: radix-4 stages reach span 64 and one radix-2 stage joins the
    // two halves. The stages after the first work in place in dst, but the first reads src in
    // permuted order while writing dst, so the two must not overlap.
    const int64_t n = static_cast<int64_t>(src.size());
    const Radix4AVX2Size size = radix4AVX2Limit(n);
    if (!size.ok) return false;
    const size_t un = static_cast<size_t>(n), lim = static_cast<size_t>(size.limit);
    const std::span<const int32_t> groups = radix4GroupIndices(n);
    // The table needs n + 4 entries, 132 here, which is the length the builders below allocate.
    if (dst.size() < un || tw.size() < un + 4 || groups.size() != un / 4) return false;
    // The inverse factor 1/128 is a power of two and so exact. Applying it to the first stage's
    // outputs saves a separate scaling pass.
    const T scale = Inverse ? T(1) / static_cast<T>(n) : T(1);
    const Complex<T>* in = src.data();
    Complex<T>* x = dst.data();
    const size_t quarter = un / 4;
    for (size_t g = 0; g < quarter; ++g) {
      const size_t p = static_cast<size_t>(groups[g]);
      // The four inputs lie a quarter of the length apart, for 128 points at p, p + 32, p + 64 and
      // p + 96. The outputs go to four neighbours, ready for the next stage.
      const Values4<T> y = butterfly4<T, Inverse>(in[p], in[p + quarter], in[p + 2 * quarter], in[p + 3 * quarter]);
      for (size_t k = 0; k < 4; ++k) x[4 * g + k] = bfly::scale(scale, y[k]);
    }
    // A stage of span 4q uses 3q factors starting at q - 4, since the earlier stages used 12 + 48
    // + ... = q - 4. So q = 4 reads entries 0 to 11, and q = 16 reads 12 to 59.
    for (size_t q = 4; 4 * q <= lim; q *= 4) {
      const Complex<T>* t = tw.data() + (q - 4);
      for (size_t b = 0; b < un; b += 4 * q) {
        for (size_t j = 0; j < q; ++j) {
          Complex<T>* c = x + b + j;
          // Three rows of q factors serve the second, third and fourth inputs; the first has
          // factor 1 and is not multiplied.
          const Values4<T> y = butterfly4<T, Inverse>(c[0], math::Mul(c[q], t[j]), math::Mul(c[2 * q], t[q + j]),
                                                      math::Mul(c[3 * q], t[2 * q + j]));
          for (size_t k = 0; k < 4; ++k) c[k * q] = y[k];
        }
      }
    }
    // Reached when n is not a power of four. For 128 points the 64 factors start at entry 60,
    // right after the last radix-4 stage's.
    if (lim < un) {
      const Complex<T>* t = tw.data() + (lim - 4);
      const size_t half = un / 2;
      for (size_t j = 0; j < half; ++j) {
        const Complex<T> u = x[j], v = math::Mul(x[half + j], t[j]);
        x[j] = bfly::add(u, v);
        x[half + j] = bfly::sub(u, v);
      }
    }
    return true;
  }
  // The scratch span is unnamed because radix4 works within dst; it is kept so that both step sets
  // can be called alike.
  static bool transform(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<Complex<T>>,
                        bool inverse) {
    const std::span<const Complex<T>> tw = subTable<T>(inverse);
    return inverse ? radix4<true>(dst, src, tw) : radix4<false>(dst, src, tw);
  }
  static void first(std::span<Complex<T>> work, std::span<const Complex<T>> src, std::span<const Complex<T>> tw) {
    if (!fftypes::SameFirst(work, src)) std::copy_n(src.data(), full, work.data());
    radix3(work, false);
    twiddle(work, tw, false);
  }
  // Undoes first in reverse order: twiddles before butterflies. It works in place, so the contents
  // of work are lost, and takes a mutable span where the vector form takes a const one.
  static void last(std::span<Complex<T>> dst, std::span<Complex<T>> work, std::span<const Complex<T>> tw) {
    twiddle(work, tw, true);
    radix3(work, true);
    for (size_t i = 0; i < full; ++i) dst[i] = bfly::scale(third<T>, work[i]);
  }
  // Example: k1 = 5, k2 = 2 moves src[261] to dst[17]. The spans must not overlap, as later reads
  // would meet stored values.
  static void interleave(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
    for (size_t k1 = 0; k1 < cols; ++k1) {
      for (size_t k2 = 0; k2 < rows; ++k2) dst[rows * k1 + k2] = src[cols * k2 + k1];
    }
  }
  static void deinterleave(std::span<Complex<T>> dst, std::span<const Complex<T>> src) {
    for (size_t k1 = 0; k1 < cols; ++k1) {
      for (size_t k2 = 0; k2 < rows; ++k2) dst[cols * k2 + k1] = src[rows * k1 + k2];
    }
  }
};

// src is fully read by the first step and dst is written only by the last, so dst may share memory
// with src or scratch. If a transform declines, dst is untouched but scratch has been overwritten.
template <typename T, class Steps>
bool forward384(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                std::span<Complex<T>> scratch) {
  const std::span<Complex<T>> work = scratch.first(full);
  Steps::first(work, src.first(full), twiddle);
  // Whole cache lines: vector accesses that straddle two lines cost twice.
  alignas(64) std::array<Complex<T>, cols> subScratch;
  // Left uninitialized, since the three transforms fill a row each. The separate array is needed
  // because the interleave cannot run in place.
  alignas(64) std::array<Complex<T>, full> out;
  for (size_t r = 0; r < rows; ++r) {
    if (!Steps::transform(std::span(out).subspan(r * cols, cols), work.subspan(r * cols, cols), subScratch, false)) {
      return false;
    }
  }
  Steps::interleave(dst, out);
  return true;
}

// The deinterleave copies all of src to the stack before scratch or dst is written, so src may
// share memory with either.
template <typename T, class Steps>
bool inverse384(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                std::span<Complex<T>> scratch) {
  alignas(64) std::array<Complex<T>, full> in;
  Steps::deinterleave(in, src);
  alignas(64) std::array<Complex<T>, cols> subScratch;
  const std::span<Complex<T>> work = scratch.first(full);
  for (size_t r = 0; r < rows; ++r) {
    if (!Steps::transform(work.subspan(r * cols, cols), std::span<const Complex<T>>(in).subspan(r * cols, cols),
                          subScratch, true)) {
      return false;
    }
  }
  Steps::last(dst, work, twiddle);
  return true;
}

// The processor is looked up on every call, not cached, so a forced feature record takes effect at
// once. The length check comes first because the steps index 384 elements without checks of their
// own.
template <typename T, bool Inverse>
bool dit384(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
            std::span<Complex<T>> scratch) {
  if (!frame::holds<T>(full, dst, src, twiddle, scratch)) return false;
  // The row is filed at the generic level too: the vector steps run only
  // where the processor has them.
  if (registry::CPUSupports(cpu::DetectFeatures(), fftypes::SIMDAVX2)) {
    return Inverse ? inverse384<T, VectorSteps<T>>(dst, src, twiddle, scratch)
                   : forward384<T, VectorSteps<T>>(dst, src, twiddle, scratch);
  }
  return Inverse ? inverse384<T, PortableSteps<T>>(dst, src, twiddle, scratch)
                 : forward384<T, PortableSteps<T>>(dst, src, twiddle, scratch);
}

}  // namespace

bool forwardDIT384MixedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                 std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return dit384<float, false>(dst, src, twiddle, scratch);
}
// Takes the same forward twiddle table as the forward transform; the last step conjugates it.
bool inverseDIT384MixedComplex64(std::span<fftypes::Complex64> dst, std::span<const fftypes::Complex64> src,
                                 std::span<const fftypes::Complex64> twiddle, std::span<fftypes::Complex64> scratch) {
  return dit384<float, true>(dst, src, twiddle, scratch);
}
bool forwardDIT384MixedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                  std::span<const fftypes::Complex128> twiddle,
                                  std::span<fftypes::Complex128> scratch) {
  return dit384<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT384MixedComplex128(std::span<fftypes::Complex128> dst, std::span<const fftypes::Complex128> src,
                                  std::span<const fftypes::Complex128> twiddle,
                                  std::span<fftypes::Complex128> scratch) {
  return dit384<double, true>(dst, src, twiddle, scratch);
}

// The stages use 12 + 48 + 64 = 124 entries. The vector starts zeroed, and the remaining 8 stay
// zero.
std::vector<fftypes::Complex64> newDIT384Sub128TwiddleC64(bool inverse) {
  std::vector<fftypes::Complex64> t(static_cast<size_t>(dit384SubSize + 4));
  prepareTwiddleRadix4AVX2(dit384SubSize, inverse, t);
  return t;
}

// The layout matches the single-precision table, so the stage offsets in radix4 hold for both
// element types.
std::vector<fftypes::Complex128> newDIT384Sub128TwiddleC128(bool inverse) {
  std::vector<fftypes::Complex128> t(static_cast<size_t>(dit384SubSize + 4));
  prepareTwiddleRadix4AVX2Complex128(dit384SubSize, inverse, t);
  return t;
}

}  // namespace fft::kernels
