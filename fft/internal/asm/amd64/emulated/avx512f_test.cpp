// The portable AVX-512F intrinsics bit for bit against this processor: every
// one against its AVX2 counterpart on both 256-bit halves, and against the
// AVX-512 instruction itself where the processor has AVX-512F.
#include "fft/internal/asm/amd64/emulated/avx512f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fft/internal/asm/amd64/emulated/avx512f_check.h"
#include "fft/internal/cpu/cpu.h"

namespace fft::amd64::emulated {
namespace {

using check::In;
using check::Raw;

// Copying the bytes avoids reading the array through a pointer to another type. A type smaller
// than 64 bytes is allowed and takes the lowest bytes.
template <typename V>
V as(const Raw& r) {
  V v;
  static_assert(sizeof(V) <= 64);
  std::memcpy(&v, r.bytes, sizeof v);
  return v;
}
template <typename V>
Raw raw(const V& v) {
  // The size must be exact here: a smaller value would leave the tail of r unset, and Raw's
  // comparison reads all 64 bytes.
  static_assert(sizeof(V) == 64);
  Raw r;
  std::memcpy(r.bytes, &v, 64);
  return r;
}

// What the operands hold: floats or doubles of every magnitude and both signs
// (finite, so that results do not hang on NaN encodings), or raw bits.
enum class Data { Floats, Doubles, Bits };

// The name is the key looked up in nativeOps(), so it must match there character for character.
// The lambdas stored in f capture nothing, which is what lets them convert to a plain function
// pointer.
struct Emulated {
  std::string name;
  Data data;
  check::OpFunc f;

