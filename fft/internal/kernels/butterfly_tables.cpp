#include "fft/internal/kernels/init.h"

namespace fft::kernels {

// The butterflies are not built yet.
void initButterflyTables() {}

}  // namespace fft::kernels
