// The renderer's 2D affine matrix.
#pragma once

#include <array>
#include <cmath>

namespace vg::transform {

// Unused status and aspect-ratio constants of the transform package.
inline constexpr int StatusInitial = 0;
inline constexpr int StatusMakingPath = 1;
inline constexpr int StatusReady = 2;
inline constexpr int AspectRatioStretch = 0;
inline constexpr int AspectRatioMeet = 1;
inline constexpr int AspectRatioSlice = 2;

// x' = SX x + SHX y + TX, y' = SHY x + SY y + TY.
struct TransAffine {
  double SX = 1;
  double SHY = 0;
  double SHX = 0;
  double SY = 1;
  double TX = 0;
  double TY = 0;

  // The identity.
  constexpr TransAffine() = default;
  constexpr TransAffine(double sx, double shy, double shx, double sy, double tx, double ty)
      : SX(sx), SHY(shy), SHX(shx), SY(sy), TX(tx), TY(ty) {}

  constexpr void Reset() { *this = TransAffine(); }

  // this := this followed by m.
  constexpr TransAffine& Multiply(const TransAffine& other) {
    const TransAffine m = other;  // other may be this matrix
    const double t0 = SX * m.SX + SHY * m.SHX;
    const double t2 = SHX * m.SX + SY * m.SHX;
    const double t4 = TX * m.SX + TY * m.SHX + m.TX;
    SHY = SX * m.SHY + SHY * m.SY;
    SY = SHX * m.SHY + SY * m.SY;
    TY = TX * m.SHY + TY * m.SY + m.TY;
    SX = t0;
    SHX = t2;
    TX = t4;
    return *this;
  }

  // No check for a singular matrix: its inverse is infinite or NaN.
  constexpr TransAffine& Invert() {
    const double d = DeterminantReciprocal();
    const double t0 = SY * d;
    SY = SX * d;
    SHY = -SHY * d;
    SHX = -SHX * d;
    const double t4 = -TX * t0 - TY * SHX;
    TY = -TX * SHY - TY * SY;
    SX = t0;
    TX = t4;
    return *this;
  }

  constexpr double DeterminantReciprocal() const { return 1.0 / (SX * SY - SHY * SHX); }

  constexpr void Transform(double* x, double* y) const {
    const double t = *x;
    *x = SX * t + SHX * *y + TX;
    *y = SHY * t + SY * *y + TY;
  }

  // this := this followed by a scaling.
  constexpr TransAffine& ScaleXY(double sx, double sy) {
    SX *= sx;
    SHX *= sx;
    TX *= sx;
    SHY *= sy;
    SY *= sy;
    TY *= sy;
    return *this;
  }

  void GetScalingAbs(double* x, double* y) const {
    *x = std::sqrt(SX * SX + SHX * SHX);
    *y = std::sqrt(SHY * SHY + SY * SY);
  }

  // this := the map of parallelogram src onto dst, each given by three
  // corners x1, y1, x2, y2, x3, y3 (corner i goes to corner i).
  constexpr TransAffine& ParlToParl(const std::array<double, 6>& src, const std::array<double, 6>& dst) {
    *this = FromUnitTriangle(src);
    Invert();
    return Multiply(FromUnitTriangle(dst));
  }

 private:
  // The map of (0, 0), (1, 0), (0, 1) onto the three corners.
  static constexpr TransAffine FromUnitTriangle(const std::array<double, 6>& p) {
    return {p[2] - p[0], p[3] - p[1], p[4] - p[0], p[5] - p[1], p[0], p[1]};
  }
};

inline TransAffine NewTransAffineParlToParl(const std::array<double, 6>& src,
                                            const std::array<double, 6>& dst) {
  TransAffine m;
  m.ParlToParl(src, dst);
  return m;
}

}  // namespace vg::transform
