/*
 * Defines the two forward Stockham pointers; Init copies the kernels' references by value, so
 * later changes there do not reach them.
 */
#include "fft/internal/transform/transform.h"

#include "fft/internal/kernels/stockham.h"

namespace fft::transform {

fftypes::CodeletFunc64 forwardStockhamComplex64 = nullptr;
fftypes::CodeletFunc128 forwardStockhamComplex128 = nullptr;

void Init() {
  forwardStockhamComplex64 = kernels::ForwardStockhamComplex64;
  forwardStockhamComplex128 = kernels::ForwardStockhamComplex128;
}

}  // namespace fft::transform
