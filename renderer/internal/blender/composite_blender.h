// Compositing blenders: one source colour combined with one 8-bit pixel by
// any of 24 operators (the Porter-Duff set, plus and the separable blend
// modes), computed in 64-bit floating point on channels in 0..1.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "renderer/internal/blender/blender_rgba8.h"
#include "renderer/internal/color/rgba8.h"
#include "renderer/internal/simd/simd.h"

namespace vg::blender {

// Any value outside 0..23, negative ones included, composites as SrcOver.
using CompOp = int;

// These values are the case labels of blendOperation, and the tests walk them from 0 to 23, so
// they have to stay without gaps.
inline constexpr CompOp CompOpClear = 0;
inline constexpr CompOp CompOpSrc = 1;
inline constexpr CompOp CompOpDst = 2;
inline constexpr CompOp CompOpSrcOver = 3;
inline constexpr CompOp CompOpDstOver = 4;
inline constexpr CompOp CompOpSrcIn = 5;
inline constexpr CompOp CompOpDstIn = 6;
inline constexpr CompOp CompOpSrcOut = 7;
inline constexpr CompOp CompOpDstOut = 8;
inline constexpr CompOp CompOpSrcAtop = 9;
inline constexpr CompOp CompOpDstAtop = 10;
inline constexpr CompOp CompOpXor = 11;
inline constexpr CompOp CompOpPlus = 12;
// From here on, as for SrcOver, blendOperation returns the pixel unchanged when the source alpha
// is 0.
inline constexpr CompOp CompOpMultiply = 13;
inline constexpr CompOp CompOpScreen = 14;
inline constexpr CompOp CompOpOverlay = 15;
inline constexpr CompOp CompOpDarken = 16;
inline constexpr CompOp CompOpLighten = 17;
inline constexpr CompOp CompOpColorDodge = 18;
inline constexpr CompOp CompOpColorBurn = 19;
inline constexpr CompOp CompOpHardLight = 20;
inline constexpr CompOp CompOpSoftLight = 21;
inline constexpr CompOp CompOpDifference = 22;
inline constexpr CompOp CompOpExclusion = 23;

// Colour channels premultiplied by a; all nominally 0..1.
struct normalizedRGBA {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 0;
};

// The operator applied to pixel d and source s. No operator clamps.
normalizedRGBA blendOperation(CompOp op, const normalizedRGBA& d, const normalizedRGBA& s);

// 0..1 to a byte, rounded; below 0 (and NaN) give 0, above 1 gives 255.
inline uint8_t to8(double v) {
  // Written as a negated comparison because NaN fails every comparison and would slip past v < 0.
  // Both bounds must be tested before the cast, which is undefined for values that do not fit the
  // type.
  if (!(v >= 0.0)) return 0;
  if (v > 1.0) return 255;
  // Adding 0.5 turns the cut into rounding: 0.5 becomes 127.5 + 0.5 = 128.
  return static_cast<uint8_t>(v * 255.0 + 0.5);
}

// to8 undoes this exactly for every byte, so a channel that an operator passes through keeps its
// value.
inline double from8(uint8_t v) { return static_cast<double>(v) / 255.0; }

// Optional per-pixel coverage; absent means one cover for every pixel.
using Covers = std::optional<std::span<const uint8_t>>;

namespace internal {

// Reads the bytes as they are, without multiplying by alpha, so it suits premultiplied pixels
// only; CompositeStraight does its own loading.
template <typename Order>
normalizedRGBA LoadPixel(ConstPixel p) {
  return {from8(p[Order::IdxR()]), from8(p[Order::IdxG()]), from8(p[Order::IdxB()]),
          from8(p[Order::IdxA()])};
}

// The clamp that blendOperation leaves out happens here: Plus on 200 and 200 gives about 1.57,
// which is stored as 255.
template <typename Order>
void StorePixel(Pixel p, const normalizedRGBA& o) {
  p[Order::IdxR()] = to8(o.r);
  p[Order::IdxG()] = to8(o.g);
  p[Order::IdxB()] = to8(o.b);
  p[Order::IdxA()] = to8(o.a);
}

// Straight source (r, g, b) with alpha sa composited onto a straight pixel.
template <typename Order>
void CompositeStraight(CompOp op, Pixel p, double rf, double gf, double bf, double sa) {
  // blendOperation works on premultiplied values, so pixel and source are both multiplied by their
  // own alpha first.
  const double da = from8(p[Order::IdxA()]);
  const normalizedRGBA d{from8(p[Order::IdxR()]) * da, from8(p[Order::IdxG()]) * da,
                         from8(p[Order::IdxB()]) * da, da};
  const normalizedRGBA s{rf * sa, gf * sa, bf * sa, sa};
  const normalizedRGBA o = blendOperation(op, d, s);
  // A result without alpha has no straight colour to recover, and dividing by it would fail. All
  // four bytes are cleared, so even Dst turns 10, 20, 30, 0 into zeros.
  if (o.a <= 0) {
    p[0] = p[1] = p[2] = p[3] = 0;
    return;
  }
  // Dividing by the result alpha makes the colour straight again. The quotient may pass 1, as
  // after Plus, and to8 then limits it.
  p[Order::IdxR()] = to8(o.r / o.a);
  p[Order::IdxG()] = to8(o.g / o.a);
  p[Order::IdxB()] = to8(o.b / o.a);
  p[Order::IdxA()] = to8(o.a);
}

inline std::optional<Pixel> PixelAt(std::span<uint8_t> bytes, int64_t offset) {
  // All four bytes must fit: in 12 bytes, offset 8 is accepted and 9 is not. Negative offsets are
  // refused before the conversion to size_t could turn them into huge ones.
  if (offset < 0 || offset + 4 > static_cast<int64_t>(bytes.size())) return std::nullopt;
  return Pixel(bytes.subspan(static_cast<size_t>(offset), 4));
}

}  // namespace internal

// Straight source onto premultiplied pixels.
template <typename CS, typename O>
class CompositeBlender {
 public:
  using Order = O;
  explicit CompositeBlender(CompOp op = CompOpSrcOver) : op_(op) {}
  CompOp GetOp() const { return op_; }

