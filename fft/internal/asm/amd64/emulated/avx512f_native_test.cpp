// The native counterparts of the portable AVX-512F intrinsics: each operation
// once on both 256-bit halves with AVX2 (the same instruction where AVX2 has
// it, else a composition of AVX2 instructions that computes the same lanes)
// and once as the AVX-512 instruction. No test of its own: avx512f_test.cpp
// compares the portable forms against these.
// GCC 12 reports the AVX-512 headers' undefined-vector idiom once inlined
// (see avx512_intrinsics.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include "fft/internal/asm/amd64/emulated/avx512f_check.h"

namespace fft::amd64::emulated::check {
namespace {

// AVX2 side: the two halves in, the two halves out.
[[gnu::target("avx2,fma")]] __m256 psLo(const Raw& r) { return _mm256_loadu_ps(reinterpret_cast<const float*>(r.bytes)); }
// Byte 32 is float lane 8, so lane i of this vector is lane 8 + i of the operand. The double and
// integer loaders split at the same byte.
[[gnu::target("avx2,fma")]] __m256 psHi(const Raw& r) {
  return _mm256_loadu_ps(reinterpret_cast<const float*>(r.bytes + 32));
}
[[gnu::target("avx2,fma")]] __m256d pdLo(const Raw& r) {
  return _mm256_loadu_pd(reinterpret_cast<const double*>(r.bytes));
}
[[gnu::target("avx2,fma")]] __m256d pdHi(const Raw& r) {
  return _mm256_loadu_pd(reinterpret_cast<const double*>(r.bytes + 32));
}
[[gnu::target("avx2,fma")]] __m256i siLo(const Raw& r) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.bytes));
}
[[gnu::target("avx2,fma")]] __m256i siHi(const Raw& r) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.bytes + 32));
}
// The overloads of join differ only in vector type, which lets one macro body wrap float, double
// and integer operations. The first argument lands in bytes 0 to 31, so exchanging the arguments
// would exchange result lanes 0 to 7 with 8 to 15.
[[gnu::target("avx2,fma")]] Raw join(__m256 lo, __m256 hi) {
  Raw r;
  _mm256_storeu_ps(reinterpret_cast<float*>(r.bytes), lo);
  _mm256_storeu_ps(reinterpret_cast<float*>(r.bytes + 32), hi);
  return r;
}
[[gnu::target("avx2,fma")]] Raw join(__m256d lo, __m256d hi) {
  Raw r;
  _mm256_storeu_pd(reinterpret_cast<double*>(r.bytes), lo);
  _mm256_storeu_pd(reinterpret_cast<double*>(r.bytes + 32), hi);
  return r;
}
[[gnu::target("avx2,fma")]] Raw join(__m256i lo, __m256i hi) {
  Raw r;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.bytes), lo);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.bytes + 32), hi);
  return r;
}
// Mask bits as all-ones lanes: eight 32-bit lanes or four 64-bit lanes of one
// half.
[[gnu::target("avx2,fma")]] __m256 lanesPS(uint16_t k, int half) {
  // The aligned load below faults on an address that is not a multiple of 32, hence the alignas.
  alignas(32) int32_t m[8];
  // Half 0 reads bits 0 to 7 and half 1 bits 8 to 15: k = 0x0100 sets only lane 0 of half 1.
  // Writing -1 sets the whole lane, including the sign bit, the one blendv tests.
  for (int i = 0; i < 8; ++i) m[i] = ((k >> (8 * half + i)) & 1) ? -1 : 0;
  return _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(m)));
}
[[gnu::target("avx2,fma")]] __m256d lanesPD(uint16_t k, int half) {
  alignas(32) int64_t m[4];
  // Two halves of four lanes use bits 0 to 7 of k; the upper eight bits are ignored, as they are
  // by the cast to __mmask8 on the AVX-512 side.
  for (int i = 0; i < 4; ++i) m[i] = ((k >> (4 * half + i)) & 1) ? -1 : 0;
  return _mm256_castsi256_pd(_mm256_load_si256(reinterpret_cast<const __m256i*>(m)));
}

