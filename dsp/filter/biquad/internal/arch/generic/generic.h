// The "generic" biquad kernel (2 samples per loop step), reachable only through
// its registry entry.
#pragma once

namespace dsp::filter::biquad::arch::generic {

// Load-time step: files the "generic" entry (level 0, priority 0) in
// registry::Global, once, whatever the processor.
void Init();

}  // namespace dsp::filter::biquad::arch::generic
