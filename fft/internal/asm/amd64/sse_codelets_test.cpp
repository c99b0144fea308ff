/*
 * Checks the SSE codelets bit for bit against scalar reference transforms that perform the same
 * roundings in the same order. Two tables, one per element type, pair each codelet's forward and
 * inverse functions with its size, its instruction level and a reference; parameterized suites run
 * every row through the same three checks. Those compare results on true and random twiddles, find
 * out which twiddle entries matter, and try an impulse and a NaN. Separate tests cover what the
 * rows cannot express: scratch contents, the 4-point and 8-point specifics, and the
 * caller-supplied order of the 32768-point members.
 */
#include "fft/internal/asm/amd64/sse_codelets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "fft/internal/asm/amd64/sse_reference.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/math/math.h"

namespace fft::amd64 {
namespace {

using fftypes::Complex;
using fftypes::SIMDLevel;
using reference::Negate;
using reference::Twiddles;
using reference::Vec;

// The 32768-point members with the split order, as the library passes it.
template <auto Member, typename T>
bool withSplitOrder(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                    std::span<Complex<T>> scratch) {
  // The table is built on the first call of each instantiation and kept. Binding it here gives a
  // five-span codelet the four-span signature that the forward and inverse fields of the rows
  // expect.
  static const math::PermutationTable order = math::ComputePermutationIndices(32768, -24);
  return Member(dst, src, twiddle, scratch, order);
}

// One row of the test tables. The fields are filled by position, so a new field belongs at the end
// with a default, or every row has to change.
template <typename T>
struct Member {
  // Also becomes the GoogleTest parameter name, so it must be unique within its table and hold
  // only letters, digits and underscores.
  const char* name;
  size_t n;
  fftypes::CodeletFunc<T> forward;
  fftypes::CodeletFunc<T> inverse;
  // Checked before a codelet is called, since running instructions the processor lacks would end
  // the whole test program.
  SIMDLevel level;
  Negate conj;  // how the inverse conjugates a twiddle
  // Computes the expected output. Direction, way of conjugating and the record of entries read all
  // reach it inside the Twiddles argument, so one callable serves forward and inverse.
  std::function<Vec<T>(std::span<const Complex<T>>, const Twiddles<T>&)> ref;
  // Set on the radix-2 rows of 32 to 512 points. The engine's ScaleThenCopy delivery has this
  // effect, as it scales the work buffer itself before copying; ScaledCopy writes the scaled
  // values only to dst.
  bool scratchKeepsResult = false;  // an in-place call leaves the result in scratch too

