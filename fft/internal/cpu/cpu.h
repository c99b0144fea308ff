// Which instruction sets the FFT library may use on this processor, detected
// once on demand; and the time-stamp counter's rate, calibrated at load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fft::cpu {

struct Features {
  bool HasSSE = true;  // always on x86-64
  bool HasSSE2 = false;
  bool HasSSE3 = false;
  bool HasSSSE3 = false;
  bool HasSSE41 = false;
  bool HasAVX = false;     // with the operating system's AVX state
  bool HasAVX2 = false;    // with the operating system's AVX state
  bool HasFMA = false;     // the processor's FMA3 bit
  bool HasAVX512 = false;  // Foundation, with the opmask and ZMM state
  bool HasNEON = false;
  bool ForceGeneric = false;  // lookups choose generic codelets only
  std::string Architecture = "amd64";
  std::string CPUVendor;
  uint32_t CPUFamily = 0;
  uint32_t CPUModel = 0;

  friend bool operator==(const Features&, const Features&) = default;
};

// The forced record when one is set, else the detected one (detected on the
// first call). Any thread; after the first detection two pointer loads.
Features DetectFeatures();

// CPUID with `eax` in EAX and `ecx` in ECX: EAX, EBX, ECX, EDX.
std::array<uint32_t, 4> cpuid(uint32_t eax, uint32_t ecx);

// LFENCE then RDTSC.
int64_t ReadCycleCounter();

// Time-stamp-counter ticks per nanosecond (truncated); 0 until calibrated or
// when the calibration saw no progress.
int64_t CyclesPerNanosecond();
// Set to 0 at load and never changed.
int64_t CounterFrequencyHz();

// Load-time step: the 10 ms calibration spin.
void Init();

// Pieces exposed for tests.
struct Identity {
  std::string vendor;
  uint32_t family = 0;
  uint32_t model = 0;
};
using CpuidFunc = std::array<uint32_t, 4> (*)(uint32_t eax, uint32_t ecx);
Identity detectX86Identity(CpuidFunc query);

// The record as detection fills it (no publication).
Features detectFeaturesImpl();

// Spins until `nowNs` has advanced 10 ms, then cycles / elapsed (0 unless
// both are positive).
using ClockFunc = int64_t (*)();
int64_t calibrateCycleCounter(ClockFunc nowNs, ClockFunc cycles);

// Test-only: install (or with nullptr clear) a forced record. Records stay
// alive for the rest of the process, so callers' copies never race a free.
void SetForcedFeaturesForTesting(const Features* f);
// Test-only: the published detected record, or nullptr before detection.
const Features* DetectedRecordForTesting();

}  // namespace fft::cpu
