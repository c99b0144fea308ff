// What a pixel format presents to the base renderer.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>

namespace vg::renderer {

// Per-pixel coverage, or absent (nullopt): one cover for the whole span.
// An absent array differs from an empty one, which covers no pixel.
using Covers = std::optional<std::span<const uint8_t>>;

// C is the colour type. Coordinates and lengths are int, lines and spans take
// a start and a length; the pixel format clips to its own bounds.
template <typename P, typename C>
concept PixelFormat = requires(P& pf, const P& cpf, int v, const C& c, std::span<const C> colors,
                               Covers covers, uint8_t cover) {
  pf.BlendBar(v, v, v, v, c, cover);
  pf.BlendColorHspan(v, v, v, colors, covers, cover);
  pf.BlendColorVspan(v, v, v, colors, covers, cover);
  pf.BlendHline(v, v, v, c, cover);
  pf.BlendPixel(v, v, c, cover);
  pf.BlendSolidHspan(v, v, v, c, covers);
  pf.BlendSolidVspan(v, v, v, c, covers);
  pf.BlendVline(v, v, v, c, cover);
  pf.Clear(c);
  pf.CopyBar(v, v, v, v, c);
  pf.CopyColorHspan(v, v, v, colors);
  pf.CopyColorVspan(v, v, v, colors);
  pf.CopyHline(v, v, v, c);
  pf.CopyPixel(v, v, c);
  pf.CopyVline(v, v, v, c);
  pf.Fill(c);
  { cpf.Height() } -> std::convertible_to<int>;
  { cpf.PixWidth() } -> std::convertible_to<int>;
  { cpf.Pixel(v, v) } -> std::convertible_to<C>;
  { cpf.Width() } -> std::convertible_to<int>;
};

}  // namespace vg::renderer