  // Lets GoogleTest print a failing parameter as its name instead of as raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Member& m) { return os << m.name; }
};

namespace ref = reference;

template <typename T>
auto radix2Ref(size_t skipThrough) {
  // The setting is captured by value because the returned callable outlives this call. It has to
  // match the codelet's own scheme: leaving out a multiplication by a table entry changes the
  // bits, and on a random table the whole value.
  return
      [skipThrough](std::span<const Complex<T>> x, const Twiddles<T>& tw) { return ref::radix2(x, tw, skipThrough); };
}
template <typename T>
auto radix4Ref(Negate turn = Negate::Mask) {
  // turn is separate from the row's conj field: the complex64 radix-4 rows from 64 points up
  // conjugate with subtract but keep the default here, and only the 16-point one passes subtract
  // for both.
  return [turn](std::span<const Complex<T>> x, const Twiddles<T>& tw) { return ref::radix4(x, tw, turn); };
}
template <typename T>
auto radix4Then2Ref(bool skipFirstAtSpan16 = false) {
  // Only the complex64 32-point row passes true; the other radix-4-then-2 references use the
  // default.
  return [skipFirstAtSpan16](std::span<const Complex<T>> x, const Twiddles<T>& tw) {
    return ref::radix4Then2(x, tw, skipFirstAtSpan16);
  };
}
template <typename T>
auto eightRef(ref::Eight kind) {
  // kind settles which of the 8-point factors are multiplied. Mathematically w_2 is just a
  // rotation, but rotating and multiplying by the table entry round differently, so each codelet
  // needs the kind that matches it.
  return [kind](std::span<const Complex<T>> x, const Twiddles<T>& tw) { return ref::eightPoint(x, tw, kind); };
}

constexpr SIMDLevel sse2 = fftypes::SIMDSSE2;
constexpr SIMDLevel sse3 = fftypes::SIMDSSE3;
constexpr Negate mask = Negate::Mask;
constexpr Negate subtract = Negate::Subtract;

const std::vector<Member<float>>& members64() {
  using T = float;
  // Built on first use, so it does not depend on the initialization order of other globals. The
  // 4-point reference receives only tw.inverse() and no table, so no entry is recorded as read and
  // the twiddle check poisons all four. The 32768-point row goes through withSplitOrder because
  // its codelets take a fifth span.
  static const std::vector<Member<T>> m = {
      {"SSE2Size4Radix4", 4, ForwardSSE2Size4Radix4Complex64, InverseSSE2Size4Radix4Complex64, sse2, mask,
       [](auto x, const auto& tw) { return ref::fourPoint<T>(x, tw.inverse()); }},
      {"SSE3Size8Radix2", 8, ForwardSSE3Size8Radix2Complex64, InverseSSE3Size8Radix2Complex64, sse3, mask,
       eightRef<T>(ref::Eight::MultiplyW2)},
      {"SSE3Size8Radix8", 8, ForwardSSE3Size8Radix8Complex64, InverseSSE3Size8Radix8Complex64, sse3, mask,
       eightRef<T>(ref::Eight::MultiplyAll)},
      {"SSE3Size16Radix16", 16, ForwardSSE3Size16Radix16Complex64, InverseSSE3Size16Radix16Complex64, sse3, mask,
       [](auto x, const auto& tw) { return ref::sixteenRadix16<T>(x, tw); }},
      {"SSE3Size16Radix2", 16, ForwardSSE3Size16Radix2Complex64, InverseSSE3Size16Radix2Complex64, sse3, mask,
       radix2Ref<T>(16)},
      {"SSE3Size16Radix4", 16, ForwardSSE3Size16Radix4Complex64, InverseSSE3Size16Radix4Complex64, sse3, subtract,
       radix4Ref<T>(subtract)},
      {"SSE3Size32Radix2", 32, ForwardSSE3Size32Radix2Complex64, InverseSSE3Size32Radix2Complex64, sse3, mask,
       radix2Ref<T>(32), true},
      {"SSE3Size32Radix4Then2", 32, ForwardSSE3Size32Radix4Then2Complex64, InverseSSE3Size32Radix4Then2Complex64, sse3,
       mask, radix4Then2Ref<T>(true)},
      {"SSE3Size64Radix4", 64, ForwardSSE3Size64Radix4Complex64, InverseSSE3Size64Radix4Complex64, sse3, subtract,
       radix4Ref<T>()},
      {"SSE3Size64Radix2", 64, ForwardSSE3Size64Radix2Complex64, InverseSSE3Size64Radix2Complex64, sse3, mask,
       radix2Ref<T>(4), true},
      {"SSE3Size128Radix4Then2", 128, ForwardSSE3Size128Radix4Then2Complex64, InverseSSE3Size128Radix4Then2Complex64,
       sse3, subtract, radix4Then2Ref<T>()},
      {"SSE3Size128Radix2", 128, ForwardSSE3Size128Radix2Complex64, InverseSSE3Size128Radix2Complex64, sse3, mask,
       radix2Ref<T>(4), true},
      {"SSE3Size256Radix4", 256, ForwardSSE3Size256Radix4Complex64, InverseSSE3Size256Radix4Complex64, sse3, subtract,
       radix4Ref<T>()},
      {"SSE3Size256Radix2", 256, ForwardSSE3Size256Radix2Complex64, InverseSSE3Size256Radix2Complex64, sse3, mask,
       radix2Ref<T>(2), true},
      {"SSE3Size512Radix2", 512, ForwardSSE3Size512Radix2Complex64, InverseSSE3Size512Radix2Complex64, sse3, mask,
       radix2Ref<T>(2), true},
      {"SSE3Size512Radix4Then2", 512, ForwardSSE3Size512Radix4Then2Complex64, InverseSSE3Size512Radix4Then2Complex64,
       sse3, subtract, radix4Then2Ref<T>()},
      {"SSE3Size1024Radix4", 1024, ForwardSSE3Size1024Radix4Complex64, InverseSSE3Size1024Radix4Complex64, sse3,
       subtract, radix4Ref<T>()},
      {"SSE3Size2048Radix4Then2", 2048, ForwardSSE3Size2048Radix4Then2Complex64,
       InverseSSE3Size2048Radix4Then2Complex64, sse3, subtract, radix4Then2Ref<T>()},
      {"SSE3Size4096Radix4", 4096, ForwardSSE3Size4096Radix4Complex64, InverseSSE3Size4096Radix4Complex64, sse3,
       subtract, radix4Ref<T>()},
      {"SSE3Size8192Radix4Then2", 8192, ForwardSSE3Size8192Radix4Then2Complex64,
       InverseSSE3Size8192Radix4Then2Complex64, sse3, subtract, radix4Then2Ref<T>()},
      {"SSE3Size16384Radix4", 16384, ForwardSSE3Size16384Radix4Complex64, InverseSSE3Size16384Radix4Complex64, sse3,
       subtract, radix4Ref<T>()},
      {"SSE3Size32768Radix4Then2", 32768, withSplitOrder<ForwardSSE3Size32768Radix4Then2Complex64, T>,
       withSplitOrder<InverseSSE3Size32768Radix4Then2Complex64, T>, sse3, subtract, radix4Then2Ref<T>()},
  };
  return m;
}

const std::vector<Member<double>>& members128() {
  using T = double;
  // A reference is chosen by the arithmetic a codelet performs and not by its name: the 128-point
  // Radix4Then2 row is compared with radix2Ref, and the 8-point Radix2 and Radix8 rows share
  // RotateW2 while Radix4 uses MultiplyW2. In the complex64 table the 8-point Radix2 row uses
  // MultiplyW2 instead, so rows cannot be carried over between the tables unchecked.
  static const std::vector<Member<T>> m = {
      {"SSE2Size4Radix4", 4, ForwardSSE2Size4Radix4Complex128, InverseSSE2Size4Radix4Complex128, sse2, mask,
       [](auto x, const auto& tw) { return ref::fourPoint<T>(x, tw.inverse()); }},
      {"SSE2Size8Radix2", 8, ForwardSSE2Size8Radix2Complex128, InverseSSE2Size8Radix2Complex128, sse2, mask,
       eightRef<T>(ref::Eight::RotateW2)},
      {"SSE2Size8Radix8", 8, ForwardSSE2Size8Radix8Complex128, InverseSSE2Size8Radix8Complex128, sse2, mask,
       eightRef<T>(ref::Eight::RotateW2)},
      {"SSE2Size8Radix4", 8, ForwardSSE2Size8Radix4Complex128, InverseSSE2Size8Radix4Complex128, sse2, mask,
       eightRef<T>(ref::Eight::MultiplyW2)},
      {"SSE2Size16Radix2", 16, ForwardSSE2Size16Radix2Complex128, InverseSSE2Size16Radix2Complex128, sse2, mask,
       radix2Ref<T>(4)},
      {"SSE2Size16Radix4", 16, ForwardSSE2Size16Radix4Complex128, InverseSSE2Size16Radix4Complex128, sse2, mask,
       radix4Ref<T>()},
      {"SSE2Size32Radix2", 32, ForwardSSE2Size32Radix2Complex128, InverseSSE2Size32Radix2Complex128, sse2, mask,
       radix2Ref<T>(2), true},
      {"SSE2Size32Radix4Then2", 32, ForwardSSE2Size32Radix4Then2Complex128, InverseSSE2Size32Radix4Then2Complex128,
       sse2, mask, radix4Then2Ref<T>()},
      {"SSE2Size64Radix2", 64, ForwardSSE2Size64Radix2Complex128, InverseSSE2Size64Radix2Complex128, sse2, mask,
       radix2Ref<T>(2), true},
      {"SSE2Size64Radix4", 64, ForwardSSE2Size64Radix4Complex128, InverseSSE2Size64Radix4Complex128, sse2, mask,
       radix4Ref<T>()},
      {"SSE2Size128Radix2", 128, ForwardSSE2Size128Radix2Complex128, InverseSSE2Size128Radix2Complex128, sse2, mask,
       radix2Ref<T>(2), true},
      {"SSE2Size128Radix4Then2", 128, ForwardSSE2Size128Radix4Then2Complex128, InverseSSE2Size128Radix4Then2Complex128,
       sse2, mask, radix2Ref<T>(4)},
      {"SSE2Size256Radix2", 256, ForwardSSE2Size256Radix2Complex128, InverseSSE2Size256Radix2Complex128, sse2, mask,
       radix2Ref<T>(2), true},
      {"SSE2Size256Radix4", 256, ForwardSSE2Size256Radix4Complex128, InverseSSE2Size256Radix4Complex128, sse2, mask,
       radix4Ref<T>()},
      {"SSE2Size512Radix2", 512, ForwardSSE2Size512Radix2Complex128, InverseSSE2Size512Radix2Complex128, sse2, mask,
       radix2Ref<T>(2), true},
      {"SSE2Size512Radix4Then2", 512, ForwardSSE2Size512Radix4Then2Complex128, InverseSSE2Size512Radix4Then2Complex128,
       sse2, mask, radix4Then2Ref<T>()},
      {"SSE2Size1024Radix4", 1024, ForwardSSE2Size1024Radix4Complex128, InverseSSE2Size1024Radix4Complex128, sse2, mask,
       radix4Ref<T>()},
      {"SSE2Size2048Radix4Then2", 2048, ForwardSSE2Size2048Radix4Then2Complex128,
       InverseSSE2Size2048Radix4Then2Complex128, sse2, mask, radix4Then2Ref<T>()},
      {"SSE2Size4096Radix4", 4096, ForwardSSE2Size4096Radix4Complex128, InverseSSE2Size4096Radix4Complex128, sse2, mask,
       radix4Ref<T>()},
      {"SSE2Size8192Radix4Then2", 8192, ForwardSSE2Size8192Radix4Then2Complex128,
       InverseSSE2Size8192Radix4Then2Complex128, sse2, mask, radix4Then2Ref<T>()},
      {"SSE2Size16384Radix4", 16384, ForwardSSE2Size16384Radix4Complex128, InverseSSE2Size16384Radix4Complex128, sse2,
       mask, radix4Ref<T>()},
      {"SSE2Size32768Radix4Then2", 32768, withSplitOrder<ForwardSSE2Size32768Radix4Then2Complex128, T>,
       withSplitOrder<InverseSSE2Size32768Radix4Then2Complex128, T>, sse2, mask, radix4Then2Ref<T>()},
  };
  return m;
}

template <typename T>
Vec<T> call(const Member<T>& m, bool inverse, const Vec<T>& src, const Vec<T>& tw) {
  // Fresh buffers of exactly n elements make this an out-of-place call. A refusal is recorded as a
  // failure but does not stop the caller, which goes on to compare whatever dst holds.
  Vec<T> dst(m.n), scratch(m.n);
  EXPECT_TRUE((inverse ? m.inverse : m.forward)(dst, src, tw, scratch));
  return dst;
}

template <typename T>
Vec<T> referenceOf(const Member<T>& m, bool inverse, const Vec<T>& src, const Vec<T>& tw,
                   std::vector<bool>* read = nullptr) {
  // When read is given, it needs one flag per table entry, and the reference run sets the flags of
  // the entries it uses.
  return m.ref(src, Twiddles<T>(tw, inverse, m.conj, read));
}

// Bits equal to the scalar order, on the plain table and on a table of random
// values (which no symmetry of the true twiddles can hide a wrong index in).
template <typename T>
void checkScalarOrder(const Member<T>& m) {
  FFTTEST_REQUIRE(m.level);
  const auto src = ffttest::RandomSignal<T>(m.n, m.n);
  const auto plain = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(m.n));
  // The seed differs from that of src, so the table is not simply a copy of the signal.
  const auto random = ffttest::RandomSignal<T>(m.n, m.n + 1);
  for (bool inverse : {false, true}) {
    for (const Vec<T>* tw : {&plain, &random}) {
      SCOPED_TRACE(testing::Message() << (inverse ? "inverse" : "forward") << (tw == &plain ? ", plain" : ", random")
                                      << " table");
      // A comparison of bits and not of values, so an order of operations that is merely just as
      // accurate still fails.
      EXPECT_TRUE(ffttest::BitEqual<T>(call(m, inverse, src, *tw), referenceOf(m, inverse, src, *tw)));
    }
  }
}

// The entries the stated order does not read may hold NaN; for the smaller
// sizes each entry it does read is shown to matter.
template <typename T>
void checkTwiddleReads(const Member<T>& m) {
  FFTTEST_REQUIRE(m.level);
  const auto src = ffttest::RandomSignal<T>(m.n, m.n + 2);
  const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(m.n));
  const Complex<T> nan{std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "inverse" : "forward");
    std::vector<bool> read(m.n);
    // Run only for its side effect of filling read; the transform itself is dropped. As an example
    // of a sparse pattern, the engine's radix4Stage of span 16 over 16 points uses entries j, 2j
    // and 3j for j = 0 .. 3, that is 0, 1, 2, 3, 4, 6 and 9.
    referenceOf(m, inverse, src, tw, &read);
    const Vec<T> clean = call(m, inverse, src, tw);
    Vec<T> poisoned(tw);
    for (size_t k = 0; k < m.n; ++k) {
      // All unread entries are poisoned at once, so a single run is enough to show that none of
      // them influences the result.
      if (!read[k]) poisoned[k] = nan;
    }
    EXPECT_TRUE(ffttest::BitEqual<T>(call(m, inverse, src, poisoned), clean)) << "an unread entry mattered";
    // The loop below costs one full transform per entry read, so its work grows roughly with the
    // square of the size; larger members get only the poisoning check above.
    if (m.n > 512) continue;
    for (size_t k = 0; k < m.n; ++k) {
      if (!read[k]) continue;
      Vec<T> one(tw);
      one[k] = nan;
      // A NaN factor makes its product NaN, so an unchanged result means that the codelet skips an
      // entry its reference uses.
      EXPECT_FALSE(ffttest::BitEqual<T>(call(m, inverse, src, one), clean)) << "entry " << k << " is not read";
    }
  }
}

