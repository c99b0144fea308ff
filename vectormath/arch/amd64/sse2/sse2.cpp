/*
 * Runs the vector-math operations two doubles at a time. Each public function hands its spans to a
 * checked wrapper, which takes a raw-pointer kernel as its template argument. The kernels hold no
 * arithmetic of their own: they bind the width and an operation to a shared template such as
 * mapBlock, total or dither. The table near the end lists the public functions, not the kernels,
 * so a caller who comes through the registry meets the same checks as a direct caller. Init has to
 * run before the registry holds that table.
 */
#include "vectormath/arch/amd64/sse2/sse2.h"

#include "vectormath/arch/amd64/checked.h"
#include "vectormath/arch/amd64/kernels.h"

namespace vectormath::arch::amd64::sse2 {

namespace {

// Lanes per group, counted in doubles: a 128-bit SSE2 register holds two. In the reductions it
// affects results as well as speed, because the number of lane totals decides the order of the
// additions.
constexpr int W = 2;

// The target attribute lets the compiler use SSE2 in this function whatever the build's default
// instruction set is. The kernel has no length to go by but n, so the arrays must be known to hold
// n elements before it is entered.
[[gnu::target("sse2")]] void addBlockSSE2(double* dst, const double* a, const double* b, size_t n) {
  mapBlock<W>(dst, n, add{}, a, b);
}

// dst is both the destination and the first operand, so element i has to be read before its sum
// replaces it: 3 in dst and 4 in src leave 7.
[[gnu::target("sse2")]] void addBlockInPlaceSSE2(double* dst, const double* src, size_t n) {
  mapBlock<W>(dst, n, add{}, static_cast<const double*>(dst), src);
}

[[gnu::target("sse2")]] void mulBlockSSE2(double* dst, const double* a, const double* b, size_t n) {
  mapBlock<W>(dst, n, mul{}, a, b);
}

[[gnu::target("sse2")]] void mulBlockInPlaceSSE2(double* dst, const double* src, size_t n) {
  mapBlock<W>(dst, n, mul{}, static_cast<const double*>(dst), src);
}

// The factor travels inside the operation object, which leaves src as the only input array.
[[gnu::target("sse2")]] void scaleBlockSSE2(double* dst, const double* src, double scale,
                                            size_t n) {
  mapBlock<W>(dst, n, scaleBy{scale}, src);
}

[[gnu::target("sse2")]] void scaleBlockInPlaceSSE2(double* dst, double scale, size_t n) {
  mapBlock<W>(dst, n, scaleBy{scale}, static_cast<const double*>(dst));
}

// Adds first and scales second: a = 1.5, b = 4 and scale = 2 give 5.5 * 2 = 11.
[[gnu::target("sse2")]] void addMulBlockSSE2(double* dst, const double* a, const double* b,
                                             double scale, size_t n) {
  mapBlock<W>(dst, n, addMul{scale}, a, b);
}

// The product must be rounded before c is added. A fused instruction would round once and break
// the match with the generic level.
[[gnu::target("sse2")]] void mulAddBlockSSE2(double* dst, const double* a, const double* b,
                                             const double* c, size_t n) {
  mapBlock<W>(dst, n, mulAdd{}, a, b, c);
}

[[gnu::target("sse2")]] void magnitudeSSE2(double* dst, const double* re, const double* im,
                                           size_t n) {
  mapBlock<W>(dst, n, magnitude{}, re, im);
}

[[gnu::target("sse2")]] void powerSSE2(double* dst, const double* re, const double* im, size_t n) {
  mapBlock<W>(dst, n, power{}, re, im);
}

// A plain sum has no second array, hence the nullptr. For 1e16, 1, -1e16, 1 the lanes total 0 and
// 2 and the result is 2, where index order gives 1.
[[gnu::target("sse2")]] double sumSSE2(const double* x, size_t n) {
  return total<W, false>(x, nullptr, n);
}

[[gnu::target("sse2")]] double dotProductSSE2(const double* a, const double* b, size_t n) {
  return total<W, true>(a, b, n);
}

[[gnu::target("sse2")]] double maxAbsSSE2(const double* x, size_t n) {
  return amd64::maxAbs<W>(x, n);
}

// The false form stores the scaled values; addDitherTPDFSSE2 passes true to add them to dst. Both
// return the next position, which a caller passes to the following call to continue the sequence.
[[gnu::target("sse2")]] int64_t generateTPDFSSE2(double* dst, double scale, DitherField& field,
                                                 int64_t pos, size_t n) {
  return dither<W, false>(dst, n, scale, field, pos);
}

[[gnu::target("sse2")]] int64_t addDitherTPDFSSE2(double* dst, double scale, DitherField& field,
                                                  int64_t pos, size_t n) {
  return dither<W, true>(dst, n, scale, field, pos);
}

// Only rotates, so the places of dst and gain hold nullptr; the accumulating form below needs both
// arrays.
[[gnu::target("sse2")]] void rotateDecayComplexF32SSE2(float* re, float* im, const float* cosW,
                                                       const float* sinW, const float* decay,
                                                       size_t n) {
  rotateDecay<W, false>(nullptr, re, im, cosW, sinW, decay, nullptr, n);
}

[[gnu::target("sse2")]] void rotateDecayAccumulateF32SSE2(float* dst, float* re, float* im,
                                                          const float* cosW, const float* sinW,
                                                          const float* decay, const float* gain,
                                                          size_t n) {
  rotateDecay<W, true>(dst, re, im, cosW, sinW, decay, gain, n);
}

}  // namespace

void AddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b) {
  checkedBlock<addBlockSSE2>(dst, a, b);
}
void AddBlockInPlace(std::span<double> dst, std::span<const double> src) {
  checkedInPlace<addBlockInPlaceSSE2>(dst, src);
}
void MulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b) {
  checkedBlock<mulBlockSSE2>(dst, a, b);
}
void MulBlockInPlace(std::span<double> dst, std::span<const double> src) {
  checkedInPlace<mulBlockInPlaceSSE2>(dst, src);
}
void ScaleBlock(std::span<double> dst, std::span<const double> src, double scale) {
  checkedScaled<scaleBlockSSE2>(dst, src, scale);
}
// A single array leaves no lengths to compare.
void ScaleBlockInPlace(std::span<double> dst, double scale) {
  checkedScaleInPlace<scaleBlockInPlaceSSE2>(dst, scale);
}
void AddMulBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 double scale) {
  checkedAddMul<addMulBlockSSE2>(dst, a, b, scale);
}
void MulAddBlock(std::span<double> dst, std::span<const double> a, std::span<const double> b,
                 std::span<const double> c) {
  checkedMulAdd<mulAddBlockSSE2>(dst, a, b, c);
}
void Magnitude(std::span<double> dst, std::span<const double> re, std::span<const double> im) {
  checkedBlock<magnitudeSSE2>(dst, re, im);
}
void Power(std::span<double> dst, std::span<const double> re, std::span<const double> im) {
  checkedBlock<powerSSE2>(dst, re, im);
}
double Sum(std::span<const double> x) { return checkedReduce<sumSSE2>(x); }
// Unequal lengths are no error here: the shorter one counts, so {1, 2, 3} with {4, 5, 6, 7, 8}
// gives 4 + 10 + 18 = 32.
double DotProduct(std::span<const double> a, std::span<const double> b) {
  return checkedDot<dotProductSSE2>(a, b);
}
double MaxAbs(std::span<const double> x) { return checkedReduce<maxAbsSSE2>(x); }
// An empty dst returns pos as it came, even when it is out of range; otherwise a bad pos throws
// before dst or field changes.
int64_t GenerateTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos) {
  return checkedDither<generateTPDFSSE2>(dst, scale, field, pos);
}
int64_t AddDitherTPDF(std::span<double> dst, double scale, DitherField& field, int64_t pos) {
  return checkedDither<addDitherTPDFSSE2>(dst, scale, field, pos);
}
void RotateDecayComplexF32(std::span<float> re, std::span<float> im, std::span<const float> cosW,
                           std::span<const float> sinW, std::span<const float> decay) {
  checkedRotate<rotateDecayComplexF32SSE2>(re, im, cosW, sinW, decay);
}
void RotateDecayAccumulateF32(std::span<float> dst, std::span<float> re, std::span<float> im,
                              std::span<const float> cosW, std::span<const float> sinW,
                              std::span<const float> decay, std::span<const float> gain) {
  checkedRotateAccumulate<rotateDecayAccumulateF32SSE2>(dst, re, im, cosW, sinW, decay, gain);
}

namespace {

// Designated initializers must follow the order in which OpEntry declares its members. The null
// slot must not be called through this entry, so code that picks operations has to take that one
// from another level.
constexpr registry::OpEntry entry{
    .Name = "sse2",
    .SIMDLevel = cpu::SIMDSSE2,
    .Priority = 10,
    .AddBlock = AddBlock,
    .AddBlockInPlace = AddBlockInPlace,
    .MulBlock = MulBlock,
    .MulBlockInPlace = MulBlockInPlace,
    .ScaleBlock = ScaleBlock,
    .ScaleBlockInPlace = ScaleBlockInPlace,
    .AddMulBlock = AddMulBlock,
    .MulAddBlock = MulAddBlock,
    .AddScaledBlockInPlace = nullptr,  // no SSE2 version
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

// The local static runs Register on the first call only, also when threads race; later calls do
// nothing. The comma expression supplies the bool to store, and an exception from Register would
// leave the static unset, so the next call would try again.
void Init() {
  static const bool registered = (registry::Global.Register(entry), true);
  (void)registered;
}

}  // namespace vectormath::arch::amd64::sse2