// AVX-512 side.
[[gnu::target("avx512f")]] __m512 ps(const Raw& r) { return _mm512_loadu_ps(r.bytes); }
[[gnu::target("avx512f")]] __m512d pd(const Raw& r) { return _mm512_loadu_pd(r.bytes); }
[[gnu::target("avx512f")]] __m512i si(const Raw& r) { return _mm512_loadu_si512(r.bytes); }
[[gnu::target("avx512f")]] Raw out(__m512 v) {
  Raw r;
  _mm512_storeu_ps(r.bytes, v);
  return r;
}
[[gnu::target("avx512f")]] Raw out(__m512d v) {
  Raw r;
  _mm512_storeu_pd(r.bytes, v);
  return r;
}
[[gnu::target("avx512f")]] Raw out(__m512i v) {
  Raw r;
  _mm512_storeu_si512(r.bytes, v);
  return r;
}

// The target attribute lets these bodies use AVX2 and FMA whatever flags the file is built with.
// Nothing here checks the processor, so a caller must do that before calling through the pointer.
// The suffix pasted on here is the one nativeOps() pastes again to find the function.
#define AVX2_FN(name) [[gnu::target("avx2,fma")]] Raw name##_avx2(const In& x)
#define AVX512_FN(name) [[gnu::target("avx512f")]] Raw name##_avx512(const In& x)

// Element-wise operations that AVX2 has at 256 bits.
#define ELEMENTWISE2(name, avx2op, avx512op, lo, hi, load)                             \
  AVX2_FN(name) { return join(avx2op(lo(x.a), lo(x.b)), avx2op(hi(x.a), hi(x.b))); } \
  AVX512_FN(name) { return out(avx512op(load(x.a), load(x.b))); }
// The operands go in as a, b, c, which makes c the addend of the fused forms: fmadd computes a * b
// + c in each lane.
#define ELEMENTWISE3(name, avx2op, avx512op, lo, hi, load)                                           \
  AVX2_FN(name) { return join(avx2op(lo(x.a), lo(x.b), lo(x.c)), avx2op(hi(x.a), hi(x.b), hi(x.c))); } \
  AVX512_FN(name) { return out(avx512op(load(x.a), load(x.b), load(x.c))); }

// Splitting in halves is valid for this whole list because no lane depends on the other half:
// unpacklo and unpackhi stay inside a 128-bit block, and fmaddsub and fmsubadd alternate by even
// and odd lane, a pattern that starts afresh at lane 8. The first argument must be the intrinsic's
// name without its _mm512_ prefix, since the map key is built from it.
ELEMENTWISE2(add_ps, _mm256_add_ps, _mm512_add_ps, psLo, psHi, ps)
ELEMENTWISE2(sub_ps, _mm256_sub_ps, _mm512_sub_ps, psLo, psHi, ps)
ELEMENTWISE2(mul_ps, _mm256_mul_ps, _mm512_mul_ps, psLo, psHi, ps)
ELEMENTWISE2(add_pd, _mm256_add_pd, _mm512_add_pd, pdLo, pdHi, pd)
ELEMENTWISE2(sub_pd, _mm256_sub_pd, _mm512_sub_pd, pdLo, pdHi, pd)
ELEMENTWISE2(mul_pd, _mm256_mul_pd, _mm512_mul_pd, pdLo, pdHi, pd)
ELEMENTWISE2(unpacklo_pd, _mm256_unpacklo_pd, _mm512_unpacklo_pd, pdLo, pdHi, pd)
ELEMENTWISE2(unpackhi_pd, _mm256_unpackhi_pd, _mm512_unpackhi_pd, pdLo, pdHi, pd)
ELEMENTWISE2(xor_si512, _mm256_xor_si256, _mm512_xor_si512, siLo, siHi, si)
ELEMENTWISE3(fmadd_ps, _mm256_fmadd_ps, _mm512_fmadd_ps, psLo, psHi, ps)
ELEMENTWISE3(fmaddsub_ps, _mm256_fmaddsub_ps, _mm512_fmaddsub_ps, psLo, psHi, ps)
ELEMENTWISE3(fmsubadd_ps, _mm256_fmsubadd_ps, _mm512_fmsubadd_ps, psLo, psHi, ps)
ELEMENTWISE3(fmadd_pd, _mm256_fmadd_pd, _mm512_fmadd_pd, pdLo, pdHi, pd)
ELEMENTWISE3(fmsub_pd, _mm256_fmsub_pd, _mm512_fmsub_pd, pdLo, pdHi, pd)
ELEMENTWISE3(fmaddsub_pd, _mm256_fmaddsub_pd, _mm512_fmaddsub_pd, pdLo, pdHi, pd)
ELEMENTWISE3(fmsubadd_pd, _mm256_fmsubadd_pd, _mm512_fmsubadd_pd, pdLo, pdHi, pd)