// Exact values: the impulse gives ones forward and 1/N inverse; a NaN input
// reaches every output.
template <typename T>
void checkImpulseAndNaN(const Member<T>& m) {
  FFTTEST_REQUIRE(m.level);
  const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(m.n));
  Vec<T> impulse(m.n);
  impulse[0] = {1, 0};
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "inverse" : "forward");
    // The sizes are powers of two, so 1/N is exact in binary (0.125 for 8 points) and can be
    // compared without a tolerance.
    const T want = inverse ? T(1) / static_cast<T>(m.n) : T(1);
    const Vec<T> got = call(m, inverse, impulse, tw);
    for (size_t k = 0; k < m.n; ++k) {
      // Comparing with == accepts a negative zero in the imaginary part, which a bit comparison
      // would reject.
      ASSERT_TRUE(got[k].re == want && got[k].im == 0) << "output " << k << ": " << got[k].re << " " << got[k].im;
    }
    Vec<T> x = ffttest::RandomSignal<T>(m.n, 7);
    // The index stays in range down to the smallest size: it is 3 for 4 points and 5 for 8.
    x[m.n / 2 + 1].im = std::numeric_limits<T>::quiet_NaN();
    const Vec<T> y = call(m, inverse, x, tw);
    for (size_t k = 0; k < m.n; ++k) {
      // Either part may carry the NaN. A 4-point transform only adds and rotates, so a NaN in one
      // part of an input stays in one part of each output.
      ASSERT_TRUE(std::isnan(y[k].re) || std::isnan(y[k].im)) << "output " << k << " lost the NaN";
    }
  }
}

