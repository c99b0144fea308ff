// Locale-independent number formatting and parsing, UTF-8/UTF-16 conversion
// and message building. Nothing here consults the C locale: a host may run
// with a decimal comma.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "pkg/errs/errors.h"

namespace text {

extern const errs::Error ErrSyntax;  // "invalid syntax"
extern const errs::Error ErrRange;   // "value out of range"

// Shortest digits that read back as the same value ("0.1", "1e+06").
std::string FormatShortest(double v);
std::string FormatShortest(float v);

// The general layout of messages: shortest digits, exponent form when the
// decimal exponent is below -4 or at least 6 ("1e-05", "1e+06", "123456"),
// and "NaN", "+Inf", "-Inf".
std::string FormatG(double v);
std::string FormatG(float v);

// Fixed notation with `precision` digits after the point, correctly rounded
// ("%.2f"); "NaN", "+Inf", "-Inf" for the special values.
std::string FormatFixed(double v, int precision);

// A decimal or hexadecimal floating-point number with optional sign, or
// "inf", "infinity", "nan" in any case. The whole text must be the number.
// Out of range gives ErrRange (wrapped with the text).
errs::Result<double> ParseFloat(std::string_view s);

// A decimal integer with optional sign; the whole text must be the number.
errs::Result<int64_t> ParseInt(std::string_view s);

// UTF-8 to UTF-16 and back; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// Trims ASCII white space; see unicode.h for the Unicode forms.
std::string TrimSpace(std::string_view s);

// The code point at s[i] (U+FFFD when malformed); `width` gets its length in
// bytes (1 for a malformed byte).
char32_t DecodeUtf8(std::string_view s, size_t i, size_t& width);
void AppendUtf8(std::string& out, char32_t cp);

namespace internal {
inline void Append(std::string& out, std::string_view s) { out.append(s); }
inline void Append(std::string& out, const char* s) { out.append(s); }
inline void Append(std::string& out, const std::string& s) { out.append(s); }
inline void Append(std::string& out, char c) { out.push_back(c); }
inline void Append(std::string& out, const errs::Error& e) { out.append(e.Message()); }
inline void Append(std::string& out, bool b) { out.append(b ? "true" : "false"); }
void AppendInt(std::string& out, long long v);
void AppendUint(std::string& out, unsigned long long v);
template <typename T>
  requires std::integral<T> && (!std::same_as<T, bool>) && (!std::same_as<T, char>)
void Append(std::string& out, T v) {
  if constexpr (std::is_signed_v<T>) AppendInt(out, v); else AppendUint(out, v);
}
inline void Append(std::string& out, double v) { out.append(FormatG(v)); }
inline void Append(std::string& out, float v) { out.append(FormatG(v)); }
}  // namespace internal

// Concatenates texts, integers, floats (general layout) and error messages.
template <typename... Args>
std::string Cat(const Args&... args) {
  std::string out;
  (internal::Append(out, args), ...);
  return out;
}

}  // namespace text
