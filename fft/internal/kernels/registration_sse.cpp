#include "fft/internal/kernels/init.h"

namespace fft::kernels {

// No rows yet.
void registerSSE2DITCodelets64() {}
void registerSSE2DITCodelets128() {}

}  // namespace fft::kernels