AVX2_FN(moveldup_ps) { return join(_mm256_moveldup_ps(psLo(x.a)), _mm256_moveldup_ps(psHi(x.a))); }
AVX512_FN(moveldup_ps) { return out(_mm512_moveldup_ps(ps(x.a))); }
// The odd lanes are doubled, so lanes 0 1 2 3 become 1 1 3 3, where moveldup gives 0 0 2 2.
AVX2_FN(movehdup_ps) { return join(_mm256_movehdup_ps(psLo(x.a)), _mm256_movehdup_ps(psHi(x.a))); }
AVX512_FN(movehdup_ps) { return out(_mm512_movehdup_ps(ps(x.a))); }
AVX2_FN(movedup_pd) { return join(_mm256_movedup_pd(pdLo(x.a)), _mm256_movedup_pd(pdHi(x.a))); }
AVX512_FN(movedup_pd) { return out(_mm512_movedup_pd(pd(x.a))); }

// Masked forms: the lanes of c where the mask bit is clear.
AVX2_FN(mask_add_ps) {
  // blendv takes its second operand where the sign bit of the mask lane is set and its first
  // otherwise, so c has to come first. With k = 0x0001 lane 0 is a + b and the other fifteen lanes
  // are c.
  return join(_mm256_blendv_ps(psLo(x.c), _mm256_add_ps(psLo(x.a), psLo(x.b)), lanesPS(x.k, 0)),
              _mm256_blendv_ps(psHi(x.c), _mm256_add_ps(psHi(x.a), psHi(x.b)), lanesPS(x.k, 1)));
}
AVX512_FN(mask_add_ps) { return out(_mm512_mask_add_ps(ps(x.c), x.k, ps(x.a), ps(x.b))); }
AVX2_FN(mask_sub_ps) {
  return join(_mm256_blendv_ps(psLo(x.c), _mm256_sub_ps(psLo(x.a), psLo(x.b)), lanesPS(x.k, 0)),
              _mm256_blendv_ps(psHi(x.c), _mm256_sub_ps(psHi(x.a), psHi(x.b)), lanesPS(x.k, 1)));
}
AVX512_FN(mask_sub_ps) { return out(_mm512_mask_sub_ps(ps(x.c), x.k, ps(x.a), ps(x.b))); }
AVX2_FN(mask_mov_pd) {
  return join(_mm256_blendv_pd(pdLo(x.c), pdLo(x.a), lanesPD(x.k, 0)),
              _mm256_blendv_pd(pdHi(x.c), pdHi(x.a), lanesPD(x.k, 1)));
}
// The cast keeps the low eight bits of k, one per double: k = 0x1234 acts as 0x34.
AVX512_FN(mask_mov_pd) { return out(_mm512_mask_mov_pd(pd(x.c), static_cast<__mmask8>(x.k), pd(x.a))); }

