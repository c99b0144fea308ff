// The "avx2" biquad kernel (4 samples per loop step), reachable only through
// its registry entry.
#pragma once

namespace dsp::filter::biquad::arch::amd64::avx2 {

// Load-time step: files the "avx2" entry (level 3, priority 20) in
// registry::Global, once, whatever the processor.
void Init();

}  // namespace dsp::filter::biquad::arch::amd64::avx2
