/*
 * Pins the in-memory byte layout of two interface IDs and the behaviour of the raw-byte
 * comparison, including its null case.
 */
#include "pkg/vst3/abi.h"

#include <gtest/gtest.h>

namespace vst3 {
namespace {

TEST(Tuid, WordsAreStoredMostSignificantByteFirst) {
  const uint8_t want[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                            0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
  EXPECT_EQ(0, std::memcmp(kIID_IComponent.bytes, want, 16));
  const uint8_t funknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  EXPECT_EQ(0, std::memcmp(kIID_FUnknown.bytes, funknown, 16));
}

TEST(Tuid, IidEqualsComparesRawBytesAndRejectsNull) {
  EXPECT_TRUE(IidEquals(kIID_IEditController.data(), kIID_IEditController));
  EXPECT_FALSE(IidEquals(kIID_IEditController.data(), kIID_IAudioProcessor));
  // A null ID is simply unequal, which lets the memory stream's queryInterface pass its iid
  // argument straight in.
  EXPECT_FALSE(IidEquals(nullptr, kIID_FUnknown));
}

}  // namespace
}  // namespace vst3
