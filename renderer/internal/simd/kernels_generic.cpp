/*
 * Fills, copies, blends and converts pixel spans in plain integer arithmetic, one pixel at a time.
 * Each kernel limits its length to what its spans hold and then writes dst in place, and the
 * blends skip pixels that the source cannot change. Straight colours go through lerpPixel and
 * premultiplied ones through prelerpPixel. The vector kernels hand their leftover pixels to these
 * functions, so a change of rounding or of a skip rule has to be made on both sides.
 */
#include <cstring>

#include "renderer/internal/simd/arith.h"
#include "renderer/internal/simd/kernels.h"

namespace vg::simd {
namespace {

inline void lerpPixel(uint8_t* d, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
  d[0] = rgba8Lerp(d[0], r, alpha);
  d[1] = rgba8Lerp(d[1], g, alpha);
  d[2] = rgba8Lerp(d[2], b, alpha);
  d[3] = blendAlpha(d[3], alpha);
}

// The colour is already scaled by alpha, so it is added, not approached: 10 with colour 120 at
// alpha 128 gives 10 + 120 - 5 = 125.
inline void prelerpPixel(uint8_t* d, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
  d[0] = rgba8Prelerp(d[0], r, alpha);
  d[1] = rgba8Prelerp(d[1], g, alpha);
  d[2] = rgba8Prelerp(d[2], b, alpha);
  d[3] = blendAlpha(d[3], alpha);
}

}  // namespace

void fillRGBAGeneric(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count) {
  const int n = ClampCount(count, dst.size() / 4);
  // The first pixel is written without a test below, so a span with no room for one must leave
  // here.
  if (n == 0) return;
  uint8_t* d = dst.data();
  d[0] = r;
  d[1] = g;
  d[2] = b;
  d[3] = a;
  const std::size_t total = std::size_t{4} * static_cast<std::size_t>(n);
  // The filled part serves as the source of the next copy: for 5 pixels it grows 4, 8, 16, 20
  // bytes. step never exceeds filled, so the two ranges of memcpy do not overlap.
  for (std::size_t filled = 4; filled < total;) {
    const std::size_t step = std::min(filled, total - filled);
    std::memcpy(d + filled, d, step);
    filled += step;
  }
}

void copyMask1U8Generic(Bytes dst, ConstBytes src, int count) {
  const int n = ClampCount(count, dst.size(), src.size());
  if (n == 0 || dst.data() == src.data()) return;
  // The spans may overlap, which memcpy does not allow.
  std::memmove(dst.data(), src.data(), static_cast<std::size_t>(n));
}

void rgb24ToGrayU8Generic(Bytes dst, ConstBytes src, int count) {
  const int n = ClampCount(count, dst.size(), src.size() / 3);
  for (int i = 0; i < n; ++i) {
    const uint8_t* s = src.data() + 3 * i;
    dst[i] = gray(s[0], s[1], s[2]);
  }
}

void blendSolidHspanRGBAGeneric(Bytes dst, ConstBytes covers, uint8_t r, uint8_t g, uint8_t b,
                                uint8_t a, bool premulSrc) {
  const std::size_t n = std::min(covers.size(), dst.size() / 4);
  // Only a straight colour can stop here; a premultiplied colour with alpha 0 still adds its
  // channels.
  if (!premulSrc && a == 0) return;
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t cv = covers[i];
    if (cv == 0) continue;
    uint8_t* d = dst.data() + 4 * i;
    if (a == 255 && cv == 255) {
      d[0] = r;
      d[1] = g;
      d[2] = b;
      d[3] = 255;
      continue;
    }
    if (premulSrc) {
      uint8_t alpha = a, cr = r, cg = g, cb = b;
      if (cv != 255) {
        alpha = rgba8Multiply(cv, a);
        cr = rgba8Multiply(r, cv);
        cg = rgba8Multiply(g, cv);
        cb = rgba8Multiply(b, cv);
      }
      if ((alpha | cr | cg | cb) == 0) continue;
      prelerpPixel(d, cr, cg, cb, alpha);
    } else {
      const uint8_t alpha = rgba8Multiply(cv, a);
      if (alpha == 0) continue;
      lerpPixel(d, r, g, b, alpha);
    }
  }
}

