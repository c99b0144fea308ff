// Complex arithmetic on 128-bit SSE vectors for the SSE codelets: two
// "complex operations" policies that hold one complex value per register,
// which the stage engine (sse_engine.h) is written against, and the helpers of
// the members that hold two complex64 per register.
//
// Every product is rounded once and every sum once; nothing is fused. A
// multiplication by -i or +i exchanges the parts and flips one sign (with a
// mask, or in the Subtract form by subtracting from zero, which differs only
// in the sign of a zero part). An inverse conjugates each twiddle it reads.
//
// The policies' functions carry their instruction set but are not forced
// inline: the engine that calls them has no instruction set of its own, and
// each codelet flattens engine and policy into itself.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>
#include <xmmintrin.h>

#include <cstddef>

#include "fft/internal/asm/amd64/constant_pool.h"
#include "fft/internal/fftypes/fftypes.h"

namespace fft::amd64 {

// How a quarter turn or a conjugation flips its sign.
enum class Turn { Mask, Subtract };
enum class Conj { Mask, Subtract };

// One complex64 in the low 64 bits of a vector (real part in lane 0); the
// upper lanes carry nothing of use. The product uses ADDSUBPS, hence SSE3.
struct SSE3Complex64Ops {
  using T = float;
  using E = fftypes::Complex64;
  using V = __m128;
  static constexpr std::size_t wide = 2;  // elements per move in copy and scaling passes

  [[gnu::target("sse3")]] static V load(const E* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  [[gnu::target("sse3")]] static void store(E* p, V v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
  }
  [[gnu::target("sse3")]] static V loadWide(const E* p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); }
  [[gnu::target("sse3")]] static void storeWide(E* p, V v) { _mm_storeu_ps(reinterpret_cast<float*>(p), v); }
  [[gnu::target("sse3")]] static V add(V a, V b) { return _mm_add_ps(a, b); }
  [[gnu::target("sse3")]] static V sub(V a, V b) { return _mm_sub_ps(a, b); }
  [[gnu::target("sse3")]] static V scale(V v, T f) { return _mm_mul_ps(v, _mm_set1_ps(f)); }
  [[gnu::target("sse3")]] static V swapParts(V v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)); }
  [[gnu::target("sse3")]] static V maskLo() { return _mm_load_ps(reinterpret_cast<const float*>(&maskNegLoPS)); }
  [[gnu::target("sse3")]] static V maskHi() { return _mm_load_ps(reinterpret_cast<const float*>(&maskNegHiPS)); }

  // -i v forward, +i v inverse.
  template <bool Inverse, Turn R>
  [[gnu::target("sse3")]] static V rot(V v) {
    const V s = swapParts(v);
    if constexpr (R == Turn::Mask) {
      return _mm_xor_ps(s, Inverse ? maskLo() : maskHi());
    } else {
      // (b, 0 - a) or (0 - b, a): one lane negated by subtraction, the other kept.
      const V n = _mm_sub_ps(_mm_setzero_ps(), s);
      return Inverse ? _mm_move_ss(s, n) : _mm_move_ss(n, s);
    }
  }

  // a w forward, a conj(w) inverse: (ar wr - ai wi, ai wr + ar wi) from the
  // broadcast parts of w and ADDSUBPS.
  template <bool Inverse, Conj C>
  [[gnu::target("sse3")]] static V mulTwiddle(V a, V w) {
    V wr = _mm_moveldup_ps(w);
    V wi = _mm_movehdup_ps(w);
    if constexpr (Inverse) {
      if constexpr (C == Conj::Mask) {
        const V c = _mm_xor_ps(w, maskHi());
        wr = _mm_moveldup_ps(c);
        wi = _mm_movehdup_ps(c);
      } else {
        wi = _mm_sub_ps(_mm_setzero_ps(), wi);
      }
    }
    return _mm_addsub_ps(_mm_mul_ps(a, wr), _mm_mul_ps(swapParts(a), wi));
  }
};

// One complex128 per vector (real part in the low lane), SSE2 only.
struct SSE2Complex128Ops {
  using T = double;
  using E = fftypes::Complex128;
  using V = __m128d;
  static constexpr std::size_t wide = 1;

