// The AVX-512 radix-8 ladder drivers: the same ladder as the AVX2 drivers on
// wider vectors, lane for lane the same arithmetic, so the emulated build must
// give the AVX2 drivers' bits at every size and the hardware build the
// emulated one's; then the drivers' checks and the twiddle entries they read.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "fft/internal/asm/amd64/avx512_codelets.h"
#include "fft/internal/asm/amd64/emulated/avx512_codelets.h"
#include "fft/internal/asm/amd64/radix_drivers.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/radix8_ladder.h"

namespace fft::amd64::emulated {
namespace {

using fftypes::Complex;

template <typename T>
using Ladder = bool (*)(std::span<Complex<T>>, std::span<const Complex<T>>, std::span<const Complex<T>>,
                        std::span<Complex<T>>, std::span<const int32_t>, std::span<const int32_t>, int64_t, bool, T);

template <typename T>
struct Drivers {
  Ladder<T> emulated, hardware, avx2;
  size_t minSize;
};
const Drivers<float> drivers64{Radix8AVX512Complex64, amd64::Radix8AVX512Complex64, avx2::Radix8Complex64, 64};
const Drivers<double> drivers128{Radix8AVX512Complex128, amd64::Radix8AVX512Complex128, avx2::Radix8Complex128, 32};

template <typename T>
const Drivers<T>& drivers() {
  if constexpr (sizeof(T) == 4) {
    return drivers64;
  } else {
    return drivers128;
  }
}

// The tables and arguments the library's codelets pass for n.
template <typename T>
struct Call {
  size_t n;
  bool inverse;
  std::vector<Complex<T>> src, twiddle;
  std::span<const int32_t> groups, order;
  int64_t limit;
  T scale;

  Call(size_t n_, bool inverse_, uint64_t seed)
      : n(n_),
        inverse(inverse_),
        src(ffttest::RandomSignal<T>(n_, seed)),
        twiddle(static_cast<size_t>(kernels::twiddleSizeRadix8(static_cast<int64_t>(n_)))),
        groups(kernels::radix8GroupIndices(static_cast<int64_t>(n_))),
        order(kernels::radix8GroupOrder(static_cast<int64_t>(n_))),
        limit(kernels::radix8Limit(static_cast<int64_t>(n_)).limit),
        scale(inverse_ ? T(1) / static_cast<T>(n_) : T(1)) {
    if constexpr (sizeof(T) == 4) {
      kernels::prepareTwiddleRadix8Complex64(static_cast<int64_t>(n), inverse, twiddle);
    } else {
      kernels::prepareTwiddleRadix8Complex128(static_cast<int64_t>(n), inverse, twiddle);
    }
  }

