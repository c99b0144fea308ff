// An instance of the bridge functions' test class, made through the C
// factory and seen through the C component object. The host side comes from
// the shared host objects.
#pragma once

#include "bridge/bridge.h"
#include "bridge/component.h"
#include "pkg/plugin/cbridge/fixture_test.h"
#include "pkg/vst3/vst3test/host_objects.h"

namespace cbridgetest {

// One instance created through the C factory; released at the end of scope.
struct instance {
  bridge::Component* c = nullptr;
  processorSwitches* sw = nullptr;

  instance() {
    vst3::IPluginFactory* f = GetPluginFactory();
    void* obj = nullptr;
    const vst3::Tuid cid = testClassID();
    if (f->vtbl->createInstance(f, cid.data(), vst3::kIID_IComponent.data(), &obj) == vst3::kResultOk) {
      c = static_cast<bridge::Component*>(obj);
      sw = made().back().get();
    }
    f->vtbl->release(f);
  }
  ~instance() {
    if (c != nullptr) c->lpVtbl->release(c);
  }
  instance(const instance&) = delete;
  instance& operator=(const instance&) = delete;

  uintptr_t id() const { return c->bridgeComponent; }
  vst3::IComponent* component() const { return reinterpret_cast<vst3::IComponent*>(c); }
  vst3::IAudioProcessor* audio() const { return reinterpret_cast<vst3::IAudioProcessor*>(&c->audioProcessor); }
  vst3::IEditController* controller() const {
    return reinterpret_cast<vst3::IEditController*>(&c->editController);
  }
  // Releases now; the object must not be used afterwards.
  void release() {
    c->lpVtbl->release(c);
    c = nullptr;
  }
};

}  // namespace cbridgetest
