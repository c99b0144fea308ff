// Separable image filter kernels. Each kernel gives its value at a distance
// 0 <= x < ceil(Radius()) from the sample centre; kernels are symmetric.
#pragma once

#include <cmath>
#include <concepts>

#include "renderer/internal/basics/math.h"

namespace vg::image {

// Shift and mask split a position in 1/256 pixel: 640 is pixel 2, phase 128.
inline constexpr int ImageSubpixelShift = 8;
inline constexpr int ImageSubpixelScale = 1 << ImageSubpixelShift;
inline constexpr int ImageSubpixelMask = ImageSubpixelScale - 1;

// Weights are 14-bit fixed point: 1.0 is 16384.
inline constexpr int ImageFilterShift = 14;
// In int16_t this scale leaves room for negative lobes and for weights up to just under 2.0.
inline constexpr int ImageFilterScale = 1 << ImageFilterShift;
inline constexpr int ImageFilterMask = ImageFilterScale - 1;

// Calculate is a template over this concept, so CalcWeight is bound at compile time; both members
// must be callable on a const filter.
template <typename F>
concept FilterFunction = requires(const F& f, double x) {
  { f.CalcWeight(x) } -> std::convertible_to<double>;
  { f.Radius() } -> std::convertible_to<double>;
};

namespace internal {
inline constexpr double kPi = 3.14159265358979323846;
}  // namespace internal

// A straight ramp from 1 to 0 with no cut-off: past x = 1 it would turn negative, so it relies on
// the range above.
struct BilinearFilter {
  double CalcWeight(double x) const { return 1.0 - x; }
  double Radius() const { return 1.0; }
};

struct HanningFilter {
  double CalcWeight(double x) const { return 0.5 + 0.5 * std::cos(internal::kPi * x); }
  double Radius() const { return 1.0; }
};

// Ends at 0.08 rather than 0. The weights at x and 1 - x add up to 1.08, so a phase needs
// normalising to keep brightness.
struct HammingFilter {
  double CalcWeight(double x) const { return 0.54 + 0.46 * std::cos(internal::kPi * x); }
  double Radius() const { return 1.0; }
};

// The weights at x and 1 - x add up to 1, with 0.5 at the midpoint.
struct HermiteFilter {
  double CalcWeight(double x) const { return (2.0 * x - 3.0) * x * x + 1.0; }
  double Radius() const { return 1.0; }
};

// The two parabolas meet at x = 0.5, where both give 0.5.
struct QuadricFilter {
  double CalcWeight(double x) const {
    if (x < 0.5) return 0.75 - x * x;
    if (x < 1.5) {
      double t = x - 1.5;
      return 0.5 * t * t;
    }
    // Needed because the table rounds radius 1.5 up to 2 and asks for distances beyond 1.5.
    return 0.0;
  }
  double Radius() const { return 1.5; }
};

struct BicubicFilter {
  // Cutting negative arguments to 0 lets one sum serve both pieces of the curve: at x = 0 it is (8
  // - 4) / 6 = 2/3, and the x - 1 term joins in only past x = 1.
  static double Pow3(double t) { return t <= 0.0 ? 0.0 : t * (t * t); }
  double CalcWeight(double x) const {
    return ((6.0 * Pow3(x) + (Pow3(x + 2.0) - 4.0 * Pow3(x + 1.0))) - 4.0 * Pow3(x - 1.0)) *
           0.16666666666666666;
  }
  double Radius() const { return 2.0; }
};

// Modified Bessel function of order 0, summed until a term drops to epsilon.
struct KaiserFilter {
  double a = 0;
  // Reciprocal of BesselI0(a), which scales the centre to 1; while it is 0, as in a default-built
  // filter, every finite weight is 0.
  double i0a = 0;
  double epsilon = 0;

  double BesselI0(double x) const {
    double sum = 1.0;
    // With y = x * x / 4 the terms are y, y^2 / 4, y^3 / 36 and so on, each made from the one
    // before; x = 2 gives 1 + 1 + 0.25 + 0.028 + ...
    double y = (x * x) * 0.25;
    double t = y;
    for (int i = 2; t > epsilon; ++i) {
      sum += t;
      t *= y / static_cast<double>(i * i);
    }
    return sum;
  }
  // x must not exceed 1, or the square root is NaN.
  double CalcWeight(double x) const { return BesselI0(a * std::sqrt(1.0 - x * x)) * i0a; }
  double Radius() const { return 1.0; }
};

inline KaiserFilter NewKaiserFilter(double b) {
  KaiserFilter f;
  f.a = b;
  f.epsilon = 1e-12;
  // BesselI0 reads epsilon as its stopping limit, so epsilon has to be set first.
  f.i0a = 1.0 / f.BesselI0(b);
  return f;
}

// Passes through 1 at x = 0 and 0 at x = 1, and dips below zero between 1 and 2: x = 1.5 gives
// -0.0625.
struct CatromFilter {
  double CalcWeight(double x) const {
    if (x < 1.0) return 0.5 * (2.0 + x * x * (3.0 * x - 5.0));
    if (x < 2.0) return 0.5 * (4.0 + x * (x * (5.0 - x) - 8.0));
    return 0.0;
  }
  double Radius() const { return 2.0; }
};

struct MitchellFilter {
  // Polynomial coefficients by power of x, p for x < 1 and q for 1 <= x < 2; there is no p1
  // because the curve is flat at the centre.
  double p0 = 0, p2 = 0, p3 = 0;
  double q0 = 0, q1 = 0, q2 = 0, q3 = 0;

