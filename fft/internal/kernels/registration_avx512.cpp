#include "fft/internal/kernels/init.h"

namespace fft::kernels {

// No rows yet.
void registerAVX512DITCodelets64() {}
void registerAVX512DITCodelets128() {}

}  // namespace fft::kernels
