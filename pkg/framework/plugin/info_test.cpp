/*
 * Checks the MD5 wrapper against known digests and lengths around the block size, then the class
 * ID built on it. Digests are compared as lower-case hex, so a failure prints readable text.
 */
#include "pkg/framework/plugin/info.h"

#include <gtest/gtest.h>

#include <string>

#include "pkg/framework/plugin/md5.h"

namespace framework::plugin {
namespace {

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    // High nibble first, the usual digest notation: 0x4f becomes "4f".
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::string HexMD5(std::string_view s) {
  auto d = MD5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
  return Hex(d);
}

TEST(MD5Test, KnownDigests) {
  // The first seven inputs are the RFC 1321 test strings. The last has 55 bytes, the longest input
  // that fits one 64-byte block with its padding byte and 8-byte length.
  struct Case {
    std::string in;
    const char* want;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
  };
  for (const Case& c : cases) EXPECT_EQ(HexMD5(c.in), c.want) << c.in;
}

TEST(MD5Test, PaddingAtBlockEdges) {
  struct Case {
    size_t n;
    const char* want;
  } cases[] = {
      {56, "ef2c72b7254c92459e498eddd4ace573"},  {63, "c4c8c6d513f4e1604eb18508a1769364"},
      {64, "a2fcb39a253b9b785b1f97518fa37683"},  {65, "e49fe82d0bb12967a196c85de313e446"},
      {119, "1640deea49ebb258ec6ede18d4b2d2d7"}, {120, "05f879f7b542a7ebf0605adff67d4423"},
      {128, "fe942895e9aae953f3e246e5fd00739d"},
  };
  for (const Case& c : cases) {
    std::string s;
    // Multiplying by 7 makes all bytes differ within these lengths, so swapped or repeated input
    // would change the digest.
    for (size_t i = 0; i < c.n; ++i) s.push_back(static_cast<char>((i * 7) & 255));
    EXPECT_EQ(HexMD5(s), c.want) << c.n;
  }
}

TEST(InfoTest, ValidateUID) {
  Info info;
  errs::Error err = info.ValidateUID();
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "plugin ID cannot be empty");
  info.ID = "com.example.x";
  EXPECT_FALSE(info.ValidateUID());
}

TEST(InfoTest, UIDIsMarkedMD5) {
  Info info{"abc", "Name", "1.0.0", "Vendor", "Fx"};
  UID uid = info.UID();
  // MD5("abc") = 90 01 50 98 3c d2 4f b0 d6 96 3f 7d 28 e1 7f 72
  EXPECT_EQ(Hex(uid), "900150983cd24fb096963f7d28e17f72");
  EXPECT_EQ(uid[6] >> 4, 4);
  EXPECT_EQ(uid[8] >> 6, 2);
  EXPECT_EQ(uid, generateDeterministicUID("abc"));
  EXPECT_NE(uid, generateDeterministicUID("abd"));
  // An empty ID still hashes here, as only ValidateUID rejects it; b2 becomes 42 and e9 becomes
  // a9.
  EXPECT_EQ(Hex(generateDeterministicUID("")), "d41d8cd98f004204a9800998ecf8427e");
}

}  // namespace
}  // namespace framework::plugin