// Immediate forms, one instance per immediate.
template <int Imm>
AVX2_FN(permute_ps) {
  // Each 128-bit block uses the same immediate, two bits per lane from the lowest up. 0xB1 is 10
  // 11 00 01, so lanes 0 to 3 take 1, 0, 3, 2 and neighbours swap; 0x1B takes 3, 2, 1, 0 and
  // reverses the block.
  return join(_mm256_permute_ps(psLo(x.a), Imm), _mm256_permute_ps(psHi(x.a), Imm));
}
template <int Imm>
AVX512_FN(permute_ps) {
  // The immediate is encoded in the instruction itself, so it must be a compile-time constant; a
  // template parameter is one, an ordinary function argument is not.
  return out(_mm512_permute_ps(ps(x.a), Imm));
}
// Four bits of the immediate per 256-bit half.
template <int Imm>
AVX2_FN(permute_pd) {
  // Each bit picks the lower (0) or upper (1) double of its lane's own block. For 0xA3 the low
  // half gets 0011, giving a1 a1 a2 a2, and the high half gets 1010, giving a4 a5 a6 a7 unchanged.
  return join(_mm256_permute_pd(pdLo(x.a), Imm & 15), _mm256_permute_pd(pdHi(x.a), Imm >> 4));
}
template <int Imm>
AVX512_FN(permute_pd) {
  return out(_mm512_permute_pd(pd(x.a), Imm));
}
// Result half 0: blocks Imm[1:0] and Imm[3:2] of a; half 1: blocks Imm[5:4]
// and Imm[7:6] of b. permute2f128 picks a block of the pair (lo, hi) by 0..3.
template <int Imm>
AVX2_FN(shuffle_f32x4) {
  // permute2f128 reads its selectors from bits 1:0 and 5:4, hence the shift by 4, and zeroes a
  // block when bit 3 or 7 is set, which masking with 3 prevents. For 0xB1 lo is 0x01 and hi is
  // 0x23, so the result is blocks a1 a0 b3 b2.
  constexpr int lo = (Imm & 3) | (((Imm >> 2) & 3) << 4), hi = ((Imm >> 4) & 3) | (((Imm >> 6) & 3) << 4);
  return join(_mm256_permute2f128_ps(psLo(x.a), psHi(x.a), lo), _mm256_permute2f128_ps(psLo(x.b), psHi(x.b), hi));
}
template <int Imm>
AVX512_FN(shuffle_f32x4) {
  return out(_mm512_shuffle_f32x4(ps(x.a), ps(x.b), Imm));
}
template <int Imm>
AVX2_FN(shuffle_f64x2) {
  // The block selection is the same as for shuffle_f32x4, since both move whole 128-bit blocks.
  // For 0x50 lo is 0x00 and hi is 0x11, giving a0 a0 b1 b1.
  constexpr int lo = (Imm & 3) | (((Imm >> 2) & 3) << 4), hi = ((Imm >> 4) & 3) | (((Imm >> 6) & 3) << 4);
  return join(_mm256_permute2f128_pd(pdLo(x.a), pdHi(x.a), lo), _mm256_permute2f128_pd(pdLo(x.b), pdHi(x.b), hi));
}
template <int Imm>
AVX512_FN(shuffle_f64x2) {
  return out(_mm512_shuffle_f64x2(pd(x.a), pd(x.b), Imm));
}

// Permutes across the vector, by gathering from a and b stored side by side:
// lane i of the result is element (index & mask) of that table.
[[gnu::target("avx2,fma")]] Raw gatherPS(const In& x, int mask) {
  alignas(64) float table[32];
  std::memcpy(table, x.a.bytes, 64);
  std::memcpy(table + 16, x.b.bytes, 64);
  // The index lanes hold random bits, and the gather would use them as signed offsets far outside
  // the table; masking first confines them to it. With mask 31, index 0xFFFFFFE1 becomes 1, lane 1
  // of a, and index 17 reads lane 1 of b.
  const __m256i m = _mm256_set1_epi32(mask);
  return join(_mm256_i32gather_ps(table, _mm256_and_si256(siLo(x.c), m), 4),
              _mm256_i32gather_ps(table, _mm256_and_si256(siHi(x.c), m), 4));
}
[[gnu::target("avx2,fma")]] Raw gatherPD(const In& x, long long mask) {
  alignas(64) double table[16];
  std::memcpy(table, x.a.bytes, 64);
  std::memcpy(table + 8, x.b.bytes, 64);
  const __m256i m = _mm256_set1_epi64x(mask);
  // The scale is the element size in bytes, 8 here for doubles and 4 in gatherPS; the masked
  // indices count elements.
  return join(_mm256_i64gather_pd(table, _mm256_and_si256(siLo(x.c), m), 8),
              _mm256_i64gather_pd(table, _mm256_and_si256(siHi(x.c), m), 8));
}
// Five index bits count: the low four pick the lane, bit 4 picks b over a. The double form has
// eight lanes per operand, so there bit 3 makes that choice.
AVX2_FN(permutex2var_ps) { return gatherPS(x, 31); }
AVX512_FN(permutex2var_ps) { return out(_mm512_permutex2var_ps(ps(x.a), si(x.c), ps(x.b))); }
AVX2_FN(permutex2var_pd) { return gatherPD(x, 15); }
AVX512_FN(permutex2var_pd) { return out(_mm512_permutex2var_pd(pd(x.a), si(x.c), pd(x.b))); }
// Mask 7 confines the index to table entries 0 to 7, all from a, so b never reaches the result.
AVX2_FN(permutexvar_pd) { return gatherPD(x, 7); }
AVX512_FN(permutexvar_pd) { return out(_mm512_permutexvar_pd(si(x.c), pd(x.a))); }
AVX2_FN(mask_permutexvar_pd) {
  const Raw p = gatherPD(x, 7);
  // The permuted lanes take the place of a in a copy, and mask_mov then merges them with c under
  // k. Since c is both index and fallback, a lane whose mask bit is clear returns its own index
  // bits unchanged.
  In m = x;
  m.a = p;
  return mask_mov_pd_avx2(m);
}
AVX512_FN(mask_permutexvar_pd) {
  return out(_mm512_mask_permutexvar_pd(pd(x.c), static_cast<__mmask8>(x.k), si(x.c), pd(x.a)));
}

