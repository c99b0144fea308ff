/*
 * Fills four size-384 twiddle entries of the table set passed in, one per precision and direction;
 * passing true builds the inverse one.
 */
#include "fft/internal/kernels/dit384.h"
#include "fft/internal/kernels/tables.h"

namespace fft::kernels {

void buildSize384Tables(LoadTimeTables& t) {
  t.dit384Sub128FwdTwiddleC64 = newDIT384Sub128TwiddleC64(false);
  t.dit384Sub128InvTwiddleC64 = newDIT384Sub128TwiddleC64(true);
  t.dit384Sub128FwdTwiddleC128 = newDIT384Sub128TwiddleC128(false);
  t.dit384Sub128InvTwiddleC128 = newDIT384Sub128TwiddleC128(true);
}

}  // namespace fft::kernels
