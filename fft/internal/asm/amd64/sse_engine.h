// The stage engine of the SSE codelets that hold one complex value per
// register (complex64 on SSE3, complex128 on SSE2): the passes those codelets
// are built from and the codelet schemes made of them, written once against a
// complex-operations policy (sse_ops.h).
//
// Templates here carry no instruction set (GCC will not force an SSE3 helper
// into a function without SSE3, so the engine cannot be always_inline). A
// codelet is a function with its own target attribute and gnu::flatten, which
// inlines the engine and the policy into it; no instance is shared between
// instruction sets, and the instruction-level check of the build sees to it.
//
// Arithmetic follows the stated order exactly: each product and sum rounded
// once, every twiddle read from the caller's forward table (conjugated as
// read in the inverse), and trivial factors skipped only where a pass says so.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/asm/amd64/contract.h"
#include "fft/internal/asm/amd64/sse_ops.h"
#include "fft/internal/math/math.h"

namespace fft::amd64::sse {

template <class Ops>
using Elem = typename Ops::E;

// Radix-4 butterfly in place: t0 = a0 + a2, t1 = a0 - a2, t2 = a1 + a3,
// t3 = a1 - a3; a0 = t0 + t2, a1 = t1 + rot(t3), a2 = t0 - t2, a3 = t1 - rot(t3).
template <class Ops, bool Inverse, Turn R>
inline void butterfly4(typename Ops::V& a0, typename Ops::V& a1, typename Ops::V& a2, typename Ops::V& a3) {
  const auto t0 = Ops::add(a0, a2);
  const auto t1 = Ops::sub(a0, a2);
  const auto t2 = Ops::add(a1, a3);
  const auto t3 = Ops::sub(a1, a3);
  const auto u = Ops::template rot<Inverse, R>(t3);
  a0 = Ops::add(t0, t2);
  a1 = Ops::add(t1, u);
  a2 = Ops::sub(t0, t2);
  a3 = Ops::sub(t1, u);
}

// b times twiddle[k] (its conjugate in the inverse).
template <class Ops, bool Inverse, Conj C>
inline typename Ops::V twiddled(typename Ops::V b, const Elem<Ops>* twiddle, std::size_t k) {
  return Ops::template mulTwiddle<Inverse, C>(b, Ops::load(twiddle + k));
}

// work[i] = src[table[i]], bit for bit.
template <class Ops>
inline void gather(Elem<Ops>* work, const Elem<Ops>* src, const int64_t* table, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) Ops::store(work + i, Ops::load(src + table[i]));
}

// Radix-4 stage of span 4, no twiddles: a butterfly on each consecutive four.
template <class Ops, bool Inverse, Turn R>
inline void radix4FirstStage(Elem<Ops>* work, std::size_t n) {
  for (std::size_t p = 0; p < n; p += 4) {
    auto a0 = Ops::load(work + p), a1 = Ops::load(work + p + 1);
    auto a2 = Ops::load(work + p + 2), a3 = Ops::load(work + p + 3);
    butterfly4<Ops, Inverse, R>(a0, a1, a2, a3);
    Ops::store(work + p, a0);
    Ops::store(work + p + 1, a1);
    Ops::store(work + p + 2, a2);
    Ops::store(work + p + 3, a3);
  }
}

// Radix-4 stage of span m over n points: groups outside, j inside; inputs
// q = m/4 apart times twiddle[j s], [2 j s], [3 j s] (s = n/m), j = 0 included.
template <class Ops, bool Inverse, Conj C, Turn R>
inline void radix4Stage(Elem<Ops>* work, const Elem<Ops>* twiddle, std::size_t n, std::size_t m) {
  const std::size_t q = m / 4;
  const std::size_t s = n / m;
  for (std::size_t g = 0; g < n; g += m) {
    for (std::size_t j = 0; j < q; ++j) {
      Elem<Ops>* p = work + g + j;
      auto a0 = Ops::load(p);
      auto a1 = twiddled<Ops, Inverse, C>(Ops::load(p + q), twiddle, j * s);
      auto a2 = twiddled<Ops, Inverse, C>(Ops::load(p + 2 * q), twiddle, 2 * j * s);
      auto a3 = twiddled<Ops, Inverse, C>(Ops::load(p + 3 * q), twiddle, 3 * j * s);
      butterfly4<Ops, Inverse, R>(a0, a1, a2, a3);
      Ops::store(p, a0);
      Ops::store(p + q, a1);
      Ops::store(p + 2 * q, a2);
      Ops::store(p + 3 * q, a3);
    }
  }
}

