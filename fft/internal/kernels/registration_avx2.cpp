#include "fft/internal/kernels/init.h"

namespace fft::kernels {

// No rows yet.
void registerAVX2DITCodelets64() {}
void registerAVX2DITCodelets128() {}

}  // namespace fft::kernels
