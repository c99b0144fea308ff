// Wide vectors pass only between the always-inline helpers of kernels.h
// inside the kernels below (see there).
#pragma GCC diagnostic ignored "-Wpsabi"

#include "vectormath/arch/amd64/avx2/avx2.h"

#include "vectormath/arch/amd64/checked.h"
#include "vectormath/arch/amd64/kernels.h"

namespace vectormath::arch::amd64::avx2 {

namespace {

// Four doubles fill one 256-bit AVX2 register. The reductions keep one total per lane, so this
// width also affects how their results round.
constexpr int W = 4;

// The target attribute enables AVX2 for this function alone, and the rest of the file keeps the
// build's normal instruction set. A kernel may therefore run only on a processor that has AVX2.
[[gnu::target("avx2")]] void addBlockAVX2(double* dst, const double* a, const double* b, size_t n) {
  mapBlock<W>(dst, n, add{}, a, b);
}

[[gnu::target("avx2")]] void addBlockInPlaceAVX2(double* dst, const double* src, size_t n) {
  // The destination doubles as the first operand, cast to const so that both inputs have the same
  // pointer type.
  mapBlock<W>(dst, n, add{}, static_cast<const double*>(dst), src);
}

[[gnu::target("avx2")]] void mulBlockAVX2(double* dst, const double* a, const double* b, size_t n) {
  mapBlock<W>(dst, n, mul{}, a, b);
}

[[gnu::target("avx2")]] void mulBlockInPlaceAVX2(double* dst, const double* src, size_t n) {
  mapBlock<W>(dst, n, mul{}, static_cast<const double*>(dst), src);
}

[[gnu::target("avx2")]] void scaleBlockAVX2(double* dst, const double* src, double scale,
                                            size_t n) {
  // The factor travels inside the operation object, because it is one value for the whole block;
  // only arrays are passed as inputs.
  mapBlock<W>(dst, n, scaleBy{scale}, src);
}

[[gnu::target("avx2")]] void scaleBlockInPlaceAVX2(double* dst, double scale, size_t n) {
  mapBlock<W>(dst, n, scaleBy{scale}, static_cast<const double*>(dst));
}

[[gnu::target("avx2")]] void addMulBlockAVX2(double* dst, const double* a, const double* b,
                                             double scale, size_t n) {
  mapBlock<W>(dst, n, addMul{scale}, a, b);
}

[[gnu::target("avx2")]] void mulAddBlockAVX2(double* dst, const double* a, const double* b,
                                             const double* c, size_t n) {
  mapBlock<W>(dst, n, mulAdd{}, a, b, c);
}

[[gnu::target("avx2")]] void addScaledBlockInPlaceAVX2(double* dst, const double* src, double scale,
                                                       size_t n) {
  // The operand order matters: src is the scaled input and dst the one added to it. With dst 5,
  // src 2 and scale -2 the element becomes 5 - 4 = 1.
  mapBlock<W>(dst, n, addScaled{scale}, src, static_cast<const double*>(dst));
}

[[gnu::target("avx2")]] void magnitudeAVX2(double* dst, const double* re, const double* im,
                                           size_t n) {
  mapBlock<W>(dst, n, magnitude{}, re, im);
}

[[gnu::target("avx2")]] void powerAVX2(double* dst, const double* re, const double* im, size_t n) {
  mapBlock<W>(dst, n, power{}, re, im);
}

[[gnu::target("avx2")]] double sumAVX2(const double* x, size_t n) {
  // The flag selects a plain sum, so the second array is null. Lane totals change the rounding:
  // {1e16, 1, 1, 1, -1e16, 0, 0, 0} gives lanes 0, 1, 1, 1 and the result 3, while adding from
  // left to right loses the ones and gives 0. With the last zero removed, the seven values are
  // added in index order and give 0.
  return total<W, false>(x, nullptr, n);
}

[[gnu::target("avx2")]] double dotProductAVX2(const double* a, const double* b, size_t n) {
  return total<W, true>(a, b, n);
}

[[gnu::target("avx2")]] double maxAbsAVX2(const double* x, size_t n) {
  // The place of a NaN decides the result: {NaN, 1, 2, 3} gives 3, but {1, 2, 3, NaN} gives NaN.
  // Callers cannot use this to detect NaNs or count on them being skipped.
  return amd64::maxAbs<W>(x, n);
}

[[gnu::target("avx2")]] int64_t generateTPDFAVX2(double* dst, double scale, DitherField& field,
                                                 int64_t pos, size_t n) {
  // The false flag selects the form that fills dst; the adding kernel below differs only in
  // passing true. The position returned by the helper goes back to the caller unchanged.
  return dither<W, false>(dst, n, scale, field, pos);
}

[[gnu::target("avx2")]] int64_t addDitherTPDFAVX2(double* dst, double scale, DitherField& field,
                                                  int64_t pos, size_t n) {
  return dither<W, true>(dst, n, scale, field, pos);
}

[[gnu::target("avx2")]] void rotateDecayComplexF32AVX2(float* re, float* im, const float* cosW,
                                                       const float* sinW, const float* decay,
                                                       size_t n) {
  // Without accumulation there is no output array and no gain, so both are null; that is valid
  // only together with the false flag. The state in re and im is updated in place.
  rotateDecay<W, false>(nullptr, re, im, cosW, sinW, decay, nullptr, n);
}

[[gnu::target("avx2")]] void rotateDecayAccumulateF32AVX2(float* dst, float* re, float* im,
                                                          const float* cosW, const float* sinW,
                                                          const float* decay, const float* gain,
                                                          size_t n) {
  rotateDecay<W, true>(dst, re, im, cosW, sinW, decay, gain, n);
}

}  // namespace

void AddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b) {
  // The kernel is a template argument, so it is bound at compile time. The checked helper turns
  // the spans into the pointers and the single length that the kernel takes.
  checkedBlock<addBlockAVX2>(dst, a, b);
}
void AddBlockInPlace(std::span<double> dst, std::span<const double> src) {
  checkedInPlace<addBlockInPlaceAVX2>(dst, src);
}
void MulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b) {
  checkedBlock<mulBlockAVX2>(dst, a, b);
}
void MulBlockInPlace(std::span<double> dst, std::span<const double> src) {
  checkedInPlace<mulBlockInPlaceAVX2>(dst, src);
}
void ScaleBlock(std::span<double> dst, std::span<const double> src, double scale) {
  checkedScaled<scaleBlockAVX2>(dst, src, scale);
}
void ScaleBlockInPlace(std::span<double> dst, double scale) {
  checkedScaleInPlace<scaleBlockInPlaceAVX2>(dst, scale);
}
void AddMulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 double scale) {
  checkedAddMul<addMulBlockAVX2>(dst, a, b, scale);
}
void MulAddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 std::span<const double> c) {
  checkedMulAdd<mulAddBlockAVX2>(dst, a, b, c);
}
void AddScaledBlockInPlace(std::span<double> dst, std::span<const double> src, double scale) {
  // Shares the helper of ScaleBlock because the two kernels have the same signature, although this
  // one also reads dst.
  checkedScaled<addScaledBlockInPlaceAVX2>(dst, src, scale);
}
void Magnitude(std::span<double> dst, std::span<const double> re, std::span<const double> im) {
  checkedBlock<magnitudeAVX2>(dst, re, im);
}
void Power(std::span<double> dst, std::span<const double> re, std::span<const double> im) {
  checkedBlock<powerAVX2>(dst, re, im);
}
double Sum(std::span<const double> x) { return checkedReduce<sumAVX2>(x); }
double DotProduct(std::span<const double> a, std::span<const double> b) {
  // Spans of different length are allowed and the shorter one counts: lengths 5 and 9 multiply
  // five pairs, in either argument order.
  return checkedDot<dotProductAVX2>(a, b);
}
double MaxAbs(std::span<const double> x) { return checkedReduce<maxAbsAVX2>(x); }
int64_t GenerateTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos) {
  return checkedDither<generateTPDFAVX2>(dst, scale, field, pos);
}
int64_t AddDitherTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos) {
  return checkedDither<addDitherTPDFAVX2>(dst, scale, field, pos);
}
void RotateDecayComplexF32(std::span<float> re, std::span<float> im, std::span<const float> cosW,
                           std::span<const float> sinW, std::span<const float> decay) {
  checkedRotate<rotateDecayComplexF32AVX2>(re, im, cosW, sinW, decay);
}
void RotateDecayAccumulateF32(std::span<float> dst, std::span<float> re, std::span<float> im,
                              std::span<const float> cosW, std::span<const float> sinW,
                              std::span<const float> decay, std::span<const float> gain) {
  checkedRotateAccumulate<rotateDecayAccumulateF32AVX2>(dst, re, im, cosW, sinW, decay, gain);
}

namespace {

// The table through which the registry reaches this implementation, with the processor level it
// needs. A new operation needs a kernel, a public wrapper and a row here, and designated
// initializers must follow the order in which OpEntry declares its members.
constexpr registry::OpEntry entry{
    .Name = "avx2",
    .SIMDLevel = cpu::SIMDAVX2,
    .Priority = 20,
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

void Init() {
  // A function-local static is initialized once, even with concurrent callers, so repeated calls
  // to Init register the entry a single time. The comma expression discards what Register returns
  // and supplies the value for the flag.
  static const bool registered = (registry::Global.Register(entry), true);
  (void)registered;
}

}  // namespace vectormath::arch::amd64::avx2
