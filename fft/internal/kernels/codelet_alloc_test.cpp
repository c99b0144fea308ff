// Every codelet of the radix-2 family, the radix-8 ladder, the split-radix
// and the Stockham transforms, and where the processor runs them the AVX2
// radix-4 and ladder codelets and the 384-point transform, run on a thread
// with a 256 KiB stack; once warm, no call allocates.
#include <gtest/gtest.h>

#include <vector>

#include "fft/internal/ffttest/ffttest.h"
#include "fft/internal/kernels/avx2_cases_test.h"
#include "fft/internal/kernels/codelet_cases_test.h"
#include "fft/internal/kernels/init.h"
#include "pkg/alloccount/alloccount.h"

namespace fft::kernels {
namespace {

using fftypes::Complex;

template <typename T>
struct Prepared {
  ffttest::CodeletCase<T> c;
  std::vector<Complex<T>> src, dst, scratch, forwardTwiddle, inverseTwiddle;
};

template <typename T>
std::vector<Prepared<T>> prepare() {
  std::vector<Prepared<T>> all;
  std::vector<ffttest::CodeletCase<T>> cases = testcases::contractCases<T>();
  if (ffttest::CanRun(fftypes::SIMDAVX2)) {
    for (const auto& c : testcases::avx2Cases<T>()) cases.push_back(c);
  }
  for (const auto& c : cases) {
    const size_t n = static_cast<size_t>(c.size);
    all.push_back({c, ffttest::RandomSignal<T>(n, 1), std::vector<Complex<T>>(n), std::vector<Complex<T>>(n),
                   ffttest::TwiddleFor(c, false), c.forwardOnly ? std::vector<Complex<T>>{} : ffttest::TwiddleFor(c, true)});
  }
  return all;
}

// Both directions, out of place and in place; false when a call declines.
template <typename T>
bool runAll(std::vector<Prepared<T>>& all) {
  bool ok = true;
  for (auto& p : all) {
    ok = p.c.forward(p.dst, p.src, p.forwardTwiddle, p.scratch) && ok;
    ok = p.c.forward(p.src, p.src, p.forwardTwiddle, p.scratch) && ok;
    if (p.c.inverse != nullptr) {
      ok = p.c.inverse(p.dst, p.src, p.inverseTwiddle, p.scratch) && ok;
      ok = p.c.inverse(p.src, p.src, p.inverseTwiddle, p.scratch) && ok;
    }
  }
  return ok;
}

TEST(CodeletResources, SmallStackAndNoAllocationOnceWarm) {
  Init();
  auto single = prepare<float>();
  auto dbl = prepare<double>();
  // Warm: the ladders and the radix-4 codelets build each size's group
  // indices on their first call.
  ASSERT_TRUE(runAll(single));
  ASSERT_TRUE(runAll(dbl));

  bool ok = false;
  long allocations = -1;
  ASSERT_NO_FATAL_FAILURE(ffttest::RunOnStack(256 * 1024, [&] {
    const long before = alloccount::Count();
    ok = runAll(single) && runAll(dbl);
    allocations = alloccount::Count() - before;
  }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace fft::kernels