void blendHlineRGBAGeneric(Bytes dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t cover,
                           int count, bool premulSrc) {
  const int n = ClampCount(count, dst.size() / 4);
  if (premulSrc) {
    if (cover != 255) {
      // One cover serves the whole line, so the colour is scaled once before the loop.
      r = rgba8Multiply(r, cover);
      g = rgba8Multiply(g, cover);
      b = rgba8Multiply(b, cover);
      a = rgba8Multiply(cover, a);
    }
    if ((a | r | g | b) == 0) return;
    for (int i = 0; i < n; ++i) prelerpPixel(dst.data() + 4 * i, r, g, b, a);
    return;
  }
  const uint8_t alpha = rgba8Multiply(cover, a);
  if (alpha == 0) return;
  for (int i = 0; i < n; ++i) lerpPixel(dst.data() + 4 * i, r, g, b, alpha);
}

void blendColorHspanRGBAGeneric(Bytes dst, ConstBytes srcColors, OptionalCovers covers, int count,
                                bool premulSrc) {
  const int n = covers ? ClampCount(count, dst.size() / 4, srcColors.size() / 4, covers->size())
                       : ClampCount(count, dst.size() / 4, srcColors.size() / 4);
  for (int i = 0; i < n; ++i) {
    const uint8_t* s = srcColors.data() + 4 * i;
    const uint8_t cv = covers ? (*covers)[i] : uint8_t{255};
    // Source alpha 0 skips the pixel in premultiplied mode too, unlike the solid kernels, which
    // still add the colour.
    if (s[3] == 0 || cv == 0) continue;
    const uint8_t alpha = rgba8Multiply(s[3], cv);
    uint8_t* d = dst.data() + 4 * i;
    if (premulSrc) {
      const uint8_t cr = rgba8Multiply(s[0], cv), cg = rgba8Multiply(s[1], cv),
                    cb = rgba8Multiply(s[2], cv);
      if ((alpha | cr | cg | cb) == 0) continue;
      prelerpPixel(d, cr, cg, cb, alpha);
    } else {
      if (alpha == 0) continue;
      lerpPixel(d, s[0], s[1], s[2], alpha);
    }
  }
}

void premultiplyRGBAGeneric(Bytes buf, int count) {
  const int n = ClampCount(count, buf.size() / 4);
  for (int i = 0; i < n; ++i) {
    uint8_t* p = buf.data() + 4 * i;
    const uint8_t a = p[3];
    if (a == 255) continue;
    for (int k = 0; k < 3; ++k) p[k] = a == 0 ? uint8_t{0} : rgba8Multiply(p[k], a);
  }
}

void demultiplyRGBAGeneric(Bytes buf, int count) {
  const int n = ClampCount(count, buf.size() / 4);
  for (int i = 0; i < n; ++i) {
    uint8_t* p = buf.data() + 4 * i;
    const uint8_t a = p[3];
    if (a == 255) continue;
    // Alpha 0 leaves no colour to recover, so the channels become 0 and demul8u is not called with
    // it. Rounding is lost on the way: 200 premultiplied at alpha 128 is 100 and comes back as
    // 199.
    for (int k = 0; k < 3; ++k) p[k] = a == 0 ? uint8_t{0} : demul8u(p[k], a);
  }
}

void compSrcOverHspanRGBAGeneric(Bytes dst, OptionalCovers covers, uint8_t r, uint8_t g, uint8_t b,
                                 uint8_t a, int count) {
  if (!covers && a == 0) return;
  const int n = covers ? ClampCount(count, dst.size() / 4, covers->size())
                       : ClampCount(count, dst.size() / 4);
  for (int i = 0; i < n; ++i) {
    uint8_t c = a;
    if (covers) c = (*covers)[i] == 0 ? uint8_t{0} : rgba8Multiply((*covers)[i], a);
    if (c == 0) continue;
    uint8_t* d = dst.data() + 4 * i;
    // The two products are rounded separately, as in the vector form. mult(r, c) is at most c and
    // the rest of d at most 255 - c, so the sum fits a byte: r 200 with c 128 over 10 gives 100 +
    // 10 - 5 = 105.
    d[0] = static_cast<uint8_t>(rgba8Multiply(r, c) + d[0] - rgba8Multiply(d[0], c));
    d[1] = static_cast<uint8_t>(rgba8Multiply(g, c) + d[1] - rgba8Multiply(d[1], c));
    d[2] = static_cast<uint8_t>(rgba8Multiply(b, c) + d[2] - rgba8Multiply(d[2], c));
    d[3] = blendAlpha(d[3], c);
  }
}

}  // namespace vg::simd
