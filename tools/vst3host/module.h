// Loading a VST3 module the way a Linux host does, and driving one effect
// instance through its interfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/vst3/abi.h"
#include "pkg/vst3/vst3test/host_objects.h"

namespace vst3host {

struct FactoryInfo {
  std::string vendor;
  std::string url;
  std::string email;
  int32_t flags = 0;
};

struct ClassInfo {
  vst3::Tuid cid{};
  int32_t cardinality = 0;
  std::string category;
  std::string name;
};

// The shared object inside a bundle: NAME.vst3/Contents/x86_64-linux/NAME.so.
// A path that is not a directory is taken as the shared object itself.
std::string ModulePath(const std::string& bundleOrFile);

// A dlopen'ed module with ModuleEntry called and one factory reference held.
class Module {
 public:
  static errs::Result<std::unique_ptr<Module>> Load(const std::string& bundleOrFile);
  ~Module();  // releases the factory, calls ModuleExit, unloads
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  void* Symbol(const char* name) const;
  // Null when the module gave no factory.
  vst3::IPluginFactory* factory() const { return factory_; }

  errs::Result<FactoryInfo> GetFactoryInfo() const;
  errs::Result<std::vector<ClassInfo>> Classes() const;
  // The first class with this name.
  errs::Result<ClassInfo> FindClass(const std::string& name) const;

 private:
  Module() = default;
  void* handle_ = nullptr;
  vst3::IPluginFactory* factory_ = nullptr;
};

// The bytes of a TUID as 32 upper-case hex digits.
std::string TuidHex(const vst3::Tuid& id);

// An effect instance seen as IComponent, IAudioProcessor and IEditController.
// Holds one reference on each; releases them when destroyed.
class Instance {
 public:
  static errs::Result<std::unique_ptr<Instance>> Create(const Module& module, const vst3::Tuid& cid);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  vst3::IComponent* component() const { return component_; }
  vst3::IAudioProcessor* processor() const { return processor_; }
  vst3::IEditController* controller() const { return controller_; }

  // Another interface of the instance (one reference owned by the caller), or null.
  void* Query(const vst3::Tuid& iid) const;

  // initialize, setupProcessing (32-bit, realtime), setActive(true), setProcessing(true).
  errs::Error Start(double sampleRate, int32_t maxBlockSize);
  // setProcessing(false), setActive(false), terminate.
  errs::Error Stop();

  // One process call over planar stereo buffers; the host's result.
  vst3::tresult Process(std::span<float* const> inputs, std::span<float* const> outputs, int32_t frames,
                        vst3::vst3test::ParameterChanges* changes = nullptr);

  // Controller helpers.
  std::string ParamString(vst3::ParamID id, double normalized) const;
  double PlainToNormalized(vst3::ParamID id, double plain) const;
  double NormalizedToPlain(vst3::ParamID id, double normalized) const;
  errs::Result<std::vector<uint8_t>> SaveState() const;
  errs::Error LoadState(const std::vector<uint8_t>& bytes) const;

 private:
  Instance() = default;
  vst3::IComponent* component_ = nullptr;
  vst3::IAudioProcessor* processor_ = nullptr;
  vst3::IEditController* controller_ = nullptr;
};

}  // namespace vst3host
