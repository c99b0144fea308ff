/*
 * Formats and parses numbers with std::to_chars and std::from_chars, and converts text between
 * UTF-8 and UTF-16. FormatG takes shortest scientific digits and lays them out anew in General;
 * FormatFixed falls back on it when its buffer is too small. The parsers deal with signs and
 * special words first, then demand that from_chars uses up the rest, and wrap ErrSyntax or
 * ErrRange when it fails. The conversions go one code point at a time through DecodeUtf8 and
 * AppendUtf8, and no decoding step has width zero, so their loops end on malformed input too.
 */
#include "pkg/text/text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace text {

// The parse errors wrap these two, so a caller can tell the kinds apart with Is() instead of
// comparing texts.
const errs::Error ErrSyntax = errs::New("invalid syntax");
const errs::Error ErrRange = errs::New("value out of range");

namespace {

template <typename T>
std::string Shortest(T v) {
  // The longest shortest form of a double has 24 characters, so the result code needs no check.
  // to_chars writes no terminator; the end comes from r.ptr.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Null means the value is finite and the caller has to format it. The sign of a NaN is dropped.
const char* Special(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  return nullptr;
}

// Lays out shortest scientific digits ("d.ddde+XX") in the general form.
std::string General(const char* sci, size_t len) {
  // Splits the input into sign, digits and exponent, then places the point. "-1.5e-07" becomes
  // "-", "15" and -7.
  std::string_view s(sci, len);
  std::string sign;
  if (!s.empty() && s.front() == '-') {
    sign = "-";
    s.remove_prefix(1);
  }
  const size_t e = s.find('e');
  std::string_view mant = s.substr(0, e);
  int exp = 0;
  // from_chars accepts a minus but no plus, so the plus of "e+06" is stepped over first.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
  std::string digits;
  for (char c : mant) {
    if (c != '.') digits.push_back(c);
  }
  if (exp < -4 || exp >= 6) {
    std::string out = sign;
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      // Appends the digits from index 1 to the end; the second argument is a position, not a
      // count.
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(exp < 0 ? '-' : '+');
    const int a = exp < 0 ? -exp : exp;
    // The exponent gets at least two digits: 5 is written as 05, 100 stays as it is.
    if (a < 10) out.push_back('0');
    out.append(std::to_string(a));
    return out;
  }
  std::string out = sign;
  if (exp < 0) {
    out.append("0.");
    // For 0.0001 the exponent is -4, which puts three zeros between the point and the digit 1.
    out.append(static_cast<size_t>(-exp - 1), '0');
    out.append(digits);
    return out;
  }
  // Digits before the point: 100000 has the single digit 1 and exponent 5, so six places are
  // wanted and five zeros are added. 12.5 has digits 125 and exponent 1, so the point goes after
  // the second.
  const size_t intDigits = static_cast<size_t>(exp) + 1;
  if (digits.size() <= intDigits) {
    out.append(digits);
    out.append(intDigits - digits.size(), '0');
  } else {
    out.append(digits, 0, intDigits);
    out.push_back('.');
    out.append(digits, intDigits);
  }
  return out;
}

// A template so that a float is formatted as a float: 0.1f gives "0.1", while the same value
// widened to double would need many more digits.
template <typename T>
std::string FormatGeneral(T v) {
  if (const char* sp = Special(static_cast<double>(v))) return sp;
  // Negative zero equals zero, so only signbit can tell the two apart.
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  return General(buf, static_cast<size_t>(r.ptr - buf));
}

// Folds ASCII letters only, enough for the words ParseFloat knows. unicode.h declares a function
// of the same name and parameters in the enclosing namespace; including it here would make the
// calls ambiguous.
bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// For "4x" in ParseInt the text built is: ParseInt: parsing "4x": invalid syntax.
errs::Error SyntaxError(std::string_view fn, std::string_view s) {
  return errs::Wrap(Cat(fn, ": parsing \"", s, "\": ", ErrSyntax), ErrSyntax);
}

errs::Error RangeError(std::string_view fn, std::string_view s) {
  return errs::Wrap(Cat(fn, ": parsing \"", s, "\": ", ErrRange), ErrRange);
}

}  // namespace

std::string FormatShortest(double v) { return Shortest(v); }
std::string FormatShortest(float v) { return Shortest(v); }
std::string FormatG(double v) { return FormatGeneral(v); }
std::string FormatG(float v) { return FormatGeneral(v); }

std::string FormatFixed(double v, int precision) {
  if (const char* sp = Special(v)) return sp;
  // The largest double has 309 digits before the point, which leaves room for about 200 after it.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
  // With too large a precision the value still appears, but in the general form and without the
  // requested digits.
  if (r.ec != std::errc()) return FormatG(v);
  return std::string(buf, r.ptr);
}

errs::Result<double> ParseFloat(std::string_view s) {
  std::string_view body = s;
  bool negative = false;
  // The sign is taken off here because from_chars refuses a plus, and because it may stand before
  // "inf" or "0x".
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (EqualFold(body, "inf") || EqualFold(body, "infinity")) {
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (EqualFold(body, "nan")) return std::nan("");
  if (body.empty()) return errs::Fail(SyntaxError("ParseFloat", s));

  std::chars_format fmt = std::chars_format::general;
  // More than two characters are required, so a bare "0x" stays decimal and fails on the x left
  // over. from_chars wants hexadecimal digits without the prefix.
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    body.remove_prefix(2);
    fmt = std::chars_format::hex;
  }
  // Stops a second sign, as in "+-1", which from_chars would otherwise accept as a minus.
  if (body.empty() || !(std::isxdigit(static_cast<unsigned char>(body.front())) || body.front() == '.')) {
    return errs::Fail(SyntaxError("ParseFloat", s));
  }
  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v, fmt);
  // from_chars stops at the first character that does not fit: "1e" is read as 1 with the e left
  // over, "1,5" as 1 with ",5" left over.
  if (r.ptr != body.data() + body.size()) {
    if (r.ec != std::errc::result_out_of_range) return errs::Fail(SyntaxError("ParseFloat", s));
  }
  if (r.ec == std::errc::invalid_argument) return errs::Fail(SyntaxError("ParseFloat", s));
  if (r.ec == std::errc::result_out_of_range) return errs::Fail(RangeError("ParseFloat", s));
  return negative ? -v : v;
}

