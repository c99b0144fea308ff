// The module's first contact with the host: the three exported entry points
// and the single plug-in factory object.
#pragma once

#include <atomic>
#include <cstdint>

#include "pkg/vst3/abi.h"

namespace bridge {

struct PluginFactory {
  const vst3::IPluginFactoryVtbl* vtbl;
  std::atomic<int32_t> refCount;
};

}  // namespace bridge

extern "C" {

// Exported entry points (the VST3 Linux module entry).
__attribute__((visibility("default"))) vst3::IPluginFactory* GetPluginFactory();
__attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle);
__attribute__((visibility("default"))) bool ModuleExit();

// The C functions behind them. zelmorGetPluginFactory hands out one reference
// per call and creates the factory when none is alive.
vst3::IPluginFactory* zelmorGetPluginFactory();
int zelmorModuleEntry();
int zelmorModuleExit();

}  // extern "C"