  double CalcWeight(double x) const {
    if (x < 1.0) return p0 + x * x * (p2 + x * p3);
    if (x < 2.0) return q0 + x * (q1 + x * (q2 + x * q3));
    return 0.0;
  }
  double Radius() const { return 2.0; }
};

// b = c = 0 stands for the usual b = c = 1/3.
inline MitchellFilter NewMitchellFilter(double b, double c) {
  // Both must be exactly 0. The pair (0, 0.5) passes through and yields the same polynomials as
  // CatromFilter.
  if (b == 0.0 && c == 0.0) {
    b = 1.0 / 3.0;
    c = 1.0 / 3.0;
  }
  MitchellFilter f;
  f.p0 = (6.0 - 2.0 * b) / 6.0;
  f.p2 = (-18.0 + 12.0 * b + 6.0 * c) / 6.0;
  f.p3 = (12.0 - 9.0 * b - 6.0 * c) / 6.0;
  f.q0 = (8.0 * b + 24.0 * c) / 6.0;
  f.q1 = (-12.0 * b - 48.0 * c) / 6.0;
  f.q2 = (6.0 * b + 30.0 * c) / 6.0;
  f.q3 = (-b - 6.0 * c) / 6.0;
  return f;
}

struct Spline16Filter {
  double CalcWeight(double x) const {
    if (x < 1.0) return ((x - 1.8) * x - 0.2) * x + 1.0;
    // The outer piece is written in the distance past 1 and has no upper cut-off, so x must stay
    // below 2.
    double t = x - 1.0;
    return ((-0.3333333333333333 * t + 0.8) * t - 0.4666666666666667) * t;
  }
  double Radius() const { return 2.0; }
};

struct Spline36Filter {
  double CalcWeight(double x) const {
    if (x < 1.0) {
      return ((1.1818181818181819 * x - 2.1674641148325358) * x - 0.014354066985645933) * x + 1.0;
    }
    if (x < 2.0) {
      double t = x - 1.0;
      return ((-0.5454545454545454 * t + 1.291866028708134) * t - 0.7464114832535885) * t;
    }
    double t = x - 2.0;
    return ((0.09090909090909091 * t - 0.215311004784689) * t + 0.12440191387559808) * t;
  }
  double Radius() const { return 3.0; }
};

// The peak is about 0.798, not 1, and the tail is cut at distance 2 while still slightly above 0.
struct GaussianFilter {
  double CalcWeight(double x) const { return 0.7978845608028654 * std::exp(-2.0 * x * x); }
  double Radius() const { return 2.0; }
};

struct BesselFilter {
  double CalcWeight(double x) const {
    // The limit of the quotient at 0, which is pi/4; the formula itself would divide 0 by 0.
    if (x == 0.0) return 0.7853981633974483;
    return basics::BesselJ(internal::kPi * x, 1) / (2.0 * x);
  }
  double Radius() const { return 3.2383; }
};

struct SincFilter {
  double radius = 0;
  double CalcWeight(double x) const {
    if (x == 0.0) return 1.0;
    double px = internal::kPi * x;
    return std::sin(px) / px;
  }
  double Radius() const { return radius; }
};

namespace internal {
// sin(pi x) / (pi x) times window(pi x / radius); 1 at 0, 0 beyond the radius.
template <typename Window>
double WindowedSinc(double x, double radius, Window window) {
  if (x == 0.0) return 1.0;
  // A radius of 2.5 is tabulated out to 3, so the distances in between must give 0.
  if (x > radius) return 0.0;
  double px = kPi * x;
  return (std::sin(px) / px) * window(px / radius);
}
}  // namespace internal

struct LanczosFilter {
  double radius = 0;
  double CalcWeight(double x) const {
    // The window is itself a sinc, stretched so that its first zero falls at the radius.
    return internal::WindowedSinc(x, radius, [](double t) { return std::sin(t) / t; });
  }
  double Radius() const { return radius; }
};

struct BlackmanFilter {
  double radius = 0;
  double CalcWeight(double x) const {
    return internal::WindowedSinc(x, radius, [](double t) {
      // Falls from 1 at the centre to 0.42 - 0.5 + 0.08 = 0 at the radius.
      return 0.42 + 0.5 * std::cos(t) + 0.08 * std::cos(2.0 * t);
    });
  }
  double Radius() const { return radius; }
};

inline SincFilter NewSincFilter(double r) { return SincFilter{r}; }
inline LanczosFilter NewLanczosFilter(double r) { return LanczosFilter{r}; }
inline BlackmanFilter NewBlackmanFilter(double r) { return BlackmanFilter{r}; }

}  // namespace vg::image
