// Per-pixel blenders of 4-byte RGBA8 pixels. A blender is an empty value
// that knows where the channels sit in a pixel (its channel order) and how
// to blend one colour, weighted by an 8-bit cover, into one pixel.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "renderer/internal/color/rgba8.h"

namespace vg::blender {

using Pixel = std::span<uint8_t, 4>;
using ConstPixel = std::span<const uint8_t, 4>;

// Capabilities a pixel format asks of its blender.
template <typename B>
concept RawRGBAOrder = requires(const B b) {
  { b.IdxA() } -> std::convertible_to<int>;
  { b.IdxB() } -> std::convertible_to<int>;
  { b.IdxG() } -> std::convertible_to<int>;
  { b.IdxR() } -> std::convertible_to<int>;
};

// Blenders whose formulas the pixel formats may inline or hand to the span
// kernels instead of calling BlendPix per pixel.
template <typename B>
concept RGBAFastBlender = RawRGBAOrder<B> && requires(const B b) {
  { b.PremulSrc() } -> std::same_as<bool>;
};

template <typename B>
concept RGBAFastPathDisabler = requires(const B b) {
  { b.DisableRGBAFastPath() } -> std::same_as<bool>;
};

namespace internal {

// A channel order must place the four channels on distinct bytes of a pixel.
template <typename Order>
constexpr bool ValidOrder() {
  constexpr int r = Order::IdxR(), g = Order::IdxG(), b = Order::IdxB(), a = Order::IdxA();
  constexpr bool inRange = r >= 0 && r < 4 && g >= 0 && g < 4 && b >= 0 && b < 4 && a >= 0 && a < 4;
  return inRange && r != g && r != b && r != a && g != b && g != a && b != a;
}

// Channel indexes and the unconverted pixel access shared by all blenders.
template <typename CS, typename Order>
struct ChannelAccess {
  static_assert(ValidOrder<Order>(), "channel indexes must be distinct bytes 0..3");
  using Color = color::RGBA8<CS>;

  static constexpr int IdxR() { return Order::IdxR(); }
  static constexpr int IdxG() { return Order::IdxG(); }
  static constexpr int IdxB() { return Order::IdxB(); }
  static constexpr int IdxA() { return Order::IdxA(); }

  // The stored bytes, never demultiplied.
  static constexpr Color GetPlain(ConstPixel src) {
    return Color{src[IdxR()], src[IdxG()], src[IdxB()], src[IdxA()]};
  }
  static constexpr void SetPlain(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    dst[IdxR()] = r;
    dst[IdxG()] = g;
    dst[IdxB()] = b;
    dst[IdxA()] = a;
  }
};

}  // namespace internal

// Straight source lerped into the pixel's bytes as they are.
template <typename CS, typename Order>
struct BlenderRGBA8 : internal::ChannelAccess<CS, Order> {
  using Base = internal::ChannelAccess<CS, Order>;
  using Base::IdxA, Base::IdxB, Base::IdxG, Base::IdxR;

  static constexpr bool PremulSrc() { return false; }

  static constexpr void BlendPix(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                                 uint8_t cover) {
    const uint8_t alpha = color::RGBA8Multiply(a, cover);
    if (alpha == 0) return;
    dst[IdxR()] = color::RGBA8Lerp(dst[IdxR()], r, alpha);
    dst[IdxG()] = color::RGBA8Lerp(dst[IdxG()], g, alpha);
    dst[IdxB()] = color::RGBA8Lerp(dst[IdxB()], b, alpha);
    dst[IdxA()] = color::RGBA8Prelerp(dst[IdxA()], alpha, alpha);
  }
};

// Premultiplied source over premultiplied pixels.
template <typename CS, typename Order>
struct BlenderRGBA8Pre : internal::ChannelAccess<CS, Order> {
  using Base = internal::ChannelAccess<CS, Order>;
  using Base::IdxA, Base::IdxB, Base::IdxG, Base::IdxR;

  static constexpr bool PremulSrc() { return true; }

  // A source with alpha 0 but colour bytes adds them to the pixel.
  static constexpr void BlendPix(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                                 uint8_t cover) {
    color::RGBA8ScaleByCover(r, g, b, a, cover);
    if ((r | g | b | a) == 0) return;
    dst[IdxR()] = color::RGBA8Prelerp(dst[IdxR()], r, a);
    dst[IdxG()] = color::RGBA8Prelerp(dst[IdxG()], g, a);
    dst[IdxB()] = color::RGBA8Prelerp(dst[IdxB()], b, a);
    dst[IdxA()] = color::RGBA8Prelerp(dst[IdxA()], a, a);
  }
};

// Divides the colour bytes by the alpha, truncating; a quotient above 255
// becomes 255 and alpha 0 clears the colour.
constexpr void demultiplyRGBA8Plain(Pixel p, int ir, int ig, int ib, int ia) {
  const uint32_t a = p[ia];
  if (a == 255) return;
  for (const int i : {ir, ig, ib}) {
    if (a == 0) {
      p[i] = 0;
    } else {
      const uint32_t q = p[i] * 255u / a;
      p[i] = static_cast<uint8_t>(q > 255 ? 255 : q);
    }
  }
}

// Straight pixels: premultiply the destination, lerp, demultiply.
template <typename CS, typename Order>
struct BlenderRGBA8Plain : internal::ChannelAccess<CS, Order> {
  using Base = internal::ChannelAccess<CS, Order>;
  using Base::IdxA, Base::IdxB, Base::IdxG, Base::IdxR;

  static constexpr void BlendPix(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                                 uint8_t cover) {
    const uint8_t alpha = color::RGBA8Multiply(a, cover);
    if (alpha == 0) return;
    const uint8_t da = dst[IdxA()];
    const uint8_t dr = color::RGBA8Multiply(dst[IdxR()], da);
    const uint8_t dg = color::RGBA8Multiply(dst[IdxG()], da);
    const uint8_t db = color::RGBA8Multiply(dst[IdxB()], da);
    dst[IdxR()] = color::RGBA8Lerp(dr, r, alpha);
    dst[IdxG()] = color::RGBA8Lerp(dg, g, alpha);
    dst[IdxB()] = color::RGBA8Lerp(db, b, alpha);
    dst[IdxA()] = color::RGBA8Prelerp(da, alpha, alpha);
    demultiplyRGBA8Plain(dst, IdxR(), IdxG(), IdxB(), IdxA());
  }
};

// Straight pixels, source-over with one division per channel. Alphas are in
// units of 1/256 here, so the two weights add up to `combined`.
template <typename CS, typename Order>
struct BlenderRGBA8PlainFixed : internal::ChannelAccess<CS, Order> {
  using Base = internal::ChannelAccess<CS, Order>;
  using Base::IdxA, Base::IdxB, Base::IdxG, Base::IdxR;

  static constexpr void BlendPix(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                                 uint8_t cover) {
    if (a == 255 && cover == 255) {
      Base::SetPlain(dst, r, g, b, 255);
      return;
    }
    const int64_t alpha = color::RGBA8Multiply(a, cover);
    if (alpha == 0) return;
    const int64_t da = dst[IdxA()];
    const int64_t combined = 256 * (alpha + da) - alpha * da;
    auto channel = [&](int idx, int64_t src) {
      const int64_t pd = dst[idx] * da;
      dst[idx] = static_cast<uint8_t>((alpha * (256 * src - pd) + 256 * pd) / combined);
    };
    channel(IdxR(), r);
    channel(IdxG(), g);
    channel(IdxB(), b);
    dst[IdxA()] = static_cast<uint8_t>(combined >> 8);
  }
};

}  // namespace vg::blender
