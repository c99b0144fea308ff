// The module's load-time initialisation: every package's start-up step, in
// one fixed dependency order, run once before any host call is served.
#include "dsp/filter/biquad/internal/arch/amd64/avx2/avx2.h"
#include "dsp/filter/biquad/internal/arch/amd64/sse2/sse2.h"
#include "dsp/filter/biquad/internal/arch/generic/generic.h"
#include "dsp/window/window.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/fft/driver.h"
#include "fft/internal/kernels/init.h"
#include "fft/internal/planner/planner.h"
#include "fft/internal/registry/registry.h"
#include "fft/internal/transform/transform.h"
#include "pkg/plugin/cbridge/startup.h"
#include "plugins/distortion/tessaran/vst3/editions.h"
#include "vectormath/arch/amd64/avx2/avx2.h"
#include "vectormath/arch/amd64/sse2/sse2.h"
#include "vectormath/arch/generic/generic.h"

void plugin::cbridge::ModuleInit() {
  // In order; the steps of packages whose tables are constant expressions
  // (the interface IDs of pkg/vst3, the Chebyshev power basis of dsp/effects)
  // have nothing left to do at load, and lazily built values (fonts, artwork)
  // stay behind their own once-guards.
  //  1. renderer: block-vector constants
  //  2. pkg/vst3: interface identifiers
  //  3. dsp: biquad and vector-math kernel registrations, window-function table
  dsp::filter::biquad::arch::amd64::avx2::Init();
  dsp::filter::biquad::arch::amd64::sse2::Init();
  dsp::filter::biquad::arch::generic::Init();
  vectormath::arch::amd64::avx2::Init();
  vectormath::arch::amd64::sse2::Init();
  vectormath::arch::generic::Init();
  dsp::window::Init();
  //  4. font store: lazy values
  //  5. fft: cycle-counter calibration (a 10 ms spin), the two codelet
  //     registries, the planner's strategy names, the kernels' permutation
  //     and size-384 tables with their registrations and butterfly constants,
  //     then the driver's and the transform package's function references
  fft::cpu::Init();
  fft::registry::Init();
  fft::planner::Init();
  fft::kernels::Init();
  fft::driver::Init();
  fft::transform::Init();
  //  6. dsp/effects: Chebyshev power-basis table
  //  7. native window: cursor map
  //  8. editor panel and product editor: lazy values
  //  9. the product's registration, last:
  tessaran::vst3::Product().MustRegister();
}