  void BlendPix(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover) const {
    // Coverage is folded into the source alpha, and the colour is then multiplied by that reduced
    // alpha to match the premultiplied pixel.
    const double sa = from8(color::RGBA8Multiply(a, cover));
    // Returns before the operator is looked at, so with alpha or cover 0 even Clear and Src leave
    // the pixel alone.
    if (sa <= 0) return;
    const normalizedRGBA s{from8(r) * sa, from8(g) * sa, from8(b) * sa, sa};
    internal::StorePixel<Order>(dst, blendOperation(op_, internal::LoadPixel<Order>(dst), s));
  }

  // length pixels from byte y * stride + 4 * x; pixels outside dst are left.
  void BlendColorHspan(std::span<uint8_t> dst, int x, int y, int length, int stride, uint8_t r,
                       uint8_t g, uint8_t b, uint8_t a, Covers covers) const {
    if (length <= 0) return;
    // Widening to 64 bits before multiplying keeps large y and stride from overflowing int. For x
    // 1, y 2 and stride 16 the span starts at byte 36.
    const int64_t base = int64_t{y} * stride + int64_t{x} * 4;
    for (int i = 0; i < length; ++i) {
      uint8_t cover = 255;
      // A covers list shorter than the span leaves the remaining pixels at full cover.
      if (covers && static_cast<size_t>(i) < covers->size()) cover = (*covers)[static_cast<size_t>(i)];
      if (cover == 0) continue;
      // A pixel outside the array is skipped rather than ending the loop, so a span that begins
      // before the first byte still draws its later part. Only the array's ends are tested, so the
      // caller has to keep x and length within the row.
      if (auto p = internal::PixelAt(dst, base + int64_t{i} * 4)) BlendPix(*p, r, g, b, a, cover);
    }
  }

  void BlendColorVspan(std::span<uint8_t> dst, int x, int y, int length, int stride, uint8_t r,
                       uint8_t g, uint8_t b, uint8_t a, Covers covers) const {
    if (length <= 0) return;
    for (int i = 0; i < length; ++i) {
      uint8_t cover = 255;
      if (covers && static_cast<size_t>(i) < covers->size()) cover = (*covers)[static_cast<size_t>(i)];
      if (cover == 0) continue;
      // Each step moves one row down, and y is widened before i is added so that the sum cannot
      // overflow.
      const int64_t off = (int64_t{y} + i) * stride + int64_t{x} * 4;
      if (auto p = internal::PixelAt(dst, off)) BlendPix(*p, r, g, b, a, cover);
    }
  }

 private:
  CompOp op_;
};

// Straight source onto straight pixels.
template <typename CS, typename O>
class CompositeBlenderPlain {
 public:
  using Order = O;
  using Color = color::RGBA8<CS>;

  explicit CompositeBlenderPlain(CompOp op = CompOpSrcOver) : op_(op) {}
  CompOp GetOp() const { return op_; }

  void BlendPix(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover) const {
    const double sa = from8(color::RGBA8Multiply(a, cover));
    if (sa <= 0) return;
    // The colours go in unscaled because CompositeStraight multiplies them by sa; scaling them
    // here as well would apply alpha twice.
    internal::CompositeStraight<Order>(op_, dst, from8(r), from8(g), from8(b), sa);
  }

