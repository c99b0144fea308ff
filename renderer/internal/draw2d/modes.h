// The enumerations that the facade and the renderer's public face share,
// with the same names and values. The facade sees them as its own members;
// the public face takes them over with a using-directive.
#pragma once

namespace vg::draw2d {
inline namespace modes {

// Blend modes.
inline constexpr int BlendAlpha = 0;
inline constexpr int BlendClear = 1;
inline constexpr int BlendSrc = 2;
inline constexpr int BlendDst = 3;
inline constexpr int BlendSrcOver = 4;
inline constexpr int BlendDstOver = 5;
inline constexpr int BlendSrcIn = 6;
inline constexpr int BlendDstIn = 7;
inline constexpr int BlendSrcOut = 8;
inline constexpr int BlendDstOut = 9;
inline constexpr int BlendSrcAtop = 10;
inline constexpr int BlendDstAtop = 11;
inline constexpr int BlendXor = 12;
inline constexpr int BlendAdd = 13;
inline constexpr int BlendMultiply = 14;
inline constexpr int BlendScreen = 15;
inline constexpr int BlendOverlay = 16;
inline constexpr int BlendDarken = 17;
inline constexpr int BlendLighten = 18;
inline constexpr int BlendColorDodge = 19;
inline constexpr int BlendColorBurn = 20;
inline constexpr int BlendHardLight = 21;
inline constexpr int BlendSoftLight = 22;
inline constexpr int BlendDifference = 23;
inline constexpr int BlendExclusion = 24;

// Image filters 0 to 9 (the facade numbers further ones of its own).
inline constexpr int NoFilter = 0;
inline constexpr int Bilinear = 1;
inline constexpr int Hanning = 2;
inline constexpr int Hermite = 3;
inline constexpr int Quadric = 4;
inline constexpr int Bicubic = 5;
inline constexpr int Catrom = 6;
inline constexpr int Spline16 = 7;
inline constexpr int Spline36 = 8;
inline constexpr int Blackman = 9;
inline constexpr int Blackman144 = 9;
inline constexpr int ImageFilterBilinear = Bilinear;
inline constexpr int ImageFilterHanning = Hanning;
inline constexpr int ImageFilterHermite = Hermite;
inline constexpr int ImageFilterQuadric = Quadric;
inline constexpr int ImageFilterBicubic = Bicubic;
inline constexpr int ImageFilterCatrom = Catrom;
inline constexpr int ImageFilterSpline16 = Spline16;
inline constexpr int ImageFilterSpline36 = Spline36;
inline constexpr int ImageFilterBlackman = Blackman;

// Image resampling and its policy.
inline constexpr int NoResample = 0;
inline constexpr int ResampleAlways = 1;
inline constexpr int ResampleOnZoomOut = 2;
inline constexpr int AffineImageResampleDraw2D = 0;
inline constexpr int AffineImageResamplePreferFiltered = 1;

// Gradients.
inline constexpr int Solid = 0;
inline constexpr int Linear = 1;
inline constexpr int Radial = 2;

// Line caps and joins.
inline constexpr int CapButt = 0;
inline constexpr int CapSquare = 1;
inline constexpr int CapRound = 2;
inline constexpr int JoinMiter = 0;
inline constexpr int JoinRound = 2;
inline constexpr int JoinBevel = 3;

// Text alignment and font cache kinds.
inline constexpr int AlignLeft = 0;
inline constexpr int AlignRight = 1;
inline constexpr int AlignCenter = 2;
inline constexpr int AlignBottom = 0;
inline constexpr int AlignTop = 1;
inline constexpr int RasterFontCache = 0;
inline constexpr int VectorFontCache = 1;

// Path drawing, direction and view-box alignment.
inline constexpr int FillOnly = 0;
inline constexpr int StrokeOnly = 1;
inline constexpr int FillAndStroke = 2;
inline constexpr int FillWithLineColor = 3;
inline constexpr int CW = 0;
inline constexpr int CCW = 1;
inline constexpr int Clockwise = 0;
inline constexpr int CounterClockwise = 1;
inline constexpr int Anisotropic = 14;
inline constexpr int XMinYMin = 15;
inline constexpr int XMinYMid = 16;
inline constexpr int XMinYMax = 17;
inline constexpr int XMidYMin = 18;
inline constexpr int XMidYMid = 19;
inline constexpr int XMidYMax = 20;
inline constexpr int XMaxYMin = 21;
inline constexpr int XMaxYMid = 22;
inline constexpr int XMaxYMax = 23;

}  // namespace modes
}  // namespace vg::draw2d