  // With the group order, or (indexed) with the group indices alone.
  std::vector<Complex<T>> run(Ladder<T> driver, bool indexed = false) const {
    std::vector<Complex<T>> dst(n), scratch(n);
    EXPECT_TRUE(
        driver(dst, src, twiddle, scratch, groups, indexed ? std::span<const int32_t>{} : order, limit, inverse, scale))
        << n;
    return dst;
  }
};

bool hasAVX2() { return ffttest::CanRun(fftypes::SIMDAVX2); }
bool hasAVX512() { return cpu::DetectFeatures().HasAVX512; }

template <typename T>
class Radix8Ladder : public testing::Test {};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Radix8Ladder, Precisions);

// Every size class: no radix-8 stage after the first (32), radix-8 stages
// only (64, 512, 4096), a radix-2 close (128, 1024, 8192), a radix-4 close
// (256, 2048, 16384), up to the largest sizes.
TYPED_TEST(Radix8Ladder, EqualsTheAVX2LadderBitForBit) {
  using T = TypeParam;
  if (!hasAVX2()) GTEST_SKIP() << "this processor lacks AVX2 and FMA: no AVX2 ladder to compare with";
  const Drivers<T>& d = drivers<T>();
  for (size_t n = d.minSize; n <= 65536; n *= 2) {
    for (bool inverse : {false, true}) {
      const Call<T> call(n, inverse, n + inverse);
      EXPECT_TRUE(ffttest::BitEqual<T>(call.run(d.emulated), call.run(d.avx2))) << n << (inverse ? " inverse" : "");
    }
  }
}

// The first stage by group order and by group index give the same bits.
TYPED_TEST(Radix8Ladder, GroupOrderEqualsGroupIndices) {
  using T = TypeParam;
  const Drivers<T>& d = drivers<T>();
  for (size_t n = d.minSize; n <= 65536; n *= 2) {
    for (bool inverse : {false, true}) {
      const Call<T> call(n, inverse, 5 * n + inverse);
      ASSERT_EQ(call.order.size(), n / 8) << n;
      EXPECT_TRUE(ffttest::BitEqual<T>(call.run(d.emulated), call.run(d.emulated, true)))
          << n << (inverse ? " inverse" : "");
      if (hasAVX512()) {
        EXPECT_TRUE(ffttest::BitEqual<T>(call.run(d.hardware), call.run(d.hardware, true)))
            << n << (inverse ? " inverse" : "");
      }
    }
  }
}

TYPED_TEST(Radix8Ladder, HardwareBuildMatchesTheEmulatedOne) {
  using T = TypeParam;
  if (!hasAVX512()) GTEST_SKIP() << "this processor lacks AVX-512F: the hardware build did not run";
  const Drivers<T>& d = drivers<T>();
  for (size_t n = d.minSize; n <= 65536; n *= 2) {
    for (bool inverse : {false, true}) {
      const Call<T> call(n, inverse, 3 * n + inverse);
      const auto want = call.run(d.emulated);
      EXPECT_TRUE(ffttest::BitEqual<T>(call.run(d.hardware), want)) << n;
      auto buf = call.src;
      std::vector<Complex<T>> scratch(n);
      EXPECT_TRUE(
          d.hardware(buf, buf, call.twiddle, scratch, call.groups, call.order, call.limit, inverse, call.scale));
      EXPECT_TRUE(ffttest::BitEqual<T>(buf, want)) << n << " in place";
    }
  }
}

// Every size reads exactly the first n - 8 entries of its n + 8: n = 32 the
// radix-4 close alone (0 .. 23), 64 one radix-8 stage (0 .. 55), 128 that
// stage and a radix-2 close (.. 119), 256 a radix-4 close (.. 247).
TYPED_TEST(Radix8Ladder, ReadsTheFirstNMinusEightTwiddles) {
  using T = TypeParam;
  const Drivers<T>& d = drivers<T>();
  for (size_t n : {32u, 64u, 128u, 256u, 4096u}) {
    if (n < d.minSize) continue;
    Call<T> call(n, false, 8);
    const auto want = call.run(d.emulated);
    for (size_t k = n - 8; k < n + 8; ++k) {
      call.twiddle[k] = {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
    }
    EXPECT_TRUE(ffttest::BitEqual<T>(call.run(d.emulated), want)) << n;
  }
}

// False with dst and scratch untouched: a size below the minimum (the
// complex64 driver refuses 32, the complex128 one takes it), a limit that is
// not n's, a short dst, scratch, twiddle or group table.
TYPED_TEST(Radix8Ladder, RefusesWritingNothing) {
  using T = TypeParam;
  const Drivers<T>& d = drivers<T>();
  const size_t n = 256;
  const Call<T> call(n, false, 4);
  struct Case {
    const char* what;
    size_t n, dst, scratch, twiddle, groups;
    int64_t limit;
  };
  const Case cases[] = {
      {"limit", n, n, n, n + 8, n / 8, 32},         {"dst", n, n - 1, n, n + 8, n / 8, 64},
      {"scratch", n, n, n - 1, n + 8, n / 8, 64},   {"twiddle", n, n, n, n + 7, n / 8, 64},
      {"groups", n, n, n, n + 8, n / 8 - 1, 64},    {"not a power of two", 96, 96, 96, 104, 12, 32},
  };
  for (const Case& c : cases) {
    const std::vector<Complex<T>> src(call.src.begin(), call.src.begin() + static_cast<std::ptrdiff_t>(c.n));
    std::vector<Complex<T>> dst(c.dst), scratch(c.scratch);
    std::memset(static_cast<void*>(dst.data()), 0x5A, dst.size() * sizeof(Complex<T>));
    std::memset(static_cast<void*>(scratch.data()), 0x3C, scratch.size() * sizeof(Complex<T>));
    const auto before = dst;
    const auto scratchBefore = scratch;
    const std::vector<Complex<T>> twiddle(call.twiddle.begin(), call.twiddle.begin() + static_cast<std::ptrdiff_t>(std::min(c.twiddle, call.twiddle.size())));
    std::vector<int32_t> groups(call.groups.begin(), call.groups.end());
    groups.resize(c.groups);
    EXPECT_FALSE(d.emulated(dst, src, twiddle, scratch, groups, {}, c.limit, false, T(1))) << c.what;
    EXPECT_TRUE(ffttest::BitEqual<T>(dst, before) && ffttest::BitEqual<T>(scratch, scratchBefore)) << c.what;
  }
  const Call<T> small(32, false, 5);
  std::vector<Complex<T>> dst(32), scratch(32);
  EXPECT_EQ(d.emulated(dst, small.src, small.twiddle, scratch, small.groups, small.order, small.limit, false, T(1)),
            d.minSize <= 32);
}

}  // namespace
}  // namespace fft::amd64::emulated
