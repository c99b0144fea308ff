/*
 * Defines the four sign masks; the header's extern declarations give these const objects external
 * linkage.
 */
#include "fft/internal/asm/amd64/constant_pool.h"

namespace fft::amd64 {

const Lanes32x4 maskNegLoPS{{signbit32, 0, signbit32, 0}};
const Lanes32x4 maskNegHiPS{{0, signbit32, 0, signbit32}};
const Lanes64x2 maskNegLoPD{{signbit64, 0}};
const Lanes64x2 maskNegHiPD{{0, signbit64}};

}  // namespace fft::amd64