// In place, where the member's description says so, scratch keeps the result.
template <typename T>
void checkScratchKeepsResult(const std::vector<Member<T>>& members) {
  for (const Member<T>& m : members) {
    // Unsupported rows are passed over one by one, because a single test walks both tables and
    // their levels can differ.
    if (!m.scratchKeepsResult || !ffttest::CanRun(m.level)) continue;
    const auto tw = math::ComputeTwiddleFactors<T>(static_cast<int64_t>(m.n));
    for (bool inverse : {false, true}) {
      Vec<T> buf = ffttest::RandomSignal<T>(m.n, 11), scratch(m.n);
      // buf is both input and output, which makes the codelet work in scratch and copy back. The
      // comparison below then also shows that the inverse's scaling reached scratch.
      EXPECT_TRUE((inverse ? m.inverse : m.forward)(buf, buf, tw, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(scratch, buf)) << m.name << (inverse ? " inverse" : " forward");
    }
  }
}

TEST(SSEMembers, InPlaceScratchKeepsTheResult) {
  checkScratchKeepsResult(members64());
  checkScratchKeepsResult(members128());
}

// TestWithParam fixes the parameter type, so each element type needs a suite of its own; the
// checks themselves are shared templates.
class SSEComplex64 : public testing::TestWithParam<Member<float>> {};
class SSEComplex128 : public testing::TestWithParam<Member<double>> {};

TEST_P(SSEComplex64, BitEqualToTheScalarOrder) { checkScalarOrder(GetParam()); }
TEST_P(SSEComplex128, BitEqualToTheScalarOrder) { checkScalarOrder(GetParam()); }
TEST_P(SSEComplex64, ReadsOnlyTheTwiddlesItsOrderReads) { checkTwiddleReads(GetParam()); }
TEST_P(SSEComplex128, ReadsOnlyTheTwiddlesItsOrderReads) { checkTwiddleReads(GetParam()); }
TEST_P(SSEComplex64, ImpulseAndNaN) { checkImpulseAndNaN(GetParam()); }
TEST_P(SSEComplex128, ImpulseAndNaN) { checkImpulseAndNaN(GetParam()); }

template <typename T>
std::string memberName(const testing::TestParamInfo<Member<T>>& info) {
  // Without this, instances would be numbered. With it a test reads like
  // Members/SSEComplex64.ImpulseAndNaN/SSE3Size8Radix8, which can be filtered by codelet.
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Members, SSEComplex64, testing::ValuesIn(members64()), memberName<float>);
INSTANTIATE_TEST_SUITE_P(Members, SSEComplex128, testing::ValuesIn(members128()), memberName<double>);

template <typename T>
void checkFourPoint(fftypes::CodeletFunc<T> forward, fftypes::CodeletFunc<T> inverse) {
  // (0, 1, 0, 0) gives (1, -i, -1, +i) exactly, whatever the twiddle span holds.
  const Vec<T> x{{0, 0}, {1, 0}, {0, 0}, {0, 0}};
  // The span still needs four elements to be accepted, but a product with the NaN or the huge
  // values would show up in the output.
  const Vec<T> garbage{{5, 6}, {-7, 8}, {std::numeric_limits<T>::quiet_NaN(), 0}, {1e30, -1e30}};
  Vec<T> y(4), scratch(4);
  ASSERT_TRUE(forward(y, x, garbage, scratch));
  // Output k of an impulse at index 1 is (-i) to the power k, made of zeros and ones only, so
  // exact equality holds.
  const Vec<T> want{{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(y[k].re == want[k].re && y[k].im == want[k].im) << k;
  const auto src = ffttest::RandomSignal<T>(4, 3);
  const auto tw = math::ComputeTwiddleFactors<T>(4);
  // Both directions must give the same bits with a true table and with the garbage one.
  for (auto f : {forward, inverse}) {
    Vec<T> a(4), b(4);
    ASSERT_TRUE(f(a, src, tw, scratch));
    ASSERT_TRUE(f(b, src, garbage, scratch));
    EXPECT_TRUE(ffttest::BitEqual<T>(a, b));
  }
}

TEST(SSEFourPoint, IgnoresTheTwiddleValues) {
  FFTTEST_REQUIRE(sse2);
  checkFourPoint<float>(ForwardSSE2Size4Radix4Complex64, InverseSSE2Size4Radix4Complex64);
  checkFourPoint<double>(ForwardSSE2Size4Radix4Complex128, InverseSSE2Size4Radix4Complex128);
}

TEST(SSEEightPointComplex128, InverseLeavesTheUnscaledTransformInScratch) {
  FFTTEST_REQUIRE(sse2);
  const auto src = ffttest::RandomSignal<double>(8, 21);
  const auto tw = math::ComputeTwiddleFactors<double>(8);
  for (auto f :
       {InverseSSE2Size8Radix2Complex128, InverseSSE2Size8Radix4Complex128, InverseSSE2Size8Radix8Complex128}) {
    Vec<double> dst(8), scratch(8);
    ASSERT_TRUE(f(dst, src, tw, scratch));
    for (int k = 0; k < 8; ++k) {
      // Exact equality is right here, since dst is made by this very multiplication of the values
      // in scratch. The call is out of place, so scratch is written even though dst is a separate
      // buffer; the complex64 radix-8 codelet, by contrast, scales before it stores.
      EXPECT_EQ(scratch[k].re * 0.125, dst[k].re);
      EXPECT_EQ(scratch[k].im * 0.125, dst[k].im);
    }
  }
}

TEST(SSEEightPointComplex128, RadixTwoAndEightAgreeRadixFourMultipliesW2) {
  FFTTEST_REQUIRE(sse2);
  const auto tw = math::ComputeTwiddleFactors<double>(8);
  // Counts the signals on which multiplying by the stored w_2 gives other bits than rotating. One
  // is enough, as a tiny difference can vanish in the rounding of a particular signal.
  int differing = 0;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    const auto src = ffttest::RandomSignal<double>(8, seed);
    Vec<double> r2(8), r8(8), r4(8), scratch(8);
    ASSERT_TRUE(ForwardSSE2Size8Radix2Complex128(r2, src, tw, scratch));
    ASSERT_TRUE(ForwardSSE2Size8Radix8Complex128(r8, src, tw, scratch));
    ASSERT_TRUE(ForwardSSE2Size8Radix4Complex128(r4, src, tw, scratch));
    EXPECT_TRUE(ffttest::BitEqual<double>(r2, r8));
    differing += ffttest::BitEqual<double>(r2, r4) ? 0 : 1;
  }
  EXPECT_GT(differing, 0);
}

// The caller's order for the 32768-point members: at least 32768 entries,
// each an index below 32768; entries past the first 32768 are not read.
template <typename T>
void checkPermutedMember(PermutedCodelet64* f64, PermutedCodelet128* f128) {
  // T selects which of the two pointers is called, so the other may be null.
  constexpr size_t n = 32768;
  const auto order = math::ComputePermutationIndices(n, -24);
  const auto src = ffttest::RandomSignal<T>(n, 5);
  const auto tw = math::ComputeTwiddleFactors<T>(n);
  auto run = [&](std::span<const int64_t> bitrev, Vec<T>& dst, Vec<T>& scratch) {
    // The choice is made at compile time because the branch not taken would pass spans of the
    // wrong element type and would not compile.
    if constexpr (sizeof(T) == 4) {
      return f64(dst, src, tw, scratch, bitrev);
    } else {
      return f128(dst, src, tw, scratch, bitrev);
    }
  };
  Vec<T> want(n), scratch(n);
  ASSERT_TRUE(run(order, want, scratch));

  std::vector<int64_t> longer(order);
  // A value that would be refused among the first n entries; accepting the table shows that the
  // check stops at n.
  longer.push_back(-5);
  // dst may be longer than the transform. The marker value 9 past the end shows below that nothing
  // is written beyond n elements.
  Vec<T> got(n + 3, Complex<T>{9, 9});
  EXPECT_TRUE(run(longer, got, scratch));
  EXPECT_TRUE(ffttest::BitEqual<T>(std::span<const Complex<T>>(got).first(n), want));
  EXPECT_EQ(got[n].re, 9);

  struct Bad {
    const char* what;
    std::vector<int64_t> table;
  };
  std::vector<Bad> bad = {
      {"one short", {order.begin(), order.end() - 1}}, {"entry past the end", order}, {"negative entry", order}};
  // 32768 is the smallest index that is too large, so this catches a bound that is off by one.
  bad[1].table[100] = n;
  // Placed in the last entry that counts, so a check that stops early would miss it.
  bad[2].table[n - 1] = -1;
  for (const Bad& b : bad) {
    // The fill values tell an untouched buffer from a written one. A refusal has to come before
    // the gather, which is why radix4Then2Permuted tests all entries first; checking during the
    // gather would leave part of the output changed.
    Vec<T> dst(n, Complex<T>{9, 9}), s(n, Complex<T>{7, 7});
    EXPECT_FALSE(run(b.table, dst, s)) << b.what;
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](auto v) { return v.re == 9 && v.im == 9; })) << b.what;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](auto v) { return v.re == 7 && v.im == 7; })) << b.what;
  }
}

TEST(SSEPermutedMembers, TakeOnlyAFullTableOfIndices) {
  // Each element type has its own guard, so a processor with SSE2 but not SSE3 still runs the
  // complex128 half.
  if (ffttest::CanRun(sse3)) {
    SCOPED_TRACE("complex64");
    checkPermutedMember<float>(ForwardSSE3Size32768Radix4Then2Complex64, nullptr);
    checkPermutedMember<float>(InverseSSE3Size32768Radix4Then2Complex64, nullptr);
  }
  if (ffttest::CanRun(sse2)) {
    SCOPED_TRACE("complex128");
    checkPermutedMember<double>(nullptr, ForwardSSE2Size32768Radix4Then2Complex128);
    checkPermutedMember<double>(nullptr, InverseSSE2Size32768Radix4Then2Complex128);
  }
}

}  // namespace
}  // namespace fft::amd64
