// Unicode helpers for text typed by users and for quoting text in messages.
// Malformed UTF-8 counts as U+FFFD, one byte at a time.
#pragma once

#include <string>
#include <string_view>

namespace text {

// White space by the Unicode White_Space property (ASCII blanks, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsSpace(char32_t c);

// s without leading and trailing Unicode white space.
std::string_view TrimUnicodeSpace(std::string_view s);

// Equality under simple Unicode case folding ("Straße" vs "STRASSE" differ,
// "k" and the Kelvin sign match).
bool EqualFold(std::string_view a, std::string_view b);

// Every code point mapped to its simple lower-case form; malformed bytes
// become U+FFFD.
std::string ToLower(std::string_view s);

// s in double quotes with escapes: \a \b \f \n \r \t \v \\ \", \xNN for a
// malformed byte, \uNNNN or \UNNNNNNNN for a code point that is not printable.
std::string Quote(std::string_view s);

// Fixed notation with the fewest digits that read back as the same value,
// never an exponent ("0.001", "1000000", "-139.86"); "NaN", "+Inf", "-Inf".
std::string FormatShortestFixed(float v);
std::string FormatShortestFixed(double v);

}  // namespace text
