#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

// The size-384 transform is not built yet; its tables stay empty.
void buildSize384Tables(LoadTimeTables&) {}

}  // namespace fft::kernels
