// Text handed to and taken from the host: fixed-size 8-bit fields cut at a
// UTF-8 character boundary, and VST3 128-unit UTF-16 strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plugin::cbridge {

// Units of a VST3 String128, terminator included.
inline constexpr size_t kString128Units = 128;
inline constexpr size_t maxTCharScan = 128;

// Fills `size` bytes at dst: the string, cut to at most size - 1 bytes without
// splitting a character, then zeros to the end of the field.
void putUTF8(char* dst, size_t size, std::string_view s);
inline void copyStringToChar8(char* dst, size_t size, std::string_view s) { putUTF8(dst, size, s); }

// Writes at most 127 UTF-16 units (never half a surrogate pair) and one zero
// unit; units after the terminator are left as they were.
void putUTF16(char16_t* dst, std::string_view s);
inline void copyStringToTChar(char16_t* dst, std::string_view s) { putUTF16(dst, s); }

// Reads up to the first zero unit, at most 128 units; unpaired surrogates
// become U+FFFD. A null pointer reads as empty text.
std::string takeUTF16(const char16_t* src);
inline std::string stringFromTChar(const char16_t* src) { return takeUTF16(src); }

}  // namespace plugin::cbridge
