// The anti-aliased render loop: sweeps a rasteriser into a scanline and
// blends each span's generated colours through a base renderer.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>

#include "renderer/internal/renderer/pixel_format.h"
#include "renderer/internal/scanline/scanline.h"

namespace vg::renderer::scanline {

template <typename R, typename Sl>
concept RasterizerInterface = requires(R& ras, Sl& sl) {
  { ras.MaxX() } -> std::convertible_to<int>;
  { ras.MinX() } -> std::convertible_to<int>;
  { ras.RewindScanlines() } -> std::same_as<bool>;
  { ras.SweepScanline(sl) } -> std::same_as<bool>;
};

template <typename B, typename C>
concept BaseRendererInterface = requires(B& ren, int v, std::span<const C> colors, const C& c, Covers covers,
                                         uint8_t cover) {
  ren.BlendColorHspan(v, v, v, colors, covers, cover);
  ren.BlendHline(v, v, v, c, cover);
  ren.BlendSolidHspan(v, v, v, c, covers);
};

template <typename A, typename C>
concept SpanAllocatorInterface = requires(A& alloc, int n) {
  { alloc.Allocate(n) } -> std::convertible_to<std::span<C>>;
};

template <typename G, typename C>
concept SpanGeneratorInterface = requires(G& gen, std::span<C> colors, int v) {
  gen.Generate(colors, v, v, v);
  gen.Prepare();
};

namespace internal {

// The colour type a span allocator hands out.
template <typename A>
using AllocatedColor = typename decltype(std::declval<A&>().Allocate(0))::element_type;

// One span: |len| pixels from x; a negative len means one coverage, covers[0],
// for all of them. The pixel count is cut to what the allocator returns.
template <typename C, typename Ren, typename Alloc, typename Gen>
void RenderSpan(int x, int y, int len, std::span<const uint8_t> covers, Ren& ren, Alloc& alloc, Gen& gen) {
  if (covers.empty()) return;
  const int64_t want = len < 0 ? -static_cast<int64_t>(len) : len;
  const std::span<C> colors = alloc.Allocate(static_cast<int>(std::min<int64_t>(want, INT32_MAX)));
  const int n = static_cast<int>(std::min<int64_t>(want, static_cast<int64_t>(colors.size())));
  if (n <= 0) return;
  gen.Generate(colors.first(static_cast<std::size_t>(n)), x, y, n);
  const Covers span_covers = len < 0 ? Covers() : Covers(covers);
  ren.BlendColorHspan(x, y, n, std::span<const C>(colors.first(static_cast<std::size_t>(n))), span_covers,
                      covers[0]);
}

}  // namespace internal

// Renders the scanline's row. A ScanlineU8-like scanline with Begin() is read
// directly; any other through its iterator.
template <::vg::scanline::Scanline Sl, typename Ren, typename Alloc, typename Gen,
          typename C = internal::AllocatedColor<Alloc>>
  requires BaseRendererInterface<Ren, C> && SpanAllocatorInterface<Alloc, C> && SpanGeneratorInterface<Gen, C>
void RenderScanlineAA(Sl& sl, Ren& ren, Alloc& alloc, Gen& gen) {
  const int y = sl.Y();
  if constexpr (requires { sl.Begin(); }) {
    for (const auto& span : sl.Begin()) {
      internal::RenderSpan<C>(span.X, y, span.Len, span.Covers, ren, alloc, gen);
    }
  } else {
    const int num = sl.NumSpans();
    if (num <= 0) return;
    auto& it = sl.BeginIterator();
    for (int i = 0; i < num; ++i) {
      if (i > 0 && !it.Next()) break;
      const ::vg::scanline::SpanInfo span = it.GetSpan();
      internal::RenderSpan<C>(span.X, y, span.Len, span.Covers, ren, alloc, gen);
    }
  }
}

// Sweeps the rasteriser row by row. An empty outline touches neither the
// scanline nor the span generator.
template <typename Ras, ::vg::scanline::Scanline Sl, typename Ren, typename Alloc, typename Gen,
          typename C = internal::AllocatedColor<Alloc>>
  requires RasterizerInterface<Ras, Sl> && BaseRendererInterface<Ren, C> && SpanAllocatorInterface<Alloc, C> &&
           SpanGeneratorInterface<Gen, C>
void RenderScanlinesAA(Ras& ras, Sl& sl, Ren& ren, Alloc& alloc, Gen& gen) {
  if (!ras.RewindScanlines()) return;
  sl.Reset(ras.MinX(), ras.MaxX());
  gen.Prepare();
  while (ras.SweepScanline(sl)) RenderScanlineAA(sl, ren, alloc, gen);
}

}  // namespace vg::renderer::scanline
