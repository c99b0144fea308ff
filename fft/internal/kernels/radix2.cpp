/*
 * Runs power-of-two transforms of 8 to 512 points from one template whose shape is fixed at
 * compile time for each length. The input is loaded in permuted order and paired into span-2
 * butterflies, then each later stage doubles the span until it reaches N. Stages pass through
 * local arrays, between scratch and dst, or over one work buffer in place. The result ends up in
 * dst, and the inverse is scaled at the point the layout names.
 */
#include "fft/internal/kernels/radix2.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/codelet_frame.h"
#include "fft/internal/kernels/codelet_support.h"
#include "fft/internal/kernels/tables.h"
#include "fft/internal/math/math.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;

enum class Form {
  Unrolled,       // stages in locals, the last one into work
  CallerBuffers,  // stages alternate between scratch and dst
  Staged,         // stages sweep work in place
};
// Selects the frame helper that picks the work buffer from dst and scratch; None writes to dst
// directly.
enum class Alias { SameFirst, SameSpan, None };
// Where the inverse applies its scale: to dst after the copy, to work before it, or to both
// operands of the last butterflies, which needs no extra pass.
enum class Scaling { DstAfterCopy, WorkBeforeCopy, LastStageOperands };

// The per-length choices, all compile-time constants, so that radix2 can discard the untaken
// branches with if constexpr.
struct Layout {
  Form form;
  Alias alias;
  Scaling scaling;
  // Stages 2 .. plainStages leave their j = 0 butterflies unmultiplied; the
  // later ones multiply by twiddle[0] like by any other factor.
  int plainStages;
  // nullptr: the bit reversal is written into the loads.
  const math::PermutationTable LoadTimeTables::*table;
};

constexpr Layout layoutFor(size_t n) {
  switch (n) {
    case 8:
      return {Form::Unrolled, Alias::SameFirst, Scaling::DstAfterCopy, 3, nullptr};
    case 16:
      return {Form::CallerBuffers, Alias::None, Scaling::LastStageOperands, 4, nullptr};
    case 32:
      return {Form::Unrolled, Alias::SameFirst, Scaling::DstAfterCopy, 5, &LoadTimeTables::bitrev32Radix2};
    case 64:
      return {Form::Unrolled, Alias::SameSpan, Scaling::WorkBeforeCopy, 6, &LoadTimeTables::bitrev64Radix2};
    case 128:
      return {Form::Staged, Alias::SameSpan, Scaling::DstAfterCopy, 1, &LoadTimeTables::bitrev128Radix2};
    case 256:
      return {Form::Staged, Alias::SameSpan, Scaling::DstAfterCopy, 4, &LoadTimeTables::bitrevSize256Radix2};
    // Among the lengths instantiated below only 512 gets here. A new length needs its own case, or
    // it would be given the 512-point table.
    default:
      return {Form::Staged, Alias::SameSpan, Scaling::DstAfterCopy, 1, &LoadTimeTables::bitrevSize512Radix2};
  }
}

// out[lo] = a + t, out[hi] = a - t. Stored part by part: building the pair
// first makes GCC assemble double-precision values through the stack.
template <typename T>
[[gnu::always_inline]] inline void storePair(Complex<T>* out, size_t lo, size_t hi, Complex<T> a, Complex<T> t) {
  // The operands arrive by value, so out may be the array they were read from; the in-place stages
  // depend on that.
  out[lo].re = a.re + t.re;
  out[lo].im = a.im + t.im;
  out[hi].re = a.re - t.re;
  out[hi].im = a.im - t.im;
}

// One stage of span M over all N slots, written out butterfly by butterfly:
// in -> store(lo, hi, a, t). w(k) is the (conjugated) factor of table index k.
template <size_t N, size_t M, bool Plain, typename T, typename W, typename Store>
[[gnu::always_inline]] inline void unrolledStage(const Complex<T>* in, const W& w, const Store& store) {
  constexpr size_t h = M / 2;
  unroll<N / 2>([&](auto k) {
    // Butterfly k is split into its group start g and its position j in the group. For N = 16, M =
    // 8, k = 6: h = 4, g = 8, j = 2, so slots 10 and 14 are paired and the factor is w(4).
    constexpr size_t g = (decltype(k)::value / h) * M, j = decltype(k)::value % h;
    const Complex<T> a = in[g + j], b = in[g + j + h];
    if constexpr (Plain && j == 0) {
      store(g, g + h, a, b);
    } else {
      store(g + j, g + j + h, a, math::Mul(w(j * (N / M)), b));
    }
  });
}

