// The "sse2" biquad kernel (2 samples per loop step), reachable only through
// its registry entry.
#pragma once

namespace dsp::filter::biquad::arch::amd64::sse2 {

// Load-time step: files the "sse2" entry (level 1, priority 10) in
// registry::Global, once, whatever the processor.
void Init();

}  // namespace dsp::filter::biquad::arch::amd64::sse2