errs::Result<int64_t> ParseInt(std::string_view s) {
  std::string_view body = s;
  // Only the plus is removed. The minus stays for from_chars, since the lowest int64_t has no
  // positive counterpart to negate.
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  if (body.empty() || body.front() == '+') return errs::Fail(SyntaxError("ParseInt", s));
  int64_t v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v, 10);
  if (r.ec == std::errc::result_out_of_range) return errs::Fail(RangeError("ParseInt", s));
  if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
    return errs::Fail(SyntaxError("ParseInt", s));
  }
  return v;
}

namespace {

}  // namespace

// The index must be below s.size(). Width tells a malformed byte from a U+FFFD that is really in
// the text: 1 for the former, 3 for the latter.
char32_t DecodeUtf8(std::string_view s, size_t i, size_t& width) {
  width = 1;
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return b0;
  size_t n = 0;
  // min is the smallest code point that needs the sequence length found; n counts the bytes after
  // the first.
  char32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0xFFFD;
  }
  if (i + n >= s.size()) return 0xFFFD;
  for (size_t k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    // Each following byte adds six bits: E2 88 9E gives 0x2, then 0x88, then 0x221E.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms (C0 80 decodes to 0, below its minimum of 0x80), values past the
  // Unicode range and surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  width = n + 1;
  return cp;
}

// Encodes without checking, so the caller must pass no surrogate and nothing above 0x10FFFF.
// U+FFFD becomes EF BF BD.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes, so the string does not grow again.
  out.reserve(s.size());
  for (size_t i = 0, w = 0; i < s.size(); i += w) {
    const char32_t cp = DecodeUtf8(s, i, w);
    if (cp >= 0x10000) {
      // U+1F3B5 leaves 0xF3B5: its upper ten bits give D83C and its lower ten DFB5.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  // Only a first guess: one unit can take up to three bytes.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // A high surrogate counts only with a low one right behind it, and both are then consumed. A
    // lone one of either kind becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string TrimSpace(std::string_view s) {
  // The blanks are listed here because std::isspace would ask the C locale.
  auto isSpace = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  size_t b = 0, e = s.size();
  while (b < e && isSpace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && isSpace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

namespace internal {
void AppendInt(std::string& out, long long v) {
  // A 64-bit integer takes at most 20 characters, sign included.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
void AppendUint(std::string& out, unsigned long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
}  // namespace internal

}  // namespace text
