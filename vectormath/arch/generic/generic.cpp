/*
 * Computes each operation one element at a time, with every intermediate result rounded on its own
 * so that other levels can be compared with it. The block operations and rotations check their
 * lengths first and then loop over one span's size, which the check has made the common length.
 * Both dither functions share one template, and both rotations share one helper that updates a
 * single element pair. The public functions are collected in a table that Init registers.
 */
#include "vectormath/arch/generic/generic.h"

#include <bit>
#include <cmath>

#include "vectormath/internal/registry/failure.h"

namespace vectormath::arch::generic {

using registry::RequireEqualLengths;

// Element i is read before it is written, so dst may be exactly a or b. A shifted overlap is
// different: if dst began at a + 1, step 0 would overwrite a[1] before step 1 reads it.
void AddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b) {
  RequireEqualLengths({a.size(), b.size(), dst.size()});
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = a[i] + b[i];
}

void AddBlockInPlace(std::span<double> dst, std::span<const double> src) {
  RequireEqualLengths({dst.size(), src.size()});
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = dst[i] + src[i];
}

void MulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b) {
  RequireEqualLengths({a.size(), b.size(), dst.size()});
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = a[i] * b[i];
}

void MulBlockInPlace(std::span<double> dst, std::span<const double> src) {
  RequireEqualLengths({dst.size(), src.size()});
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = dst[i] * src[i];
}

void ScaleBlock(std::span<double> dst, std::span<const double> src, double scale) {
  RequireEqualLengths({dst.size(), src.size()});
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = src[i] * scale;
}

void ScaleBlockInPlace(std::span<double> dst, double scale) {
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = dst[i] * scale;
}

void AddMulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 double scale) {
  RequireEqualLengths({a.size(), b.size(), dst.size()});
  for (size_t i = 0; i < dst.size(); ++i) {
    const double sum = a[i] + b[i];
    dst[i] = sum * scale;
  }
}

void MulAddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 std::span<const double> c) {
  RequireEqualLengths({a.size(), b.size(), c.size(), dst.size()});
  for (size_t i = 0; i < dst.size(); ++i) {
    // Keep the product in its own statement. Written as one expression, the multiply and add could
    // be contracted by the compiler into a fused operation, which rounds once and can change the
    // last bits.
    const double product = a[i] * b[i];
    dst[i] = product + c[i];
  }
}

void AddScaledBlockInPlace(std::span<double> dst, std::span<const double> src, double scale) {
  RequireEqualLengths({dst.size(), src.size()});
  for (size_t i = 0; i < dst.size(); ++i) {
    const double product = src[i] * scale;
    dst[i] = product + dst[i];
  }
}

// Small inputs suffer as large ones do: 1e-200 squared is below the smallest double and becomes 0,
// so the magnitude of (1e-200, 0) is 0.
void Magnitude(std::span<double> dst, std::span<const double> re, std::span<const double> im) {
  RequireEqualLengths({re.size(), im.size(), dst.size()});
  for (size_t i = 0; i < dst.size(); ++i) {
    const double rr = re[i] * re[i];
    const double mm = im[i] * im[i];
    dst[i] = std::sqrt(rr + mm);
  }
}

void Power(std::span<double> dst, std::span<const double> re, std::span<const double> im) {
  RequireEqualLengths({re.size(), im.size(), dst.size()});
  for (size_t i = 0; i < dst.size(); ++i) {
    const double rr = re[i] * re[i];
    const double mm = im[i] * im[i];
    dst[i] = rr + mm;
  }
}

double Sum(std::span<const double> x) {
  // Starting from +0 makes a sum of negative zeros come out as +0, since +0 + -0 is +0.
  double s = +0.0;
  for (double v : x) s = s + v;
  return s;
}

double DotProduct(std::span<const double> a, std::span<const double> b) {
  // The shorter length bounds the loop, so the surplus of the longer array is never read.
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  double s = +0.0;
  for (size_t i = 0; i < n; ++i) {
    const double product = a[i] * b[i];
    s = s + product;
  }
  return s;
}

