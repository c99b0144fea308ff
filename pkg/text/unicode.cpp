/*
 * Trims, compares, lower-cases and quotes UTF-8 text by code point, and writes floating-point
 * numbers without an exponent. The text functions advance by the width DecodeUtf8 reports, which
 * is at least one, so malformed bytes cannot stall them. Case mappings and printability come from
 * the included tables through binary search, which holds only while those tables stay sorted by
 * their first member.
 */
#include "pkg/text/unicode.h"
#include "pkg/text/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>

namespace text {
namespace {

// In the case tables this is a code point and what it maps to; in kNotPrintable it is the first
// and last code point of a range, both included.
struct CodePair {
  char32_t first;
  char32_t second;
};

#include "pkg/text/unicode_tables.inc"

constexpr char32_t kReplacement = 0xFFFD;

// A code point that the table does not list maps to itself.
char32_t Lookup(std::span<const CodePair> table, char32_t c) {
  auto it = std::lower_bound(table.begin(), table.end(), c,
                             [](const CodePair& p, char32_t v) { return p.first < v; });
  return it != table.end() && it->first == c ? it->second : c;
}

// ASCII skips the table and yields its lower-case letter, so the table must give that same letter
// for anything that folds with it, such as k for the Kelvin sign.
char32_t FoldKey(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  return Lookup(kFoldKeys, c);
}

bool IsPrint(char32_t c) {
  // Finds the first range that begins after c; only the one before it can contain c.
  auto it = std::upper_bound(std::begin(kNotPrintable), std::end(kNotPrintable), c,
                             [](char32_t v, const CodePair& r) { return v < r.first; });
  if (it == std::begin(kNotPrintable)) return true;
  --it;
  return c > it->second;
}

// Writes exactly the given number of digits, leading zeros included: 0x1b with two digits uses
// shifts 4 and 0 and gives 1b.
void AppendHex(std::string& out, uint32_t v, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHex[(v >> shift) & 0xF]);
}

template <typename T>
std::string ShortestFixed(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  // Without an exponent the extremes are long: 309 digits for the largest double, over 320 places
  // for the smallest.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

}  // namespace

bool IsSpace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view TrimUnicodeSpace(std::string_view s) {
  size_t b = 0;
  while (b < s.size()) {
    size_t w;
    if (!IsSpace(DecodeUtf8(s, b, w))) break;
    b += w;
  }
  size_t e = s.size();
  while (e > b) {
    // Step back to the start of the last code point (at most 4 bytes).
    size_t start = e - 1;
    while (start > b && e - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    size_t w;
    const char32_t c = DecodeUtf8(s, start, w);
    // In "a" followed by a stray 0x80 the step back lands on the a, whose width of 1 does not
    // reach e.
    if (start + w != e) {
      // The tail is not one well-formed code point: its last byte stands alone.
      start = e - 1;
      if (!IsSpace(DecodeUtf8(s, start, w))) break;
    } else if (!IsSpace(c)) {
      break;
    }
    e = start;
  }
  // The result points into the caller's text and is valid only as long as that is.
  return s.substr(b, e - b);
}

bool EqualFold(std::string_view a, std::string_view b) {
  // Two indices, because matching code points may differ in length: k has one byte, the Kelvin
  // sign three.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t wa, wb;
    const char32_t ca = DecodeUtf8(a, i, wa);
    const char32_t cb = DecodeUtf8(b, j, wb);
    // Equal code points skip the table search.
    if (ca != cb && FoldKey(ca) != FoldKey(cb)) return false;
    i += wa;
    j += wb;
  }
  // Both must be used up, or "Ab" would match "Abc".
  return i == a.size() && j == b.size();
}

std::string ToLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t w;
    const char32_t c = DecodeUtf8(s, i, w);
    // The length can change either way: the Kelvin sign shrinks to one byte, a malformed byte
    // grows to three.
    AppendUtf8(out, c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : Lookup(kLowerCase, c));
    i += w;
  }
  return out;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    size_t w;
    const char32_t c = DecodeUtf8(s, i, w);
    // The width separates a malformed byte, shown by its value, from a real U+FFFD, which has
    // width 3 and goes on to the checks below.
    if (c == kReplacement && w == 1) {
      out.append("\\x");
      AppendHex(out, static_cast<unsigned char>(s[i]), 2);
    } else if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (IsPrint(c)) {
      // Copies the original bytes instead of encoding c again.
      out.append(s.substr(i, w));
    } else {
      switch (c) {
        case '\a': out.append("\\a"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\v': out.append("\\v"); break;
        default:
          if (c < 0x20 || c == 0x7F) {
            out.append("\\x");
            AppendHex(out, c, 2);
          } else if (c < 0x10000) {
            out.append("\\u");
            AppendHex(out, c, 4);
          } else {
            out.append("\\U");
            AppendHex(out, c, 8);
          }
      }
    }
    i += w;
  }
  out.push_back('"');
  return out;
}

std::string FormatShortestFixed(float v) { return ShortestFixed(v); }
std::string FormatShortestFixed(double v) { return ShortestFixed(v); }

}  // namespace text
