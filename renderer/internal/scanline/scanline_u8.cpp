/*
 * Stores one row's coverage bytes and groups touching pixels into spans. Reset fixes the x range
 * for an outline; AddCell and AddSpan turn x into an index from min_x_, bound it and write the
 * bytes, and Extend then lengthens the open span or starts another. Input must come in ascending
 * x, since only the last span can grow.
 */
#include "renderer/internal/scanline/scanline_u8.h"

#include <algorithm>
#include <limits>

namespace vg::scanline {

void ScanlineU8::Reset(int minX, int maxX) {
  const int64_t want = static_cast<int64_t>(maxX) - minX + 2;
  const int n = static_cast<int>(std::min<int64_t>(want, std::numeric_limits<int>::max()));
  if (covers_.Size() < n) {
    covers_.Resize(n);
    if (spans_.Size() != n) spans_.Resize(n);
  }
  last_x_ = kNoSpan;
  min_x_ = minX;
  cur_span_ = 0;
}

// Records covers[i .. i + len - 1] (already written) in the span list.
void ScanlineU8::Extend(int64_t i, int64_t len) {
  if (cur_span_ > 0 && i == static_cast<int64_t>(last_x_) + 1) {
    Span& s = spans_.Data()[static_cast<std::size_t>(cur_span_)];
    s.Len = static_cast<int32_t>(s.Len + len);
  } else {
    // Counts up before storing, so the first span goes into slot 1 and cur_span_ is also the
    // number of spans.
    ++cur_span_;
    if (cur_span_ >= spans_.Size()) spans_.Resize(cur_span_ + 1);
    spans_.Data()[static_cast<std::size_t>(cur_span_)] = {
        static_cast<int32_t>(i + min_x_), static_cast<int32_t>(len),
        covers_.Data().subspan(static_cast<std::size_t>(i))};
  }
  last_x_ = static_cast<int>(i + len - 1);
}

void ScanlineU8::AddCell(int x, unsigned cover) {
  const int64_t i = static_cast<int64_t>(x) - min_x_;
  if (i < 0 || i >= covers_.Size()) return;
  covers_.Data()[static_cast<std::size_t>(i)] = static_cast<uint8_t>(cover);
  Extend(i, 1);
}

void ScanlineU8::AddSpan(int x, int len, unsigned cover) {
  int64_t i = static_cast<int64_t>(x) - min_x_;
  int64_t n = len;
  if (i < 0) {
    if (-i >= n) return;
    // i is negative here: with min_x_ = 0, x = -2 and len = 5 leave n = 3 pixels from index 0.
    n += i;
    i = 0;
  }
  const int64_t size = covers_.Size();
  if (i + n > size) n = size - i;
  if (n <= 0) return;
  std::fill_n(covers_.Data().begin() + i, n, static_cast<uint8_t>(cover));
  Extend(i, n);
}

}  // namespace vg::scanline
