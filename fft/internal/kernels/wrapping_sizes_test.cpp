// Caller sizes outside the kernels' contracts whose products would wrap
// around in the checks: each call must end in the refusal of a plain bad size
// (an unpublished table, the fatal index error), touching nothing in or
// around the spans it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/group_index_table.h"
#include "fft/internal/kernels/split_radix.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;

constexpr int64_t wrapsAt3 = 6148914691236517206;  // 3 x this is 2^64 + 2
constexpr int64_t wrapsAt7 = 2635249153387078803;  // 7 x this is 2^64 + 5

template <typename T>
struct Buffers {
  explicit Buffers(size_t len) : dst(len, 1), src(len, 2), twiddle(len, 3) {}
  ffttest::GuardedSpan<T> dst, src, twiddle;
};

template <typename T>
void recurse(Buffers<T>& b, int64_t stride, int64_t step, bool inverse) {
  if constexpr (sizeof(T) == 4) {
    (inverse ? splitRadixInverseRecurseComplex64 : splitRadixForwardRecurseComplex64)(
        b.dst.span(), b.src.span(), stride, step, b.twiddle.span());
  } else {
    (inverse ? splitRadixInverseRecurseComplex128 : splitRadixForwardRecurseComplex128)(
        b.dst.span(), b.src.span(), stride, step, b.twiddle.span());
  }
}

// The builder's refusal: nothing published.
bool unpublished(int64_t radix) {
  groupIndexTable slot;
  buildGroupIndexTable({0, 1, 2, 3}, 4, radix, slot);
  return slot.idx.empty() && slot.order.empty() && slot.storage == nullptr;
}

template <typename T>
struct Case {
  std::string name;
  size_t len;                             // of every buffer
  std::function<bool(Buffers<T>&)> call;  // whether a returning call refused
  std::string fatal;                      // the expected message; empty when the call returns
};

template <typename T>
std::vector<Case<T>> cases() {
  const std::string recursionError = "spectrel: index out of range: split-radix recursion";
  const auto recursion = [](int64_t stride, int64_t step, bool inverse) {
    return [=](Buffers<T>& b) {
      recurse<T>(b, stride, step, inverse);
      return false;
    };
  };
  return {
      {"group table, radix 0", 4, [](Buffers<T>&) { return unpublished(0); }, ""},
      {"group table, radix -4", 4, [](Buffers<T>&) { return unpublished(-4); }, ""},
      {"recursion of 4, 3 x stride wraps", 4, recursion(wrapsAt3, 1, false), recursionError},
      {"recursion of 8, 7 x stride wraps", 8, recursion(wrapsAt7, 1, true), recursionError},
      {"recursion of 8, 3 x step wraps", 8, recursion(1, wrapsAt3, false), recursionError},
  };
}

template <typename T>
void refusesWrappingSizes() {
  for (const Case<T>& c : cases<T>()) {
    SCOPED_TRACE(c.name);
    Buffers<T> b(c.len);
    if (c.fatal.empty()) {
      EXPECT_TRUE(c.call(b)) << "not refused";
    } else {
      EXPECT_EQ(ffttest::ExpectFatal([&] { c.call(b); }, c.fatal), c.fatal);
    }
    EXPECT_TRUE(b.dst.untouched()) << "dst";
    EXPECT_TRUE(b.src.untouched()) << "src";
    EXPECT_TRUE(b.twiddle.untouched()) << "twiddle";
  }
}

TEST(WrappingSizes, RefusedLikeAPlainBadSize) {
  refusesWrappingSizes<float>();
  refusesWrappingSizes<double>();
}

}  // namespace
}  // namespace fft::kernels
