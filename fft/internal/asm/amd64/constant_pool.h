// Constants shared by the vector codelets: the 1/N factors of the inverse
// transforms, sign bits, and the 128-bit masks that flip the sign of one part
// of each complex value. Lane 0 lies at the lowest address.
#pragma once

#include <cstdint>

namespace fft::amd64 {

inline constexpr float one32 = 1.0f;
inline constexpr float quarter32 = 0x1p-2f;
inline constexpr float eighth32 = 0x1p-3f;
inline constexpr float sixteenth32 = 0x1p-4f;
inline constexpr float thirtySecond32 = 0x1p-5f;
inline constexpr float sixtyFourth32 = 0x1p-6f;
inline constexpr float oneTwentyEighth32 = 0x1p-7f;
inline constexpr float twoFiftySixth32 = 0x1p-8f;
inline constexpr float fiveHundredTwelfth32 = 0x1p-9f;
inline constexpr float oneThousandTwentyFourth32 = 0x1p-10f;
inline constexpr float twoThousandFortyEighth32 = 0x1p-11f;
inline constexpr float oneFourThousandNinetySixth32 = 0x1p-12f;
inline constexpr float eightThousandOneHundredThirtySecond32 = 0x1p-13f;
inline constexpr float oneSixteenThousandThreeHundredEightyFourth32 = 0x1p-14f;
inline constexpr float oneThirtyTwoThousandSevenHundredSixtyEighth32 = 0x1p-15f;
inline constexpr uint32_t signbit32 = 0x80000000u;

inline constexpr double quarter64 = 0x1p-2;
inline constexpr double eighth64 = 0x1p-3;
inline constexpr double sixteenth64 = 0x1p-4;
inline constexpr double thirtySecond64 = 0x1p-5;
inline constexpr double sixtyFourth64 = 0x1p-6;
inline constexpr double oneTwentyEighth64 = 0x1p-7;
inline constexpr double twoFiftySixth64 = 0x1p-8;
inline constexpr double fiveHundredTwelfth64 = 0x1p-9;
inline constexpr double oneThousandTwentyFourth64 = 0x1p-10;
inline constexpr double twoThousandFortyEighth64 = 0x1p-11;
inline constexpr double oneFourThousandNinetySixth64 = 0x1p-12;
inline constexpr double eightThousandOneHundredThirtySecond64 = 0x1p-13;
inline constexpr double oneSixteenThousandThreeHundredEightyFourth64 = 0x1p-14;
inline constexpr double oneThirtyTwoThousandSevenHundredSixtyEighth64 = 0x1p-15;
inline constexpr uint64_t signbit64 = 0x8000000000000000u;

// 16-byte aligned, so that SSE arithmetic may take them as memory operands.
struct alignas(16) Lanes32x4 {
  uint32_t lane[4];
};
struct alignas(16) Lanes64x2 {
  uint64_t lane[2];
};

extern const Lanes32x4 maskNegLoPS;  // flips the real parts of two complex64
extern const Lanes32x4 maskNegHiPS;  // flips the imaginary parts: conjugation
extern const Lanes64x2 maskNegLoPD;  // flips the real part of one complex128
extern const Lanes64x2 maskNegHiPD;  // flips the imaginary part: conjugation

// The pool's 1/n for n = 4 .. 32768 (a power of two) in T; 0 for any other n.
template <typename T>
constexpr T inverseFactor(int64_t n) {
  constexpr bool single = sizeof(T) == 4;
  switch (n) {
    case 4:
      return single ? quarter32 : quarter64;
    case 8:
      return single ? eighth32 : eighth64;
    case 16:
      return single ? sixteenth32 : sixteenth64;
    case 32:
      return single ? thirtySecond32 : thirtySecond64;
    case 64:
      return single ? sixtyFourth32 : sixtyFourth64;
    case 128:
      return single ? oneTwentyEighth32 : oneTwentyEighth64;
    case 256:
      return single ? twoFiftySixth32 : twoFiftySixth64;
    case 512:
      return single ? fiveHundredTwelfth32 : fiveHundredTwelfth64;
    case 1024:
      return single ? oneThousandTwentyFourth32 : oneThousandTwentyFourth64;
    case 2048:
      return single ? twoThousandFortyEighth32 : twoThousandFortyEighth64;
    case 4096:
      return single ? oneFourThousandNinetySixth32 : oneFourThousandNinetySixth64;
    case 8192:
      return single ? eightThousandOneHundredThirtySecond32 : eightThousandOneHundredThirtySecond64;
    case 16384:
      return single ? oneSixteenThousandThreeHundredEightyFourth32 : oneSixteenThousandThreeHundredEightyFourth64;
    case 32768:
      return single ? oneThirtyTwoThousandSevenHundredSixtyEighth32 : oneThirtyTwoThousandSevenHundredSixtyEighth64;
    default:
      return T{0};
  }
}

}  // namespace fft::amd64
