/*
 * Brings the registry, the tables, the codelet registrations and the butterfly constants up in
 * that order under one once_flag; concurrent callers wait until the whole sequence has finished.
 */
#include "fft/internal/kernels/init.h"

#include <mutex>

#include "fft/internal/kernels/tables.h"
#include "fft/internal/registry/registry.h"

namespace fft::kernels {

void Init() {
  static std::once_flag once;
  std::call_once(once, [] {
    registry::Init();
    Tables();
    registerDITCodelets64();
    registerDITCodelets128();
    registerSSE2DITCodelets64();
    registerSSE2DITCodelets128();
    registerAVX2DITCodelets64();
    registerAVX2DITCodelets128();
    registerAVX512DITCodelets64();
    registerAVX512DITCodelets128();
    initButterflyTables();
  });
}

}  // namespace fft::kernels
