/*
 * Builds the processor feature record on first demand, publishes it through an atomic pointer, and
 * measures the time-stamp counter against the steady clock. DetectFeatures looks at the forced
 * pointer, then at the detected one, and enters the mutex-guarded slow path when both are null.
 * Release stores pair with acquire loads, so a reader that sees a pointer also sees the finished
 * record behind it. The measured rate is a separate relaxed atomic, since no other data depends on
 * it.
 */
#include "fft/internal/cpu/cpu.h"

#include <x86intrin.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "pkg/cpuid/cpuid.h"

namespace fft::cpu {

namespace {

std::atomic<const Features*> detectedFeatures{nullptr};
std::atomic<const Features*> forcedFeatures{nullptr};
std::mutex detectMutex;
std::atomic<int64_t> cyclesPerNanosecond{0};
std::atomic<int64_t> counterFrequencyHz{0};

// Published records are never freed (one detected record; forced ones only
// in tests).
std::vector<std::unique_ptr<const Features>>& keptRecords() {
  static std::vector<std::unique_ptr<const Features>> kept;
  return kept;
}

Features detectFeaturesSlow() {
  std::lock_guard lock(detectMutex);
  // Second look under the lock: a thread that waited here while another one detected returns that
  // record instead of publishing its own.
  if (const Features* f = detectedFeatures.load(std::memory_order_acquire)) return *f;
  auto record = std::make_unique<const Features>(detectFeaturesImpl());
  const Features* p = record.get();
  // The vector takes ownership before the address is published. Its growth moves the unique_ptrs,
  // not the records, so published addresses stay valid.
  keptRecords().push_back(std::move(record));
  detectedFeatures.store(p, std::memory_order_release);
  return *p;
}

int64_t monotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::array<uint32_t, 4> cpuid(uint32_t eax, uint32_t ecx) {
  const cpuid::Registers r = cpuid::Query(eax, ecx);
  return {r.eax, r.ebx, r.ecx, r.edx};
}

Identity detectX86Identity(CpuidFunc query) {
  Identity id;
  const auto leaf0 = query(0, 0);
  // A highest leaf of 0 means leaf 1 cannot be asked, so the identity stays empty.
  if (leaf0[0] == 0) return id;
  char vendor[12];
  for (int i = 0; i < 4; ++i) {
    // The vendor text lies in EBX, EDX, ECX order, low byte first, hence the indices 1, 3, 2.
    vendor[i] = static_cast<char>(leaf0[1] >> (8 * i));
    vendor[4 + i] = static_cast<char>(leaf0[3] >> (8 * i));
    vendor[8 + i] = static_cast<char>(leaf0[2] >> (8 * i));
  }
  id.vendor.assign(vendor, 12);
  const uint32_t eax = query(1, 0)[0];
  const uint32_t baseFamily = (eax >> 8) & 0xF;
  const uint32_t baseModel = (eax >> 4) & 0xF;
  const uint32_t extendedFamily = (eax >> 20) & 0xFF;
  const uint32_t extendedModel = (eax >> 16) & 0xF;
  // The extended family counts only on top of base family 15: an extended value of 8 gives 15 + 8
  // = 23.
  id.family = baseFamily == 15 ? 15 + extendedFamily : baseFamily;
  // The extended model supplies the high digit: base 14 with extended 9 gives 14 + 16 * 9 = 158.
  id.model = (baseFamily == 6 || baseFamily == 15) ? baseModel + 16 * extendedModel : baseModel;
  return id;
}

Features detectFeaturesImpl() {
  Features f;
  const cpuid::Flags& host = cpuid::Host();
  f.HasSSE2 = host.sse2;
  f.HasSSE3 = host.sse3;
  f.HasSSSE3 = host.ssse3;
  f.HasSSE41 = host.sse41;
  f.HasAVX = host.avx;
  f.HasAVX2 = host.avx2;
  f.HasFMA = host.fma;
  f.HasAVX512 = host.avx512f;
  Identity id = detectX86Identity(cpuid);
  f.CPUVendor = std::move(id.vendor);
  f.CPUFamily = id.family;
  f.CPUModel = id.model;
  return f;
}

Features DetectFeatures() {
  if (const Features* f = forcedFeatures.load(std::memory_order_acquire)) return *f;
  if (const Features* f = detectedFeatures.load(std::memory_order_acquire)) return *f;
  return detectFeaturesSlow();
}

void SetForcedFeaturesForTesting(const Features* f) {
  if (f == nullptr) {
    forcedFeatures.store(nullptr, std::memory_order_release);
    return;
  }
  // The lock guards keptRecords, which detection also appends to; clearing leaves the vector alone
  // and needs no lock.
  std::lock_guard lock(detectMutex);
  auto record = std::make_unique<const Features>(*f);
  const Features* p = record.get();
  keptRecords().push_back(std::move(record));
  forcedFeatures.store(p, std::memory_order_release);
}

const Features* DetectedRecordForTesting() { return detectedFeatures.load(std::memory_order_acquire); }

int64_t ReadCycleCounter() {
  // LFENCE lets earlier instructions finish first, so the counter is not read ahead of the work
  // being timed.
  _mm_lfence();
  return static_cast<int64_t>(__rdtsc());
}

int64_t calibrateCycleCounter(ClockFunc nowNs, ClockFunc cycles) {
  const int64_t start = nowNs();
  const int64_t startCycles = cycles();
  while (nowNs() - start < 10'000'000) {
  }
  const int64_t endCycles = cycles();
  const int64_t elapsed = nowNs() - start;
  const int64_t spent = endCycles - startCycles;
  // Integer division drops the fraction: 32,000,000 ticks over 10,000,000 ns give 3.
  if (elapsed > 0 && spent > 0) return spent / elapsed;
  return 0;
}

int64_t CyclesPerNanosecond() { return cyclesPerNanosecond.load(std::memory_order_relaxed); }
int64_t CounterFrequencyHz() { return counterFrequencyHz.load(std::memory_order_relaxed); }

void Init() {
  counterFrequencyHz.store(0, std::memory_order_relaxed);
  cyclesPerNanosecond.store(calibrateCycleCounter(monotonicNs, ReadCycleCounter), std::memory_order_relaxed);
}

}  // namespace fft::cpu
