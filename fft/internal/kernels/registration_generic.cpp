#include "fft/internal/kernels/init.h"

namespace fft::kernels {

// No rows yet.
void registerDITCodelets64() {}
void registerDITCodelets128() {}

}  // namespace fft::kernels