  [[gnu::target("sse2")]] static V load(const E* p) { return _mm_loadu_pd(reinterpret_cast<const double*>(p)); }
  [[gnu::target("sse2")]] static void store(E* p, V v) { _mm_storeu_pd(reinterpret_cast<double*>(p), v); }
  [[gnu::target("sse2")]] static V loadWide(const E* p) { return load(p); }
  [[gnu::target("sse2")]] static void storeWide(E* p, V v) { store(p, v); }
  [[gnu::target("sse2")]] static V add(V a, V b) { return _mm_add_pd(a, b); }
  [[gnu::target("sse2")]] static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  [[gnu::target("sse2")]] static V scale(V v, T f) { return _mm_mul_pd(v, _mm_set1_pd(f)); }
  [[gnu::target("sse2")]] static V swapParts(V v) { return _mm_shuffle_pd(v, v, 1); }
  [[gnu::target("sse2")]] static V maskLo() { return _mm_load_pd(reinterpret_cast<const double*>(&maskNegLoPD)); }
  [[gnu::target("sse2")]] static V maskHi() { return _mm_load_pd(reinterpret_cast<const double*>(&maskNegHiPD)); }

  template <bool Inverse, Turn R>
  [[gnu::target("sse2")]] static V rot(V v) {
    static_assert(R == Turn::Mask, "complex128 turns use masks");
    return _mm_xor_pd(swapParts(v), Inverse ? maskLo() : maskHi());
  }

  // (ar, ar) w + (-(ai wi), ai wr): the duplicated parts of a, w with its lanes
  // exchanged, and the real lane's sign flipped.
  template <bool Inverse, Conj C>
  [[gnu::target("sse2")]] static V mulTwiddle(V a, V w) {
    static_assert(C == Conj::Mask, "complex128 conjugation uses a mask");
    if constexpr (Inverse) w = _mm_xor_pd(w, maskHi());
    const V p = _mm_mul_pd(_mm_unpacklo_pd(a, a), w);
    const V q = _mm_xor_pd(_mm_mul_pd(_mm_unpackhi_pd(a, a), swapParts(w)), maskLo());
    return _mm_add_pd(p, q);
  }
};

// Two complex64 per vector, the element at the lower address in the low half.
struct PackedComplex64 {
  using V = __m128;

  [[gnu::always_inline, gnu::target("sse2")]] static inline V load(const fftypes::Complex64* p) {
    return _mm_loadu_ps(reinterpret_cast<const float*>(p));
  }
  [[gnu::always_inline, gnu::target("sse2")]] static inline void store(fftypes::Complex64* p, V v) {
    _mm_storeu_ps(reinterpret_cast<float*>(p), v);
  }
  // One element into the low half (the high half zero), and back.
  [[gnu::always_inline, gnu::target("sse2")]] static inline V loadOne(const fftypes::Complex64* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  [[gnu::always_inline, gnu::target("sse2")]] static inline void storeLow(fftypes::Complex64* p, V v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
  }
  [[gnu::always_inline, gnu::target("sse2")]] static inline void storeHigh(fftypes::Complex64* p, V v) {
    storeLow(p, _mm_movehl_ps(v, v));
  }
  // (a.low, b.low) and (a.high, b.high).
  [[gnu::always_inline, gnu::target("sse2")]] static inline V lows(V a, V b) { return _mm_movelh_ps(a, b); }
  [[gnu::always_inline, gnu::target("sse2")]] static inline V highs(V a, V b) { return _mm_movehl_ps(b, a); }
  // (a.low, b.high).
  [[gnu::always_inline, gnu::target("sse2")]] static inline V lowHigh(V a, V b) {
    return _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 1, 0));
  }
  [[gnu::always_inline, gnu::target("sse2")]] static inline V swapHalves(V v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2));
  }
  [[gnu::always_inline, gnu::target("sse2")]] static inline V swapParts(V v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));
  }
  // -i v forward, +i v inverse, on both elements.
  template <bool Inverse>
  [[gnu::always_inline, gnu::target("sse2")]] static inline V rot(V v) {
    const Lanes32x4& m = Inverse ? maskNegLoPS : maskNegHiPS;
    return _mm_xor_ps(swapParts(v), _mm_load_ps(reinterpret_cast<const float*>(&m)));
  }
  [[gnu::always_inline, gnu::target("sse2")]] static inline V conj(V w) {
    return _mm_xor_ps(w, _mm_load_ps(reinterpret_cast<const float*>(&maskNegHiPS)));
  }
  [[gnu::always_inline, gnu::target("sse2")]] static inline V scale(V v, float f) {
    return _mm_mul_ps(v, _mm_set1_ps(f));
  }
  // Element by element, v times w (both already in the direction's form).
  [[gnu::always_inline, gnu::target("sse3")]] static inline V mul(V v, V w) {
    return _mm_addsub_ps(_mm_mul_ps(v, _mm_moveldup_ps(w)), _mm_mul_ps(swapParts(v), _mm_movehdup_ps(w)));
  }
};

}  // namespace fft::amd64