// Stages of span M .. N over two local arrays, the last one into work.
template <size_t N, size_t M, int PlainStages, typename T, typename W>
[[gnu::always_inline]] inline void unrolledStages(std::array<Complex<T>, N>& in, std::array<Complex<T>, N>& out,
                                                  const W& w, Complex<T>* work) {
  // The trailing zero count of M is its log2, which is the stage number: span 4 is stage 2.
  constexpr bool plain = std::countr_zero(M) <= PlainStages;
  if constexpr (M == N) {
    unrolledStage<N, M, plain, T>(in.data(), w, [&](size_t lo, size_t hi, Complex<T> a, Complex<T> t) {
      storePair(work, lo, hi, a, t);
    });
  } else {
    unrolledStage<N, M, plain, T>(in.data(), w, [&](size_t lo, size_t hi, Complex<T> a, Complex<T> t) {
      storePair(out.data(), lo, hi, a, t);
    });
    // The arrays swap roles at each doubling. For N = 32 the data goes x to y, y to x, x to y, and
    // the span-32 stage writes from y into work.
    unrolledStages<N, 2 * M, PlainStages, T>(out, in, w, work);
  }
}

// Stages of span M .. N in place over work; factors read from the table.
template <typename T, bool Inverse, size_t N, size_t M, int PlainStages>
void stagedStages(Complex<T>* x, const Complex<T>* tw) {
  // A span-M stage uses every (N / M)-th factor. For N = 256, M = 32, j = 3 the stride is 8, so
  // x[g + 3] and x[g + 19] meet with factor 24.
  constexpr size_t h = M / 2, stride = N / M;
  constexpr bool plain = std::countr_zero(M) <= PlainStages;
  for (size_t g = 0; g < N; g += M) {
    size_t j = 0;
    if constexpr (plain) {
      storePair(x, g, g + h, x[g], x[g + h]);
      // Slot 0 of the group is done, so the loop below must skip it. In the 256-point layout this
      // holds for spans 4, 8 and 16; from 32 on, j = 0 goes through the multiplication.
      j = 1;
    }
    for (; j < h; ++j) {
      const Complex<T> a = x[g + j];
      const Complex<T> t = math::Mul(frame::factor<Inverse>(tw, j * stride), x[g + j + h]);
      storePair(x, g + j, g + j + h, a, t);
    }
  }
  if constexpr (M < N) stagedStages<T, Inverse, N, 2 * M, PlainStages>(x, tw);
}

