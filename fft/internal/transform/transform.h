// The transform package's references to the forward Stockham transform,
// copied from the kernel package's by Init.
#pragma once

#include "fft/internal/fftypes/fftypes.h"

namespace fft::transform {

// Null until Init; read-only afterwards.
extern fftypes::CodeletFunc64 forwardStockhamComplex64;
extern fftypes::CodeletFunc128 forwardStockhamComplex128;

// Load-time step (after fft::kernels::Init): sets the two references.
void Init();

}  // namespace fft::transform
