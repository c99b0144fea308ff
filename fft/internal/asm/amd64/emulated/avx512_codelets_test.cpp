// The AVX-512 fixed-size codelets: the emulated build through the codelet
// harness and bit for bit against scalar references in the stated order; the
// hardware build bit for bit against the emulated one where the processor has
// AVX-512F; the identities their descriptions state.
#include "fft/internal/asm/amd64/emulated/avx512_codelets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/emulated/avx512_reference.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/math/math.h"

namespace fft::amd64::emulated {
namespace {

using fftypes::Complex;
using fftypes::CodeletFunc;
using ffttest::ScratchUse;
namespace ref = reference;

// Takes the same twiddle table as the codelet under test, so a reference that reads tw works from
// identical rounded values and can match to the last bit.
template <typename T>
using Reference = std::function<ref::Vec<T>(std::span<const Complex<T>> x, std::span<const Complex<T>> tw, bool inverse)>;

// One table row per codelet and the parameter of the value-parameterized suites below. Adding a
// row puts the codelet through each TEST_P of its precision.
template <typename T>
struct Member {
  const char* name;
  int64_t n;
  CodeletFunc<T> forward, inverse;            // emulated
  // These execute AVX-512 instructions, so a test may call them only after hasAVX512() returned
  // true; the emulated pair above needs no such check.
  CodeletFunc<T> forwardHard, inverseHard;  // the library's, AVX-512
  Reference<T> reference;
  ScratchUse scratch;
  // Indices into the n-entry table. An empty set claims that the table's contents do not matter at
  // all. An index missing here makes readsOnlyItsTwiddles fail, but a superfluous one goes
  // unnoticed.
  std::set<int> twiddleReads;  // the entries the result depends on

