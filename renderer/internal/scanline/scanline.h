// What a rasteriser writes one row at a time and a renderer reads back.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

namespace vg::scanline {

inline constexpr int CoverShift = 8;
inline constexpr int CoverSize = 1 << CoverShift;  // 256
inline constexpr int CoverMask = CoverSize - 1;    // 255
inline constexpr int CoverFull = CoverMask;

// Unused boolean-operation codes of the scanline package.
inline constexpr int BoolOr = 0;
inline constexpr int BoolAnd = 1;
inline constexpr int BoolXor = 2;
inline constexpr int BoolXorSaddle = 3;
inline constexpr int BoolXorAbsDiff = 4;
inline constexpr int BoolAMinusB = 5;
inline constexpr int BoolBMinusA = 6;

// A stored span. Covers starts at the span's first pixel and runs to the end
// of the scanline's cover array: readers use Len.
struct Span {
  int32_t X;
  int32_t Len;
  std::span<uint8_t> Covers;
};

// A span as handed to readers. A negative Len means |Len| pixels that all
// take the coverage Covers[0].
struct SpanInfo {
  int X;
  int Len;
  std::span<const uint8_t> Covers;
};

template <typename I>
concept ScanlineIterator = requires(I& it) {
  { it.GetSpan() } -> std::same_as<SpanInfo>;
  { it.Next() } -> std::same_as<bool>;
};

// Per outline: Reset(minX, maxX). Per row: ResetSpans, AddCell/AddSpan in
// ascending x, Finalize(y), then reading: GetSpan on BeginIterator(), and
// Next then GetSpan for every further span, NumSpans spans in all.
template <typename S>
concept Scanline = requires(S& sl, int x, int len, unsigned cover) {
  sl.AddCell(x, cover);
  sl.AddSpan(x, len, cover);
  { sl.BeginIterator() } -> ScanlineIterator;
  sl.Finalize(x);
  { sl.NumSpans() } -> std::convertible_to<int>;
  sl.Reset(x, x);
  sl.ResetSpans();
  { sl.Y() } -> std::convertible_to<int>;
};

}  // namespace vg::scanline
