// The scanline with one coverage byte per pixel, grouped into spans.
#pragma once

#include <cstdint>
#include <span>

#include "renderer/internal/array/pod_array.h"
#include "renderer/internal/scanline/scanline.h"

namespace vg::scanline {

class sliceIterU8 {
 public:
  SpanInfo GetSpan() const {
    const Span& s = spans_[idx_];
    return {s.X, s.Len, s.Covers};
  }
  bool Next() { return ++idx_ < spans_.size(); }

 private:
  friend class ScanlineU8;
  std::span<const Span> spans_;
  std::size_t idx_ = 0;
};

class ScanlineU8 {
 public:
  ScanlineU8() = default;

  // Sizes the arrays for cells minX..maxX (only ever grows them).
  void Reset(int minX, int maxX);
  void ResetSpans() {
    last_x_ = kNoSpan;
    cur_span_ = 0;
  }

  // Cells and spans outside the cover array are dropped or cut.
  void AddCell(int x, unsigned cover);
  void AddSpan(int x, int len, unsigned cover);

  void Finalize(int y) { y_ = y; }
  int Y() const { return y_; }
  int NumSpans() const { return cur_span_; }

  // The row's spans in ascending x.
  std::span<const Span> Begin() const {
    if (cur_span_ == 0) return {};
    return spans_.Data().subspan(1, static_cast<std::size_t>(cur_span_));
  }

  // Restarts and returns the scanline's one iterator. Call GetSpan only when
  // NumSpans() > 0.
  sliceIterU8& BeginIterator() {
    iter_.spans_ = Begin();
    iter_.idx_ = 0;
    return iter_;
  }

 private:
  static constexpr int kNoSpan = 0x7FFFFFF0;

  void Extend(int64_t i, int64_t len);

  int min_x_ = 0;
  int last_x_ = kNoSpan;  // cover index of the last pixel of the open span
  int y_ = 0;
  array::PodArray<uint8_t> covers_;
  array::PodArray<Span> spans_;  // slot 0 is never used
  int cur_span_ = 0;
  sliceIterU8 iter_;
};

static_assert(Scanline<ScanlineU8>);

}  // namespace vg::scanline