  // googletest prints a parameter through this operator, so a failure shows the codelet's name
  // instead of the raw bytes of the struct.
  friend std::ostream& operator<<(std::ostream& os, const Member& m) { return os << m.name; }
};

// Both ends are included: range(0, 15) holds 16 indices. A last below first gives the empty set.
std::set<int> range(int first, int last) {
  std::set<int> s;
  for (int i = first; i <= last; ++i) s.insert(i);
  return s;
}

// Adapts a reference that computes its own roots to the three-argument Reference signature by
// dropping tw. The lambda copies the function pointer, so it may outlive this call.
template <typename T>
Reference<T> ignoringTwiddle(ref::Vec<T> (*f)(std::span<const Complex<T>>, bool)) {
  return [f](std::span<const Complex<T>> x, std::span<const Complex<T>>, bool inverse) { return f(x, inverse); };
}

const std::vector<Member<float>>& members64() {
  using T = float;
  // Unqualified kernel names resolve to the emulated namespace, amd64:: ones to the hardware
  // build. The list is built on first use, so it is ready whenever the instantiation below asks
  // for it. The twiddle sets follow from the references: sixtyFour32 takes W8^1 and W8^3 from
  // tw[8] and tw[24] and computes its cross factors itself; the 128-point member reads tw[0..63]
  // in its span-128 stage, the 256-point one tw[0..127] in its last stage.
  static const std::vector<Member<T>> m = {
      {"Size8Radix8", 8, ForwardAVX512Size8Radix8Complex64, InverseAVX512Size8Radix8Complex64,
       amd64::ForwardAVX512Size8Radix8Complex64, amd64::InverseAVX512Size8Radix8Complex64,
       ignoringTwiddle<T>(ref::eight32), ScratchUse::Never, {}},
      {"Size16Radix16", 16, ForwardAVX512Size16Radix16Complex64, InverseAVX512Size16Radix16Complex64,
       amd64::ForwardAVX512Size16Radix16Complex64, amd64::InverseAVX512Size16Radix16Complex64,
       ignoringTwiddle<T>(ref::sixteen32), ScratchUse::Never, {}},
      {"Size32Radix4Then2", 32, ForwardAVX512Size32Radix4Then2Complex64, InverseAVX512Size32Radix4Then2Complex64,
       amd64::ForwardAVX512Size32Radix4Then2Complex64, amd64::InverseAVX512Size32Radix4Then2Complex64,
       ref::thirtyTwo<T>, ScratchUse::Never, [] {
         // The closing radix-2 stage reads tw[0..15]; the 4 x 4 factors are tw[2 r m] with r and m
         // up to 3, that is 2, 4, 6, 8, 12 and 18. Only 18 = 2 * 3 * 3 lies outside the first
         // range.
         auto s = range(0, 15);
         s.insert(18);
         return s;
       }()},
      {"Size64Radix2", 64, ForwardAVX512Size64Radix2Complex64, InverseAVX512Size64Radix2Complex64,
       amd64::ForwardAVX512Size64Radix2Complex64, amd64::InverseAVX512Size64Radix2Complex64, ref::sixtyFour32,
       ScratchUse::Never, {8, 24}},
      {"Size64Radix4", 64, ForwardAVX512Size64Radix4Complex64, InverseAVX512Size64Radix4Complex64,
       amd64::ForwardAVX512Size64Radix4Complex64, amd64::InverseAVX512Size64Radix4Complex64, ref::sixtyFour32,
       ScratchUse::Never, {8, 24}},
      {"Size128Radix8Then2", 128, ForwardAVX512Size128Radix8Then2Complex64, InverseAVX512Size128Radix8Then2Complex64,
       amd64::ForwardAVX512Size128Radix8Then2Complex64, amd64::InverseAVX512Size128Radix8Then2Complex64,
       ref::oneTwentyEight32, ScratchUse::Never, range(0, 63)},
      {"Size256Radix8Then2", 256, ForwardAVX512Size256Radix8Then2Complex64, InverseAVX512Size256Radix8Then2Complex64,
       amd64::ForwardAVX512Size256Radix8Then2Complex64, amd64::InverseAVX512Size256Radix8Then2Complex64,
       ref::twoFiftySix32, ScratchUse::InPlaceOnly, range(0, 127)},
  };
  return m;
}

const std::vector<Member<double>>& members128() {
  using T = double;
  // The 16-point set is the products j k with j in 1 .. 3 and k in 0 .. 3: 0, 1, 2, 3, 4, 6, 9.
  // Entry 0 belongs to it because row k = 0 is still multiplied by tw[0]. The 64- and 128-point
  // references compute their roots, hence the empty sets.
  static const std::vector<Member<T>> m = {
      {"Size4Radix4", 4, ForwardAVX512Size4Radix4Complex128, InverseAVX512Size4Radix4Complex128,
       amd64::ForwardAVX512Size4Radix4Complex128, amd64::InverseAVX512Size4Radix4Complex128,
       ignoringTwiddle<T>(ref::four64), ScratchUse::Never, {}},
      {"Size8Radix8", 8, ForwardAVX512Size8Radix8Complex128, InverseAVX512Size8Radix8Complex128,
       amd64::ForwardAVX512Size8Radix8Complex128, amd64::InverseAVX512Size8Radix8Complex128,
       ignoringTwiddle<T>(ref::eight64), ScratchUse::Never, {}},
      {"Size16Radix4", 16, ForwardAVX512Size16Radix4Complex128, InverseAVX512Size16Radix4Complex128,
       amd64::ForwardAVX512Size16Radix4Complex128, amd64::InverseAVX512Size16Radix4Complex128, ref::sixteen64,
       ScratchUse::Never, {0, 1, 2, 3, 4, 6, 9}},
      {"Size32Radix4Then2", 32, ForwardAVX512Size32Radix4Then2Complex128, InverseAVX512Size32Radix4Then2Complex128,
       amd64::ForwardAVX512Size32Radix4Then2Complex128, amd64::InverseAVX512Size32Radix4Then2Complex128,
       ref::thirtyTwo<T>, ScratchUse::Never, [] {
         // The same index set as the complex64 member of this size, since both share the thirtyTwo
         // reference.
         auto s = range(0, 15);
         s.insert(18);
         return s;
       }()},
      {"Size64Radix4", 64, ForwardAVX512Size64Radix4Complex128, InverseAVX512Size64Radix4Complex128,
       amd64::ForwardAVX512Size64Radix4Complex128, amd64::InverseAVX512Size64Radix4Complex128,
       [](std::span<const Complex<T>> x, std::span<const Complex<T>>, bool inverse) {
         // The last argument sets the inverse's scaling to 1/64. The 128-point reference runs the
         // same network twice with 128 instead, because its two halves are joined without further
         // scaling.
         return ref::network64(x, inverse, 64);
       },
       ScratchUse::Never, {}},
      {"Size128Radix4Then2", 128, ForwardAVX512Size128Radix4Then2Complex128,
       InverseAVX512Size128Radix4Then2Complex128, amd64::ForwardAVX512Size128Radix4Then2Complex128,
       amd64::InverseAVX512Size128Radix4Then2Complex128, ignoringTwiddle<T>(ref::oneTwentyEight64),
       ScratchUse::InPlaceOnly, {}},
  };
  return m;
}

bool hasAVX512() { return cpu::DetectFeatures().HasAVX512; }

// One out-of-place call with dst and scratch as long as x. A refusal is recorded as a non-fatal
// failure, because the fatal ASSERT macros cannot be used in a function that returns a value; the
// caller's comparison then still runs.
template <typename T>
std::vector<Complex<T>> run(CodeletFunc<T> f, const std::vector<Complex<T>>& x, const std::vector<Complex<T>>& tw) {
  std::vector<Complex<T>> dst(x.size()), scratch(x.size());
  EXPECT_TRUE(f(dst, x, tw, scratch));
  return dst;
}

template <typename T>
class Codelet : public testing::TestWithParam<Member<T>> {
 protected:
  void contract() {
    const Member<T>& m = this->GetParam();
    ffttest::CodeletCase<T> c{m.name, m.n, m.forward, m.inverse, fftypes::SIMDNone, ffttest::SpanRule::ExactSource};
    // One expectation serves both directions, so a member whose forward and inverse used scratch
    // differently would need a second field.
    c.forwardScratch = c.inverseScratch = m.scratch;
    ffttest::CheckContract(c);
  }

