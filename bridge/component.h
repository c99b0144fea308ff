// The C object that represents one effect instance to the host. Processor
// and controller are one object: IComponent at the start of the record, and
// sub-records for IAudioProcessor, IEditController, IMidiMapping and IUnitInfo,
// all sharing one atomic reference count. It holds only the registry ID.
#pragma once

#include <atomic>
#include <cstdint>

#include "bridge/program.h"
#include "pkg/vst3/abi.h"

namespace bridge {

struct Component;

struct AudioProcessorInterface {
  const vst3::IAudioProcessorVtbl* lpVtbl;
  Component* component;
};

struct EditControllerInterface {
  const vst3::IEditControllerVtbl* lpVtbl;
  Component* component;
};

struct MIDIMappingInterface {
  const vst3::IMidiMappingVtbl* iface;
  Component* component;
};

struct Component {
  const vst3::IComponentVtbl* lpVtbl;
  AudioProcessorInterface audioProcessor;
  EditControllerInterface editController;
  MIDIMappingInterface midiMapping;
  ProgramInfoInterface programs;
  std::atomic<int32_t> refCount;
  uintptr_t bridgeComponent;  // the instance's registry ID
};

}  // namespace bridge

extern "C" {
// A new object with one reference for registry ID 0, or null when out of
// memory. ID 0 names no instance: every method takes its failure path, and
// the last release only frees the record.
bridge::Component* createComponent();
}

namespace bridge {
// Points a record made for ID 0 at the instance filed under `componentID`.
void bindComponent(Component* c, uintptr_t componentID);
}  // namespace bridge
