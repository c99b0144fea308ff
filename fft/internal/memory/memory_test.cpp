/*
 * Checks the size, alignment and zero fill of aligned buffers, and that hopeless element counts
 * end in a fatal error.
 */
#include "fft/internal/memory/memory.h"

#include <gtest/gtest.h>

namespace fft::memory {
namespace {

TEST(Aligned, SizesAlignmentAndZeroFill) {
  const auto b = AllocAlignedComplex128(3);
  EXPECT_EQ(b.Data.size(), 3u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Data.data()) % 64, 0u);
  // 3 elements of 16 bytes plus 63 spare bytes.
  EXPECT_EQ(b.BackingSize, 111u);
  for (const auto& v : b.Data) EXPECT_TRUE(v.re == 0 && v.im == 0);
  const auto f = AllocAlignedComplex64(5);
  EXPECT_EQ(f.BackingSize, 5u * 8 + 63);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(f.Data.data()) % 64, 0u);
  for (int64_t n : {0, -1}) {
    const auto e = AllocAlignedComplex64(n);
    EXPECT_TRUE(e.Data.empty());
    EXPECT_EQ(e.Backing, nullptr);
  }
  EXPECT_EQ(AlignPtr(65, 64), 128u);
  EXPECT_EQ(AlignPtr(128, 64), 128u);
}

TEST(Aligned, AByteCountBeyondTheAddressSpaceIsFatal) {
  // 2^62 elements of 16 bytes make 2^66 bytes, which wraps to 0 in 64 bits; unchecked, only the 63
  // spare bytes would be requested.
  EXPECT_THROW(AllocAlignedComplex128(int64_t{1} << 62), fftypes::FatalError);
  EXPECT_THROW(AllocAlignedComplex64(INT64_MAX), fftypes::FatalError);
}

}  // namespace
}  // namespace fft::memory