// Radix-2 stage pass of span m over n points: t = b twiddle[j n/m],
// a + t and a - t; every factor multiplied, j = 0 and j = m/4 included.
template <class Ops, bool Inverse, Conj C>
inline void radix2Stage(Elem<Ops>* work, const Elem<Ops>* twiddle, std::size_t n, std::size_t m) {
  const std::size_t h = m / 2;
  const std::size_t s = n / m;
  for (std::size_t g = 0; g < n; g += m) {
    for (std::size_t j = 0; j < h; ++j) {
      Elem<Ops>* p = work + g + j;
      const auto a = Ops::load(p);
      const auto t = twiddled<Ops, Inverse, C>(Ops::load(p + h), twiddle, j * s);
      Ops::store(p, Ops::add(a, t));
      Ops::store(p + h, Ops::sub(a, t));
    }
  }
}

// Radix-2 stage of span M over N points written out with its trivial factors
// skipped: t = b at j = 0, t = rot(b) at j = M/4, b twiddle[j N/M] elsewhere.
template <class Ops, bool Inverse, Conj C, std::size_t N, std::size_t M>
inline void radix2StageSkippingTrivial(Elem<Ops>* work, const Elem<Ops>* twiddle) {
  constexpr std::size_t h = M / 2;
  for (std::size_t g = 0; g < N; g += M) {
    [&]<std::size_t... J>(std::index_sequence<J...>) {
      (
          [&] {
            Elem<Ops>* p = work + g + J;
            const auto a = Ops::load(p);
            const auto b = Ops::load(p + h);
            typename Ops::V t;
            if constexpr (J == 0) {
              t = b;
            } else if constexpr (J == M / 4) {
              t = Ops::template rot<Inverse, Turn::Mask>(b);
            } else {
              t = twiddled<Ops, Inverse, C>(b, twiddle, J * (N / M));
            }
            Ops::store(p, Ops::add(a, t));
            Ops::store(p + h, Ops::sub(a, t));
          }(),
          ...);
    }
    (std::make_index_sequence<h>{});
  }
}

template <std::size_t K>
using Index = std::integral_constant<std::size_t, K>;

// Stages of span 2 and 4 on the block of four at p: x_k = at(k) for
// k = 0 .. 3 (an Index), butterfly4(x0, x2, x1, x3) written to work[p ..].
template <class Ops, bool Inverse, class At>
inline void fourPointBlock(Elem<Ops>* work, std::size_t p, At at) {
  auto x0 = at(Index<0>{}), x1 = at(Index<1>{}), x2 = at(Index<2>{}), x3 = at(Index<3>{});
  butterfly4<Ops, Inverse, Turn::Mask>(x0, x2, x1, x3);
  Ops::store(work + p, x0);
  Ops::store(work + p + 1, x2);
  Ops::store(work + p + 2, x1);
  Ops::store(work + p + 3, x3);
}

// fourPointBlock on every four: block g takes x_k = in[table[4g + k]]
// (Permuted) or work[4g + k] (in place, after a gather) and writes work[4g ..].
template <class Ops, bool Inverse, bool Permuted>
inline void fourPointBlocks(Elem<Ops>* work, const Elem<Ops>* in, const int64_t* table, std::size_t n) {
  for (std::size_t p = 0; p < n; p += 4) {
    fourPointBlock<Ops, Inverse>(work, p, [&](std::size_t k) {
      if constexpr (Permuted) {
        return Ops::load(in + table[p + k]);
      } else {
        return Ops::load(work + p + k);
      }
    });
  }
}

