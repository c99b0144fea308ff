/*
 * Copies text into and out of zero-terminated C fields, shortening what does not fit without
 * splitting a character.
 */
#include "pkg/plugin/cbridge/text_fields.h"

#include <cstring>

#include "pkg/text/text.h"

namespace plugin::cbridge {

void putUTF8(char* dst, size_t size, std::string_view s) {
  if (dst == nullptr || size == 0) return;
  size_t n = s.size();
  // With size 4 and "abé" (4 bytes), n becomes 3, which points at the second byte of é, so it
  // steps back to 2 and "ab" is stored.
  if (n >= size) {
    n = size - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(dst, s.data(), n);
  std::memset(dst + n, 0, size - n);
}

void putUTF16(char16_t* dst, std::string_view s) {
  if (dst == nullptr) return;
  const std::u16string units = text::Utf8ToUtf16(s);
  constexpr size_t room = kString128Units - 1;
  size_t n = units.size();
  if (n > room) {
    n = room;
    // A high surrogate in last place has lost its partner to the cut, so it is dropped too.
    if (units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF) --n;
  }
  std::memcpy(dst, units.data(), n * sizeof(char16_t));
  dst[n] = 0;
}

// Reads at most maxTCharScan units, even when no terminator is found.
std::string takeUTF16(const char16_t* src) {
  if (src == nullptr) return {};
  size_t n = 0;
  while (n < maxTCharScan && src[n] != 0) ++n;
  return text::Utf16ToUtf8(std::u16string_view(src, n));
}

}  // namespace plugin::cbridge
