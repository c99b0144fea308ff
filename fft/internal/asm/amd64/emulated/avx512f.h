// A portable implementation of the AVX-512 Foundation intrinsics that the
// AVX-512 kernels use, written from the instructions' definitions, one lane at
// a time. It lets the emulated test build run those kernels on a processor
// without AVX-512. Fused operations are std::fma, which is correctly rounded
// and so equals the hardware's single rounding; every other lane operation is
// the plain IEEE operation of its element type. Lane 0 is at the lowest
// address; bit i of a mask selects lane i.
//
// Names and argument orders are the intrinsics' own; only the intrinsics the
// kernels need are here. Test-only: nothing of it is linked into the module.
#pragma once

// Whatever the compiler's own header defines as macros must not shadow the
// functions below, whichever header a source includes first.
#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#undef _mm512_permute_ps
#undef _mm512_permute_pd
#undef _mm512_shuffle_f32x4
#undef _mm512_shuffle_f64x2

namespace fft::amd64::emulated {

struct m512 {
  float lane[16];
};
struct m512d {
  double lane[8];
};
struct m512i {
  uint32_t lane[16];
};
struct m128i {
  uint32_t lane[4];
};
using mmask8 = uint8_t;
using mmask16 = uint16_t;

namespace lanes {

template <typename V, typename F>
inline V map(F f) {
  V r;
  for (int i = 0; i < static_cast<int>(sizeof(r.lane) / sizeof(r.lane[0])); ++i) r.lane[i] = f(i);
  return r;
}

inline bool bit(unsigned mask, int i) { return ((mask >> i) & 1u) != 0; }

// a b - c rounded once. The instruction negates inside, so a NaN c comes back
// with its own sign, where std::fma(a, b, -c) would flip it.
template <typename T>
inline T fmsub(T a, T b, T c) {
  return std::isnan(c) ? std::fma(a, b, c) : std::fma(a, b, -c);
}

}  // namespace lanes

// Loads, stores, constants and reinterpretations.

inline m512 _mm512_loadu_ps(const void* p) {
  m512 r;
  std::memcpy(r.lane, p, sizeof r.lane);
  return r;
}
inline m512d _mm512_loadu_pd(const void* p) {
  m512d r;
  std::memcpy(r.lane, p, sizeof r.lane);
  return r;
}
inline m512i _mm512_loadu_si512(const void* p) {
  m512i r;
  std::memcpy(r.lane, p, sizeof r.lane);
  return r;
}
inline m128i _mm_load_si128(const m128i* p) { return *p; }
inline void _mm512_storeu_ps(void* p, m512 v) { std::memcpy(p, v.lane, sizeof v.lane); }
inline void _mm512_storeu_pd(void* p, m512d v) { std::memcpy(p, v.lane, sizeof v.lane); }

inline m512 _mm512_set1_ps(float x) {
  return lanes::map<m512>([&](int) { return x; });
}
inline m512d _mm512_set1_pd(double x) {
  return lanes::map<m512d>([&](int) { return x; });
}
// Arguments from the highest lane down, as the intrinsic takes them.
inline m512d _mm512_set_pd(double e7, double e6, double e5, double e4, double e3, double e2, double e1, double e0) {
  return m512d{{e0, e1, e2, e3, e4, e5, e6, e7}};
}
inline m512i _mm512_set1_epi64(int64_t x) {
  m512i r;
  for (int i = 0; i < 8; ++i) {
    r.lane[2 * i] = static_cast<uint32_t>(static_cast<uint64_t>(x));
    r.lane[2 * i + 1] = static_cast<uint32_t>(static_cast<uint64_t>(x) >> 32);
  }
  return r;
}

inline m512i _mm512_castps_si512(m512 v) { return std::bit_cast<m512i>(v); }
inline m512 _mm512_castsi512_ps(m512i v) { return std::bit_cast<m512>(v); }
inline m512i _mm512_castpd_si512(m512d v) { return std::bit_cast<m512i>(v); }
inline m512d _mm512_castsi512_pd(m512i v) { return std::bit_cast<m512d>(v); }
inline m512d _mm512_castps_pd(m512 v) { return std::bit_cast<m512d>(v); }
inline m512 _mm512_castpd_ps(m512d v) { return std::bit_cast<m512>(v); }

// The 128 bits repeated in all four blocks.
inline m512i _mm512_broadcast_i32x4(m128i v) {
  return lanes::map<m512i>([&](int i) { return v.lane[i % 4]; });
}

inline m512i _mm512_xor_si512(m512i a, m512i b) {
  return lanes::map<m512i>([&](int i) { return a.lane[i] ^ b.lane[i]; });
}

// Arithmetic. Each lane is one IEEE operation; the fused forms round once.

inline m512 _mm512_add_ps(m512 a, m512 b) {
  return lanes::map<m512>([&](int i) { return a.lane[i] + b.lane[i]; });
}
inline m512 _mm512_sub_ps(m512 a, m512 b) {
  return lanes::map<m512>([&](int i) { return a.lane[i] - b.lane[i]; });
}
inline m512 _mm512_mul_ps(m512 a, m512 b) {
  return lanes::map<m512>([&](int i) { return a.lane[i] * b.lane[i]; });
}
inline m512d _mm512_add_pd(m512d a, m512d b) {
  return lanes::map<m512d>([&](int i) { return a.lane[i] + b.lane[i]; });
}
inline m512d _mm512_sub_pd(m512d a, m512d b) {
  return lanes::map<m512d>([&](int i) { return a.lane[i] - b.lane[i]; });
}
inline m512d _mm512_mul_pd(m512d a, m512d b) {
  return lanes::map<m512d>([&](int i) { return a.lane[i] * b.lane[i]; });
}

// Where the mask bit is clear, the lane of src.
inline m512 _mm512_mask_add_ps(m512 src, mmask16 k, m512 a, m512 b) {
  return lanes::map<m512>([&](int i) { return lanes::bit(k, i) ? a.lane[i] + b.lane[i] : src.lane[i]; });
}
inline m512 _mm512_mask_sub_ps(m512 src, mmask16 k, m512 a, m512 b) {
  return lanes::map<m512>([&](int i) { return lanes::bit(k, i) ? a.lane[i] - b.lane[i] : src.lane[i]; });
}

// a b + c, a b - c; fmaddsub subtracts c in the even lanes and adds it in the
// odd ones, fmsubadd the other way round.
inline m512 _mm512_fmadd_ps(m512 a, m512 b, m512 c) {
  return lanes::map<m512>([&](int i) { return std::fma(a.lane[i], b.lane[i], c.lane[i]); });
}
inline m512 _mm512_fmaddsub_ps(m512 a, m512 b, m512 c) {
  return lanes::map<m512>([&](int i) {
    return i % 2 == 0 ? lanes::fmsub(a.lane[i], b.lane[i], c.lane[i]) : std::fma(a.lane[i], b.lane[i], c.lane[i]);
  });
}
inline m512 _mm512_fmsubadd_ps(m512 a, m512 b, m512 c) {
  return lanes::map<m512>([&](int i) {
    return i % 2 == 0 ? std::fma(a.lane[i], b.lane[i], c.lane[i]) : lanes::fmsub(a.lane[i], b.lane[i], c.lane[i]);
  });
}
inline m512d _mm512_fmadd_pd(m512d a, m512d b, m512d c) {
  return lanes::map<m512d>([&](int i) { return std::fma(a.lane[i], b.lane[i], c.lane[i]); });
}
inline m512d _mm512_fmsub_pd(m512d a, m512d b, m512d c) {
  return lanes::map<m512d>([&](int i) { return lanes::fmsub(a.lane[i], b.lane[i], c.lane[i]); });
}
inline m512d _mm512_fmaddsub_pd(m512d a, m512d b, m512d c) {
  return lanes::map<m512d>([&](int i) {
    return i % 2 == 0 ? lanes::fmsub(a.lane[i], b.lane[i], c.lane[i]) : std::fma(a.lane[i], b.lane[i], c.lane[i]);
  });
}
inline m512d _mm512_fmsubadd_pd(m512d a, m512d b, m512d c) {
  return lanes::map<m512d>([&](int i) {
    return i % 2 == 0 ? std::fma(a.lane[i], b.lane[i], c.lane[i]) : lanes::fmsub(a.lane[i], b.lane[i], c.lane[i]);
  });
}

// Moves within 128-bit blocks.

// Lane 4j + i takes lane 4j + imm[2i+1:2i] of the same block.
inline m512 _mm512_permute_ps(m512 a, int imm) {
  return lanes::map<m512>([&](int i) { return a.lane[(i & ~3) | ((imm >> (2 * (i & 3))) & 3)]; });
}
// Lane i takes the low (bit i of imm clear) or high double of its block.
inline m512d _mm512_permute_pd(m512d a, int imm) {
  return lanes::map<m512d>([&](int i) { return a.lane[(i & ~1) | ((imm >> i) & 1)]; });
}
inline m512 _mm512_moveldup_ps(m512 a) {
  return lanes::map<m512>([&](int i) { return a.lane[i & ~1]; });
}
inline m512 _mm512_movehdup_ps(m512 a) {
  return lanes::map<m512>([&](int i) { return a.lane[i | 1]; });
}
inline m512d _mm512_movedup_pd(m512d a) {
  return lanes::map<m512d>([&](int i) { return a.lane[i & ~1]; });
}
inline m512d _mm512_unpacklo_pd(m512d a, m512d b) {
  return lanes::map<m512d>([&](int i) { return (i % 2 == 0 ? a : b).lane[i & ~1]; });
}
inline m512d _mm512_unpackhi_pd(m512d a, m512d b) {
  return lanes::map<m512d>([&](int i) { return (i % 2 == 0 ? a : b).lane[i | 1]; });
}

// Moves of whole 128-bit blocks: result blocks 0 and 1 from a, 2 and 3 from
// b, each chosen by two bits of imm.
inline m512 _mm512_shuffle_f32x4(m512 a, m512 b, int imm) {
  return lanes::map<m512>([&](int i) {
    const int block = i / 4;
    const int from = (imm >> (2 * block)) & 3;
    return (block < 2 ? a : b).lane[4 * from + i % 4];
  });
}
inline m512d _mm512_shuffle_f64x2(m512d a, m512d b, int imm) {
  return lanes::map<m512d>([&](int i) {
    const int block = i / 2;
    const int from = (imm >> (2 * block)) & 3;
    return (block < 2 ? a : b).lane[2 * from + i % 2];
  });
}

// Permutes across the vector. Only the index bits the instruction reads count:
// four (one source) or five (two sources, bit 4 choosing b) for 32-bit lanes,
// three or four for 64-bit lanes.
inline m512 _mm512_permutex2var_ps(m512 a, m512i idx, m512 b) {
  return lanes::map<m512>([&](int i) {
    const uint32_t k = idx.lane[i];
    return ((k & 16u) != 0 ? b : a).lane[k & 15u];
  });
}
inline uint64_t lane64(const m512i& v, int i) {
  return static_cast<uint64_t>(v.lane[2 * i]) | (static_cast<uint64_t>(v.lane[2 * i + 1]) << 32);
}
inline m512d _mm512_permutex2var_pd(m512d a, m512i idx, m512d b) {
  return lanes::map<m512d>([&](int i) {
    const uint64_t k = lane64(idx, i);
    return ((k & 8u) != 0 ? b : a).lane[k & 7u];
  });
}
inline m512d _mm512_permutexvar_pd(m512i idx, m512d a) {
  return lanes::map<m512d>([&](int i) { return a.lane[lane64(idx, i) & 7u]; });
}
inline m512d _mm512_mask_permutexvar_pd(m512d src, mmask8 k, m512i idx, m512d a) {
  return lanes::map<m512d>([&](int i) { return lanes::bit(k, i) ? a.lane[lane64(idx, i) & 7u] : src.lane[i]; });
}
inline m512d _mm512_mask_mov_pd(m512d src, mmask8 k, m512d a) {
  return lanes::map<m512d>([&](int i) { return lanes::bit(k, i) ? a.lane[i] : src.lane[i]; });
}

}  // namespace fft::amd64::emulated