  // Compares bits, not errors within a tolerance: reordering a sum or fusing a product in a kernel
  // breaks this test until the reference is changed in the same way.
  void matchesReference() {
    const Member<T>& m = this->GetParam();
    const auto tw = math::ComputeTwiddleFactors<T>(m.n);
    for (uint64_t seed : {1u, 2u, 3u}) {
      const auto x = ffttest::RandomSignal<T>(static_cast<size_t>(m.n), seed);
      for (bool inverse : {false, true}) {
        const auto want = m.reference(x, tw, inverse);
        const auto got = run<T>(inverse ? m.inverse : m.forward, x, tw);
        EXPECT_TRUE(ffttest::BitEqual<T>(got, want)) << m.name << (inverse ? " inverse" : " forward") << " seed " << seed;
      }
    }
  }

  // The emulated result is the yardstick here and matchesReference ties it to the scalar order, so
  // the two tests together pin the hardware build to the reference.
  void hardwareMatchesEmulated() {
    const Member<T>& m = this->GetParam();
    // The skip returns from this helper only, not from the test body that called it, so a TEST_P
    // should do nothing after the call.
    if (!hasAVX512()) GTEST_SKIP() << "this processor lacks AVX-512F: the hardware build did not run";
    const auto tw = math::ComputeTwiddleFactors<T>(m.n);
    const auto x = ffttest::RandomSignal<T>(static_cast<size_t>(m.n), 77);
    for (bool inverse : {false, true}) {
      const auto want = run<T>(inverse ? m.inverse : m.forward, x, tw);
      EXPECT_TRUE(ffttest::BitEqual<T>(run<T>(inverse ? m.inverseHard : m.forwardHard, x, tw), want))
          << m.name << (inverse ? " inverse" : " forward");
      // In place too.
      auto buf = x;
      std::vector<Complex<T>> scratch(x.size());
      // The same buffer is source and destination, so a kernel that stored an output before
      // loading all the inputs it still needs would differ from want. The buffer is copied afresh
      // from x for each direction because this call overwrites it.
      EXPECT_TRUE((inverse ? m.inverseHard : m.forwardHard)(buf, buf, tw, scratch));
      EXPECT_TRUE(ffttest::BitEqual<T>(buf, want)) << m.name << " in place";
    }
  }