namespace {

// Clears the sign bit and keeps the other 63, so -0 becomes +0 and a NaN stays NaN, with no
// comparison involved.
double absolute(double v) {
  return std::bit_cast<double>(std::bit_cast<uint64_t>(v) & 0x7FFFFFFFFFFFFFFFull);
}

// Steps from `pos`, each value scaled and stored, or added to dst when
// accumulate. Steps leave pos in 0..63, so only the first one is checked.
template <bool accumulate>
int64_t dither(std::span<double> dst, double scale, DitherField& field, int64_t pos) {
  // Must come before the position check: an empty block hands back even an invalid position.
  if (dst.empty()) return pos;
  registry::RequireDitherPosition(pos);
  for (size_t i = 0; i < dst.size(); ++i) {
    const double v = registry::DitherStep(field, pos);
    const double product = v * scale;
    dst[i] = accumulate ? dst[i] + product : product;
    // The mask is the remainder by 64 for these non-negative values: 63 + 4 = 67 becomes 3.
    // Sixteen steps add 64 and return to the starting position.
    pos = (pos + 4) & 63;
  }
  return pos;
}

// re + i im turned by (c, s) and decayed; gives the new real part.
float rotateDecay(float& re, float& im, float c, float s, float decay) {
  // re and im are references to the stored elements. The old values are copied and all four
  // products formed before either is overwritten; otherwise the new im would be built from the new
  // re. With c = 0, s = 1 and decay = 2, (1, 4) becomes (-8, 2).
  const float r = re;
  const float m = im;
  const float cr = c * r;
  const float sm = s * m;
  const float sr = s * r;
  const float cm = c * m;
  re = (cr - sm) * decay;
  im = (sr + cm) * decay;
  return re;
}

}  // namespace

double MaxAbs(std::span<const double> x) {
  // Guards the read of x[0] below.
  if (x.empty()) return 0;
  double m = absolute(x[0]);
  for (size_t i = 1; i < x.size(); ++i) {
    const double v = absolute(x[i]);
    // A comparison with NaN is false. A NaN that starts as m therefore stays, while a later NaN
    // never replaces m.
    if (v > m) m = v;
  }
  return m;
}

int64_t GenerateTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos) {
  return dither<false>(dst, scale, field, pos);
}

int64_t AddDitherTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos) {
  return dither<true>(dst, scale, field, pos);
}

void RotateDecayComplexF32(std::span<float> re, std::span<float> im, std::span<const float> cosW,
                           std::span<const float> sinW, std::span<const float> decay) {
  RequireEqualLengths({re.size(), im.size(), cosW.size(), sinW.size(), decay.size()});
  for (size_t i = 0; i < re.size(); ++i) rotateDecay(re[i], im[i], cosW[i], sinW[i], decay[i]);
}

void RotateDecayAccumulateF32(std::span<float> dst, std::span<float> re, std::span<float> im,
                              std::span<const float> cosW, std::span<const float> sinW,
                              std::span<const float> decay, std::span<const float> gain) {
  RequireEqualLengths(
      {dst.size(), re.size(), im.size(), cosW.size(), sinW.size(), decay.size(), gain.size()});
  for (size_t i = 0; i < re.size(); ++i) {
    // The call changes re[i] and im[i] as well as giving the factor for gain, so it must run
    // exactly once per element.
    const float weighted = gain[i] * rotateDecay(re[i], im[i], cosW[i], sinW[i], decay[i]);
    dst[i] = weighted + dst[i];
  }
}

namespace {

// Fills AddScaledBlockInPlace, which the SSE2 table leaves null, and has a lower priority than
// that table. The functions do their own checks, so the pointers can be called directly.
constexpr registry::OpEntry entry{
    .Name = "generic",
    .SIMDLevel = cpu::SIMDGeneric,
    .Priority = 0,
    .AddBlock = AddBlock,
    .AddBlockInPlace = AddBlockInPlace,
    .MulBlock = MulBlock,
    .MulBlockInPlace = MulBlockInPlace,
    .ScaleBlock = ScaleBlock,
    .ScaleBlockInPlace = ScaleBlockInPlace,
    .AddMulBlock = AddMulBlock,
    .MulAddBlock = MulAddBlock,
    .AddScaledBlockInPlace = AddScaledBlockInPlace,
    .MaxAbs = MaxAbs,
    .Sum = Sum,
    .DotProduct = DotProduct,
    .Magnitude = Magnitude,
    .Power = Power,
    .GenerateTPDF = GenerateTPDF,
    .AddDitherTPDF = AddDitherTPDF,
    .RotateDecayComplexF32 = RotateDecayComplexF32,
    .RotateDecayAccumulateF32 = RotateDecayAccumulateF32,
};

}  // namespace

// The local static makes repeated calls harmless: Register runs during its initialization, which
// the language performs once even with several threads.
void Init() {
  static const bool registered = (registry::Global.Register(entry), true);
  (void)registered;
}

}  // namespace vectormath::arch::generic