  // GoogleTest prints a parameter through this operator, so a failing case shows the intrinsic's
  // name.
  friend std::ostream& operator<<(std::ostream& os, const Emulated& e) { return os << e.name; }
};

// IMM1 and IMM2 receive these names bare as their type argument; the macro expands only once the
// parenthesised operand follows it.
#define PS(r) as<m512>(r)
#define PD(r) as<m512d>(r)
#define SI(r) as<m512i>(r)

// Arithmetic entries ask for finite floats or doubles, while those that only move lanes, and xor,
// ask for raw bits, because they must pass any pattern through unchanged, NaNs included. Arguments
// follow each intrinsic's own order: permutex2var has the index between its two sources, and
// permutexvar has it first.
const std::vector<Emulated>& emulatedOps() {
  static const std::vector<Emulated> ops = {
      {"_mm512_add_ps", Data::Floats, [](const In& x) { return raw(_mm512_add_ps(PS(x.a), PS(x.b))); }},
      {"_mm512_sub_ps", Data::Floats, [](const In& x) { return raw(_mm512_sub_ps(PS(x.a), PS(x.b))); }},
      {"_mm512_mul_ps", Data::Floats, [](const In& x) { return raw(_mm512_mul_ps(PS(x.a), PS(x.b))); }},
      {"_mm512_add_pd", Data::Doubles, [](const In& x) { return raw(_mm512_add_pd(PD(x.a), PD(x.b))); }},
      {"_mm512_sub_pd", Data::Doubles, [](const In& x) { return raw(_mm512_sub_pd(PD(x.a), PD(x.b))); }},
      {"_mm512_mul_pd", Data::Doubles, [](const In& x) { return raw(_mm512_mul_pd(PD(x.a), PD(x.b))); }},
      {"_mm512_unpacklo_pd", Data::Bits, [](const In& x) { return raw(_mm512_unpacklo_pd(PD(x.a), PD(x.b))); }},
      {"_mm512_unpackhi_pd", Data::Bits, [](const In& x) { return raw(_mm512_unpackhi_pd(PD(x.a), PD(x.b))); }},
      {"_mm512_xor_si512", Data::Bits, [](const In& x) { return raw(_mm512_xor_si512(SI(x.a), SI(x.b))); }},
      {"_mm512_fmadd_ps", Data::Floats, [](const In& x) { return raw(_mm512_fmadd_ps(PS(x.a), PS(x.b), PS(x.c))); }},
      {"_mm512_fmaddsub_ps", Data::Floats,
       [](const In& x) { return raw(_mm512_fmaddsub_ps(PS(x.a), PS(x.b), PS(x.c))); }},
      {"_mm512_fmsubadd_ps", Data::Floats,
       [](const In& x) { return raw(_mm512_fmsubadd_ps(PS(x.a), PS(x.b), PS(x.c))); }},
      {"_mm512_fmadd_pd", Data::Doubles, [](const In& x) { return raw(_mm512_fmadd_pd(PD(x.a), PD(x.b), PD(x.c))); }},
      {"_mm512_fmsub_pd", Data::Doubles, [](const In& x) { return raw(_mm512_fmsub_pd(PD(x.a), PD(x.b), PD(x.c))); }},
      {"_mm512_fmaddsub_pd", Data::Doubles,
       [](const In& x) { return raw(_mm512_fmaddsub_pd(PD(x.a), PD(x.b), PD(x.c))); }},
      {"_mm512_fmsubadd_pd", Data::Doubles,
       [](const In& x) { return raw(_mm512_fmsubadd_pd(PD(x.a), PD(x.b), PD(x.c))); }},
      {"_mm512_moveldup_ps", Data::Bits, [](const In& x) { return raw(_mm512_moveldup_ps(PS(x.a))); }},
      {"_mm512_movehdup_ps", Data::Bits, [](const In& x) { return raw(_mm512_movehdup_ps(PS(x.a))); }},
      {"_mm512_movedup_pd", Data::Bits, [](const In& x) { return raw(_mm512_movedup_pd(PD(x.a))); }},
      {"_mm512_mask_add_ps", Data::Floats,
       [](const In& x) { return raw(_mm512_mask_add_ps(PS(x.c), x.k, PS(x.a), PS(x.b))); }},
      {"_mm512_mask_sub_ps", Data::Floats,
       [](const In& x) { return raw(_mm512_mask_sub_ps(PS(x.c), x.k, PS(x.a), PS(x.b))); }},
      {"_mm512_mask_mov_pd", Data::Bits,
       [](const In& x) { return raw(_mm512_mask_mov_pd(PD(x.c), static_cast<mmask8>(x.k), PD(x.a))); }},
      {"_mm512_permutex2var_ps", Data::Bits,
       [](const In& x) { return raw(_mm512_permutex2var_ps(PS(x.a), SI(x.c), PS(x.b))); }},
      {"_mm512_permutex2var_pd", Data::Bits,
       [](const In& x) { return raw(_mm512_permutex2var_pd(PD(x.a), SI(x.c), PD(x.b))); }},
      {"_mm512_permutexvar_pd", Data::Bits, [](const In& x) { return raw(_mm512_permutexvar_pd(SI(x.c), PD(x.a))); }},
      {"_mm512_mask_permutexvar_pd", Data::Bits,
       [](const In& x) {
         return raw(_mm512_mask_permutexvar_pd(PD(x.c), static_cast<mmask8>(x.k), SI(x.c), PD(x.a)));
       }},
      {"_mm512_broadcast_i32x4", Data::Bits,
       [](const In& x) { return raw(_mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const m128i*>(x.a.bytes)))); }},
#define IMM1(name, imm, type) \
  {"_mm512_" #name "/" #imm, Data::Bits, [](const In& x) { return raw(_mm512_##name(type(x.a), imm)); }}
#define IMM2(name, imm, type) \
  {"_mm512_" #name "/" #imm, Data::Bits, [](const In& x) { return raw(_mm512_##name(type(x.a), type(x.b), imm)); }}
      IMM1(permute_ps, 0xB1, PS),
      IMM1(permute_ps, 0x1B, PS),
      IMM1(permute_pd, 0x55, PD),
      IMM1(permute_pd, 0x66, PD),
      IMM1(permute_pd, 0xFF, PD),
      IMM1(permute_pd, 0xA3, PD),
      IMM2(shuffle_f32x4, 0x44, PS),
      IMM2(shuffle_f32x4, 0xEE, PS),
      IMM2(shuffle_f32x4, 0x88, PS),
      IMM2(shuffle_f32x4, 0xDD, PS),
      IMM2(shuffle_f32x4, 0xB1, PS),
      IMM2(shuffle_f32x4, 0x4E, PS),
      IMM2(shuffle_f32x4, 0x1B, PS),
      IMM2(shuffle_f64x2, 0x44, PD),
      IMM2(shuffle_f64x2, 0xEE, PD),
      IMM2(shuffle_f64x2, 0x88, PD),
      IMM2(shuffle_f64x2, 0xDD, PD),
      IMM2(shuffle_f64x2, 0x50, PD),
      IMM2(shuffle_f64x2, 0xFA, PD),
      IMM2(shuffle_f64x2, 0x1B, PD),
#undef IMM1
#undef IMM2
  };
  return ops;
}

// Operands of the kind an operation takes. Permutes take c as indices: random
// bits, of which only those the instruction reads may count.
class Operands {
 public:
  // With a fixed seed the sequence repeats from run to run, so a reported trial number leads back
  // to the same operands.
  explicit Operands(uint64_t seed) : rng_(seed) {}

