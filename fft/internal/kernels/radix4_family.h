// The stage engine of the radix-4 and radix-4-then-2 codelets: a gather fused
// with a twiddle-free radix-4 stage, radix-4 stages of spans 16, 64, ...,
// and either a last radix-4 stage of span N or a radix-2 stage that combines
// the two halves. Members differ only in the parameters below.
#pragma once

#include <array>
#include <cstddef>

#include "fft/internal/kernels/codelet_frame.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels::radix4 {

using fftypes::Complex;

// The last stage: radix-4 of span N, or (N = 2 * 4^L) the radix-2 combine
// X[j] = E[j] + w_j O[j], X[j + N/2] = E[j] - w_j O[j].
enum class Tail { Radix4, Radix2 };

// Where the stages live.
enum class Buffers {
  // Private stage arrays, the last stage into work (scratch when dst and src
  // start at the same element, else dst), then the copy back. Where the
  // member's stage arrays would pass frame::stageBytesLimit, one private array
  // and work take turns instead (the first stage writes the private array),
  // which gives the same bits and leaves scratch alone out of place.
  StageArrays,
  // No private array: the first stage writes work, the others alternate
  // between a partner and work (the partner is scratch when work is dst, dst
  // when work is scratch), then the copy back.
  WorkPartner,
  // No private array, no aliasing test, no copy: the first stage reads all of
  // src into scratch, the others alternate so that the last writes dst.
  ScratchDst,
};

// Where the inverse applies 1/N.
enum class Scaling {
  FinalPass,        // re and im of every dst element, after the copy back
  LastStageInputs,  // a0 and the three products of each last-stage butterfly
};

constexpr int log4(size_t n) {
  int l = 0;
  while ((size_t{1} << (2 * l)) < n) ++l;
  return l;
}

// A member: its size, the shape above and its gather order (Order::get()
// gives N indices; slot i of the first stage takes src[get()[i]]).
template <size_t N_, Tail tail_, Buffers buffers_, Scaling scaling_, typename Order_>
struct Member {
  static constexpr size_t N = N_;
  static constexpr Tail tail = tail_;
  static constexpr Buffers buffers = buffers_;
  static constexpr Scaling scaling = scaling_;
  using Order = Order_;
  // Radix-4 stages (the fused first included) and all stages.
  static constexpr int radix4Stages = tail == Tail::Radix4 ? log4(N) : log4(N / 2);
  static constexpr int stages = tail == Tail::Radix4 ? radix4Stages : radix4Stages + 1;
  static_assert(N >= 16 && (size_t{1} << (tail == Tail::Radix4 ? 2 * radix4Stages : 2 * radix4Stages + 1)) == N);
  static_assert(scaling != Scaling::LastStageInputs || tail == Tail::Radix4);
  static_assert(buffers != Buffers::WorkPartner || stages % 2 == 1, "the first stage must write work");
  static_assert(buffers != Buffers::ScratchDst || stages % 2 == 0, "the first stage must write scratch");
};

template <typename C, size_t N, int count>
struct Storage {
  std::array<C, N> arrays[count];  // left uninitialised: every stage writes all N before they are read
};
template <typename C, size_t N>
struct Storage<C, N, 0> {};

// How many private arrays of N elements a member keeps (0, 1 or 2).
template <typename T, typename M>
constexpr int privateArrays() {
  if constexpr (M::buffers != Buffers::StageArrays) {
    return 0;
  } else if (static_cast<size_t>(M::stages - 1) * M::N * sizeof(Complex<T>) > frame::stageBytesLimit) {
    return 1;
  } else {
    return M::stages - 1 < 2 ? M::stages - 1 : 2;
  }
}

template <typename T, bool Inverse, typename M>
bool run(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = Complex<T>;
  constexpr size_t N = M::N;
  constexpr int S = M::stages;
  constexpr int arrays = privateArrays<T, M>();
  static_assert(arrays * N * sizeof(C) <= frame::stageBytesLimit);
  if (!frame::holds<T>(N, dst, src, twiddle, scratch)) return false;

  C* const d = dst.data();
  const C* const tw = twiddle.data();
  C* const work = M::buffers == Buffers::ScratchDst ? d : frame::work<T>(dst, src, scratch);
  C* const partner = work == d ? scratch.data() : d;
  Storage<C, N, arrays> store;

  // The buffer stage k (1 .. S) writes.
  const auto target = [&](int k) -> C* {
    if constexpr (M::buffers == Buffers::ScratchDst) {
      return (S - k) % 2 == 0 ? d : scratch.data();
    } else if constexpr (M::buffers == Buffers::WorkPartner) {
      return (S - k) % 2 == 0 ? work : partner;
    } else if constexpr (arrays == 1) {
      // Private array and work take turns; with an odd stage count the
      // second stage runs in place in the private array.
      if (k == 1) return store.arrays[0].data();
      return (S - k) % 2 == 0 ? work : store.arrays[0].data();
    } else {
      return k == S ? work : store.arrays[(k - 1) % arrays].data();
    }
  };

  C* out = target(1);
  frame::fusedRadix4<T, Inverse>(src.data(), M::Order::get(), out, N);
  const C* in = out;
  size_t m = 4;
  for (int k = 2; k <= M::radix4Stages; ++k) {
    m *= 4;
    out = target(k);
    if (Inverse && M::scaling == Scaling::LastStageInputs && k == M::radix4Stages) {
      frame::radix4Stage<T, Inverse, frame::J0::Multiply, true>(in, out, tw, N, m, N / m, frame::inverseScale<T>(N));
    } else {
      frame::radix4Stage<T, Inverse>(in, out, tw, N, m, N / m);
    }
    in = out;
  }
  if constexpr (M::tail == Tail::Radix2) {
    out = target(S);
    frame::radix2Stage<T, Inverse>(in, out, tw, N, N, 1);
  }
  if constexpr (M::buffers != Buffers::ScratchDst) frame::copyBack(d, work, N);
  if constexpr (Inverse && M::scaling == Scaling::FinalPass) frame::scalePass(d, N, frame::inverseScale<T>(N));
  return true;
}

// The 4-point member: one butterfly on src[0..3] (all read first) into work;
// the inverse multiplies each output by (1/4 + 0i) before it is stored.
template <typename T, bool Inverse>
bool run4(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  if (!frame::holds<T>(4, dst, src, twiddle, scratch)) return false;
  Complex<T>* const work = frame::work<T>(dst, src, scratch);
  Complex<T> y0, y1, y2, y3;
  frame::radix4Into<T, Inverse>(src[0], src[1], src[2], src[3], y0, y1, y2, y3);
  if constexpr (Inverse) {
    y0 = frame::scaleComplex(y0, T(0.25));
    y1 = frame::scaleComplex(y1, T(0.25));
    y2 = frame::scaleComplex(y2, T(0.25));
    y3 = frame::scaleComplex(y3, T(0.25));
  }
  work[0] = y0;
  work[1] = y1;
  work[2] = y2;
  work[3] = y3;
  frame::copyBack(dst.data(), work, 4);
  return true;
}

// Gather orders: a load-time permutation table, or one computed at compile time.
template <const math::PermutationTable LoadTimeTables::*Table>
struct TableOrder {
  static const int64_t* get() { return (Tables().*Table).data(); }
};

template <size_t N>
struct ComputedOrder {
  static constexpr std::array<uint32_t, N> order = frame::radix4Order<N>();
  static const uint32_t* get() { return order.data(); }
};

}  // namespace fft::kernels::radix4
