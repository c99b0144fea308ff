/*
 * Tests the test support itself, so that a pass or failure it reports about a codelet can be
 * relied on. The reference transform is compared with a sum written straight from the definition,
 * and the error measure with values worked by hand. Small 8-point codelets then go through the
 * contract checks: those that keep their declared rules must pass, and those declared wrongly must
 * produce the one expected failure message.
 */
#include "fft/internal/ffttest/ffttest.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>

namespace fft::ffttest {
namespace {

// O(n^2) in long double, straight from the definition.
std::vector<Exact> naive(const std::vector<Complex<double>>& x, long double sign) {
  const size_t n = x.size();
  std::vector<Exact> out(n);
  for (size_t k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    for (size_t j = 0; j < n; ++j) {
      // Reducing j * k modulo n keeps the angle within one turn, where cosl and sinl lose least:
      // for n = 12, j = 5, k = 7 the factor is 35 % 12 = 11. A sign of -1 gives the forward sum,
      // +1 the inverse one.
      const long double a = sign * 2 * 3.141592653589793238462643383279502884L * static_cast<long double>((j * k) % n) /
                            static_cast<long double>(n);
      re += x[j].re * cosl(a) - x[j].im * sinl(a);
      im += x[j].re * sinl(a) + x[j].im * cosl(a);
    }
    out[k] = {re, im};
  }
  return out;
}

TEST(Reference, AgreesWithTheDefinition) {
  // The sizes cover a single point, primes up to 97, powers of two, and mixed products such as 77
  // = 7 * 11 and 384 = 2^7 * 3.
  for (size_t n : {1u, 2u, 3u, 12u, 64u, 77u, 97u, 384u}) {
    const auto x = RandomSignal<double>(n, n);
    const auto fwd = Reference<double>(x, false);
    const auto want = naive(x, -1);
    long double worst = 0;
    for (size_t k = 0; k < n; ++k) {
      worst = std::max({worst, fabsl(fwd[k].re - want[k].re), fabsl(fwd[k].im - want[k].im)});
    }
    EXPECT_LT(static_cast<double>(worst), 1e-15) << n;
    // The inverse carries 1/n and undoes the forward transform.
    std::vector<Complex<double>> back(n);
    const auto inv = Reference<double>(std::vector<Complex<double>>(x), true);
    // The plain sum is unscaled, so it is divided by n below before it is compared with the
    // inverse.
    const auto wantInv = naive(x, 1);
    for (size_t k = 0; k < n; ++k) {
      EXPECT_NEAR(static_cast<double>(inv[k].re), static_cast<double>(wantInv[k].re / n), 1e-15);
    }
  }
}

TEST(Reference, ErrorMeasure) {
  const std::vector<Complex<float>> got{{1, 0}, {0, 1}};
  const std::vector<Exact> same{{1, 0}, {0, 1}};
  EXPECT_EQ(RelativeRMSError<float>(got, same), 0.0);
  const std::vector<Exact> off{{1, 0}, {0, 2}};
  // Only the second value differs, by 1, and the wanted energy is 1 + 4 = 5, hence sqrt(1/5).
  EXPECT_NEAR(RelativeRMSError<float>(got, off), std::sqrt(1.0 / 5.0), 1e-12);
  // Two values against three: a length mismatch has to come out as infinity.
  EXPECT_TRUE(std::isinf(RelativeRMSError<float>(got, std::vector<Exact>(3))));
  EXPECT_EQ(RandomSignal<float>(4, 1), RandomSignal<float>(4, 1));
  EXPECT_NE(RandomSignal<float>(4, 1), RandomSignal<float>(4, 2));
}

// A direct 8-point transform that keeps the codelet contract, to check the
// checks themselves.
template <typename T, bool Inverse>
bool direct8(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw,
             std::span<Complex<T>> scratch) {
  constexpr size_t n = 8;
  // Declining comes before the first write, as the contract demands.
  if (dst.size() < n || src.size() < n || tw.size() < n || scratch.size() < n) return false;
  for (size_t k = 0; k < n; ++k) {
    T re = 0, im = 0;
    for (size_t j = 0; j < n; ++j) {
      const Complex<T> w = tw[(j * k) % n];
      const T wi = Inverse ? -w.im : w.im;
      re += src[j].re * w.re - src[j].im * wi;
      im += src[j].re * wi + src[j].im * w.re;
    }
    // Results gather in scratch because each output reads all eight inputs, and dst may be src;
    // writing dst here would spoil later sums.
    scratch[k] = Inverse ? Complex<T>{re / n, im / n} : Complex<T>{re, im};
  }
  for (size_t k = 0; k < n; ++k) dst[k] = scratch[k];
  return true;
}

TEST(Contract, AKeepingCodeletPasses) {
  CheckContract(CodeletCase<float>{"direct8", 8, direct8<float, false>, direct8<float, true>});
  CheckContract(CodeletCase<double>{"direct8", 8, direct8<double, false>, direct8<double, true>});
  CodeletCase<double> forwardOnly{"direct8 forward", 8, direct8<double, false>};
  forwardOnly.forwardOnly = true;
  CheckContract(forwardOnly);
}

// direct8 with scratch used by in-place calls only.
template <typename T, bool Inverse>
bool direct8ScratchInPlace(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<const Complex<T>> tw,
                           std::span<Complex<T>> scratch) {
  // Tested here because an out-of-place call hands dst on in place of scratch, so direct8 would
  // not notice a short scratch.
  if (scratch.size() < 8) return false;
  // Out of place, dst serves as the work area and the final copy is onto itself. In place, dst is
  // the source, so the real scratch is needed.
  return direct8<T, Inverse>(dst, src, tw, fftypes::SameFirst(dst, src) ? scratch : dst);
}

TEST(Contract, ScratchIsCheckedAsTheCaseSays) {
  CodeletCase<float> keeps{"direct8", 8, direct8ScratchInPlace<float, false>, direct8ScratchInPlace<float, true>};
  keeps.forwardScratch = keeps.inverseScratch = ScratchUse::InPlaceOnly;
  CheckContract(keeps);

  CodeletCase<float> always{"direct8", 8, direct8<float, false>, direct8<float, true>};
  // Only the inverse is declared wrongly, since EXPECT_NONFATAL_FAILURE wants exactly one failure.
  always.inverseScratch = ScratchUse::InPlaceOnly;
  EXPECT_NONFATAL_FAILURE(CheckContract(always), "out of place wrote scratch");
  keeps.forwardScratch = ScratchUse::Never;
  EXPECT_NONFATAL_FAILURE(CheckContract(keeps), "in place wrote scratch");

  // direct8 computes through scratch on every call; the in-place-only one
  // leaves it alone out of place.
  always.inverseScratch = ScratchUse::Unspecified;
  always.forwardScratch = ScratchUse::Always;
  CheckContract(always);
  keeps.forwardScratch = ScratchUse::Always;
  EXPECT_NONFATAL_FAILURE(CheckContract(keeps), "left scratch elements unwritten");
}

TEST(Contract, DeclinesAreCheckedByteForByte) {
  using E = Complex<float>;
  const std::vector<E> src(8), tw(8);
  const auto declines = [](std::span<E>, std::span<const E>, std::span<const E>, std::span<E>) { return false; };
  ExpectDeclines<float>(declines, src, tw, 8, 7);
  const auto accepts = [](std::span<E>, std::span<const E>, std::span<const E>, std::span<E>) { return true; };
  EXPECT_NONFATAL_FAILURE(ExpectDeclines<float>(accepts, src, tw, 8, 8), "accepted");
  const auto writesDst = [](std::span<E> dst, std::span<const E>, std::span<const E>, std::span<E>) {
    // Negation flips just the sign bit, in the last element, so the check must compare bytes up to
    // the end of dst.
    dst.back().im = -dst.back().im;
    return false;
  };
  EXPECT_NONFATAL_FAILURE(ExpectDeclines<float>(writesDst, src, tw, 8, 8), "src 8, dst 8, twiddle 8, scratch 8: dst");
  const auto writesScratch = [](std::span<E>, std::span<const E>, std::span<const E>, std::span<E> scratch) {
    scratch[0] = scratch[1];
    // If neighbouring elements hold the same pattern, the copy alone changes nothing; the flipped
    // sign does.
    scratch[0].re = -scratch[0].re;
    return false;
  };
  EXPECT_NONFATAL_FAILURE(ExpectDeclines<float>(writesScratch, src, tw, 8, 8), "scratch written");
}

}  // namespace
}  // namespace fft::ffttest