// The low 128 bits of a in every block.
AVX2_FN(broadcast_i32x4) {
  // The broadcast fills both 128-bit blocks of one half, and storing that half twice gives all
  // four blocks.
  const __m256i b = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x.a.bytes)));
  return join(b, b);
}
AVX512_FN(broadcast_i32x4) {
  return out(_mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x.a.bytes))));
}

}  // namespace

// The map is built on the first call, so callers in other sources do not depend on the order in
// which statics are initialised. Building it only takes function addresses and runs none of the
// native instructions.
const std::map<std::string, NativeOp>& nativeOps() {
  // The immediate becomes part of the key exactly as it is spelled, so 0xB1 and 0xb1 would be
  // different entries; the list of portable forms must spell it the same way. The map keeps only
  // the first of two entries with equal keys.
  static const std::map<std::string, NativeOp> ops = {
#define PLAIN(name) {"_mm512_" #name, {name##_avx2, name##_avx512}}
#define IMM(name, imm) {"_mm512_" #name "/" #imm, {name##_avx2<imm>, name##_avx512<imm>}}
      PLAIN(add_ps),
      PLAIN(sub_ps),
      PLAIN(mul_ps),
      PLAIN(add_pd),
      PLAIN(sub_pd),
      PLAIN(mul_pd),
      PLAIN(unpacklo_pd),
      PLAIN(unpackhi_pd),
      PLAIN(xor_si512),
      PLAIN(fmadd_ps),
      PLAIN(fmaddsub_ps),
      PLAIN(fmsubadd_ps),
      PLAIN(fmadd_pd),
      PLAIN(fmsub_pd),
      PLAIN(fmaddsub_pd),
      PLAIN(fmsubadd_pd),
      PLAIN(moveldup_ps),
      PLAIN(movehdup_ps),
      PLAIN(movedup_pd),
      PLAIN(mask_add_ps),
      PLAIN(mask_sub_ps),
      PLAIN(mask_mov_pd),
      PLAIN(permutex2var_ps),
      PLAIN(permutex2var_pd),
      PLAIN(permutexvar_pd),
      PLAIN(mask_permutexvar_pd),
      PLAIN(broadcast_i32x4),
      IMM(permute_ps, 0xB1),
      IMM(permute_ps, 0x1B),
      IMM(permute_pd, 0x55),
      IMM(permute_pd, 0x66),
      IMM(permute_pd, 0xFF),
      IMM(permute_pd, 0xA3),
      IMM(shuffle_f32x4, 0x44),
      IMM(shuffle_f32x4, 0xEE),
      IMM(shuffle_f32x4, 0x88),
      IMM(shuffle_f32x4, 0xDD),
      IMM(shuffle_f32x4, 0xB1),
      IMM(shuffle_f32x4, 0x4E),
      IMM(shuffle_f32x4, 0x1B),
      IMM(shuffle_f64x2, 0x44),
      IMM(shuffle_f64x2, 0xEE),
      IMM(shuffle_f64x2, 0x88),
      IMM(shuffle_f64x2, 0xDD),
      IMM(shuffle_f64x2, 0x50),
      IMM(shuffle_f64x2, 0xFA),
      IMM(shuffle_f64x2, 0x1B),
#undef PLAIN
#undef IMM
  };
  return ops;
}

}  // namespace fft::amd64::emulated::check
