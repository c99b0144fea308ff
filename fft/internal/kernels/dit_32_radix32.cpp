// The direct 32-point transform: every output the defining sum, 32 complex
// products summed in order j = 0..31, entry 0 multiplied like any other.
#include "fft/internal/kernels/codelet_frame.h"
#include "fft/internal/kernels/generic_codelets.h"

namespace fft::kernels {

namespace {

template <typename T, bool Inverse>
bool direct32(frame::Out<T> dst, frame::In<T> src, frame::In<T> twiddle, frame::Out<T> scratch) {
  using C = fftypes::Complex<T>;
  if (!frame::holds<T>(32, dst, src, twiddle, scratch)) return false;
  // Every output reads all of src again, so an in-place call sums into scratch.
  C* const work = frame::work<T>(dst, src, scratch);
  for (size_t k = 0; k < 32; ++k) {
    C sum{T(0), T(0)};
    for (size_t j = 0; j < 32; ++j)
      sum = frame::add(sum, math::Mul(src[j], frame::factor<Inverse>(twiddle.data(), (k * j) & 31)));
    work[k] = sum;
  }
  frame::copyBack(dst.data(), work, 32);
  if constexpr (Inverse) frame::scalePass(dst.data(), 32, T(0.03125));
  return true;
}

}  // namespace

bool forwardDIT32Radix32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return direct32<float, false>(dst, src, twiddle, scratch);
}
bool inverseDIT32Radix32Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return direct32<float, true>(dst, src, twiddle, scratch);
}
bool forwardDIT32Radix32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return direct32<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT32Radix32Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return direct32<double, true>(dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