  In next(Data data) {
    In x;
    fill(x.a, data);
    fill(x.b, data);
    fill(x.c, data);
    // The mask is drawn for every operation, whether or not it uses one, so each call advances the
    // generator past it. Forms with eight lanes cut it to its low eight bits.
    x.k = static_cast<uint16_t>(rng_());
    return x;
  }

 private:
  void fill(Raw& r, Data data) {
    if (data == Data::Bits) {
      for (auto& b : r.bytes) b = static_cast<unsigned char>(rng_());
      return;
    }
    std::uniform_real_distribution<double> mantissa(-1, 1);
    // A value is at most 2^20 in magnitude, so a product is at most 2^40 and adding a third
    // operand stays far below float's limit near 2^128. No arithmetic result can overflow to
    // infinity.
    std::uniform_int_distribution<int> exponent(-20, 20);
    const auto value = [&] {
      // About one value in sixteen is a zero, of either sign. The results are compared as bytes,
      // which tells -0.0 from +0.0 where a floating-point comparison would not.
      if (rng_() % 16 == 0) return rng_() % 2 == 0 ? 0.0 : -0.0;
      return std::ldexp(mantissa(rng_), exponent(rng_));
    };
    if (data == Data::Floats) {
      float v[16];
      for (float& f : v) f = static_cast<float>(value());
      std::memcpy(r.bytes, v, 64);
    } else {
      double v[8];
      for (double& d : v) d = value();
      std::memcpy(r.bytes, v, 64);
    }
  }