  // Entries the result does not depend on may hold anything.
  void readsOnlyItsTwiddles() {
    const Member<T>& m = this->GetParam();
    const auto tw = math::ComputeTwiddleFactors<T>(m.n);
    auto poisoned = tw;
    for (int k = 0; k < m.n; ++k) {
      // A NaN survives every later sum and product, so a single use of a poisoned entry shows in
      // the output. For the complex128 16-point member 7 entries stay and 9 are poisoned.
      if (!m.twiddleReads.contains(k)) {
        poisoned[static_cast<size_t>(k)] = {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
      }
    }
    const auto x = ffttest::RandomSignal<T>(static_cast<size_t>(m.n), 5);
    for (bool inverse : {false, true}) {
      const auto f = inverse ? m.inverse : m.forward;
      // Both runs use the same codelet and input, so the table is the only difference between them
      // and no reference is needed.
      EXPECT_TRUE(ffttest::BitEqual<T>(run<T>(f, x, poisoned), run<T>(f, x, tw))) << (inverse ? "inverse" : "forward");
    }
  }
};

using Codelet64 = Codelet<float>;
using Codelet128 = Codelet<double>;

// TEST_P needs a concrete fixture, so the bodies live once in the Codelet template and are
// registered separately for each precision.
TEST_P(Codelet64, KeepsTheContract) { contract(); }
TEST_P(Codelet64, MatchesTheScalarOrderBitForBit) { matchesReference(); }
TEST_P(Codelet64, HardwareBuildMatchesTheEmulatedOne) { hardwareMatchesEmulated(); }
TEST_P(Codelet64, DependsOnlyOnTheTwiddlesItReads) { readsOnlyItsTwiddles(); }
TEST_P(Codelet128, KeepsTheContract) { contract(); }
TEST_P(Codelet128, MatchesTheScalarOrderBitForBit) { matchesReference(); }
TEST_P(Codelet128, HardwareBuildMatchesTheEmulatedOne) { hardwareMatchesEmulated(); }
TEST_P(Codelet128, DependsOnlyOnTheTwiddlesItReads) { readsOnlyItsTwiddles(); }

// A unit impulse gives exactly 1 everywhere, its inverse exactly 1/N; a
// constant c gives exactly N c (inverse: c) at index 0 and exactly 0
// elsewhere (every difference of equal values is an exact zero, and so is
// every product of one).
TEST_P(Codelet64, ImpulseAndConstantAreExact) {
  const Member<float>& m = GetParam();
  const size_t n = static_cast<size_t>(m.n);
  const auto tw = math::ComputeTwiddleFactors<float>(m.n);
  std::vector<Complex<float>> impulse(n, {0, 0});
  impulse[0] = {1, 0};
  // Comparing with == accepts a zero of either sign, which a bit comparison would not.
  for (const auto& v : run<float>(m.forward, impulse, tw)) EXPECT_TRUE(v.re == 1 && v.im == 0) << m.name;
  for (const auto& v : run<float>(m.inverse, impulse, tw)) {
    // The sizes are powers of two, so 1/N is exact in float and equality is a fair demand.
    EXPECT_TRUE(v.re == 1.0f / static_cast<float>(n) && v.im == 0) << m.name;
  }
  // Both parts have few significant bits (3/8 and -5/4), so the partial sums stay exact: at N =
  // 256 index 0 holds 96 and -320.
  const Complex<float> c = {0.375f, -1.25f};
  const std::vector<Complex<float>> constant(n, c);
  for (bool inverse : {false, true}) {
    const auto y = run<float>(inverse ? m.inverse : m.forward, constant, tw);
    // The inverse multiplies the sum N c by 1/N, which leaves c itself.
    const float sum = inverse ? 1.0f : static_cast<float>(n);
    EXPECT_TRUE(y[0].re == sum * c.re && y[0].im == sum * c.im) << m.name;
    for (size_t k = 1; k < n; ++k) EXPECT_TRUE(y[k].re == 0 && y[k].im == 0) << m.name << " index " << k;
  }
}

// googletest accepts only letters, digits and underscores in these names and requires them to be
// unique within a suite, which restricts Member::name. The same name may occur in both lists, as
// Size8Radix8 does, because the suites differ.
const auto memberName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(AVX512, Codelet64, testing::ValuesIn(members64()), memberName);
INSTANTIATE_TEST_SUITE_P(AVX512, Codelet128, testing::ValuesIn(members128()), memberName);

// The 64-point radix-2 and radix-4 members differ only in the order they load
// their rows: the same bits, both directions, emulated and on hardware.
TEST(Codelet64Pair, RadixTwoAndRadixFourGiveTheSameBits) {
  const auto tw = math::ComputeTwiddleFactors<float>(64);
  for (uint64_t seed : {11u, 12u}) {
    const auto x = ffttest::RandomSignal<float>(64, seed);
    EXPECT_TRUE(ffttest::BitEqual<float>(run<float>(ForwardAVX512Size64Radix2Complex64, x, tw),
                                         run<float>(ForwardAVX512Size64Radix4Complex64, x, tw)));
    EXPECT_TRUE(ffttest::BitEqual<float>(run<float>(InverseAVX512Size64Radix2Complex64, x, tw),
                                         run<float>(InverseAVX512Size64Radix4Complex64, x, tw)));
  }
  // Placed after the emulated comparison so that half runs on every processor.
  if (!hasAVX512()) GTEST_SKIP() << "this processor lacks AVX-512F: the hardware pair did not run";
  const auto x = ffttest::RandomSignal<float>(64, 13);
  EXPECT_TRUE(ffttest::BitEqual<float>(run<float>(amd64::ForwardAVX512Size64Radix2Complex64, x, tw),
                                       run<float>(amd64::ForwardAVX512Size64Radix4Complex64, x, tw)));
  EXPECT_TRUE(ffttest::BitEqual<float>(run<float>(amd64::InverseAVX512Size64Radix2Complex64, x, tw),
                                       run<float>(amd64::InverseAVX512Size64Radix4Complex64, x, tw)));
}

// A NaN in one input reaches the outputs that depend on it and fails nothing:
// every output of these transforms depends on every input.
TEST(Codelet64Pair, NaNInputPropagates) {
  for (const auto& m : members64()) {
    const auto tw = math::ComputeTwiddleFactors<float>(m.n);
    auto x = ffttest::RandomSignal<float>(static_cast<size_t>(m.n), 3);
    // Only the real part is poisoned, and the check accepts a NaN in either part: output 0 of the
    // 8-point transform adds real parts to real parts alone, so its imaginary part stays finite.
    x[1].re = std::numeric_limits<float>::quiet_NaN();
    for (const auto& v : run<float>(m.forward, x, tw)) EXPECT_TRUE(std::isnan(v.re) || std::isnan(v.im)) << m.name;
  }
}

}  // namespace
}  // namespace fft::amd64::emulated
