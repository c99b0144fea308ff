/*
 * Computes one compositing operator on a premultiplied pixel and source in floating point. Three
 * switches run in a fixed order: operators that must act even under a transparent source, then
 * those that may stop when the source alpha is 0, and last those that also need a special result
 * for an empty pixel. Each formula is handed to Separable, which runs it on red, green and blue
 * and attaches an alpha worked out beforehand.
 */
#include "renderer/internal/blender/composite_blender.h"

#include <algorithm>
#include <cmath>

namespace vg::blender {

namespace {

// Per-channel operator: Dc, Sc and the alphas in, the colour channel out.
template <typename F>
normalizedRGBA Separable(const normalizedRGBA& d, const normalizedRGBA& s, double alpha, F f) {
  // The alpha passes through untouched, so each caller supplies the one that fits its operator.
  return {f(d.r, s.r), f(d.g, s.g), f(d.b, s.b), alpha};
}

}  // namespace

normalizedRGBA blendOperation(CompOp op, const normalizedRGBA& d, const normalizedRGBA& s) {
  const double Sa = s.a;
  const double Da = d.a;
  const double is = 1.0 - Sa;
  const double id = 1.0 - Da;
  const double sada = Da * Sa;
  // The union of the two coverages, shared by the blend modes.
  const double unionA = (Da + Sa) - Da * Sa;

  // These cases must stay above the test for Sa <= 0: SrcIn under a transparent source has to give
  // 0, not the old pixel.
  switch (op) {
    case CompOpClear:
      return {0, 0, 0, 0};
    case CompOpSrc:
      return s;
    case CompOpDst:
      return d;
    case CompOpDstOver:
      // An opaque pixel hides the source completely, so it is returned without any arithmetic.
      if (Da >= 1) return d;
      return Separable(d, s, Da + Sa * id, [&](double Dc, double Sc) { return Dc + Sc * id; });
    case CompOpSrcIn:
      return Separable(d, s, Da * Sa, [&](double, double Sc) { return Sc * Da; });
    case CompOpDstIn:
      return Separable(d, s, Da * Sa, [&](double Dc, double) { return Dc * Sa; });
    case CompOpSrcOut:
      return Separable(d, s, Sa * id, [&](double, double Sc) { return Sc * id; });
    case CompOpDstOut:
      return Separable(d, s, Da * is, [&](double Dc, double) { return Dc * is; });
    case CompOpSrcAtop:
      return Separable(d, s, Da, [&](double Dc, double Sc) { return Dc * is + Sc * Da; });
    case CompOpDstAtop:
      return Separable(d, s, Sa, [&](double Dc, double Sc) { return Dc * Sa + Sc * id; });
    case CompOpXor:
      return Separable(d, s, (Da + Sa) - Da * (2 * Sa),
                       [&](double Dc, double Sc) { return Dc * is + Sc * id; });
    // Standing before the transparent-source test, this still adds colour that comes with alpha 0.
    // The colour sum may pass 1, as clamping is left to the store.
    case CompOpPlus:
      return Separable(d, s, unionA, [&](double Dc, double Sc) { return Dc + Sc; });
    default:
      break;
  }

  // Everything below leaves the pixel alone under a transparent source.
  if (Sa <= 0) return d;

  switch (op) {
    case CompOpMultiply:
      return Separable(d, s, unionA,
                       [&](double Dc, double Sc) { return Dc * is + (Sc * id + Dc * Sc); });
    case CompOpScreen:
      return Separable(d, s, unionA, [&](double Dc, double Sc) { return (Dc + Sc) - Dc * Sc; });
    case CompOpOverlay:
      return Separable(d, s, (Da + Sa) - sada, [&](double Dc, double Sc) {
        // The halves meet at 2 * Dc = Da, where both give Sc * Da plus the uncovered parts. With
        // opaque colours, Dc 0.25 and Sc 0.5 give 0.25.
        if (2 * Dc <= Da) return (2 * Sc) * Dc + Sc * id + Dc * is;
        return Sc * id + (sada - (Sa - Sc) * (2 * (Da - Dc))) + Dc * is;
      });
    case CompOpDarken:
      return Separable(d, s, unionA, [&](double Dc, double Sc) {
        return Sc * id + std::min(Da * Sc, Dc * Sa) + Dc * is;
      });
    case CompOpLighten:
      return Separable(d, s, unionA, [&](double Dc, double Sc) {
        return Sc * id + std::max(Da * Sc, Dc * Sa) + Dc * is;
      });
    case CompOpHardLight:
      return Separable(d, s, (Da + Sa) - sada, [&](double Dc, double Sc) {
        // Uses Overlay's two formulas, but chooses between them by the source instead of the
        // pixel.
        if (2 * Sc <= Sa) return (2 * Sc) * Dc + Sc * id + Dc * is;
        return (sada - (Sa - Sc) * (2 * (Da - Dc))) + Sc * id + Dc * is;
      });
    case CompOpDifference:
      return Separable(d, s, unionA, [&](double Dc, double Sc) {
        // For opaque 0.75 and 0.25 this is 1 - 2 * 0.25 = 0.5.
        return (Dc + Sc) - 2 * std::min(Sc * Da, Dc * Sa);
      });
    case CompOpExclusion:
      return Separable(d, s, unionA, [&](double Dc, double Sc) {
        return Dc * is + (Sc * id + ((Dc * Sa + Da * Sc) - (2 * Sc) * Dc));
      });
    // Without these labels the default below would composite the three as SrcOver before they
    // reach the last switch.
    case CompOpColorDodge:
    case CompOpColorBurn:
    case CompOpSoftLight:
      break;
    default:  // SrcOver and every value outside 0..23
      return Separable(d, s, Da * is + Sa, [&](double Dc, double Sc) { return Dc * is + Sc; });
  }

  // These divide by the pixel's alpha: an empty pixel takes the source.
  if (Da <= 0) return {s.r * id, s.g * id, s.b * id, Sa};

  switch (op) {
    case CompOpColorDodge:
      return Separable(d, s, (Da + Sa) - sada, [&](double Dc, double Sc) {
        // Sc < Sa keeps the divisor above 0. For opaque Dc 0.25 and Sc 0.5 the quotient is 0.5;
        // min holds larger quotients at 1.
        if (Sc < Sa) return std::min(1.0, ((Dc / Da) * Sa) / (Sa - Sc)) * sada + Sc * id + Dc * is;
        if (Dc > 0) return Sc * id + sada + Dc * is;
        return Sc * id;
      });
    case CompOpColorBurn:
      return Separable(d, s, (Da + Sa) - sada, [&](double Dc, double Sc) {
        if (Sc > 0) {
          // For opaque Dc 0.75 and Sc 0.5, 1 - 0.25 / 0.5 gives 0.5.
          return Sc * id + (1 - std::min(1.0, ((1 - Dc / Da) * Sa) / Sc)) * sada + Dc * is;
        }
        if (Dc > Da) return Dc * is + sada;
        return Dc * is;
      });
    default:  // SoftLight
      return Separable(d, s, (Da + Sa) - sada, [&](double Dc, double Sc) {
        const double dcasa = Dc * Sa;
        if (2 * Sc <= Sa) {
          return dcasa - (sada - (2 * Sc) * Da) * dcasa * (sada - dcasa) + Sc * id + Dc * is;
        }
        if (4 * Dc <= Da) {
          return dcasa +
                 ((2 * Sc) * Da - sada) * ((((16 * dcasa - 12) * dcasa + 4) * Dc * Da) - Dc * Da) +
                 Sc * id + Dc * is;
        }
        return dcasa + ((2 * Sc) * Da - sada) * (std::sqrt(dcasa) - dcasa) + Sc * id + Dc * is;
      });
  }
}

}  // namespace vg::blender