template <typename T, bool Inverse, size_t N>
bool radix2(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
            std::span<Complex<T>> scratch) {
  using C = Complex<T>;
  // Static so that the lambdas and the if constexpr tests can use its members without capturing
  // it.
  static constexpr Layout L = layoutFor(N);
  static constexpr std::array<uint32_t, N> bitReversed = frame::bitReversedOrder<N>();
  static_assert(std::has_single_bit(N) && N >= 8);
  if (!frame::holds<T>(N, dst, src, twiddle, scratch)) return false;

  const int64_t* perm = nullptr;
  if constexpr (L.table != nullptr) perm = (Tables().*L.table).data();
  // Slot i of the first stage takes src[source(i)].
  const auto source = [perm](auto i) -> size_t {
    // The index is an integral_constant here, so the source position is resolved at compile time;
    // table-driven lengths look it up at run time.
    if constexpr (L.table == nullptr) {
      return bitReversed[decltype(i)::value];
    } else {
      return static_cast<size_t>(perm[static_cast<size_t>(i)]);
    }
  };
  const C* in = src.data();
  const C* tw = twiddle.data();
  C* work = dst.data();
  if constexpr (L.alias == Alias::SameFirst) {
    work = frame::work<T>(dst, src, scratch);
  } else if constexpr (L.alias == Alias::SameSpan) {
    work = frame::workSameSpan<T>(dst, src, scratch);
  }
  constexpr T scale = frame::inverseScale<T>(N);

  if constexpr (L.form == Form::Unrolled || L.form == Form::CallerBuffers) {
    // Each factor read once per call.
    std::array<C, N / 2> w;
    // Fills w[1] to w[N / 2 - 1] and leaves w[0] alone. That is sound only while no stage asks for
    // w(0), so plainStages must be log2 N for each layout that takes this branch, as it is for 8,
    // 16, 32 and 64.
    unroll<N / 2 - 1>([&](auto k) { w[k + 1] = frame::factor<Inverse>(tw, k + 1); });
    const auto wk = [&w](size_t k) { return w[k]; };
    const auto gather = [&](C* out) {
      // This is the span-2 stage, which needs no factor. For N = 8 slots 0 and 1 take src[0] and
      // src[4] and receive their sum and difference.
      unroll<N / 2>([&](auto i) {
        constexpr size_t even = 2 * decltype(i)::value;
        const C a = in[source(std::integral_constant<size_t, even>{})];
        const C b = in[source(std::integral_constant<size_t, even + 1>{})];
        storePair(out, even, even + 1, a, b);
      });
    };
    if constexpr (L.form == Form::Unrolled) {
      std::array<C, N> x, y;
      // All of src is in locals before the first write to work.
      gather(x.data());
      unrolledStages<N, 4, L.plainStages, T>(x, y, wk, work);
    } else {
      // src -> scratch -> dst -> scratch -> dst; src is read only by the first.
      static_assert(N == 16);
      C* s = scratch.data();
      C* d = dst.data();
      const auto into = [](C* out) {
        return [out](size_t lo, size_t hi, C a, C t) { storePair(out, lo, hi, a, t); };
      };
      // Scratch must not overlap src, since the gather writes it while src is still being read.
      // After that src is finished with, so dst may be the same buffer as src.
      gather(s);
      unrolledStage<N, 4, true, T>(s, wk, into(d));
      unrolledStage<N, 8, true, T>(d, wk, into(s));
      unrolledStage<N, 16, true, T>(s, wk, [d](size_t lo, size_t hi, C a, C t) {
        if constexpr (Inverse) {
          // Scaling both operands scales both results, because s * a + s * t = s * (a + t).
          a = bfly::scale(scale, a);
          t = bfly::scale(scale, t);
        }
        storePair(d, lo, hi, a, t);
      });
    }
  } else {
    // Work is written while later inputs are still unread, so it must not share storage with src.
    for (size_t i = 0; i < N; i += 2) {
      storePair(work, i, i + 1, in[static_cast<size_t>(perm[i])], in[static_cast<size_t>(perm[i + 1])]);
    }
    stagedStages<T, Inverse, N, 4, L.plainStages>(work, tw);
  }

  // At most one of the two scaling passes runs; the 16-point inverse takes neither, having scaled
  // inside its last stage. Each pass covers the first N elements only, even if the span is longer.
  if constexpr (Inverse && L.scaling == Scaling::WorkBeforeCopy) frame::scalePass(work, N, scale);
  frame::copyBack(dst.data(), work, N);
  if constexpr (Inverse && L.scaling == Scaling::DstAfterCopy) frame::scalePass(dst.data(), N, scale);
  return true;
}

}  // namespace

// Defines four entry points per length, one for each element type and direction. The length is a
// template argument, so every size gets its own layout and its own instantiation.
#define FFT_KERNELS_RADIX2(forwardName, inverseName, n)                                                    \
  bool forwardName##Complex64(std::span<Complex64> dst, std::span<const Complex64> src,                    \
                              std::span<const Complex64> twiddle, std::span<Complex64> scratch) {          \
    return radix2<float, false, n>(dst, src, twiddle, scratch);                                            \
  }                                                                                                        \
  bool inverseName##Complex64(std::span<Complex64> dst, std::span<const Complex64> src,                    \
                              std::span<const Complex64> twiddle, std::span<Complex64> scratch) {          \
    return radix2<float, true, n>(dst, src, twiddle, scratch);                                             \
  }                                                                                                        \
  bool forwardName##Complex128(std::span<Complex128> dst, std::span<const Complex128> src,                 \
                               std::span<const Complex128> twiddle, std::span<Complex128> scratch) {       \
    return radix2<double, false, n>(dst, src, twiddle, scratch);                                           \
  }                                                                                                        \
  bool inverseName##Complex128(std::span<Complex128> dst, std::span<const Complex128> src,                 \
                               std::span<const Complex128> twiddle, std::span<Complex128> scratch) {       \
    return radix2<double, true, n>(dst, src, twiddle, scratch);                                            \
  }

FFT_KERNELS_RADIX2(forwardDIT8Radix2, inverseDIT8Radix2, 8)
FFT_KERNELS_RADIX2(forwardDIT16Radix2, inverseDIT16Radix2, 16)
FFT_KERNELS_RADIX2(forwardDIT32Radix2, inverseDIT32Radix2, 32)
FFT_KERNELS_RADIX2(forwardDIT64Radix2, inverseDIT64Radix2, 64)
FFT_KERNELS_RADIX2(forwardDIT128Radix2, inverseDIT128Radix2, 128)
FFT_KERNELS_RADIX2(forwardDIT256, inverseDIT256, 256)
FFT_KERNELS_RADIX2(forwardDIT512, inverseDIT512, 512)

#undef FFT_KERNELS_RADIX2

}  // namespace fft::kernels