// As fourPointBlocks over the bit-reversed order of N, with the load order
// written into the code (no table).
template <class Ops, bool Inverse, std::size_t N>
inline void fourPointBlocksBitReversed(Elem<Ops>* work, const Elem<Ops>* src) {
  constexpr int bits = std::countr_zero(N);
  [&]<std::size_t... G>(std::index_sequence<G...>) {
    (fourPointBlock<Ops, Inverse>(work, 4 * G,
                                  [&]<std::size_t K>(Index<K>) {
                                    constexpr std::size_t r = math::reverseDigits(4 * G + K, bits, 2, 1);
                                    return Ops::load(src + r);
                                  }),
     ...);
  }
  (std::make_index_sequence<N / 4>{});
}

// Stage of span 2 fused with the bit-reversed gather, load order written into
// the code: for each even e, r = reversal of e, work[e] = src[r] + src[r + N/2]
// and work[e + 1] = src[r] - src[r + N/2]. Ascending e covers the first pass
// (e < N/2) and then the second (source indices one higher).
template <class Ops, std::size_t N>
inline void twoPassFirstStage(Elem<Ops>* work, const Elem<Ops>* src) {
  constexpr int bits = std::countr_zero(N);
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (
        [&] {
          constexpr std::size_t e = 2 * K;
          constexpr std::size_t r = math::reverseDigits(e, bits, 2, 1);
          const auto a = Ops::load(src + r);
          const auto b = Ops::load(src + r + N / 2);
          Ops::store(work + e, Ops::add(a, b));
          Ops::store(work + e + 1, Ops::sub(a, b));
        }(),
        ...);
  }
  (std::make_index_sequence<N / 2>{});
}

// Stage of span 2 on the work buffer: work[2k] + work[2k+1], work[2k] - work[2k+1].
template <class Ops>
inline void span2Pass(Elem<Ops>* work, std::size_t n) {
  for (std::size_t p = 0; p < n; p += 2) {
    const auto a = Ops::load(work + p);
    const auto b = Ops::load(work + p + 1);
    Ops::store(work + p, Ops::add(a, b));
    Ops::store(work + p + 1, Ops::sub(a, b));
  }
}

// Both parts of each of the n elements times f; in may be out.
template <class Ops>
inline void scaledMove(Elem<Ops>* out, const Elem<Ops>* in, std::size_t n, typename Ops::T f) {
  for (std::size_t i = 0; i < n; i += Ops::wide) Ops::storeWide(out + i, Ops::scale(Ops::loadWide(in + i), f));
}

template <class Ops>
inline void copyMove(Elem<Ops>* out, const Elem<Ops>* in, std::size_t n) {
  for (std::size_t i = 0; i < n; i += Ops::wide) Ops::storeWide(out + i, Ops::loadWide(in + i));
}

// Where an inverse applies 1/N and how the result reaches dst.
enum class Delivery {
  ScaleThenCopy,  // a scaling pass over the work buffer, then the copy-back
  ScaledCopy,     // one pass dst[i] = work[i] / N, in place when work is dst
};

// The end of a codelet: the inverse's 1/N and the copy-back from scratch.
template <class Ops, std::size_t N, bool Inverse, Delivery D>
inline void deliver(Elem<Ops>* dst, Elem<Ops>* work) {
  constexpr auto f = inverseFactor<typename Ops::T>(N);
  if constexpr (Inverse && D == Delivery::ScaledCopy) {
    scaledMove<Ops>(dst, work, N, f);
    return;
  }
  if constexpr (Inverse) scaledMove<Ops>(work, work, N, f);
  if (work != dst) copyMove<Ops>(dst, work, N);
}

template <class Ops>
using Dst = std::span<Elem<Ops>>;
template <class Ops>
using Src = std::span<const Elem<Ops>>;

// Radix-4 decimation in time for N = 4^L: gather through the base-4
// digit-reversal table, a first stage without twiddles, then stages of span
// 16 .. N.
template <class Ops, std::size_t N, bool Inverse, Conj C, Turn R, Delivery D>
inline bool radix4(Dst<Ops> dst, Src<Ops> src, Src<Ops> twiddle, Dst<Ops> scratch, const int64_t* table) {
  if (!spansFit(N, dst, src, twiddle, scratch)) return false;
  Elem<Ops>* work = workBuffer(dst, src, scratch);
  gather<Ops>(work, src.data(), table, N);
  radix4FirstStage<Ops, Inverse, R>(work, N);
  for (std::size_t m = 16; m <= N; m *= 4) radix4Stage<Ops, Inverse, C, R>(work, twiddle.data(), N, m);
  deliver<Ops, N, Inverse, D>(dst.data(), work);
  return true;
}

