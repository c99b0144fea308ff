// The program-list unit of a component object: IUnitInfo with one root unit
// that carries the factory program list.
#pragma once

#include <cstdint>

#include "pkg/vst3/abi.h"

namespace bridge {

struct ProgramInfoInterface {
  const vst3::IUnitInfoVtbl* iface;
  vst3::FUnknown* owner;  // the component object; shares its reference count
  uintptr_t componentID;
};

void initProgramInfo(ProgramInfoInterface* info, vst3::FUnknown* owner, uintptr_t componentID);

}  // namespace bridge
