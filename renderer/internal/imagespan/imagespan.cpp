/*
 * Picks a kernel table from the CPU's features and lets a pin override it. ActiveKernels returns
 * the pinned pointer while isPinned is set, and otherwise the table SelectKernels settled on at
 * its first call.
 */
#include "renderer/internal/imagespan/imagespan.h"

#include <atomic>

#include "renderer/internal/simd/simd.h"

namespace vg::imagespan {

constinit const Kernels genericKernels = {"generic", horizontalRowGeneric, verticalRowGeneric,
                                          blendPremulSpanGeneric};
constinit const Kernels avx2Kernels = {"avx2", horizontalRowAVX2, verticalRowAVX2,
                                       blendPremulSpanAVX2};

namespace {

// The chosen table, or the pinned one; unset until first use.
std::atomic<const Kernels*> pinned{nullptr};
// Kept apart from the pointer because null is itself a valid pin.
std::atomic<bool> isPinned{false};

}  // namespace

const Kernels& SelectKernels() {
  static const Kernels& chosen = []() -> const Kernels& {
    const simd::Features f = simd::DetectFeatures();
    if (!f.ForceGeneric && f.HasAVX2) return avx2Kernels;
    return genericKernels;
  }();
  return chosen;
}

const Kernels* ActiveKernels() {
  if (isPinned.load(std::memory_order_acquire)) return pinned.load(std::memory_order_acquire);
  return &SelectKernels();
}

void PinKernels(const Kernels* k) {
  // The pointer goes in before the flag, so a reader that sees the flag set also sees this
  // pointer.
  pinned.store(k, std::memory_order_release);
  isPinned.store(true, std::memory_order_release);
}

void UnpinKernels() { isPinned.store(false, std::memory_order_release); }

}  // namespace vg::imagespan