// Radix-4-then-2 for N = 2 4^k after the gather into split order: a first
// stage without twiddles, radix-4 stages of span 16 .. N/2 over both halves,
// and a radix-2 stage joining the halves with twiddle[k], k < N/2.
template <class Ops, std::size_t N, bool Inverse, Conj C>
inline void radix4Then2Stages(Elem<Ops>* work, const Elem<Ops>* twiddle) {
  radix4FirstStage<Ops, Inverse, Turn::Mask>(work, N);
  for (std::size_t m = 16; m <= N / 2; m *= 4) radix4Stage<Ops, Inverse, C, Turn::Mask>(work, twiddle, N, m);
  radix2Stage<Ops, Inverse, C>(work, twiddle, N, N);
}

template <class Ops, std::size_t N, bool Inverse, Conj C, Delivery D>
inline bool radix4Then2(Dst<Ops> dst, Src<Ops> src, Src<Ops> twiddle, Dst<Ops> scratch, const int64_t* table) {
  if (!spansFit(N, dst, src, twiddle, scratch)) return false;
  Elem<Ops>* work = workBuffer(dst, src, scratch);
  gather<Ops>(work, src.data(), table, N);
  radix4Then2Stages<Ops, N, Inverse, C>(work, twiddle.data());
  deliver<Ops, N, Inverse, D>(dst.data(), work);
  return true;
}

// Radix-2 stage passes of span First .. N, every factor multiplied.
template <class Ops, std::size_t N, std::size_t First, bool Inverse>
inline void radix2Stages(Elem<Ops>* work, const Elem<Ops>* twiddle) {
  for (std::size_t m = First; m <= N; m *= 2) radix2Stage<Ops, Inverse, Conj::Mask>(work, twiddle, N, m);
}