  // One colour per pixel, count pixels from the start of dst.
  void BlendColorSpanStraight(std::span<uint8_t> dst, std::span<const Color> colors,
                              Covers covers, uint8_t cover, int count) const {
    for (int i = 0; i < count && static_cast<size_t>(i) < colors.size(); ++i) {
      auto p = internal::PixelAt(dst, int64_t{i} * 4);
      // Offsets only grow from 0, so once one pixel does not fit, no later one can.
      if (!p) break;
      uint8_t cv = cover;
      // Past the end of covers the cover argument applies, where the spans of CompositeBlender
      // fall back to 255.
      if (covers && static_cast<size_t>(i) < covers->size()) cv = (*covers)[static_cast<size_t>(i)];
      const Color& c = colors[static_cast<size_t>(i)];
      BlendPix(*p, c.R, c.G, c.B, c.A, cv);
    }
  }

  // One colour over count pixels; a plain source-over goes to the vector
  // kernel when there is one.
  void BlendSolidSpanStraight(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                              Covers covers, int count) const {
    // The kernel gets no operator and no covers, and its source array has alpha in the last place,
    // so every other case takes the loop. An operator outside 0..23 also goes there and still
    // composites as SrcOver.
    if (op_ == CompOpSrcOver && !covers && Order::IdxA() == 3 && a > 0) {
      const double alpha = from8(a);
      std::array<double, 4> src{};
      // Colours are premultiplied and placed by byte position, so orders that keep alpha last can
      // swap red and blue freely.
      src[Order::IdxR()] = alpha * from8(r);
      src[Order::IdxG()] = alpha * from8(g);
      src[Order::IdxB()] = alpha * from8(b);
      src[3] = alpha;
      const double is = 1.0 - alpha;
      const std::array<double, 4> is1{is, is, is, is};
      // On false the loop blends the whole span, so a kernel must refuse before it writes
      // anything, or pixels would be blended twice.
      if (simd::CompSrcOverPlainStraightHspanRGBA(dst, src, is1, count)) return;
    }
    BlendSolidSpanStraightLoop(dst, r, g, b, a, covers, count);
  }

  // The scalar form of BlendSolidSpanStraight.
  void BlendSolidSpanStraightLoop(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b,
                                  uint8_t a, Covers covers, int count) const {
    // The colour is the same for all pixels, so it is converted once, outside the loop.
    const double rf = from8(r);
    const double gf = from8(g);
    const double bf = from8(b);
    for (int i = 0; i < count; ++i) {
      auto p = internal::PixelAt(dst, int64_t{i} * 4);
      if (!p) break;
      uint8_t a8 = a;
      if (covers) {
        // Here the span ends where covers end; BlendColorSpanStraight carries on with its fallback
        // cover instead.
        if (static_cast<size_t>(i) >= covers->size()) break;
        a8 = color::RGBA8Multiply(a, (*covers)[static_cast<size_t>(i)]);
      }
      const double sa = from8(a8);
      if (sa <= 0) continue;
      internal::CompositeStraight<Order>(op_, *p, rf, gf, bf, sa);
    }
  }

 private:
  CompOp op_;
};

// Premultiplied source onto premultiplied pixels.
template <typename CS, typename O>
class CompositeBlenderPre {
 public:
  using Order = O;
  explicit CompositeBlenderPre(CompOp op = CompOpSrcOver) : op_(op) {}
  CompOp GetOp() const { return op_; }

  void BlendPix(Pixel dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover) const {
    // Premultiplied colour has to shrink together with alpha, so all four channels are scaled by
    // the cover.
    color::RGBA8ScaleByCover(r, g, b, a, cover);
    // Only a source with all four channels 0 is skipped. Colour with alpha 0 goes on, and Plus
    // adds it to the pixel.
    if ((r | g | b | a) == 0) return;
    const normalizedRGBA s{from8(r), from8(g), from8(b), from8(a)};
    internal::StorePixel<Order>(dst, blendOperation(op_, internal::LoadPixel<Order>(dst), s));
  }

 private:
  CompOp op_;
};

// Lets the caller name the colour space and channel order and pass the operator as a plain value,
// which is not checked.
template <typename CS, typename Order>
CompositeBlenderPlain<CS, Order> NewCompositeBlenderPlain(CompOp op) {
  return CompositeBlenderPlain<CS, Order>(op);
}

template <typename CS, typename Order>
CompositeBlenderPre<CS, Order> NewCompositeBlenderPre(CompOp op) {
  return CompositeBlenderPre<CS, Order>(op);
}

}  // namespace vg::blender