  std::mt19937_64 rng_;
};

std::string hex(const Raw& r) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  // Bytes run from the highest down, so on this little-endian processor each group of eight reads
  // as one 64-bit number, with lane 0 at the right end.
  for (int i = 63; i >= 0; --i) {
    s += digits[r.bytes[i] >> 4];
    s += digits[r.bytes[i] & 15];
    if (i % 8 == 0 && i > 0) s += ' ';
  }
  return s;
}

bool hasAVX2() {
  const cpu::Features f = cpu::DetectFeatures();
  // Both features are required because every AVX2 form is compiled for the pair, even those that
  // fuse nothing.
  return f.HasAVX2 && f.HasFMA;
}
bool hasAVX512() { return cpu::DetectFeatures().HasAVX512; }

enum class Native { AVX2, AVX512 };
void PrintTo(Native n, std::ostream* os) { *os << (n == Native::AVX2 ? "AVX2" : "AVX-512"); }

class Intrinsic : public testing::TestWithParam<std::tuple<Emulated, Native>> {};

TEST_P(Intrinsic, MatchesTheProcessorBitForBit) {
  const auto& [op, native] = GetParam();
  const auto found = check::nativeOps().find(op.name);
  // A failed ASSERT leaves the test here, so found is never dereferenced at the end of the map.
  ASSERT_NE(found, check::nativeOps().end()) << "no native form of " << op.name;
  check::OpFunc reference;
  if (native == Native::AVX2) {
    // The skip must come before the first call of reference, since running an instruction the
    // processor lacks would kill the whole test program. GTEST_SKIP returns from the test body.
    if (!hasAVX2()) GTEST_SKIP() << "this processor lacks AVX2 and FMA";
    reference = found->second.avx2;
  } else {
    if (!hasAVX512()) GTEST_SKIP() << "this processor lacks AVX-512F: only the AVX2 comparison ran";
    reference = found->second.avx512;
  }
  // The seed depends only on the length of the name: _mm512_add_ps has 13 characters and gives
  // 0xa5b2. The AVX2 and AVX-512 cases of one operation therefore see the same operands.
  Operands operands(0xa5a5 + op.name.size());
  for (int trial = 0; trial < 2000; ++trial) {
    const In x = operands.next(op.data);
    const Raw want = reference(x), got = op.f(x);
    // The comparison is Raw's, over bytes, so equal NaN patterns count as equal. The first
    // mismatch ends the case.
    ASSERT_EQ(got, want) << op.name << " trial " << trial << "\n got  " << hex(got) << "\n want " << hex(want);
  }
}

// A NaN addend, the only NaN of its lane, comes back as the processor gives
// it: quiet, with its own sign and payload, in the adding and the subtracting
// lanes alike.
class FusedIntrinsic : public Intrinsic {};

// Deriving a class gives these cases a suite of their own, instantiated below with the fused
// operations only.
TEST_P(FusedIntrinsic, PassesANaNAddendOn) {
  const auto& [op, native] = GetParam();
  const auto found = check::nativeOps().find(op.name);
  ASSERT_NE(found, check::nativeOps().end());
  if (native == Native::AVX2 ? !hasAVX2() : !hasAVX512()) GTEST_SKIP() << "this processor cannot run the native form";
  const check::OpFunc reference = native == Native::AVX2 ? found->second.avx2 : found->second.avx512;
  Operands operands(0x5a5a + op.name.size());
  // A second generator decides where the NaNs go, so planting them does not shift the operand
  // sequence.
  std::mt19937_64 rng(3);
  for (int trial = 0; trial < 200; ++trial) {
    In x = operands.next(op.data);
    const int width = op.data == Data::Floats ? 4 : 8;
    for (int at = 0; at < 64; at += width) {
      // About half the lanes keep their finite addend, so one vector mixes NaN and ordinary lanes.
      if (rng() % 2 != 0) continue;
      // Sign, exponent all ones, a quiet or signalling payload.
      const uint64_t bits = op.data == Data::Floats ? (rng() & 0x803FFFFFu) | 0x7F800001u
                                                    : (rng() & 0x8007FFFFFFFFFFFFull) | 0x7FF0000000000001ull;
      // The lowest payload bit is always set, because an all-ones exponent with a zero payload
      // would be an infinity. For floats only the low four bytes of bits are copied, and on a
      // little-endian processor those hold the 32-bit pattern. a and b stay finite, which leaves c
      // as the only NaN.
      std::memcpy(x.c.bytes + at, &bits, static_cast<size_t>(width));
    }
    const Raw want = reference(x), got = op.f(x);
    ASSERT_EQ(got, want) << op.name << " trial " << trial << "\n got  " << hex(got) << "\n want " << hex(want);
  }
}

std::string caseName(const testing::TestParamInfo<std::tuple<Emulated, Native>>& info) {
  // GoogleTest accepts only letters, digits and underscores in a case name. _mm512_permute_ps/0xB1
  // loses its first three characters, has the slash replaced and ends as 512_permute_ps_0xB1_avx2;
  // the suffix keeps an operation's two cases distinct.
  std::string name = std::get<0>(info.param).name.substr(3);
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name + (std::get<1>(info.param) == Native::AVX2 ? "_avx2" : "_avx512");
}

// Each operation against AVX2, and against AVX-512 where it is an AVX-512
// instruction.
std::vector<std::tuple<Emulated, Native>> comparisons() {
  std::vector<std::tuple<Emulated, Native>> c;
  for (const Emulated& op : emulatedOps()) {
    c.emplace_back(op, Native::AVX2);
    const auto found = check::nativeOps().find(op.name);
    // An operation missing from the map still gets its AVX-512 case, so the test fails on it by
    // name. Only an entry with a null avx512 goes without one. The end check has to stay first, as
    // it guards the dereference after it.
    if (found == check::nativeOps().end() || found->second.avx512 != nullptr) c.emplace_back(op, Native::AVX512);
  }
  return c;
}

INSTANTIATE_TEST_SUITE_P(All, Intrinsic, testing::ValuesIn(comparisons()), caseName);

std::vector<std::tuple<Emulated, Native>> fusedComparisons() {
  std::vector<std::tuple<Emulated, Native>> c;
  for (const auto& t : comparisons()) {
    // The text _fm occurs in the names of fmadd, fmsub, fmaddsub and fmsubadd and in no other
    // listed operation; shuffle_f32x4, for one, has only _f3.
    if (std::get<0>(t).name.find("_fm") != std::string::npos) c.push_back(t);
  }
  return c;
}

INSTANTIATE_TEST_SUITE_P(All, FusedIntrinsic, testing::ValuesIn(fusedComparisons()), caseName);

// Every native form has its portable twin.
TEST(Intrinsics, EveryNativeFormHasAnEmulatedOne) {
  // This is the reverse of the lookup in the comparison test, which starts from the portable list
  // and would never notice a native form left out of it. EXPECT goes on after a failure, so one
  // run names them all.
  for (const auto& [name, native] : check::nativeOps()) {
    bool found = false;
    for (const auto& op : emulatedOps()) found = found || op.name == name;
    EXPECT_TRUE(found) << name;
  }
}

// The fused forms round once: on these operands a multiply and an add,
// rounded separately, differ from them somewhere.
TEST(Intrinsics, FusedFormsRoundOnce) {
  Operands operands(7);
  int differing = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const In x = operands.next(Data::Floats);
    const m512 fused = _mm512_fmadd_ps(PS(x.a), PS(x.b), PS(x.c));
    const m512 split = _mm512_add_ps(_mm512_mul_ps(PS(x.a), PS(x.b)), PS(x.c));
    // A trial counts once if any of its sixteen lanes differs.
    differing += raw(fused) == raw(split) ? 0 : 1;
  }
  // Take a = b = 1 + 2^-12 and c = -(1 + 2^-11). The exact product is 1 + 2^-11 + 2^-24, so the
  // fused result is 2^-24, but a rounded float product drops the last term and the sum is 0. A
  // count of zero would mean that fmadd behaves as a separate multiply and add.
  EXPECT_GT(differing, 0);
}

// Lane order of the constructors: lane 0 at the lowest address.
TEST(Intrinsics, ConstructorsPutLaneZeroFirst) {
  // _mm512_set_pd takes the highest lane first, so the last argument, 0, belongs in lane 0 and
  // lane i must hold i.
  const m512d v = _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(v.lane[i], i);
  const m512i q = _mm512_set1_epi64(0x0123456789abcdefLL);
  // m512i is read here in 32-bit lanes, so each 64-bit element appears with its low half first.
  EXPECT_EQ(q.lane[0], 0x89abcdefu);
  EXPECT_EQ(q.lane[1], 0x01234567u);
  float back[16];
  _mm512_storeu_ps(back, _mm512_set1_ps(-0.0f));
  // The sign bit is tested because -0.0 == 0.0 is true, and an equality check would miss a lost
  // sign.
  for (float f : back) EXPECT_TRUE(std::signbit(f));
}

}  // namespace
}  // namespace fft::amd64::emulated