// Radix-2 with the stages of span 2 and 4 fused with the bit-reversed gather
// (complex64, through the table), then stage passes of span 8 .. N.
template <class Ops, std::size_t N, bool Inverse>
inline bool radix2FusedBlocks(Dst<Ops> dst, Src<Ops> src, Src<Ops> twiddle, Dst<Ops> scratch, const int64_t* table) {
  if (!spansFit(N, dst, src, twiddle, scratch)) return false;
  Elem<Ops>* work = workBuffer(dst, src, scratch);
  fourPointBlocks<Ops, Inverse, true>(work, src.data(), table, N);
  radix2Stages<Ops, N, 8, Inverse>(work, twiddle.data());
  deliver<Ops, N, Inverse, Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

// Radix-2 with the stage of span 2 fused with the gather (load order in the
// code), then stage passes of span 4 .. N.
template <class Ops, std::size_t N, bool Inverse>
inline bool radix2TwoPass(Dst<Ops> dst, Src<Ops> src, Src<Ops> twiddle, Dst<Ops> scratch) {
  if (!spansFit(N, dst, src, twiddle, scratch)) return false;
  Elem<Ops>* work = workBuffer(dst, src, scratch);
  twoPassFirstStage<Ops, N>(work, src.data());
  radix2Stages<Ops, N, 4, Inverse>(work, twiddle.data());
  deliver<Ops, N, Inverse, Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

// Radix-2 with a permutation pass of its own, a span-2 pass, then stage
// passes of span 4 .. N.
template <class Ops, std::size_t N, bool Inverse>
inline bool radix2Permuted(Dst<Ops> dst, Src<Ops> src, Src<Ops> twiddle, Dst<Ops> scratch, const int64_t* table) {
  if (!spansFit(N, dst, src, twiddle, scratch)) return false;
  Elem<Ops>* work = workBuffer(dst, src, scratch);
  gather<Ops>(work, src.data(), table, N);
  span2Pass<Ops>(work, N);
  radix2Stages<Ops, N, 4, Inverse>(work, twiddle.data());
  deliver<Ops, N, Inverse, Delivery::ScaleThenCopy>(dst.data(), work);
  return true;
}

// The 8-point flow on registers: E = butterfly4(x0, x2, x4, x6),
// O = butterfly4(x1, x3, x5, x7), X_k = E_k + t_k and X_{k+4} = E_k - t_k with
// t_0 = O_0, t_1 = O_1 w_1, t_3 = O_3 w_3, and t_2 = rot(O_2) or O_2 w_2.
template <class Ops, bool Inverse, bool MultiplyW2>
inline void eightPoint(typename Ops::V (&x)[8], const Elem<Ops>* twiddle) {
  butterfly4<Ops, Inverse, Turn::Mask>(x[0], x[2], x[4], x[6]);
  butterfly4<Ops, Inverse, Turn::Mask>(x[1], x[3], x[5], x[7]);
  typename Ops::V e[4] = {x[0], x[2], x[4], x[6]};
  typename Ops::V t[4] = {x[1], twiddled<Ops, Inverse, Conj::Mask>(x[3], twiddle, 1), x[5],
                          twiddled<Ops, Inverse, Conj::Mask>(x[7], twiddle, 3)};
  if constexpr (MultiplyW2) {
    t[2] = twiddled<Ops, Inverse, Conj::Mask>(x[5], twiddle, 2);
  } else {
    t[2] = Ops::template rot<Inverse, Turn::Mask>(x[5]);
  }
  for (int k = 0; k < 4; ++k) {
    x[k] = Ops::add(e[k], t[k]);
    x[k + 4] = Ops::sub(e[k], t[k]);
  }
}

// The 32768-point member's shape: the input order comes from the caller. Its
// entries are tested as indices before anything is written.
template <class Ops, std::size_t N, bool Inverse, Conj C, Delivery D>
inline bool radix4Then2Permuted(Dst<Ops> dst, Src<Ops> src, Src<Ops> twiddle, Dst<Ops> scratch,
                                std::span<const int64_t> bitrev) {
  if (!spansFit(N, dst, src, twiddle, scratch) || bitrev.size() < N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (bitrev[i] < 0 || bitrev[i] >= static_cast<int64_t>(N)) return false;
  }
  return radix4Then2<Ops, N, Inverse, C, D>(dst, src, twiddle, scratch, bitrev.data());
}

// Where the 8-point members put their results.
enum class EightOut {
  Direct,      // straight to dst (every input is loaded first)
  WorkBuffer,  // to dst or, in place, scratch; the inverse scales before the store
  Scratch,     // unscaled to scratch[0..7], then dst = scratch / 8
};

// An 8-point member: the flow of eightPoint. Every input is loaded before
// anything is stored, so the members' load orders all give the same bits.
template <class Ops, bool Inverse, bool MultiplyW2, EightOut O>
inline bool eightPointCodelet(Dst<Ops> dst, Src<Ops> src, Src<Ops> twiddle, Dst<Ops> scratch) {
  if (!spansFit(8, dst, src, twiddle, scratch)) return false;
  typename Ops::V x[8];
  // A constant list, not a counted loop: the counted loop compiles to other
  // register choices that swap the operands of some sums, and so the NaN a sum
  // of two NaNs returns.
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7}) x[k] = Ops::load(src.data() + k);
  eightPoint<Ops, Inverse, MultiplyW2>(x, twiddle.data());
  constexpr auto f = inverseFactor<typename Ops::T>(8);
  if constexpr (O == EightOut::Scratch) {
    for (int k = 0; k < 8; ++k) Ops::store(scratch.data() + k, x[k]);
    scaledMove<Ops>(dst.data(), scratch.data(), 8, f);
  } else {
    Elem<Ops>* out = O == EightOut::Direct ? dst.data() : workBuffer(dst, src, scratch);
    for (int k = 0; k < 8; ++k) Ops::store(out + k, Inverse ? Ops::scale(x[k], f) : x[k]);
    if (out != dst.data()) copyMove<Ops>(dst.data(), out, 8);
  }
  return true;
}

}  // namespace fft::amd64::sse
